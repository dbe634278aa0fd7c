#include "gui/journal/databaseform.h"

#include "journal/columns.h"

#include "base/error.h"
#include "base/programstate.h"
#include "divination/texts.h"
#include "gui/journal/hexchart.h"
#include "gui/journal/journalmodel.h"
#include "gui/kit/formkit.h"
#include "gui/kit/pictures.h"
#include "gui/platform/platform.h"
#include "gui/shell/appcontext.h"
#include "gui/shell/application.h"
#include "gui/shell/navigator.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace yw {
namespace {

const QString kBase = QStringLiteral("Base");

const std::array<const char16_t *, 3> kStatisticsStatus = {
    u"Выполнен запрос: Подсчет одинаковых старых гексаграмм",
    u"Выполнен запрос: Подсчет одинаковых молодых гексаграмм",
    u"Выполнен запрос: Выбор выпавших гексаграмм на заданный период",
};

QString connectFailureText(JournalFailure why, const QString &path)
{
    const QString where = QDir::toNativeSeparators(path.trimmed().isEmpty() ? QStringLiteral("(путь не задан)") : path);
    const QString reason = Journal::failureText(why) + QStringLiteral("\r\n") + where;
    // A file that cannot be written is neither damaged nor missing: say only what is wrong.
    if (why == JournalFailure::ReadOnlyFile || why == JournalFailure::ReadOnlyFolder)
        return reason;
    return QStringLiteral("Неправильный формат базы данных или база данных не существует!\r\n\r\n") + reason;
}

} // namespace

// The fields of the filter title list, in the list's order after "Без фильтра".
const std::vector<const columns::Column *> &TDataBaseForm::filterColumns()
{
    static const std::vector<const columns::Column *> list = [] {
        std::vector<const columns::Column *> out;
        for (const columns::Column &c : columns::kJournal)
            if (c.filterTitle)
                out.push_back(&c);
        return out;
    }();
    return list;
}

TDataBaseForm::TDataBaseForm(const AppContext &ctx, Journal &journal, Navigator &navigator, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx), m_journal(journal),
      m_navigator(navigator)
{
    m_gridModel = new JournalGridModel(&m_journal, this);
    m_sqlModel = new JournalTableModel(this);
    buildLayout();

    for (QAction *a : VCol)
        connect(a, &QAction::triggered, this, [this, a] { VCol_VisibleClick(a); });
    connect(FTitleFlatComboBox, &QComboBox::currentIndexChanged, this, &TDataBaseForm::FTitleFlatComboBoxChange);
    connect(FValueFlatComboBox, &QComboBox::currentIndexChanged, this, &TDataBaseForm::FValueFlatComboBoxChange);
    connect(TitleSQLFlatComboBox, &QComboBox::currentIndexChanged, this, &TDataBaseForm::TitleSQLFlatComboBoxChange);
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(300);
    connect(m_searchTimer, &QTimer::timeout, this, &TDataBaseForm::applySearch);
    connect(SearchEdit, &QLineEdit::textChanged, m_searchTimer, qOverload<>(&QTimer::start));
    connect(SearchEdit, &QLineEdit::returnPressed, this, &TDataBaseForm::applySearch);
    connect(SQLDateEdit1, &QDateEdit::dateChanged, this, &TDataBaseForm::TitleSQLFlatComboBoxChange);
    connect(SQLDateEdit2, &QDateEdit::dateChanged, this, &TDataBaseForm::TitleSQLFlatComboBoxChange);
    connect(DateExecFlatSpeedButton, &QToolButton::clicked, this, &TDataBaseForm::DateExecFlatSpeedButtonClick);
    connect(SQLFlatSpeedButton, &QToolButton::clicked, this, &TDataBaseForm::SQLFlatSpeedButtonClick);
    connect(ChartFlatSpeedButton, &QToolButton::clicked, this, &TDataBaseForm::ChartFlatSpeedButtonClick);
    connect(ColGridFlatSpeedButton, &QToolButton::clicked, this, &TDataBaseForm::ColGridFlatSpeedButtonClick);
    connect(AddManualFlatSpeedButton, &QToolButton::clicked, this, &TDataBaseForm::AddManualFlatSpeedButtonClick);
    connect(DElManualFlatSpeedButton, &QToolButton::clicked, this, &TDataBaseForm::DElManualFlatSpeedButtonClick);
    connect(HelpFlatSpeedButton, &QToolButton::clicked, this, [this] { m_ctx.platform->showHelp(8); });
    connect(CloseFlatSpeedButton, &QToolButton::clicked, this, &TDataBaseForm::CloseFlatSpeedButtonClick);
    connect(DBGridEh, &QTableView::clicked, this, &TDataBaseForm::DBGridEhCellClick);
    connect(RefreshAction, &QAction::triggered, this, [this] { followFile(true); });
    connect(&m_journal, &Journal::changed, this, &TDataBaseForm::journalChanged);
    connect(&m_journal, &Journal::reset, this, &TDataBaseForm::journalReset);
    connect(m_gridModel, &JournalGridModel::readFailed, this, &TDataBaseForm::gridReadFailed, Qt::QueuedConnection);
    connect(m_gridModel, &QAbstractItemModel::modelReset, this, &TDataBaseForm::updateFooter);
    // A large journal's rows corrected by the background count keep the record the user is on.
    connect(m_gridModel, &JournalGridModel::rowsCorrecting, this,
            [this] { m_correctedId = m_gridModel->idAt(currentRow()); });
    connect(m_gridModel, &JournalGridModel::rowsCorrected, this, [this] { keepCurrent(m_correctedId); });

    updateFooter();
}

