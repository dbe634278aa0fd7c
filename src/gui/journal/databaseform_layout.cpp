#include "gui/journal/databaseform.h"

#include "divination/texts.h"
#include "gui/journal/hexchart.h"
#include "gui/journal/journalmodel.h"
#include "gui/journal/manualform.h"
#include "gui/kit/formkit.h"
#include "gui/kit/pictures.h"
#include "gui/shell/application.h"
#include "journal/columns.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The results browser's controls as designed: the tool bar, the grid with its footer, the
// statistics panel and the column menu. What they do is in databaseform.cpp.

namespace yw {
namespace {

const std::array<const char16_t *, 3> kStatisticsTitles = {
    u"Количество выпаданий старой гексаграммы",
    u"Количество выпаданий молодой гексаграммы",
    u"Результаты в интервале дат",
};

struct ColumnItem {
    const char *name;
    const char16_t *caption;
};
const std::array<ColumnItem, 17> kColumnItems = {{
    {"VCol_Id", u"Идентификатор"},
    {"VCol_User", u"Пользователь"},
    {"VCol_Question", u"Вопрос"},
    {"VCol_Date", u"Дата "},
    {"VCol_Time", u"Время"},
    {"VCol_OldGeksagramma", u"Старая гексаграмма"},
    {"VCol_YouGeksagramma", u"Молодая гексаграмм"},
    {"VCol_Interpretation", u"Интерпретация"},
    {"VCol_Attention", u"Внимание"},
    {"VCol_R1", u"Разряд 1"},
    {"VCol_R2", u"Разряд 2"},
    {"VCol_R3", u"Разряд 3"},
    {"VCol_R4", u"Разряд 4"},
    {"VCol_R5", u"Разряд 5"},
    {"VCol_R6", u"Разряд 6"},
    {"VCol_Type", u"Метод гадания"},
    {"VCol_Principal", u"Вид гадания"},
}};

// Designed widths; 0 keeps the grid's default.
constexpr std::array<int, 17> kColumnWidths = {30, 80, 150, 60, 50, 75, 0, 100, 20, 20, 20, 20, 20, 20, 20, 150, 120};
constexpr int kDefaultColumnWidth = 64;

QDateEdit *dateEdit(QWidget *parent, const char *name, const QString &format, const QString &calendarTitle)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(format);
    e->setCalendarPopup(true);
    e->calendarWidget()->setWindowTitle(calendarTitle);
    e->setFixedWidth(90);
    e->setEnabled(false);
    return e;
}

// Cells with a two-pixel margin: the designed widths were meant for the narrow original font,
// and the style's wider text margins would cut a date in its 60-pixel column.
class CompactDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect r = opt.rect.adjusted(2, 0, -2, 0);
        painter->save();
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : opt.palette.color(QPalette::Text));
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (!selected && foreground.canConvert<QColor>())
            painter->setPen(foreground.value<QColor>());
        const QString shown = opt.fontMetrics.elidedText(text, Qt::ElideRight, r.width());
        // The words a search found, on a yellow ground (text drawn from the left only).
        const QVariantList spans = index.data(JournalGridModel::SearchSpansRole).toList();
        if (!spans.isEmpty() && (opt.displayAlignment & Qt::AlignHorizontal_Mask) != Qt::AlignRight) {
            const QRect line =
                QStyle::alignedRect(opt.direction, opt.displayAlignment, QSize(r.width(), opt.fontMetrics.height()), r);
            for (const QVariant &v : spans) {
                const QPoint span = v.toPoint();
                if (span.x() + span.y() > shown.size())
                    continue; // elided away
                const int x = opt.fontMetrics.horizontalAdvance(shown.left(span.x()));
                const int w = opt.fontMetrics.horizontalAdvance(shown.mid(span.x(), span.y()));
                painter->fillRect(QRect(line.left() + x, line.top(), w, line.height()), QColor(0xff, 0xe8, 0x60));
            }
            if (selected)
                painter->setPen(opt.palette.color(QPalette::Text));
        }
        painter->drawText(r, int(opt.displayAlignment), shown);
        painter->restore();
    }
};

} // namespace

