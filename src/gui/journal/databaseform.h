#pragma once

#include "journal/journal.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;
class QMenu;
class QSplitter;
class QStatusBar;
class QTableView;
class QToolButton;

namespace yw {

class HexChartPanel;

struct AppContext;
class JournalGridModel;
class Navigator;
namespace columns {
struct Column;
}
class JournalTableModel;

// The strip under the journal grid: the number of shown records, under the Id column.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QTableView *grid, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_grid;
    QString m_text;
};

// The results browser: the journal in a grid with a filter, the statistics panel, the column
// menu and deletion of manual records. Created at start-up and alive for the whole run; it
// opens the run's journal connection, which every other window writes through.
class TDataBaseForm : public QWidget {
    Q_OBJECT
public:
    TDataBaseForm(const AppContext &ctx, Journal &journal, Navigator &navigator, QWidget *parent = nullptr);
    ~TDataBaseForm() override;

    // The creation steps that open the journal on `path`, the options window's. False when there
    // is no journal to go on with: the user must choose one in the options window.
    bool FormCreate(const QString &path);
    // (Re)opens the journal on path and rewrites the users list file; shows the error and
    // returns false on failure.
    bool ConnectBase(const QString &path);
    // Why the last ConnectBase failed (None after a success).
    JournalFailure connectFailure() const { return m_connectFailure; }

    // The filter as the grid applies it (inactive for "Все" or "Без фильтра").
    JournalFilter currentFilter() const;
    // The field last chosen in the filter title list; "Без фильтра" leaves it as it was.
    QString filterFieldName() const { return m_filterFieldName; }
    // The footer's record count as shown.
    QString footerText() const;
    // The statistics statement prepared for the run button and its status text.
    QString preparedStatement() const;
    QString preparedStatusText() const { return m_preparedStatus; }
    JournalGridModel *gridModel() const { return m_gridModel; }
    JournalTableModel *sqlModel() const { return m_sqlModel; }

    bool ExecSQL();

    // What a click on a grid cell hands the hexagram viewer: the number with two digits and
    // the viewer state string; nothing when the click opens nothing.
    struct ViewerRequest {
        QString number;
        QString state;
    };
    static std::optional<ViewerRequest> viewerRequest(const JournalRecord &record, int column, bool previewDown);

    QWidget *ToolPanel;
    QComboBox *FTitleFlatComboBox;
    QComboBox *FValueFlatComboBox;
    // Words to find in the questions: they narrow the grid a moment after typing stops, or at
    // once on Enter.
    QLineEdit *SearchEdit;
    // Says when a search reads every question because the journal has no word index.
    QLabel *SearchNoteLabel;
    QToolButton *AddManualFlatSpeedButton;
    QToolButton *DElManualFlatSpeedButton;
    QToolButton *PreviewFlatSpeedButton;
    QToolButton *SQLFlatSpeedButton;
    QToolButton *ColGridFlatSpeedButton;
    QToolButton *HelpFlatSpeedButton;
    QToolButton *CloseFlatSpeedButton;
    QTableView *DBGridEh;
    GridFooter *DBGridEhFooter;
    QSplitter *FlatSplitter;
    QWidget *SQLPanel;
    QComboBox *TitleSQLFlatComboBox;
    QLabel *SQLLabel1;
    QDateEdit *SQLDateEdit1;
    QLabel *SQLLabel2;
    QDateEdit *SQLDateEdit2;
    QToolButton *DateExecFlatSpeedButton;
    QTableView *SQLDBGridEh;
    // The chart of cast against expected hexagram counts beside the statistics grid, shown
    // while its button is down.
    QToolButton *ChartFlatSpeedButton;
    HexChartPanel *ChartPanel;
    QStatusBar *SQLStatusBar;
    QMenu *OptionsColPopupMenu;
    // F5: reads the journal again, for what another program (the command line) added or
    // deleted meanwhile. The window also reads again by itself when it becomes active and the
    // file was changed elsewhere.
    QAction *RefreshAction;
    std::array<QAction *, 17> VCol{}; // VCol_Id .. VCol_Principal, by column position

    // Opens the column menu at the mouse cursor.
    void ColGridFlatSpeedButtonClick();

signals:
    // The close button was pressed: the browser is put away until it is shown again.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The controls as designed (databaseform_layout.cpp).
    void buildLayout();
    // What the layout and the behaviour both name.
    static inline const QString kAll = QStringLiteral("Все");
    static inline const QString kNoFilter = QStringLiteral("Без фильтра");
    static inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
    static constexpr int kDesignHeight = 531, kDesignWidth = 724, kDesignTop = 165, kDesignLeft = 277;
    // The fields of the filter title list, in the list's order after "Без фильтра".
    static const std::vector<const columns::Column *> &filterColumns();

    void FormClose();
    void RegistryBaseLoad();
    void GridColumnReferch();
    void VCol_VisibleClick(QAction *item);
    void FTitleFlatComboBoxChange();
    void FValueFlatComboBoxChange();
    void TitleSQLFlatComboBoxChange();
    void applySearch();
    // The filter with the search field's words added.
    JournalFilter withSearch(JournalFilter filter) const;
    void SQLFlatSpeedButtonClick();
    void DateExecFlatSpeedButtonClick();
    void ChartFlatSpeedButtonClick();
    // Reads the counts of the journal as the grid filters it into the chart.
    void refreshChart();
    void DBGridEhCellClick(const QModelIndex &index);
    void AddManualFlatSpeedButtonClick();
    void DElManualFlatSpeedButtonClick();
    void CloseFlatSpeedButtonClick();
    void closeQuery();
    void journalChanged();
    // Reads the journal again when another connection changed the file since the last read,
    // or always when `always`; the filter, the search and the current record stay.
    void followFile(bool always);
    // Makes the record with this Id current again after the grid's rows changed (the first row
    // when it is gone).
    void keepCurrent(qint64 id);
    void journalReset();
    void gridReadFailed(const QString &text);
    void updateFooter();
    int currentRow() const;

    struct Prepared {
        bool valid = false;
        JournalStatistics which = JournalStatistics::OldCounts;
        JournalFilter filter;
        QString from, to;
    };

    const AppContext &m_ctx;
    Journal &m_journal;
    Navigator &m_navigator;
    JournalGridModel *m_gridModel;
    JournalTableModel *m_sqlModel;
    QString m_filterFieldName;
    Prepared m_prepared;
    QString m_preparedStatus;
    bool m_sqlGridBound = false;
    QTimer *m_searchTimer = nullptr;
    JournalFailure m_connectFailure = JournalFailure::None;
    qint64 m_correctedId = -1;
    // The journal's data version when the grid last read it (see Journal::dataVersion).
    qint64 m_readVersion = 0;
};

} // namespace yw