TDataBaseForm::~TDataBaseForm() = default;

bool TDataBaseForm::FormCreate(const QString &path)
{
    const QDate today = m_ctx.platform->now().date();
    {
        const QSignalBlocker b1(SQLDateEdit1), b2(SQLDateEdit2);
        SQLDateEdit1->setDate(today);
        SQLDateEdit2->setDate(today);
    }
    applyMenuStyle(OptionsColPopupMenu);
    {
        const QSignalBlocker b(FTitleFlatComboBox);
        FTitleFlatComboBox->setCurrentIndex(0);
    }
    // The very first start has no path yet: that is no error worth a message, the options
    // window that follows says what to do.
    if (!path.trimmed().isEmpty() && ConnectBase(path)) {
        RegistryBaseLoad();
        return true;
    }
    if (m_connectFailure == JournalFailure::Busy) {
        // The journal is there, only held by another program: never invite "Создать" over
        // it. The program goes on without it until the user opens it again.
        RegistryBaseLoad();
        return true;
    }
    programState().versionText.clear();
    return false;
}

void TDataBaseForm::RegistryBaseLoad()
{
    const IniFile ini = m_ctx.settings();
    const QString columns = ini.readString(kBase, QStringLiteral("ArrayColumn"), QStringLiteral("11111111111111111"));
    // A position without a digit stops the reading there: the ticks read so far stay, the
    // rest of the section is not read and the columns are left as they are.
    for (int k = 0; k < 17; ++k) {
        if (k >= columns.size() || !columns[k].isDigit())
            return;
        VCol[size_t(k)]->setChecked(columns[k] != u'0');
    }
    PreviewFlatSpeedButton->setChecked(ini.readBool(kBase, QStringLiteral("Preview"), false));
    const int h = ini.readInteger(kBase, QStringLiteral("Height"), kDesignHeight);
    const int w = ini.readInteger(kBase, QStringLiteral("Width"), kDesignWidth);
    const int top = ini.readInteger(kBase, QStringLiteral("Top"), kDesignTop);
    const int left = ini.readInteger(kBase, QStringLiteral("Left"), kDesignLeft);
    resize(std::max(w, 200), std::max(h, 150));
    move(left, top);
    GridColumnReferch();
}

void TDataBaseForm::GridColumnReferch()
{
    for (int k = 0; k < 17; ++k)
        DBGridEh->setColumnHidden(k, !VCol[size_t(k)]->isChecked());
    DBGridEhFooter->update();
}

