/*
 * Exercises the journal browser window through QtTest. It covers the designed layout, the grid
 * model and its cells, value filters and full-text search, the prepared statistics statements,
 * column visibility kept in settings, record deletion, start-up connection failures, the chart
 * panel and the deferred row count of large journals. Each test drives a TestEnv, which holds the
 * settings, the platform stub, the journal and the shell; most tests build it through Browser,
 * which writes a journal and points the settings at it before the journal windows are created.
 * Messages, answers, file names and help topics all pass through the platform stub: a test queues
 * its answers before the click that asks, then reads the recorded messages afterwards.
 */
#include "base/inifile.h"
#include "base/programstate.h"
#include "gui/journal/databaseform.h"
#include "gui/journal/hexchart.h"
#include "gui/journal/journalmodel.h"
#include "gui/journal/optionform.h"
#include "gui/shell/application.h"
#include "gui/shell/mainform.h"
#include "journal/generator.h"
#include "journal/journal.h"
#include "support/journals.h"
#include "support/records.h"
#include "support/testenv.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace yw;

namespace {

// Text of the "Вид гадания" column for hand-entered records; deletionRules shows that only records
// carrying it can be deleted from the grid.
const QString kManual = QStringLiteral("Ручной ввод");

// A program folder with a journal and settings that open it, and the journal windows; with
// the main window, the program as it starts.
struct Browser {
    // Declared first, so it is built before the constructor body uses it and destroyed only after
    // the destructor has taken the journal windows down.
    TestEnv env;
    // Full path of the journal file inside the test folder; tests measure its size on disk and
    // reconnect to it.
    QString path;
    // Set only when the constructor starts the whole program; it stays null when only the journal
    // windows are created.
    TMainForm *main = nullptr;

    // Writes the journal from records, stores its path under Option/PathBase and sets versionText
    // to kSettingsVersion before anything is created. connectFailures shows the other side of
    // this: a failed connection empties versionText. With withMain the shell starts as the program
    // does and main points at its main window; otherwise only the journal windows are created.
    explicit Browser(const QList<JournalRecord> &records = {}, bool withMain = false)
    {
        path = env.file(QStringLiteral("ibase.db"));
        // If the journal cannot be written, QVERIFY records the failure and returns from the
        // constructor at once, so nothing after it runs.
        QVERIFY(test::makeJournal(path, records));
        env.ctx.settings().writeString(QStringLiteral("Option"), QStringLiteral("PathBase"), path);
        programState().versionText = kSettingsVersion;
        if (withMain) {
            env.shell.start();
            main = env.shell.mainForm();
        } else {
            env.shell.createJournalWindows();
        }
    }
    // The same shell pair is called by hand in columnMenuHidesAndSurvivesRestart to restart the
    // windows in mid-test.
    ~Browser() { env.shell.destroyJournalWindows(); }
    // Looked up on the shell on every call, so it follows windows that were destroyed and created
    // again.
    TDataBaseForm *form() const { return env.shell.dataBaseForm(); }
    void selectTitle(const QString &title) const
    {
        // findText gives -1 for a title that is not listed, and index -1 leaves the combo box with
        // no current item. A misspelt title therefore shows up in a later comparison, not here.
        form()->FTitleFlatComboBox->setCurrentIndex(form()->FTitleFlatComboBox->findText(title));
    }
    void selectValue(const QString &value) const
    {
        // Unlike selectTitle, a missing value fails at once with the value in the message, and the
        // index is set only when the value is found.
        const int i = form()->FValueFlatComboBox->findText(value);
        QVERIFY2(i >= 0, qPrintable(value));
        form()->FValueFlatComboBox->setCurrentIndex(i);
    }
    QStringList values() const
    {
        QStringList out;
        // Reads the value list top to bottom. Tests compare its order, which for old hexagrams is
        // numeric (3, 7, 64) rather than text order or entry order.
        for (int i = 0; i < form()->FValueFlatComboBox->count(); ++i)
            out << form()->FValueFlatComboBox->itemText(i);
        return out;
    }
    QStringList column(int c) const
    {
        QStringList out;
        // Takes the grid's current model on each call, so the column reflects any filter, search
        // or deletion made since. It reads display text, so dates come back as dd.MM.yyyy.
        QAbstractItemModel *m = form()->DBGridEh->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    void runStatistics(int item) const
    {
        // The execute button stays disabled until a statistic is chosen, so the item is set before
        // the click.
        form()->TitleSQLFlatComboBox->setCurrentIndex(item);
        form()->DateExecFlatSpeedButton->click();
    }
};

// Five records whose Ids run from 1 to 5 in this order. O'Brien holds Ids 1, 3 and 4, Анна holds 2
// and Иван holds 5; Ids 2 and 4 are hand-entered. The old hexagrams are 7, 7, 7, 64, 3 and the
// young ones 12, 7, 12, 0, 3, and the counts asserted below follow from these; for example,
// O'Brien's old 7 appears twice and 64 once.
QList<JournalRecord> sample()
{
    return {
        sampleRecord(QStringLiteral("O'Brien"), 7, 12, QDate(2009, 1, 30)),
        sampleRecord(QStringLiteral("Анна"), 7, 7, QDate(2009, 1, 31), kManual),
        sampleRecord(QStringLiteral("O'Brien"), 7, 12, QDate(2009, 1, 31)),
        sampleRecord(QStringLiteral("O'Brien"), 64, 0, QDate(2009, 2, 28), kManual),
        sampleRecord(QStringLiteral("Иван"), 3, 3, QDate(2009, 3, 1)),
    };
}

} // namespace

// QtTest runs the private slots in the order declared here, not in the order they are defined
// below, so searchNarrowsAndHighlights runs second. Each slot ending in _data supplies the rows
// for the slot of the same name without that ending.
class TestDataBaseForm : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test function.
    void initTestCase() { installFontSubstitutes(); }
    void designedWindow();
    void searchNarrowsAndHighlights();
    void gridColumnsAndCells();
    void filterByUserWithApostrophe();
    void filterByDateAsShown();
    void filterTitleResetsTheValue();
    void statisticsStatements_data();
    void statisticsStatements();
    void statisticsRestrictedByTheFilter();
    void statisticsAfterTitleChangeCountWholeJournal();
    void dateRangeBothEndsAndStatus();
    void rejectedStatementKeepsStatus();
    void queryGridShowsValuesOnceBound();
    void statisticsPanelToggle();
    void columnMenuHidesAndSurvivesRestart();
    void malformedArrayColumn_data();
    void malformedArrayColumn();
    void deletionRules();
    void deleteOnEmptyJournal();
    void appendedRecordsShowAtOnce();
    void closeButtonReenablesMainItemsAndWritesBase();
    void connectFailures_data();
    void connectFailures();
    void viewerRequest_data();
    void viewerRequest();
    void clearAndCompactFromTheMenu();
    void modelOnLargeJournalWithGaps();
    void largeJournalShownBeforeItIsCounted();
    void helpTopic();
    void chartOfTheFilteredJournal();
};

