// The platform layer as the program uses it: the help window, the font dialog and Qt's own
// Russian texts. Modal windows here are real ones, so nothing is answered in advance.

#include "gui/app/launchers.h"
#include "gui/platform/helpwindow.h"
#include "gui/platform/qtplatform.h"
#include "refhelpers.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace yw;

class TstQtPlatform : public QObject {
    Q_OBJECT

private slots:
    void helpFromModalWindow_data();
    void helpFromModalWindow();
    void helpStaysWithTheOuterModalWindow();
};

namespace {

// Two help pages: the topic with a link at its top, and the page it leads to, both longer than
// the help window so that there is something to scroll.
void writeHelpPages(const TestEnv &env, int topic)
{
    QString body;
    for (int i = 1; i <= 80; ++i)
        body += QStringLiteral("<p>Абзац %1 справки.</p>").arg(i);
    const QString first = QStringLiteral("<html><body><p><a href=\"next.html\">Следующая страница</a></p>") + body +
                          QStringLiteral("</body></html>");
    const QString next = QStringLiteral("<html><body><h1>Продолжение</h1>") + body + QStringLiteral("</body></html>");
    env.writeBytes(QStringLiteral("help/%1.html").arg(topic), first.toUtf8());
    env.writeBytes(QStringLiteral("help/next.html"), next.toUtf8());
}

HelpWindow *helpWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<HelpWindow *>(w))
            return h;
    return nullptr;
}

// Where the text `words` of the shown page sits, in the help window's own coordinates.
QPoint textPoint(HelpWindow *help, const QString &words)
{
    auto *browser = help->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
    QTextCursor at = browser->document()->find(words);
    if (at.isNull())
        return {};
    at.setPosition(at.selectionStart() + 2);
    const QRect r = browser->cursorRect(at);
    return browser->viewport()->mapTo(help, r.center() + QPoint(2, 0));
}

// Everything a reader does in the help window, through the window system's own input path,
// which is where a modal window stops what is not its own.
void useHelpWindow(HelpWindow *help, QWidget *modal)
{
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QWindow *window = help->windowHandle();
    QVERIFY(window);
    auto *browser = help->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
    QVERIFY(browser);

    // A link is followed.
    const QPoint link = textPoint(help, QStringLiteral("Следующая страница"));
    QVERIFY(!link.isNull());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, link);
    QCOMPARE(browser->source().fileName(), QStringLiteral("next.html"));

    // The page scrolls.
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    QTest::keyClick(window, Qt::Key_PageDown);
    QVERIFY(browser->verticalScrollBar()->value() > 0);

    // Text can be selected.
    QVERIFY(!browser->textCursor().hasSelection());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(browser->textCursor().hasSelection());

    // And the window is put away, while the window that asked for it stays open.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QVERIFY(modal->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), modal);
}

} // namespace

void TstQtPlatform::helpFromModalWindow_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("dialog with its own event loop") << QStringLiteral("exec");
    QTest::newRow("dialog shown application-modal") << QStringLiteral("show");
    QTest::newRow("Gua signs window, its help button") << QStringLiteral("gua");
}

void TstQtPlatform::helpFromModalWindow()
{
    QFETCH(QString, opener);
    TestEnv env;
    writeHelpPages(env, opener == QLatin1String("gua") ? 14 : 9);
    QtPlatform platform(env.programDir.path());
    env.ctx.platform = &platform;

    if (opener == QLatin1String("gua")) {
        test::installFixture(env, QStringLiteral("reference/Gua.dat"), QStringLiteral("Text/Gua.dat"));
        bool inspected = false;
        QVERIFY(test::withModal([&] { launch::openGuaSigns(env.ctx, nullptr, 0); },
                                [&](QWidget *modal) {
                                    QCOMPARE(modal->objectName(), QStringLiteral("Diagram2Form"));
                                    auto *button =
                                        modal->findChild<QToolButton *>(QStringLiteral("HelpFlatSpeedButton"));
                                    QVERIFY(button);
                                    button->click();
                                    useHelpWindow(helpWindow(), modal);
                                    inspected = true;
                                }));
        QVERIFY(inspected);
        return;
    }
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Окно, ждущее ответа"));
    dialog.resize(300, 200);
    if (opener == QLatin1String("exec")) {
        bool inspected = false;
        QVERIFY(test::withModal([&] { dialog.exec(); },
                                [&](QWidget *modal) {
                                    QCOMPARE(modal, &dialog);
                                    platform.showHelp(9);
                                    useHelpWindow(helpWindow(), modal);
                                    inspected = true;
                                }));
        QVERIFY(inspected);
    } else {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        platform.showHelp(9);
        useHelpWindow(helpWindow(), &dialog);
        dialog.close();
    }
}

void TstQtPlatform::helpStaysWithTheOuterModalWindow()
{
    // Help asked for in a modal window opened from another: once the inner window has closed,
    // the help window stays usable beside the outer one.
    TestEnv env;
    writeHelpPages(env, 13);
    QtPlatform platform(env.programDir.path());

    QDialog outer;
    outer.setWindowModality(Qt::ApplicationModal);
    outer.show();
    // Not a child of the outer window: only the help window's own passing keeps it usable.
    QDialog inner;
    inner.setWindowModality(Qt::ApplicationModal);
    inner.show();
    platform.showHelp(13);
    QVERIFY(helpWindow());
    QVERIFY(helpWindow()->isVisible());
    inner.close();
    QCOMPARE(QApplication::activeModalWidget(), &outer);
    // The help window passes to the outer window once the inner one has left the modal list.
    QCoreApplication::processEvents();
    useHelpWindow(helpWindow(), &outer);
    outer.close();
}

QTEST_MAIN(TstQtPlatform)
#include "tst_qtplatform.moc"