bool TDataBaseForm::ConnectBase(const QString &path)
{
    closeQuery();
    m_connectFailure = JournalFailure::None;
    auto failed = [&](const QString &text) {
        m_ctx.platform->message(this, MsgIcon::Error, QStringLiteral("Ошибка подключения базы"), text);
        return false;
    };
    // A journal without the questions' word index gets it while opening; a long build shows
    // its progress.
    std::unique_ptr<QProgressDialog> progress;
    const QMetaObject::Connection indexing =
        connect(&m_journal, &Journal::textIndexProgress, this, [&](qint64 done, qint64 total) {
            if (!progress) {
                progress = std::make_unique<QProgressDialog>(QStringLiteral("Построение указателя слов журнала..."),
                                                             QString(), 0, 1000, this);
                progress->setObjectName(QStringLiteral("TextIndexProgress"));
                progress->setWindowTitle(QStringLiteral("Журнал"));
                progress->setWindowModality(Qt::WindowModal);
                progress->setMinimumDuration(1000);
                progress->setValue(0);
            }
            progress->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        });
    struct Disconnect {
        QMetaObject::Connection c;
        ~Disconnect() { QObject::disconnect(c); }
    } disconnectIndexing{indexing};
    // The journal's reset signal (on closing the old file and opening the new one) shows the
    // new file unfiltered.
    for (;;) {
        try {
            m_journal.open(path);
            break;
        } catch (const JournalError &e) {
            m_connectFailure = e.failure();
            if (e.failure() != JournalFailure::Busy)
                return failed(connectFailureText(e.failure(), path));
            // Held by another program: say so and let the user try again once it lets go.
            const int answer = m_ctx.platform->message(this, MsgIcon::Warning, QStringLiteral("Журнал занят"), e.text(),
                                                       MsgButton::Retry | MsgButton::Cancel, MsgButton::Retry);
            if (answer != MsgButton::Retry)
                return false;
        }
    }
    // The users list is rewritten only from a read that succeeded: a damaged users table
    // leaves the old list as it was. Its error, or the list's, becomes this window's own
    // connection message.
    try {
        Journal::writeUserList(m_ctx.configFile(QStringLiteral("userch.dat")), m_journal.userNames());
    } catch (const Error &e) {
        m_journal.close();
        m_connectFailure = e.kind() == ErrorKind::Busy ? JournalFailure::Busy : JournalFailure::NotDatabase;
        return failed(QStringLiteral("Неправильный формат базы данных или база данных не существует!\r\n\r\n") +
                      e.text());
    }
    return true;
}

void TDataBaseForm::journalReset()
{
    // Another file, or the same file emptied or rewritten: no filter, no statement and no
    // statistics survive from what was shown before.
    closeQuery();
    SQLStatusBar->clearMessage();
    {
        const QSignalBlocker b1(FTitleFlatComboBox), b2(FValueFlatComboBox);
        FTitleFlatComboBox->setCurrentIndex(0);
        FValueFlatComboBox->clear();
        FValueFlatComboBox->addItem(kAll);
        FValueFlatComboBox->setCurrentIndex(0);
    }
    {
        const QSignalBlocker b(SearchEdit);
        SearchEdit->clear();
        m_searchTimer->stop();
    }
    SearchNoteLabel->hide();
    m_readVersion = m_journal.dataVersion();
    m_gridModel->setFilter({});
    TitleSQLFlatComboBoxChange();
    updateFooter();
}

void TDataBaseForm::gridReadFailed(const QString &text)
{
    // A grid read that failed while the file was being opened is told by the opening itself,
    // which closes the journal.
    if (m_journal.isOpen())
        Application::reportError(m_ctx.platform, text, this);
}

JournalFilter TDataBaseForm::currentFilter() const
{
    return m_gridModel->filter();
}

QString TDataBaseForm::footerText() const
{
    return DBGridEhFooter->text();
}

void TDataBaseForm::updateFooter()
{
    DBGridEhFooter->setText(QString::number(m_gridModel->rowCount()));
}

void TDataBaseForm::journalChanged()
{
    // Keep the current record current across the reload when it is still there.
    const qint64 id = m_gridModel->idAt(currentRow());
    m_readVersion = m_journal.dataVersion();
    m_gridModel->reload();
    keepCurrent(id);
}

void TDataBaseForm::followFile(bool always)
{
    if (!m_journal.isOpen())
        return;
    // Never by itself after a failed read: the engine counts a failure as a change, and the
    // message of a read failing again would bring the window back, and read again, for ever.
    if (always || (!m_gridModel->hasFailedRead() && m_journal.dataVersion() != m_readVersion))
        journalChanged();
}

void TDataBaseForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Back from another window, perhaps a terminal where the command line appended records.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        followFile(false);
}

void TDataBaseForm::keepCurrent(qint64 id)
{
    int row = id >= 0 ? m_gridModel->rowOfId(id) : -1;
    if (row < 0 && m_gridModel->rowCount() > 0)
        row = 0;
    if (row >= 0)
        DBGridEh->setCurrentIndex(m_gridModel->index(row, DBGridEh->currentIndex().isValid()
                                                              ? DBGridEh->currentIndex().column()
                                                              : JournalGridModel::ColUserName));
}

int TDataBaseForm::currentRow() const
{
    const QModelIndex current = DBGridEh->currentIndex();
    if (current.isValid())
        return current.row();
    // Like a data set, the grid always has a current record when it has any.
    return m_gridModel->rowCount() > 0 ? 0 : -1;
}

void TDataBaseForm::closeQuery()
{
    m_sqlModel->clear();
}