// Checks the window as it opens on the sample journal, before any user action.
void TestDataBaseForm::designedWindow()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    QCOMPARE(f->windowTitle(), QStringLiteral("Yarrowind v2.3 - База данных"));
    QCOMPARE(f->size(), QSize(724, 531));
    QCOMPARE(f->pos(), QPoint(277, 165));
    // There is no close button in the title bar, so the window is left through its own Close
    // button, which writes the Base settings.
    QVERIFY(!(f->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(f->FTitleFlatComboBox->count(), 9);
    QCOMPARE(f->FTitleFlatComboBox->currentText(), QStringLiteral("Без фильтра"));
    QCOMPARE(f->FTitleFlatComboBox->itemText(8), QStringLiteral("Вид гадания"));
    // Until a field is chosen, the value list holds only "Все", which means no filter.
    QCOMPARE(b.values(), QStringList{QStringLiteral("Все")});
    QCOMPARE(f->AddManualFlatSpeedButton->toolTip(), QStringLiteral("Добавить гаданиев базу..."));
    QVERIFY(f->PreviewFlatSpeedButton->isCheckable() && !f->PreviewFlatSpeedButton->isChecked());
    QVERIFY(f->SQLFlatSpeedButton->isCheckable() && !f->SQLFlatSpeedButton->isChecked());
    QVERIFY(f->SQLPanel->isHidden());
    QVERIFY(f->SQLDBGridEh->isHidden());
    // No statistic is selected at start: index -1 of three items. That is why the date edits and
    // the execute button below are disabled.
    QCOMPARE(f->TitleSQLFlatComboBox->currentIndex(), -1);
    QCOMPARE(f->TitleSQLFlatComboBox->count(), 3);
    // Today comes from the platform stub's clock, so the comparison holds whatever the real date
    // is.
    const QDate today = b.env.platform.now().date();
    for (QDateEdit *e : {f->SQLDateEdit1, f->SQLDateEdit2}) {
        QCOMPARE(e->date(), today);
        QCOMPARE(e->text(), today.toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(!e->isEnabled());
    }
    QVERIFY(!f->DateExecFlatSpeedButton->isEnabled());
    // The footer shows the number of rows in the grid, here all five sample records.
    QCOMPARE(f->footerText(), QStringLiteral("5"));
    QCOMPARE(f->VCol[3]->text(), QStringLiteral("Дата "));
    QCOMPARE(f->VCol[6]->text(), QStringLiteral("Молодая гексаграмм"));
    // VCol holds one action per grid column, in grid order. Entry 12 belongs to the column headed
    // "4", which is ColGO1 + 3.
    QCOMPARE(f->VCol[12]->objectName(), QStringLiteral("VCol_R4"));
    QCOMPARE(f->VCol[12]->text(), QStringLiteral("Разряд 4"));
    // Every column starts visible when no ArrayColumn setting is stored.
    for (QAction *a : f->VCol)
        QVERIFY(a->isChecked());
    QCOMPARE(f->DBGridEh->viewport()->cursor().shape(), Qt::PointingHandCursor);
}

void TestDataBaseForm::gridColumnsAndCells()
{
    Browser b(sample());
    QTableView *grid = b.form()->DBGridEh;
    QAbstractItemModel *m = grid->model();
    // Seventeen columns: Id, seven record fields, the marker column at 8, six numbered columns at
    // 9 to 14, then method and kind.
    QCOMPARE(m->columnCount(), 17);
    const QStringList titles = {QStringLiteral("Id"),
                                QStringLiteral("Пользователь"),
                                QStringLiteral("Вопрос"),
                                QStringLiteral("Дата"),
                                QStringLiteral("Время"),
                                QStringLiteral("Старая Гексаграмма"),
                                QStringLiteral("Молодая Гексаграмма"),
                                QStringLiteral("Интерпретация"),
                                QStringLiteral(" "),
                                QStringLiteral("1"),
                                QStringLiteral("2"),
                                QStringLiteral("3"),
                                QStringLiteral("4"),
                                QStringLiteral("5"),
                                QStringLiteral("6"),
                                QStringLiteral("Метод"),
                                QStringLiteral("Вид гадания")};
    // The young hexagram's column grows from its designed 64 pixels to hold "Гексаграмма".
    const QList<int> widths = {30, 80, 150, 60, 50, 75, 69, 100, 20, 20, 20, 20, 20, 20, 20, 150, 120};
    for (int c = 0; c < 17; ++c) {
        QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(grid->columnWidth(c), widths[c]);
    }
    QCOMPARE(b.column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("5")}));
    // Row 1 is record 2, dated 31.01.2009. It is shown as dd.MM.yyyy, the same form the date
    // filter offers its values in.
    const QModelIndex first = m->index(1, 3);
    QCOMPARE(first.data().toString(), QStringLiteral("31.01.2009"));
    QCOMPARE(m->index(1, 4).data().toString(), QStringLiteral("13:05:09"));
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("7")); // no leading zero
    QCOMPARE(m->index(0, 11).data().toString(), QStringLiteral("9"));
    QCOMPARE(m->index(1, 16).data().toString(), QStringLiteral("Ручной ввод"));
    QCOMPARE(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    QCOMPARE(m->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(m->index(0, 15).data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0, 0));
    QCOMPARE(m->index(0, 16).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0x80, 0));
    // Column 8 is drawn as a centred, bold, magenta mark.
    QCOMPARE(m->index(0, 8).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::magenta));
    QVERIFY(m->index(0, 8).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(m->index(0, 8).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // The grid is read-only; records change only through the form's buttons and through journal
    // calls.
    QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
}

// The apostrophe in O'Brien must survive as a plain value. currentFilter keeps it as typed, and
// the statistics statement binds it as :value, as statisticsRestrictedByTheFilter shows.
void TestDataBaseForm::filterByUserWithApostrophe()
{
    Browser b(sample());
    b.selectTitle(QStringLiteral("Пользователь"));
    // The shown title maps to the stored field name UserName.
    QCOMPARE(b.form()->filterFieldName(), QStringLiteral("UserName"));
    QCOMPARE(b.values(), (QStringList{QStringLiteral("Все"), QStringLiteral("O'Brien"), QStringLiteral("Анна"),
                                      QStringLiteral("Иван")}));
    QCOMPARE(b.form()->footerText(), QStringLiteral("5"));
    b.selectValue(QStringLiteral("O'Brien"));
    // O'Brien owns Ids 1, 3 and 4, so three rows remain.
    QCOMPARE(b.form()->footerText(), QStringLiteral("3"));
    QCOMPARE(b.column(0), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    QVERIFY(b.form()->currentFilter().active());
    QCOMPARE(b.form()->currentFilter().value, QStringLiteral("O'Brien"));
    // Choosing "Все" drops the filter rather than matching a value.
    b.selectValue(QStringLiteral("Все"));
    QCOMPARE(b.form()->footerText(), QStringLiteral("5"));
    QVERIFY(!b.form()->currentFilter().active());
}

// Date values are offered in the form the grid shows, and choosing one matches the records stored
// with that date.
void TestDataBaseForm::filterByDateAsShown()
{
    Browser b(sample());
    b.selectTitle(QStringLiteral("Дата"));
    QCOMPARE(b.values(), (QStringList{QStringLiteral("Все"), QStringLiteral("30.01.2009"), QStringLiteral("31.01.2009"),
                                      QStringLiteral("28.02.2009"), QStringLiteral("01.03.2009")}));
    b.selectValue(QStringLiteral("31.01.2009"));
    // Two sample records, Ids 2 and 3, fall on 31.01.2009.
    QCOMPARE(b.form()->footerText(), QStringLiteral("2"));
    QCOMPARE(b.column(3), (QStringList{QStringLiteral("31.01.2009"), QStringLiteral("31.01.2009")}));
    // Changing the field drops the date filter. Old hexagram 7 matches Ids 1, 2 and 3, giving
    // three rows; with the date filter still in force, only Ids 2 and 3 would remain.
    b.selectTitle(QStringLiteral("Старая Гексаграмма"));
    // The values are in numeric order: text order would put 64 before 7, and entry order would
    // start with 7.
    QCOMPARE(b.values(),
             (QStringList{QStringLiteral("Все"), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("64")}));
    b.selectValue(QStringLiteral("7"));
    QCOMPARE(b.form()->footerText(), QStringLiteral("3"));
}

void TestDataBaseForm::filterTitleResetsTheValue()
{
    Browser b(sample());
    b.selectTitle(QStringLiteral("Вид гадания"));
    b.selectValue(kManual);
    // Ids 2 and 4 carry kManual.
    QCOMPARE(b.form()->footerText(), QStringLiteral("2"));
    // "Без фильтра" empties the value list back to "Все" and shows all five records again.
    b.selectTitle(QStringLiteral("Без фильтра"));
    QCOMPARE(b.values(), QStringList{QStringLiteral("Все")});
    QCOMPARE(b.form()->footerText(), QStringLiteral("5"));
    // The field name stays for the export's file name.
    QCOMPARE(b.form()->filterFieldName(), QStringLiteral("Principle"));
    QVERIFY(!b.form()->currentFilter().active());
}

// Each row pairs an item of the statistics combo box with the exact statement it prepares and the
// status line shown once it runs. The third statement takes its period as :from and :to, each
// converted with TODATE from the dd.MM.yyyy text the date edits show.
void TestDataBaseForm::statisticsStatements_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("status");
    QTest::newRow("old") << 0
                         << "SELECT UserName AS Пользователь, GeksagrammaOld AS \"Старая Гексаграмма\", "
                            "count(GeksagrammaOld) as Attention FROM RGeksa Group by  UserName, GeksagrammaOld"
                         << "Выполнен запрос: Подсчет одинаковых старых гексаграмм";
    QTest::newRow("young") << 1
                           << "SELECT UserName AS Пользователь, GeksagrammaYou AS \"Молодая Гексаграмма\", "
                              "count(GeksagrammaYou) as Attention FROM RGeksa Group by  UserName, GeksagrammaYou"
                           << "Выполнен запрос: Подсчет одинаковых молодых гексаграмм";
    QTest::newRow("range") << 2
                           << "SELECT UserName AS Пользователь, DateVar AS Дата, GeksagrammaOld AS \"Старая "
                              "Гексаграмма\", GeksagrammaYou AS \"Молодая Гексаграмма\" FROM RGeksa WHERE DateVar >= "
                              "TODATE(:from, 'DD.MM.YYYY') and DateVar <= TODATE(:to, 'DD.MM.YYYY')"
                           << "Выполнен запрос: Выбор выпавших гексаграмм на заданный период";
}

// Choosing an item only prepares its statement; the click runs it and binds the statistics grid to
// the statistics model.
void TestDataBaseForm::statisticsStatements()
{
    QFETCH(int, item);
    QFETCH(QString, statement);
    QFETCH(QString, status);
    Browser b(sample());
    TDataBaseForm *f = b.form();
    f->TitleSQLFlatComboBox->setCurrentIndex(item);
    QCOMPARE(f->preparedStatement(), statement);
    QCOMPARE(f->preparedStatusText(), status);
    QVERIFY(f->DateExecFlatSpeedButton->isEnabled());
    // Only the period statement enables the two date edits.
    QCOMPARE(f->SQLDateEdit1->isEnabled(), item == 2);
    QCOMPARE(f->SQLDateEdit2->isEnabled(), item == 2);
    // Preparing runs nothing.
    QCOMPARE(f->sqlModel()->rowCount(), 0);
    // Only the period statement asks for a date range before it can run; the other two leave the
    // status line empty.
    QCOMPARE(f->SQLStatusBar->currentMessage(),
             item == 2 ? QStringLiteral("Для выполнения запроса выберите период дат") : QString());
    if (item == 2) {
        // A whole-year range covers all five sample dates, so the period statement returns every
        // record.
        f->SQLDateEdit1->setDate(QDate(2009, 1, 1));
        f->SQLDateEdit2->setDate(QDate(2009, 12, 31));
    }
    f->DateExecFlatSpeedButton->click();
    QCOMPARE(f->SQLStatusBar->currentMessage(), status);
    QCOMPARE(f->SQLDBGridEh->model(), f->sqlModel());
    const JournalTable &t = f->sqlModel()->table();
    if (item == 0) {
        // Grouping by user and old hexagram gives four groups: O'Brien with 7 (Ids 1 and 3) and
        // with 64 (Id 4), Анна with 7, and Иван with 3.
        QCOMPARE(t.rowCount(), 4);
        QCOMPARE(t.row(0), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("7"), QStringLiteral("2")}));
        QCOMPARE(t.row(1), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("64"), QStringLiteral("1")}));
    } else if (item == 1) {
        // O'Brien's young hexagrams are 12 twice (Ids 1 and 3) and 0 once (Id 4).
        QCOMPARE(t.row(0), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("0"), QStringLiteral("1")}));
        QCOMPARE(t.row(1), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("12"), QStringLiteral("2")}));
    } else {
        QCOMPARE(t.rowCount(), 5);
        // The AS aliases name the result columns, so column 1 is "Дата", not DateVar.
        QCOMPARE(t.columns.at(1), QStringLiteral("Дата"));
    }
}

