#include "gui/app/formkit.h"

#include "gui/app/appcontext.h"
#include "gui/app/application.h"
#include "gui/app/fontsettings.h"
#include "gui/divination/memo.h"
#include "gui/platform/platform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QToolButton>

namespace yw {

QToolButton *flatButton(QWidget *parent, const char *name, const QRect &geometry, Glyph glyph, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setIcon(glyphIcon(glyph));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

TextMenu makeTextMenu(AppContext &ctx, QWidget *owner, QPlainTextEdit *memo, const QString &section,
                      const char *menuName, const char *copyName, const char *selectAllName, const char *fontName)
{
    TextMenu m;
    m.menu = new QMenu(owner);
    m.menu->setObjectName(QLatin1String(menuName));
    m.copy = m.menu->addAction(glyphIcon(Glyph::Copy), QStringLiteral("Копировать"));
    m.copy->setObjectName(QLatin1String(copyName));
    m.selectAll = m.menu->addAction(glyphIcon(Glyph::SelectAll), QStringLiteral("Выделить все"));
    m.selectAll->setObjectName(QLatin1String(selectAllName));
    m.menu->addSeparator();
    m.font = m.menu->addAction(glyphIcon(Glyph::Font), QStringLiteral("Изменить шрифт"));
    m.font->setObjectName(QLatin1String(fontName));
    applyMenuStyle(m.menu);

    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(memo, &QWidget::customContextMenuRequested, m.menu,
                     [menu = m.menu, memo](const QPoint &pos) { menu->popup(memo->viewport()->mapToGlobal(pos)); });
    QObject::connect(m.menu, &QMenu::aboutToShow, m.menu,
                     [copy = m.copy, memo] { copy->setEnabled(memo->textCursor().hasSelection()); });
    QObject::connect(m.copy, &QAction::triggered, memo, &QPlainTextEdit::copy);
    QObject::connect(m.selectAll, &QAction::triggered, memo, &QPlainTextEdit::selectAll);
    QObject::connect(m.font, &QAction::triggered, owner,
                     [&ctx, owner, memo, section] { changeMemoFont(ctx, owner, memo, section); });
    return m;
}

void loadMemoFont(const AppContext &ctx, QPlainTextEdit *memo, const QString &section)
{
    try {
        const StoredFont stored = readFont(ctx.settings(), section);
        memo->setFont(stored.font);
        QPalette pal = memo->palette();
        pal.setColor(QPalette::Text, stored.color);
        memo->setPalette(pal);
    } catch (const Error &) {
        // The design font stays.
    }
}

void changeMemoFont(AppContext &ctx, QWidget *parent, QPlainTextEdit *memo, const QString &section)
{
    const std::optional<TextFont> chosen =
        ctx.platform->font(parent, TextFont{memo->font(), memo->palette().color(QPalette::Text)});
    if (!chosen)
        return;
    guarded(ctx, [&] {
        IniFile ini = ctx.settings();
        writeFont(ini, section, chosen->font, chosen->color);
    });
    memo->setFont(chosen->font);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Text, chosen->color);
    memo->setPalette(pal);
    applyMemoScrollBarRule(memo);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    window->move(avail.center() - QPoint(window->width() / 2, window->height() / 2));
}

void fitPopupToItems(QComboBox *box)
{
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    QAbstractItemView *view = box->view();
    // An item's text sits inside the focus frame's margin and one pixel more on each side.
    const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    int width = widest + 2 * textMargin + 2 * view->frameWidth();
    if (box->count() > box->maxVisibleItems())
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(width);
}

int comboWidthFor(const QComboBox *box, const QStringList &texts)
{
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (const QString &t : texts)
        widest = std::max(widest, metrics.horizontalAdvance(t));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), box).width();
}

void FittingComboBox::showPopup()
{
    fitPopupToItems(this);
    QComboBox::showPopup();
}

void guarded(const AppContext &ctx, const std::function<void()> &work)
{
    try {
        work();
    } catch (const Error &e) {
        Application::reportError(ctx.platform, e.text());
    }
}

} // namespace yw