void TDataBaseForm::FTitleFlatComboBoxChange()
{
    closeQuery();
    SQLStatusBar->clearMessage();
    const int index = FTitleFlatComboBox->currentIndex();
    if (index >= 1 && index <= int(filterColumns().size()))
        m_filterFieldName = filterColumns()[size_t(index - 1)]->fieldName();
    m_gridModel->setFilter(withSearch({}));
    {
        const QSignalBlocker b(FValueFlatComboBox);
        FValueFlatComboBox->clear();
        FValueFlatComboBox->addItem(kAll);
        FValueFlatComboBox->setCurrentIndex(0);
    }
    TitleSQLFlatComboBoxChange();
    if (index <= 0)
        return;
    QStringList values;
    if (!guarded(m_ctx, [&] { values = m_journal.distinctValues(m_filterFieldName); }, {.over = this}))
        return;
    {
        const QSignalBlocker b(FValueFlatComboBox);
        FValueFlatComboBox->addItems(values);
    }
    // The query grid, once bound, shows what the query holds: now this list of values.
    if (m_sqlGridBound) {
        JournalTable table;
        table.columns << m_filterFieldName;
        for (qsizetype i = 0; i < values.size(); ++i) {
            table.texts << values[i];
            table.cells.push_back(quint32(i));
        }
        m_sqlModel->setTable(std::move(table));
    }
}

void TDataBaseForm::FValueFlatComboBoxChange()
{
    closeQuery();
    SQLStatusBar->clearMessage();
    TitleSQLFlatComboBoxChange();
    const QString value = FValueFlatComboBox->currentText();
    if (FValueFlatComboBox->currentIndex() < 0 || value == kAll) {
        m_gridModel->setFilter(withSearch({}));
        return;
    }
    m_gridModel->setFilter(withSearch({m_filterFieldName, value}));
}

JournalFilter TDataBaseForm::withSearch(JournalFilter filter) const
{
    filter.search = SearchEdit->text();
    return filter;
}

void TDataBaseForm::applySearch()
{
    m_searchTimer->stop();
    JournalFilter filter = m_gridModel->filter();
    if (filter.search == SearchEdit->text())
        return;
    // The current record stays current when the search still finds it.
    const qint64 id = m_gridModel->idAt(currentRow());
    closeQuery();
    filter = withSearch(filter);
    m_gridModel->setFilter(filter);
    TitleSQLFlatComboBoxChange();
    keepCurrent(id);
    const QString note = filter.searching() ? m_journal.searchNote() : QString();
    SearchNoteLabel->setText(note);
    SearchNoteLabel->setVisible(!note.isEmpty());
}

void TDataBaseForm::TitleSQLFlatComboBoxChange()
{
    const int index = TitleSQLFlatComboBox->currentIndex();
    const bool range = index == 2;
    SQLDateEdit1->setEnabled(range);
    SQLDateEdit2->setEnabled(range);
    DateExecFlatSpeedButton->setEnabled(index >= 0);
    if (index < 0)
        return;
    if (index < 2)
        ChartPanel->setYoung(index == 1);
    m_prepared.valid = true;
    m_prepared.which = JournalStatistics(index);
    const QString value = FValueFlatComboBox->currentText();
    m_prepared.filter =
        withSearch(FValueFlatComboBox->currentIndex() >= 0 && value != kAll ? JournalFilter{m_filterFieldName, value}
                                                                            : JournalFilter{});
    m_prepared.from = SQLDateEdit1->date().toString(kDateFormat);
    m_prepared.to = SQLDateEdit2->date().toString(kDateFormat);
    m_preparedStatus = QString::fromUtf16(kStatisticsStatus[size_t(index)]);
    if (range)
        SQLStatusBar->showMessage(QStringLiteral("Для выполнения запроса выберите период дат"));
}

QString TDataBaseForm::preparedStatement() const
{
    return m_prepared.valid ? Journal::statisticsSql(m_prepared.which, m_prepared.filter, m_journal.hasTextIndex())
                            : QString();
}

bool TDataBaseForm::ExecSQL()
{
    closeQuery();
    if (!m_prepared.valid)
        return false;
    JournalTable table;
    if (!guarded(
            m_ctx,
            [&] { table = m_journal.statistics(m_prepared.which, m_prepared.filter, m_prepared.from, m_prepared.to); },
            {.over = this}))
        return false;
    m_sqlModel->setTable(std::move(table));
    if (!m_sqlGridBound) {
        SQLDBGridEh->setModel(m_sqlModel);
        m_sqlGridBound = true;
    }
    return true;
}

void TDataBaseForm::DateExecFlatSpeedButtonClick()
{
    if (ExecSQL())
        SQLStatusBar->showMessage(m_preparedStatus);
    if (ChartFlatSpeedButton->isChecked())
        refreshChart();
}