// With a value filter active, the statement gains a where clause on the filtered field with the
// value bound. The count then covers O'Brien alone, 7 twice and 64 once, which makes two rows.
void TestDataBaseForm::statisticsRestrictedByTheFilter()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    b.selectTitle(QStringLiteral("Пользователь"));
    b.selectValue(QStringLiteral("O'Brien"));
    b.runStatistics(0);
    QVERIFY(f->preparedStatement().contains(QStringLiteral("SELECT UserName  AS Пользователь")));
    QVERIFY(f->preparedStatement().contains(QStringLiteral("where UserName = :value Group by  UserName")));
    QCOMPARE(f->sqlModel()->table().rowCount(), 2);
    QCOMPARE(f->sqlModel()->table().row(0),
             (QStringList{QStringLiteral("O'Brien"), QStringLiteral("7"), QStringLiteral("2")}));
}

// Switching the filter field after choosing Иван drops the value filter, so the count run
// afterwards covers the whole journal. Its count column sums to 5, that is 2 + 1 + 1 + 1 over four
// groups; with Иван's filter still applied, it would be 1.
void TestDataBaseForm::statisticsAfterTitleChangeCountWholeJournal()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    b.selectTitle(QStringLiteral("Пользователь"));
    b.selectValue(QStringLiteral("Иван"));
    f->TitleSQLFlatComboBox->setCurrentIndex(0);
    b.selectTitle(QStringLiteral("Вид гадания"));
    f->DateExecFlatSpeedButton->click();
    qint64 total = 0;
    const JournalTable &t = f->sqlModel()->table();
    for (qsizetype r = 0; r < t.rowCount(); ++r)
        total += t.cell(r, 2).toLongLong();
    QCOMPARE(total, 5);
}