GridFooter::GridFooter(QTableView *grid, QWidget *parent) : QWidget(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("DBGridEhFooter"));
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void GridFooter::setText(const QString &text)
{
    m_text = text;
    update();
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 6};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    QHeaderView *header = m_grid->horizontalHeader();
    if (header->isSectionHidden(0))
        return;
    // Under the Id column; a long count runs on into the empty footer cells beside it.
    const int x = m_grid->viewport()->x() + m_grid->frameWidth() + header->sectionViewportPosition(0);
    p.setPen(palette().buttonText().color());
    p.drawText(QRect(x + 3, 1, width() - x - 3, height() - 1), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void TDataBaseForm::buildLayout()
{
    setObjectName(QStringLiteral("DataBaseForm"));
    setWindowTitle(QStringLiteral("Yarrowind v2.3 - База данных"));
    setFont(designFont());
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(kDesignWidth, kDesignHeight);
    move(kDesignLeft, kDesignTop);

    // Tool bar: flat buttons at their designed size in the row.
    auto toolButton = [](QWidget *parent, const char *name, Glyph glyph, const QString &hint, int options = FlatPlain) {
        QToolButton *b = flatButton(parent, name, QRect(), glyph, hint, options | FlatTabStop);
        b->setFixedSize(23, 23);
        return b;
    };
    ToolPanel = new QWidget(this);
    ToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    ToolPanel->setFixedHeight(25);
    auto *tools = new QHBoxLayout(ToolPanel);
    tools->setContentsMargins(2, 1, 2, 1);
    tools->setSpacing(2);
    FTitleFlatComboBox = new QComboBox(ToolPanel);
    FTitleFlatComboBox->setObjectName(QStringLiteral("FTitleFlatComboBox"));
    FTitleFlatComboBox->addItem(kNoFilter);
    for (const columns::Column *c : filterColumns())
        FTitleFlatComboBox->addItem(QString::fromUtf16(c->filterTitle));
    // Both lists show their longest texts whole: the titles ("Молодая Гексаграмма") and the
    // longest values they offer, the names of the interpretations and of the casting methods.
    QStringList titles;
    for (int i = 0; i < FTitleFlatComboBox->count(); ++i)
        titles << FTitleFlatComboBox->itemText(i);
    FTitleFlatComboBox->setFixedWidth(std::max(140, comboWidthFor(FTitleFlatComboBox, titles)));
    FValueFlatComboBox = new FittingComboBox(ToolPanel);
    FValueFlatComboBox->setObjectName(QStringLiteral("FValueFlatComboBox"));
    FValueFlatComboBox->setFixedWidth(
        std::max(220, comboWidthFor(FValueFlatComboBox, interpretationNames() + TManualForm::methodNames())));
    FValueFlatComboBox->addItem(kAll);
    AddManualFlatSpeedButton =
        toolButton(ToolPanel, "AddManualFlatSpeedButton", Glyph::Add, QStringLiteral("Добавить гаданиев базу..."));
    DElManualFlatSpeedButton =
        toolButton(ToolPanel, "DElManualFlatSpeedButton", Glyph::Delete, QStringLiteral("Удалить..."));
    PreviewFlatSpeedButton =
        toolButton(ToolPanel, "PreviewFlatSpeedButton", Glyph::Preview,
                   QStringLiteral("При нажатии на номер гексаграммы открывать панель предпросмотра"), FlatToggle);
    SQLFlatSpeedButton = toolButton(ToolPanel, "SQLFlatSpeedButton", Glyph::Statistics,
                                    QStringLiteral("Открыть панель запросов"), FlatToggle);
    ColGridFlatSpeedButton =
        toolButton(ToolPanel, "ColGridFlatSpeedButton", Glyph::Columns, QStringLiteral("Настроить колонки таблицы..."));
    HelpFlatSpeedButton = toolButton(ToolPanel, "HelpFlatSpeedButton", Glyph::Help, QStringLiteral("Справка"));
    CloseFlatSpeedButton = toolButton(ToolPanel, "CloseFlatSpeedButton", Glyph::Close, QStringLiteral("Закрыть базу"));
    SearchEdit = new QLineEdit(ToolPanel);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral("Поиск в вопросах"));
    SearchEdit->setToolTip(QStringLiteral("Слова вопроса в любой форме: показываются записи, где есть все они"));
    SearchEdit->setClearButtonEnabled(true);
    SearchEdit->setFixedWidth(160);
    tools->addWidget(FTitleFlatComboBox);
    tools->addWidget(FValueFlatComboBox);
    tools->addSpacing(6);
    tools->addWidget(SearchEdit);
    tools->addSpacing(6);
    for (QToolButton *b : {AddManualFlatSpeedButton, DElManualFlatSpeedButton, PreviewFlatSpeedButton,
                           SQLFlatSpeedButton, ColGridFlatSpeedButton})
        tools->addWidget(b);
    tools->addStretch(1);
    tools->addWidget(HelpFlatSpeedButton);
    tools->addWidget(CloseFlatSpeedButton);

    // Journal grid with its footer.
    auto *gridPanel = new QWidget(this);
    gridPanel->setObjectName(QStringLiteral("GridPanel"));
    DBGridEh = new QTableView(gridPanel);
    DBGridEh->setObjectName(QStringLiteral("DBGridEh"));
    DBGridEh->setModel(m_gridModel);
    DBGridEh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh->setWordWrap(false);
    DBGridEh->verticalHeader()->hide();
    // Fixed row heights keep a million rows cheap: nothing is measured.
    DBGridEh->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGridEh->verticalHeader()->setDefaultSectionSize(DBGridEh->fontMetrics().height() + 4);
    DBGridEh->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridEh->horizontalHeader()->setHighlightSections(false);
    DBGridEh->horizontalHeader()->setMinimumSectionSize(8);
    // Titles such as "Старая Гексаграмма" take two lines in their narrow columns.
    DBGridEh->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    DBGridEh->horizontalHeader()->setFixedHeight(2 * DBGridEh->fontMetrics().height() + 6);
    // A title wraps only at its blanks, so a column is at least as wide as its title's longest word.
    const QFontMetrics titleMetrics(DBGridEh->horizontalHeader()->font());
    const int titleMargins = 2 * DBGridEh->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, DBGridEh);
    for (int k = 0; k < 17; ++k) {
        int width = kColumnWidths[size_t(k)] ? kColumnWidths[size_t(k)] : kDefaultColumnWidth;
        for (const QString &word : JournalGridModel::title(k).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            width = std::max(width, titleMetrics.horizontalAdvance(word) + titleMargins);
        DBGridEh->setColumnWidth(k, width);
    }
    DBGridEh->viewport()->setCursor(Qt::PointingHandCursor);
    DBGridEh->setItemDelegate(new CompactDelegate(DBGridEh));
    DBGridEhFooter = new GridFooter(DBGridEh, gridPanel);
    auto *gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    SearchNoteLabel = new QLabel(gridPanel);
    SearchNoteLabel->setObjectName(QStringLiteral("SearchNoteLabel"));
    SearchNoteLabel->setWordWrap(true);
    SearchNoteLabel->setContentsMargins(4, 2, 4, 2);
    SearchNoteLabel->setStyleSheet(QStringLiteral("color: #800000"));
    SearchNoteLabel->hide();
    gridLayout->addWidget(SearchNoteLabel);
    gridLayout->addWidget(DBGridEh, 1);
    gridLayout->addWidget(DBGridEhFooter);

    // Statistics panel.
    SQLPanel = new QWidget(this);
    SQLPanel->setObjectName(QStringLiteral("SQLPanel"));
    auto *sqlTools = new QWidget(SQLPanel);
    sqlTools->setObjectName(QStringLiteral("SQLToolPanel"));
    sqlTools->setFixedHeight(25);
    auto *sqlToolsLayout = new QHBoxLayout(sqlTools);
    sqlToolsLayout->setContentsMargins(2, 1, 2, 1);
    sqlToolsLayout->setSpacing(4);
    TitleSQLFlatComboBox = new QComboBox(sqlTools);
    TitleSQLFlatComboBox->setObjectName(QStringLiteral("TitleSQLFlatComboBox"));
    TitleSQLFlatComboBox->setFixedWidth(270);
    for (const char16_t *title : kStatisticsTitles)
        TitleSQLFlatComboBox->addItem(QString::fromUtf16(title));
    TitleSQLFlatComboBox->setCurrentIndex(-1);
    SQLLabel1 = new QLabel(QStringLiteral("От"), sqlTools);
    SQLLabel1->setObjectName(QStringLiteral("SQLLabel1"));
    SQLDateEdit1 = dateEdit(sqlTools, "SQLDateEdit1", kDateFormat, QStringLiteral("Выбор даты От"));
    SQLLabel2 = new QLabel(QStringLiteral("До"), sqlTools);
    SQLLabel2->setObjectName(QStringLiteral("SQLLabel2"));
    SQLDateEdit2 = dateEdit(sqlTools, "SQLDateEdit2", kDateFormat, QStringLiteral("Выбор даты До"));
    DateExecFlatSpeedButton =
        toolButton(sqlTools, "DateExecFlatSpeedButton", Glyph::Run, QStringLiteral("Выполнить запрос"));
    DateExecFlatSpeedButton->setEnabled(false);
    ChartFlatSpeedButton =
        toolButton(sqlTools, "ChartFlatSpeedButton", Glyph::Numbers,
                   QStringLiteral("Диаграмма: выпало и ожидалось по вероятностям метода"), FlatToggle);
    sqlToolsLayout->addWidget(TitleSQLFlatComboBox);
    sqlToolsLayout->addSpacing(6);
    sqlToolsLayout->addWidget(SQLLabel1);
    sqlToolsLayout->addWidget(SQLDateEdit1);
    sqlToolsLayout->addWidget(SQLLabel2);
    sqlToolsLayout->addWidget(SQLDateEdit2);
    sqlToolsLayout->addWidget(DateExecFlatSpeedButton);
    sqlToolsLayout->addSpacing(6);
    sqlToolsLayout->addWidget(ChartFlatSpeedButton);
    sqlToolsLayout->addStretch(1);
    SQLDBGridEh = new QTableView(SQLPanel);
    SQLDBGridEh->setObjectName(QStringLiteral("SQLDBGridEh"));
    SQLDBGridEh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SQLDBGridEh->setSelectionBehavior(QAbstractItemView::SelectRows);
    SQLDBGridEh->setWordWrap(false);
    SQLDBGridEh->verticalHeader()->hide();
    SQLDBGridEh->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SQLDBGridEh->verticalHeader()->setDefaultSectionSize(DBGridEh->verticalHeader()->defaultSectionSize());
    SQLDBGridEh->horizontalHeader()->setDefaultSectionSize(130);
    SQLDBGridEh->hide();
    SQLStatusBar = new QStatusBar(SQLPanel);
    SQLStatusBar->setObjectName(QStringLiteral("SQLStatusBar"));
    SQLStatusBar->setSizeGripEnabled(false);
    auto *sqlLayout = new QVBoxLayout(SQLPanel);
    sqlLayout->setContentsMargins(0, 0, 0, 0);
    sqlLayout->setSpacing(0);
    sqlLayout->addWidget(sqlTools);
    ChartPanel = new HexChartPanel(m_ctx, SQLPanel);
    ChartPanel->hide();
    auto *sqlBody = new QSplitter(Qt::Horizontal, SQLPanel);
    sqlBody->setObjectName(QStringLiteral("SQLChartSplitter"));
    sqlBody->setChildrenCollapsible(false);
    sqlBody->addWidget(SQLDBGridEh);
    sqlBody->addWidget(ChartPanel);
    sqlBody->setStretchFactor(0, 1);
    sqlBody->setStretchFactor(1, 2);
    sqlLayout->addWidget(sqlBody, 1);
    sqlLayout->addWidget(SQLStatusBar);

    FlatSplitter = new QSplitter(Qt::Vertical, this);
    FlatSplitter->setObjectName(QStringLiteral("FlatSplitter"));
    FlatSplitter->setChildrenCollapsible(false);
    FlatSplitter->addWidget(gridPanel);
    FlatSplitter->addWidget(SQLPanel);
    FlatSplitter->setStretchFactor(0, 3);
    FlatSplitter->setStretchFactor(1, 2);
    SQLPanel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolPanel);
    layout->addWidget(FlatSplitter, 1);

    // Column menu.
    OptionsColPopupMenu = new QMenu(this);
    OptionsColPopupMenu->setObjectName(QStringLiteral("OptionsColPopupMenu"));
    for (int k = 0; k < 17; ++k) {
        QAction *a = OptionsColPopupMenu->addAction(QString::fromUtf16(kColumnItems[size_t(k)].caption));
        a->setObjectName(QLatin1String(kColumnItems[size_t(k)].name));
        a->setCheckable(true);
        a->setChecked(true);
        a->setData(k); // the column position it governs
        VCol[size_t(k)] = a;
    }

    RefreshAction = new QAction(QStringLiteral("Обновить"), this);
    RefreshAction->setObjectName(QStringLiteral("RefreshAction"));
    RefreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    RefreshAction->setShortcutContext(Qt::WindowShortcut);
    addAction(RefreshAction);
}

} // namespace yw