void TDataBaseForm::ChartFlatSpeedButtonClick()
{
    const bool down = ChartFlatSpeedButton->isChecked();
    ChartPanel->setVisible(down);
    if (down)
        refreshChart();
}

void TDataBaseForm::refreshChart()
{
    if (!m_journal.isOpen())
        return;
    hexstats::Tally tally;
    if (guarded(m_ctx, [&] { tally = m_journal.castTally(currentFilter()); }, {.over = this}))
        ChartPanel->setTally(tally);
}

void TDataBaseForm::SQLFlatSpeedButtonClick()
{
    const bool down = SQLFlatSpeedButton->isChecked();
    SQLPanel->setVisible(down);
    SQLDBGridEh->setVisible(down);
    if (down && FlatSplitter->sizes().value(1) < 80) {
        const int total = FlatSplitter->height();
        FlatSplitter->setSizes({total - 190, 190});
    }
}

void TDataBaseForm::ColGridFlatSpeedButtonClick()
{
    OptionsColPopupMenu->popup(QCursor::pos());
}

void TDataBaseForm::VCol_VisibleClick(QAction *item)
{
    // The action has already inverted its tick.
    DBGridEh->setColumnHidden(item->data().toInt(), !item->isChecked());
    DBGridEhFooter->update();
}

std::optional<TDataBaseForm::ViewerRequest> TDataBaseForm::viewerRequest(const JournalRecord &record, int column,
                                                                         bool previewDown)
{
    if (column != JournalGridModel::ColGeksagrammaOld && column != JournalGridModel::ColGeksagrammaYou)
        return std::nullopt;
    if (!previewDown)
        return std::nullopt;
    QString number = JournalGridModel::displayText(record, column);
    if (column == JournalGridModel::ColGeksagrammaYou && number == QLatin1String("0"))
        return std::nullopt;
    if (number.size() == 1)
        number.prepend(u'0');
    QString lines; // line 6 first
    for (int line = 5; line >= 0; --line)
        lines += record.go[size_t(line)];
    return ViewerRequest{number, number + u'_' + lines + u'_' + IntNameFile(record.interpretation)};
}

void TDataBaseForm::DBGridEhCellClick(const QModelIndex &index)
{
    if (m_gridModel->rowCount() == 0)
        return;
    const auto record = m_gridModel->recordAt(index.row());
    if (!record)
        return;
    const auto request = viewerRequest(*record, index.column(), PreviewFlatSpeedButton->isChecked());
    if (request)
        m_navigator.showViewer(request->number, request->state, record->interpretation);
}

void TDataBaseForm::AddManualFlatSpeedButtonClick()
{
    m_navigator.openManualEntry(this);
}

void TDataBaseForm::DElManualFlatSpeedButtonClick()
{
    const QString caption = QStringLiteral("Удаление записей");
    const int row = currentRow();
    if (m_gridModel->rowCount() == 0 || row < 0) {
        m_ctx.platform->message(this, MsgIcon::Information, caption,
                                QStringLiteral("Все записи удалены из базы данных!"));
        return;
    }
    const auto record = m_gridModel->recordAt(row);
    if (record && record->principle == kPrincipleManual) {
        const int answer =
            m_ctx.platform->message(this, MsgIcon::Information, caption,
                                    QStringLiteral("Внимание!\r\n\r\nВы действительно хотите удалить запись"),
                                    MsgButton::Yes | MsgButton::No, MsgButton::No);
        if (answer != MsgButton::Yes)
            return;
        guarded(m_ctx, [&] { m_journal.remove(record->id); });
        return;
    }
    m_ctx.platform->message(this, MsgIcon::Information, caption,
                            QStringLiteral("Удалять записи можно только введеные ручным вводам!"));
}

void TDataBaseForm::CloseFlatSpeedButtonClick()
{
    m_navigator.closeViewer();
    emit closedByUser();
    close();
}

void TDataBaseForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TDataBaseForm::FormClose()
{
    QString columns;
    for (QAction *a : VCol)
        columns += a->isChecked() ? u'1' : u'0';
    guarded(m_ctx, [&] {
        IniFile ini = m_ctx.settings();
        ini.writeString(kBase, QStringLiteral("ArrayColumn"), columns);
        ini.writeBool(kBase, QStringLiteral("Preview"), PreviewFlatSpeedButton->isChecked());
        ini.writeInteger(kBase, QStringLiteral("Height"), height());
        ini.writeInteger(kBase, QStringLiteral("Width"), width());
        ini.writeInteger(kBase, QStringLiteral("Top"), y());
        ini.writeInteger(kBase, QStringLiteral("Left"), x());
    });
}

} // namespace yw