// For O'Brien between 31.01.2009 and 28.02.2009 the result holds Ids 3 and 4, each on a boundary
// date, and leaves out Id 1 of 30.01.2009, so both ends are inclusive.
void TestDataBaseForm::dateRangeBothEndsAndStatus()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    b.selectTitle(QStringLiteral("Пользователь"));
    b.selectValue(QStringLiteral("O'Brien"));
    f->TitleSQLFlatComboBox->setCurrentIndex(2);
    QCOMPARE(f->SQLStatusBar->currentMessage(), QStringLiteral("Для выполнения запроса выберите период дат"));
    f->SQLDateEdit1->setDate(QDate(2009, 1, 31));
    f->SQLDateEdit2->setDate(QDate(2009, 2, 28));
    // The date range joins the value filter in a single WHERE, linked by "and".
    QVERIFY(f->preparedStatement().contains(QStringLiteral("WHERE UserName = :value and (DateVar >=")));
    f->DateExecFlatSpeedButton->click();
    const JournalTable &t = f->sqlModel()->table();
    // The statement leaves the order to the engine.
    QStringList rows;
    for (qsizetype r = 0; r < t.rowCount(); ++r)
        rows << t.row(r).join(u'|');
    rows.sort();
    QCOMPARE(rows, (QStringList{QStringLiteral("O'Brien|28.02.2009|64|0"), QStringLiteral("O'Brien|31.01.2009|7|12")}));
    QCOMPARE(f->SQLStatusBar->currentMessage(),
             QStringLiteral("Выполнен запрос: Выбор выпавших гексаграмм на заданный период"));
}

void TestDataBaseForm::rejectedStatementKeepsStatus()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    b.runStatistics(0);
    const QString status = f->SQLStatusBar->currentMessage();
    QVERIFY(f->sqlModel()->rowCount() > 0);
    QVERIFY(!status.isEmpty());
    // The journal is closed directly, without going through the form.
    b.env.journal.close();
    // The closed journal shows nothing of what it held, and the statement that fails on it
    // says why and leaves the status line alone.
    QCOMPARE(f->sqlModel()->rowCount(), 0);
    const QString closedStatus = f->SQLStatusBar->currentMessage();
    f->DateExecFlatSpeedButton->click();
    QCOMPARE(f->sqlModel()->rowCount(), 0);
    QCOMPARE(f->SQLStatusBar->currentMessage(), closedStatus);
    // The failure reaches the user as a platform message, not through the status bar.
    QCOMPARE(b.env.platform.messageTexts(), QStringList{QStringLiteral("Журнал не открыт.")});
}

void TestDataBaseForm::queryGridShowsValuesOnceBound()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    b.selectTitle(QStringLiteral("Метод"));
    // The statistics grid has no model until a statement has run once.
    QVERIFY(!f->SQLDBGridEh->model()); // not bound before a statement ran
    b.runStatistics(1);
    // Choosing a filter field loads that field's values into the statistics model: one UserName
    // column with three rows (O'Brien, Анна, Иван), and no status message.
    b.selectTitle(QStringLiteral("Пользователь"));
    QCOMPARE(f->sqlModel()->table().columns, QStringList{QStringLiteral("UserName")});
    QCOMPARE(f->sqlModel()->rowCount(), 3);
    QCOMPARE(f->SQLStatusBar->currentMessage(), QString());
    // Picking a value closes that query, leaving the model empty.
    b.selectValue(QStringLiteral("Анна")); // closes the query
    QCOMPARE(f->sqlModel()->rowCount(), 0);
}

void TestDataBaseForm::statisticsPanelToggle()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    // isVisible is true only for widgets whose window is shown, so the form is shown for these
    // checks and hidden again at the end.
    f->show();
    f->SQLFlatSpeedButton->click();
    QVERIFY(f->SQLPanel->isVisible());
    QVERIFY(f->SQLDBGridEh->isVisible());
    // QTRY_VERIFY repeats the check while processing events, until it holds or times out.
    QTRY_VERIFY(f->FlatSplitter->handle(1)->isVisible());
    f->SQLFlatSpeedButton->click();
    QVERIFY(!f->SQLPanel->isVisible());
    QTRY_VERIFY(!f->FlatSplitter->handle(1)->isVisible());
    f->hide();
}

void TestDataBaseForm::columnMenuHidesAndSurvivesRestart()
{
    auto b = std::make_unique<Browser>(sample());
    TDataBaseForm *f = b->form();
    // One menu action per grid column.
    QCOMPARE(f->OptionsColPopupMenu->actions().size(), 17);
    f->VCol[12]->trigger(); // "Разряд 4"
    QVERIFY(f->DBGridEh->isColumnHidden(JournalGridModel::ColGO1 + 3));
    QVERIFY(!f->VCol[12]->isChecked());
    f->VCol[8]->trigger();
    // VCol actions toggle, so two triggers leave column 8 visible.
    f->VCol[8]->trigger(); // twice: shown again
    QVERIFY(!f->DBGridEh->isColumnHidden(JournalGridModel::ColAttention));
    f->PreviewFlatSpeedButton->click();
    f->show();
    // Closing through the button writes the column ticks and the preview state to the Base
    // section.
    f->CloseFlatSpeedButton->click();
    QVERIFY(!f->isVisible());
    const IniFile ini = b->env.ctx.settings();
    // One character per column in grid order, 1 for shown and 0 for hidden: only position 12 is 0.
    QCOMPARE(ini.readString(QStringLiteral("Base"), QStringLiteral("ArrayColumn")),
             QStringLiteral("11111111111101111"));
    QCOMPARE(ini.readString(QStringLiteral("Base"), QStringLiteral("Preview")), QStringLiteral("1"));

    // Destroying and creating the windows again reads the Base section back, as a restart would.
    b->env.shell.destroyJournalWindows();
    b->env.shell.createJournalWindows();
    f = b->form();
    QVERIFY(f->DBGridEh->isColumnHidden(JournalGridModel::ColGO1 + 3));
    QVERIFY(!f->VCol[12]->isChecked());
    QVERIFY(f->PreviewFlatSpeedButton->isChecked());
    for (int k = 0; k < 17; ++k)
        QCOMPARE(f->DBGridEh->isColumnHidden(k), k == 12);
}

// stored is the ArrayColumn text written to the settings, ticks the expected menu state, and
// applied whether the grid hides columns and whether the rest of the Base section is read.
void TestDataBaseForm::malformedArrayColumn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<bool>("applied");
    QTest::newRow("attention hidden") << "11111111011111111"
                                      << "11111111011111111" << true;
    // Four characters: the menu takes them and keeps the other thirteen ticked, but the grid keeps
    // its designed columns.
    QTest::newRow("too short") << "0101"
                               << "01011111111111111" << false;
    // Reading stops at "x": the two zeros before it untick their entries, and the rest stay
    // ticked.
    QTest::newRow("letter inside") << "00x00000000000000"
                                   << "00111111111111111" << false;
    // Only the first seventeen characters are used, so the zero at position 16 hides the last
    // column and the eighteenth character is ignored.
    QTest::newRow("longer is fine") << "111111111111111100"
                                    << "11111111111111110" << true;
}

