#include "gui/platform/helpwindow.h"

#include "base/installed.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace yw {

namespace {

QToolButton *barButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &text,
                       const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (icon != QStyle::SP_CustomBase) {
        button->setIcon(parent->style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return button;
}

} // namespace

HelpWindow::HelpWindow(QString helpDir, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dir(std::move(helpDir)), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Yarrowind - Справка"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    m_back = barButton(bar, "HelpBackButton", QStyle::SP_ArrowBack, QStringLiteral("Назад"),
                       QStringLiteral("Назад, к предыдущей странице (Alt+Влево)"));
    m_forward = barButton(bar, "HelpForwardButton", QStyle::SP_ArrowForward, QStringLiteral("Вперед"),
                          QStringLiteral("Вперед, к странице, с которой вернулись (Alt+Вправо)"));
    m_index = barButton(bar, "HelpIndexButton", QStyle::SP_CustomBase, QStringLiteral("Содержание"),
                        QStringLiteral("Содержание справки: все разделы"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("HelpSearchEdit"));
    m_search->setPlaceholderText(QStringLiteral("Найти на странице"));
    m_search->setToolTip(QStringLiteral("Слово для поиска на этой странице; Enter — следующее совпадение (Ctrl+F)"));
    m_search->setClearButtonEnabled(true);

    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->setSpacing(2);
    barLayout->addWidget(m_back);
    barLayout->addWidget(m_forward);
    barLayout->addWidget(m_index);
    barLayout->addSpacing(8);
    barLayout->addWidget(m_search, 1);

    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({m_dir});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser, 1);
    resize(640, 520);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_index, &QToolButton::clicked, this, &HelpWindow::showIndex);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_search, &QLineEdit::textEdited, this, &HelpWindow::searchEdited);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { markSearch(findOnPage(m_search->text())); });
    // A link to a page that is missing or damaged leads to what is wrong with it, as a topic does;
    // the browser itself would stay silent on the page with the link, or show the bytes.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        const QUrl target = m_browser->source().resolved(link);
        if (!target.isLocalFile())
            return;
        if (const QString fault = faultPage(target.toLocalFile()); !fault.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, fault] { m_browser->setHtml(fault); }, Qt::QueuedConnection);
    });
    // A new page is searched from its top; the last word looked for stays in the field.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { markSearch(true); });
}

QString HelpWindow::topicFile(const QString &helpDir, int topic)
{
    return helpDir + QStringLiteral("/%1.html").arg(topic);
}

QString HelpWindow::indexFile(const QString &helpDir)
{
    return helpDir + QStringLiteral("/index.html");
}

bool HelpWindow::isHelpPage(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.contains('\0') || !bytes.contains('<'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

QString HelpWindow::faultPage(const QString &file)
{
    const QString what = QStringLiteral("страница справки");
    try {
        if (isHelpPage(readInstalledFile(file, what)))
            return {};
        throw installedFileError(InstalledFault::Damaged, file, what);
    } catch (const Error &e) {
        const bool missing = !QFileInfo::exists(file);
        const QString name = QFileInfo(file).completeBaseName();
        bool isTopic = false;
        const int topic = name.toInt(&isTopic);
        QString headline;
        if (isTopic)
            headline = (missing ? QStringLiteral("Раздел справки %1 не найден.")
                                : QStringLiteral("Раздел справки %1 не удается показать."))
                           .arg(topic);
        else if (name == QLatin1String("index"))
            headline = missing ? QStringLiteral("Содержание справки не найдено.")
                               : QStringLiteral("Содержание справки не удается показать.");
        else
            headline = missing ? QStringLiteral("Страница справки не найдена.")
                               : QStringLiteral("Страницу справки не удается показать.");
        return QStringLiteral("<p><b>%1</b></p><p>%2<br>%3</p>")
            .arg(headline.toHtmlEscaped(), e.message().toHtmlEscaped(), e.path().toHtmlEscaped());
    }
}

void HelpWindow::showFile(const QString &file)
{
    // The page says what went wrong in place of the text; the bar still works.
    if (const QString fault = faultPage(file); fault.isEmpty())
        m_browser->setSource(QUrl::fromLocalFile(file));
    else
        m_browser->setHtml(fault);
    show();
    raise();
    activateWindow();
    m_browser->setFocus();
}

void HelpWindow::showTopic(int topic)
{
    showFile(topicFile(m_dir, topic));
}

void HelpWindow::showIndex()
{
    showFile(indexFile(m_dir));
}

bool HelpWindow::findOnPage(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (m_browser->find(text))
        return true;
    // Past the last match: once more from the top of the page.
    QTextCursor top = m_browser->textCursor();
    top.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(top);
    return m_browser->find(text);
}

void HelpWindow::searchEdited(const QString &text)
{
    // While the word is typed, the match grows in place: the search starts where the selection does.
    QTextCursor cursor = m_browser->textCursor();
    cursor.setPosition(cursor.selectionStart());
    m_browser->setTextCursor(cursor);
    markSearch(findOnPage(text));
}

void HelpWindow::markSearch(bool found)
{
    // A word the page does not have turns the field pink, as in many programs' search bars.
    QPalette pal = m_search->palette();
    pal.setColor(QPalette::Base, found ? palette().color(QPalette::Base) : QColor(255, 200, 200));
    m_search->setPalette(pal);
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape puts the help away, as in the program's dialogs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        m_search->setFocus();
        m_search->selectAll();
        return;
    }
    if (event->matches(QKeySequence::FindNext) || event->key() == Qt::Key_F3) {
        markSearch(findOnPage(m_search->text()));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace yw