// Writes the settings directly instead of using Browser, so ArrayColumn, Preview and Left are in
// place before the windows are created.
void TestDataBaseForm::malformedArrayColumn()
{
    QFETCH(QString, stored);
    QFETCH(QString, ticks);
    QFETCH(bool, applied);
    TestEnv env;
    const QString path = env.file(QStringLiteral("ibase.db"));
    QVERIFY(test::makeJournal(path));
    IniFile ini = env.ctx.settings();
    ini.writeString(QStringLiteral("Option"), QStringLiteral("PathBase"), path);
    ini.writeString(QStringLiteral("Base"), QStringLiteral("ArrayColumn"), stored);
    ini.writeString(QStringLiteral("Base"), QStringLiteral("Preview"), QStringLiteral("1"));
    ini.writeInteger(QStringLiteral("Base"), QStringLiteral("Left"), 10);
    programState().versionText = kSettingsVersion;
    env.shell.createJournalWindows();
    TDataBaseForm *f = env.shell.dataBaseForm();
    QString got;
    for (QAction *a : f->VCol)
        got += a->isChecked() ? u'1' : u'0';
    QCOMPARE(got, ticks);
    for (int k = 0; k < 17; ++k)
        QCOMPARE(f->DBGridEh->isColumnHidden(k), applied && ticks[k] == u'0');
    // Reading stopped at the bad position: the rest of the section was not read.
    QCOMPARE(f->PreviewFlatSpeedButton->isChecked(), applied);
    // 277 is the designed left edge checked in designedWindow; Left=10 takes effect only when
    // reading got that far.
    QCOMPARE(f->x(), applied ? 10 : 277);
    env.shell.destroyJournalWindows();
}

void TestDataBaseForm::deletionRules()
{
    Browser b(sample());
    TDataBaseForm *f = b.form();
    const QString caption = QStringLiteral("Удаление записей");
    // Record 1 was cast by the program: refused.
    f->DBGridEh->setCurrentIndex(f->DBGridEh->model()->index(0, 1));
    f->DElManualFlatSpeedButton->click();
    QCOMPARE(b.env.platform.messages.size(), 1);
    QCOMPARE(b.env.platform.messages[0].caption, caption);
    QCOMPARE(b.env.platform.messages[0].icon, MsgIcon::Information);
    QCOMPARE(b.env.platform.messages[0].text, QStringLiteral("Удалять записи можно только введеные ручным вводам!"));
    QCOMPARE(b.env.journal.count(), 5);

    // Record 2 was entered by hand: asked, No keeps it.
    f->DBGridEh->setCurrentIndex(f->DBGridEh->model()->index(1, 1));
    // The answer is queued before the click, because the platform stub takes it when the question
    // is asked.
    b.env.platform.answers.enqueue(MsgButton::No);
    f->DElManualFlatSpeedButton->click();
    QCOMPARE(b.env.platform.messages[1].text,
             QStringLiteral("Внимание!\r\n\r\nВы действительно хотите удалить запись"));
    QCOMPARE(b.env.platform.messages[1].buttons, int(MsgButton::Yes | MsgButton::No));
    QCOMPARE(b.env.platform.messages[1].defaultButton, int(MsgButton::No));
    QCOMPARE(b.env.journal.count(), 5);
    // Yes deletes it; the grid and its footer follow.
    b.env.platform.answers.enqueue(MsgButton::Yes);
    f->DElManualFlatSpeedButton->click();
    QCOMPARE(b.env.journal.count(), 4);
    QCOMPARE(f->footerText(), QStringLiteral("4"));
    // Id 2 is gone, and the other records keep their Ids.
    QCOMPARE(b.column(0),
             (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    // Filtered to the manual records, the remaining one can go too.
    b.selectTitle(QStringLiteral("Вид гадания"));
    b.selectValue(kManual);
    // Filtered to hand-entered records, only Id 4 is left.
    QCOMPARE(b.column(0), QStringList{QStringLiteral("4")});
    b.env.platform.answers.enqueue(MsgButton::Yes);
    f->DElManualFlatSpeedButton->click();
    // The filtered grid is now empty, while the journal still holds Ids 1, 3 and 5.
    QCOMPARE(f->footerText(), QStringLiteral("0"));
    // With the grid empty, the button answers with the all-deleted message instead of a question,
    // and the journal count stays at 3.
    f->DElManualFlatSpeedButton->click();
    QCOMPARE(b.env.platform.messages.last().text, QStringLiteral("Все записи удалены из базы данных!"));
    QCOMPARE(b.env.journal.count(), 3);
}

void TestDataBaseForm::deleteOnEmptyJournal()
{
    Browser b(sample());
    b.env.platform.answers.enqueue(MsgButton::Ok);
    // A main window built directly on the environment's parts; its ResPopup1 clears the journal
    // once the queued Ok answers the question.
    TMainForm main(b.env.ctx, b.env.session, b.env.journal, b.env.shell);
    main.ResPopup1->trigger();
    QCOMPARE(b.form()->footerText(), QStringLiteral("0"));
    b.form()->DElManualFlatSpeedButton->click();
    QCOMPARE(b.env.platform.messages.last().text, QStringLiteral("Все записи удалены из базы данных!"));
    // The all-deleted message offers Ok alone.
    QCOMPARE(b.env.platform.messages.last().buttons, int(MsgButton::Ok));
}

// Records appended to the open journal reach the grid without a refresh call, and the active
// filter applies to them. The second Анна record raises the footer to 2, Иван's does not, and
// "Все" then shows all seven.
void TestDataBaseForm::appendedRecordsShowAtOnce()
{
    Browser b(sample());
    b.selectTitle(QStringLiteral("Пользователь"));
    b.selectValue(QStringLiteral("Анна"));
    QCOMPARE(b.form()->footerText(), QStringLiteral("1"));
    b.env.journal.append(sampleRecord(QStringLiteral("Анна"), 1, 1, QDate(2010, 1, 1), kManual));
    QCOMPARE(b.form()->footerText(), QStringLiteral("2"));
    b.env.journal.append(sampleRecord(QStringLiteral("Иван"), 1, 1, QDate(2010, 1, 1)));
    QCOMPARE(b.form()->footerText(), QStringLiteral("2"));
    b.selectValue(QStringLiteral("Все"));
    QCOMPARE(b.form()->footerText(), QStringLiteral("7"));
}

void TestDataBaseForm::closeButtonReenablesMainItemsAndWritesBase()
{
    Browser b(sample(), true);
    TMainForm *main = b.main;
    // While the browser is open, ResPopup2 and ResPopup6 on the main window are disabled and
    // ResPopup1 stays enabled; closing the browser enables them again.
    main->DataBaseFlatSpeedButton->click();
    QVERIFY(b.form()->isVisible());
    QVERIFY(!main->ResPopup2->isEnabled());
    QVERIFY(!main->ResPopup6->isEnabled());
    QVERIFY(main->ResPopup1->isEnabled());
    b.form()->resize(800, 600);
    b.form()->CloseFlatSpeedButton->click();
    QVERIFY(!b.form()->isVisible());
    QVERIFY(main->ResPopup2->isEnabled());
    QVERIFY(main->ResPopup6->isEnabled());
    const IniFile ini = b.env.ctx.settings();
    // The size written on close is the resized 800 by 600, not the designed 724 by 531.
    QCOMPARE(ini.readInteger(QStringLiteral("Base"), QStringLiteral("Width"), 0), 800);
    QCOMPARE(ini.readInteger(QStringLiteral("Base"), QStringLiteral("Height"), 0), 600);
    // No column was hidden, so all seventeen ticks are 1.
    QCOMPARE(ini.readString(QStringLiteral("Base"), QStringLiteral("ArrayColumn")), QString(17, u'1'));
}

// Each kind breaks the journal in its own way; every one must report with the same leading text.
void TestDataBaseForm::connectFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fixedText");
    QTest::newRow("missing") << "missing" << true;
    QTest::newRow("not a database") << "text" << true;
    QTest::newRow("empty file") << "empty" << true;
    QTest::newRow("another key") << "key" << true;
    QTest::newRow("unwritable program folder") << "userch" << true;
}

void TestDataBaseForm::connectFailures()
{
    QFETCH(QString, kind);
    QFETCH(bool, fixedText);
    TestEnv env;
    QString path = env.file(QStringLiteral("ibase.db"));
    if (kind == QLatin1String("text"))
        env.writeBytes(QStringLiteral("ibase.db"), QByteArray("hello\r\n").repeated(500));
    else if (kind == QLatin1String("empty"))
        env.writeBytes(QStringLiteral("ibase.db"), {});
    else if (kind == QLatin1String("key")) {
        // A journal file of a program with another password: same layout, other key.
        QTemporaryDir other;
        const QString foreign = other.filePath(QStringLiteral("x.db"));
        Journal::create(foreign);
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        bytes[3] = char(bytes[3] ^ 0x5a); // the file starts with the key's salt: another salt, another key
        env.writeBytes(QStringLiteral("ibase.db"), bytes);
    } else if (kind == QLatin1String("userch")) {
        // The journal itself is valid here; the message must name userch.dat instead of the
        // journal path.
        Journal::create(path);
        QDir().mkpath(env.file(QStringLiteral("userch.dat"))); // a folder where the file must go
    }
    // The file's bytes before start-up are kept, to show that a failed connection leaves the file
    // as it was or, when it was missing, does not create it.
    QFile file(path);
    QByteArray before;
    if (file.open(QIODevice::ReadOnly))
        before = file.readAll();
    file.close();
    env.ctx.settings().writeString(QStringLiteral("Option"), QStringLiteral("PathBase"), path);
    programState().versionText = kSettingsVersion;

    // The failure at start-up leads to the options window in first-start mode.
    bool firstStart = false;
    // createJournalWindows blocks in the modal options dialog. The zero-delay timer fires inside
    // that dialog's event loop, checks that it is in first-start mode and rejects it, so the call
    // returns.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TOptionForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        firstStart = form->firstStartMode();
        form->done(QDialog::Rejected);
    });
    env.shell.createJournalWindows();
    QVERIFY(firstStart);
    // The failed connection has emptied the settings version set above.
    QVERIFY(programState().versionText.isEmpty());
    QVERIFY(!env.journal.isOpen());
    QCOMPARE(env.platform.messages.size(), 1);
    const auto &shown = env.platform.messages[0];
    QCOMPARE(shown.caption, QStringLiteral("Ошибка подключения базы"));
    QCOMPARE(shown.icon, MsgIcon::Error);
    QCOMPARE(shown.text.startsWith(QStringLiteral("Неправильный формат базы данных или база данных не существует!")),
             fixedText);
    QVERIFY(shown.text.contains(kind == QLatin1String("userch") ? QStringLiteral("userch.dat") : path));
    // Where the file can be opened, its bytes are unchanged; otherwise it must still not exist.
    if (file.open(QIODevice::ReadOnly))
        QCOMPARE(file.readAll(), before);
    else
        QVERIFY(!QFile::exists(path));
    // Gives the owner read and write rights on the journal path again before the windows are
    // destroyed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    env.shell.destroyJournalWindows();
}

// column is the grid column clicked, preview the state of the preview toggle, young the record's
// young hexagram (its old one is 7), number the expected hexagram text and state the expected file
// name. An empty number means that no request is expected.
void TestDataBaseForm::viewerRequest_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("young");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("state");
    QTest::newRow("old, one digit") << int(JournalGridModel::ColGeksagrammaOld) << true << 12 << "07"
                                    << "07_876987_CCanon.dat";
    QTest::newRow("young") << int(JournalGridModel::ColGeksagrammaYou) << true << 12 << "12"
                           << "12_876987_CCanon.dat";
    QTest::newRow("young 0 opens nothing") << int(JournalGridModel::ColGeksagrammaYou) << true << 0 << ""
                                           << "";
    QTest::newRow("toggle up opens nothing") << int(JournalGridModel::ColGeksagrammaOld) << false << 12 << ""
                                             << "";
    QTest::newRow("other column") << int(JournalGridModel::ColUserName) << true << 12 << ""
                                  << "";
}

void TestDataBaseForm::viewerRequest()
{
    QFETCH(int, column);
    QFETCH(bool, preview);
    QFETCH(int, young);
    QFETCH(QString, number);
    QFETCH(QString, state);
    TestEnv env;
    // viewerRequest is static, so it is called on a bare record without any window.
    const auto request =
        TDataBaseForm::viewerRequest(sampleRecord(QStringLiteral("x"), 7, young, QDate(2009, 1, 1)), column, preview);
    // A request exists exactly when a number is expected.
    QCOMPARE(bool(request), !number.isEmpty());
    if (request) {
        QCOMPARE(request->number, number);
        QCOMPARE(request->state, state);
    }
}

void TestDataBaseForm::clearAndCompactFromTheMenu()
{
    // Enough records that clearing them frees many pages of the file.
    QList<JournalRecord> records = sample();
    // The seeded generator makes the 3000 records the same on every run; with the five samples,
    // the journal holds 3005.
    JournalGenerator generator(11);
    for (int i = 0; i < 3000; ++i)
        records << generator.next();
    Browser b(records, true);
    // Cancel comes first: the question is asked and nothing is cleared.
    b.env.platform.answers.enqueue(MsgButton::Cancel);
    b.main->ResPopup1->trigger();
    QCOMPARE(b.env.platform.messages.size(), 1);
    const auto &asked = b.env.platform.messages[0];
    QCOMPARE(asked.caption, QStringLiteral("Очистка базы"));
    QCOMPARE(asked.text, QStringLiteral("Внимание!\r\n\r\nВы действительно хотите очистить базу данных!\r\n"));
    QCOMPARE(asked.buttons, int(MsgButton::Ok | MsgButton::Cancel));
    QCOMPARE(asked.defaultButton, int(MsgButton::Cancel));
    QCOMPARE(b.env.journal.count(), 3005);
    b.env.platform.answers.enqueue(MsgButton::Ok);
    b.main->ResPopup1->trigger();
    // The second message is the repeated question; clearing itself adds none.
    QCOMPARE(b.env.platform.messages.size(), 2);
    QCOMPARE(b.env.journal.count(), 0);
    QCOMPARE(b.form()->footerText(), QStringLiteral("0"));

    // Cleared pages stay in the file until it is compacted.
    const qint64 cleared = QFileInfo(b.path).size();
    // After clearing, the file is still above 500 KiB.
    QVERIFY(cleared > 500 * 1024);
    b.main->ResPopup2->trigger();
    QCOMPARE(b.env.platform.messages.size(), 2); // nothing asked, nothing said
    // Compacting must shrink the file below a tenth of that size; on failure the message prints
    // both sizes.
    QVERIFY2(QFileInfo(b.path).size() < cleared / 10,
             qPrintable(QStringLiteral("%1 -> %2 bytes").arg(cleared).arg(QFileInfo(b.path).size())));
    // Compacting keeps the journal open, and a record appended afterwards shows in the grid.
    QVERIFY(b.env.journal.isOpen());
    b.env.journal.append(sampleRecord(QStringLiteral("после"), 1, 1, QDate(2020, 1, 1)));
    QCOMPARE(b.form()->footerText(), QStringLiteral("1"));
}

void TestDataBaseForm::modelOnLargeJournalWithGaps()
{
    QList<JournalRecord> records;
    JournalGenerator generator(2);
    for (int i = 0; i < 1500; ++i)
        records << generator.next();
    Browser b(records);
    // The tester checks the model's consistency on each change it signals and fails the running
    // test through QtTest.
    QAbstractItemModelTester contiguous(b.form()->gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    JournalGridModel *m = b.form()->gridModel();
    QCOMPARE(m->rowCount(), 1500);
    QCOMPARE(m->index(1499, 0).data().toString(), QStringLiteral("1500"));
    // Pages far apart, then a gap in the Ids: rows still line up with their records.
    for (qint64 id : {3, 700, 1201})
        b.env.journal.remove(id);
    // 1500 rows less the three removed Ids.
    QCOMPARE(m->rowCount(), 1497);
    // The first Ids are now 1, 2, 4, so row 2 holds Id 4.
    QCOMPARE(m->index(2, 0).data().toString(), QStringLiteral("4"));
    QCOMPARE(m->index(1496, 0).data().toString(), QStringLiteral("1500"));
    // Rows 0 to 697 hold Ids 1 to 699 without 3. Id 700 is gone, so row 698 holds Id 701, which is
    // records[700] in the list.
    QCOMPARE(m->index(698, 0).data().toString(), QStringLiteral("701"));
    const auto r = m->recordAt(698);
    QVERIFY(r);
    QCOMPARE(r->userName, records[700].userName);
    QCOMPARE(m->rowOfId(701), 698);
    // A removed Id has no row.
    QCOMPARE(m->rowOfId(700), -1);
}

void TestDataBaseForm::largeJournalShownBeforeItIsCounted()
{
    // Every journal counts as large here: the grid shows the Id range first and the background
    // count corrects it.
    const qint64 threshold = JournalGridModel::deferredCountFrom();
    // A threshold of 0 sends every journal through the deferred count.
    JournalGridModel::setDeferredCountFrom(0);
    // The guard restores the threshold even when a check fails and returns early.
    const auto restore = qScopeGuard([&] { JournalGridModel::setDeferredCountFrom(threshold); });

    QList<JournalRecord> records;
    for (int i = 0; i < 6; ++i)
        records << sampleRecord(QStringLiteral("u%1").arg(i), i + 1, 1, QDate(2009, 1, 1 + i));
    Browser b(records);
    const QString gaps = b.env.file(QStringLiteral("gaps.db"));
    {
        // Records 2 and 6 deleted: the Ids run from 1 to 5 with a gap.
        QVERIFY(test::makeJournal(gaps, records));
        Journal j;
        j.open(gaps);
        j.remove(2);
        j.remove(6);
    }
    JournalGridModel *m = b.form()->gridModel();
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A journal without gaps: the first answer stands.
    QCOMPARE(m->rowCount(), 6);
    QSignalSpy corrected(m, &JournalGridModel::rowsCorrected);
    QTRY_VERIFY(m->rowsConfirmed());
    QCOMPARE(corrected.count(), 0);
    QCOMPARE(b.form()->footerText(), QStringLiteral("6"));

    // With gaps: the range first, then the real rows, the current record kept.
    QVERIFY(b.form()->ConnectBase(gaps));
    // Ids 1 to 5 give a first answer of 5 rows, though only Ids 1, 3, 4 and 5 remain.
    QCOMPARE(m->rowCount(), 5);
    QVERIFY(!m->rowsConfirmed());
    // Under the range guess, row 4 is Id 5; once the rows are corrected, that record sits at row
    // 3, which the last check of this block verifies.
    b.form()->DBGridEh->setCurrentIndex(m->index(4, JournalGridModel::ColUserName));
    QTRY_COMPARE(corrected.count(), 1);
    QVERIFY(m->rowsConfirmed());
    QCOMPARE(b.column(JournalGridModel::ColId), (QStringList{u"1"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
    QCOMPARE(b.column(JournalGridModel::ColUserName), (QStringList{u"u0"_qs, u"u2"_qs, u"u3"_qs, u"u4"_qs}));
    QCOMPARE(b.form()->footerText(), QStringLiteral("4"));
    QCOMPARE(b.form()->DBGridEh->currentIndex().row(), 3);

    // Reopening while a count runs stops it; closing the window then does not wait for it.
    QVERIFY(b.form()->ConnectBase(gaps));
    QVERIFY(b.form()->ConnectBase(b.path));
    QTRY_VERIFY(m->rowsConfirmed());
    QCOMPARE(m->rowCount(), 6);
}

void TestDataBaseForm::helpTopic()
{
    Browser b;
    // On an empty journal, the help button asks the platform for topic 8.
    b.form()->HelpFlatSpeedButton->click();
    QCOMPARE(b.env.platform.helpTopics, QList<int>{8});
}

void TestDataBaseForm::chartOfTheFilteredJournal()
{
    // Anna's ten coin casts under a weighted interpretation; Ivan's cast is filtered away and
    // the Xiantian one has no odds to compare with.
    QList<JournalRecord> records;
    auto add = [&](int count, test::RecordFields f) {
        for (int i = 0; i < count; ++i)
            records << test::record(f);
    };
    // Young hexagrams cast: 1 five times, 44 once, 2 once and 63 three times. Records without a
    // user of their own pass the filter to Анна.
    add(5, {.oldNo = 1, .youngNo = 1, .lines = QStringLiteral("777777")});
    add(1, {.oldNo = 1, .youngNo = 44, .lines = QStringLiteral("977777")});
    add(1, {.oldNo = 2, .youngNo = 2, .lines = QStringLiteral("888888")});
    add(3, {.oldNo = 63, .youngNo = 63, .lines = QStringLiteral("787878")});
    add(1, {.user = QStringLiteral("Иван"), .oldNo = 2, .youngNo = 2, .lines = QStringLiteral("888888")});
    add(1, {.method = QStringLiteral("Метод Сяньтянь")});
    Browser b(records);
    TDataBaseForm *f = b.form();
    b.selectTitle(QStringLiteral("Пользователь"));
    b.selectValue(QStringLiteral("Анна"));
    f->SQLFlatSpeedButton->click();
    // Item 1 counts the young hexagrams, and the chart panel follows that choice.
    f->TitleSQLFlatComboBox->setCurrentIndex(1); // the young hexagrams
    QVERIFY(f->ChartFlatSpeedButton->isCheckable());
    QVERIFY(!f->ChartPanel->isVisibleTo(f));
    f->ChartFlatSpeedButton->click();
    QVERIFY(f->ChartPanel->isVisibleTo(f));
    QVERIFY(f->ChartPanel->young());

    // Every hexagram expects 10/64; hexagrams 1..32 make one cell of five, 33..64 the other:
    // 6 and 4 cast, (6 - 5)²/5 + (4 - 5)²/5 = 0.4 on one degree of freedom.
    auto *series = qobject_cast<QBarSeries *>(f->ChartPanel->HexChartView->chart()->series().value(0));
    QVERIFY(series);
    QCOMPARE(series->count(), 2);
    QCOMPARE(series->barSets()[0]->count(), 64);
    // Bar set 0 holds the counts: hexagram 1 at index 0 was cast 5 times, and 44 at index 43 once.
    // Set 1 holds the expectation, 10/64 = 0.15625 for every hexagram.
    QCOMPARE(series->barSets()[0]->at(0), 5.0);
    QCOMPARE(series->barSets()[0]->at(43), 1.0);
    QCOMPARE(series->barSets()[1]->at(43), 0.15625);
    auto *test = f->findChild<QLabel *>(QStringLiteral("ChartTestLabel"));
    // The texts use a decimal comma.
    QCOMPARE(test->text(), QStringLiteral("χ² = 0,40; степеней свободы: 1; p = 0,527 — выпадения согласуются со "
                                          "случайностью (гексаграммы с ожиданием меньше 5, 64, объединены)"));
    QCOMPARE(f->findChild<QLabel *>(QStringLiteral("ChartNoteLabel"))->text(),
             QStringLiteral("Не учтено гаданий: 1 (методы по дате и по вопросу, ручной ввод без метода)"));
    // Hovering a bar of hexagram 44 names it with both counts; leaving it clears the text.
    emit series->barSets()[1]->hovered(true, 43);
    QVERIFY(f->ChartPanel->hoverText().startsWith(
        QStringLiteral("Гексаграмма 44, Гоу — Встреча (Цянь над Сюнь): выпала 1 раз, ожидалось 0,1")));
    emit series->barSets()[1]->hovered(false, 43);
    QVERIFY(f->ChartPanel->hoverText().isEmpty());
    // 44 of the 60 lines are 7s; three coins give 7 three times in eight.
    auto *lines = f->findChild<QTableWidget *>(QStringLiteral("LineOddsTable"));
    QCOMPARE(lines->rowCount(), 1);
    // A single row, since all counted casts share one method. With 10 casts of 6 lines there are
    // 60 lines, and 30 + 5 + 0 + 9 of them are 7s.
    QCOMPARE(lines->item(0, 0)->text(), QStringLiteral("Метод 3 монет (Вариант весовых коэффициентов)"));
    QCOMPARE(lines->item(0, 2)->text(), QStringLiteral("73,3% (37,5%)"));

    // The old ones: 7 and 3, (7 - 5)²/5 + (3 - 5)²/5 = 1.6.
    f->ChartPanel->ChartKindComboBox->setCurrentIndex(0);
    QVERIFY(test->text().startsWith(QStringLiteral("χ² = 1,60; степеней свободы: 1; p = 0,206 — ")));

    // Saved through the platform's dialog as a PNG picture; the suffix is added when missing.
    const QString file = b.env.file(QStringLiteral("chart"));
    b.env.platform.fileNames.enqueue(file);
    f->ChartPanel->ChartSaveFlatSpeedButton->click();
    QImage saved(file + QStringLiteral(".png"));
    QVERIFY(!saved.isNull());
    QVERIFY(saved.width() >= 360);

    // A name ending in .svg gets a drawing with the chart's texts in it.
    b.env.platform.fileNames.enqueue(file + QStringLiteral(".svg"));
    f->ChartPanel->ChartSaveFlatSpeedButton->click();
    QFile svg(file + QStringLiteral(".svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QString drawing = QString::fromUtf8(svg.readAll());
    QVERIFY(drawing.startsWith(QStringLiteral("<?xml")));
    QVERIFY(drawing.contains(QStringLiteral("<title>Выпадения гексаграмм</title>")));
    QVERIFY(drawing.contains(QStringLiteral("χ² = 1,60")));
    // Neither save shows any message.
    QVERIFY(b.env.platform.messages.isEmpty());

    // A folder that is not there: the error names the file, nothing is claimed saved.
    const QString nowhere = b.env.file(QStringLiteral("missing/chart.svg"));
    b.env.platform.fileNames.enqueue(nowhere);
    f->ChartPanel->ChartSaveFlatSpeedButton->click();
    QCOMPARE(b.env.platform.messages.size(), 1);
    QVERIFY(b.env.platform.messages.first().text.contains(QStringLiteral("Не удалось сохранить рисунок диаграммы.")));
    // The message gives the path with native separators.
    QVERIFY(b.env.platform.messages.first().text.contains(QDir::toNativeSeparators(nowhere)));
    QVERIFY(!QFile::exists(nowhere));
}

// QTEST_MAIN provides main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file; the slot defined after it is still one declared in the class above.
QTEST_MAIN(TestDataBaseForm)
#include "tst_databaseform.moc"

void TestDataBaseForm::searchNarrowsAndHighlights()
{
    // Three records: the first two questions contain "переезд" and the third does not; Анна holds
    // the first and the third.
    Browser b(
        {test::record({.user = QStringLiteral("Анна"), .question = QStringLiteral("Удачен ли переезд?")}),
         test::record({.user = QStringLiteral("Иван"), .question = QStringLiteral("Когда будет переезд к морю?")}),
         test::record({.user = QStringLiteral("Анна"), .question = QStringLiteral("Что ждет проект?")})});
    auto *edit = b.form()->findChild<QLineEdit *>(QStringLiteral("SearchEdit"));
    QVERIFY(edit);
    // The search is in upper case and one letter longer than the word in the questions, yet both
    // questions match, and the highlighted span covers the seven letters found.
    edit->setText(QStringLiteral("ПЕРЕЕЗДА"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(b.form()->footerText(), QStringLiteral("2"));
    QCOMPARE(b.column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(b.form()->currentFilter().search, QStringLiteral("ПЕРЕЕЗДА"));
    // "Удачен ли " takes ten characters, "переезд" seven.
    const QModelIndex question = b.form()->DBGridEh->model()->index(0, JournalGridModel::ColQuestion);
    QCOMPARE(question.data(JournalGridModel::SearchSpansRole).toList(), QVariantList{QPoint(10, 7)});
    // No note is shown under the search for this query.
    QVERIFY(!b.form()->findChild<QLabel *>(QStringLiteral("SearchNoteLabel"))->isVisibleTo(b.form()));

    // The field filter narrows further; the statistics statement carries both.
    b.selectTitle(QStringLiteral("Пользователь"));
    // Choosing the field alone keeps both search hits.
    QCOMPARE(b.form()->footerText(), QStringLiteral("2"));
    b.selectValue(QStringLiteral("Анна"));
    // Of Анна's records, only Id 1 also matches the search.
    QCOMPARE(b.form()->footerText(), QStringLiteral("1"));
    QCOMPARE(b.form()->currentFilter().search, QStringLiteral("ПЕРЕЕЗДА"));
    b.form()->TitleSQLFlatComboBox->setCurrentIndex(0);
    // The statistics statement carries the search as a MATCH clause beside the user filter.
    QVERIFY(b.form()->preparedStatement().contains(QStringLiteral("MATCH")));

    // Cleared, the search narrows nothing any more.
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    // The user filter stays in force, so Анна's two records, Ids 1 and 3, show.
    QCOMPARE(b.form()->footerText(), QStringLiteral("2"));
    QVERIFY(!b.form()->currentFilter().searching());
}
