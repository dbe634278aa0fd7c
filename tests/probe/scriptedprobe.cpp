// Test functions that misuse the scripted platform on purpose. tst_scriptedplatform runs them one
// by one and checks that each fault shows as a failing test, and that correct use passes.

#include "support/testenv.h"

#include <QTest>

using namespace yw;

class ScriptedProbe : public QObject {
    Q_OBJECT

private slots:
    void questionNotScripted()
    {
        ScriptedPlatform p;
        QCOMPARE(p.message(nullptr, MsgIcon::Question, QStringLiteral("Удаление"), QStringLiteral("Удалить?"),
                           MsgButton::Yes | MsgButton::No, MsgButton::No),
                 int(MsgButton::No));
    }
    void answerNotAButtonOfTheQuestion()
    {
        ScriptedPlatform p;
        p.answers.enqueue(MsgButton::Retry);
        p.message(nullptr, MsgIcon::Question, QStringLiteral("Удаление"), QStringLiteral("Удалить?"),
                  MsgButton::Yes | MsgButton::No, MsgButton::No);
    }
    void fileDialogNotScripted()
    {
        ScriptedPlatform p;
        QVERIFY(p.openFileName(nullptr, QStringLiteral("Открыть базу"), {}, {}).isEmpty());
    }
    void folderDialogNotScripted()
    {
        ScriptedPlatform p;
        QVERIFY(p.folder(nullptr, QStringLiteral("Папка базы"), {}).isEmpty());
    }
    void fontDialogNotScripted()
    {
        ScriptedPlatform p;
        QVERIFY(!p.font(nullptr, TextFont{QFont(QStringLiteral("Liberation Sans")), Qt::black}));
    }
    void answerNeverAskedFor()
    {
        ScriptedPlatform p;
        p.answers.enqueue(MsgButton::Yes);
    }
    void fileNameNeverAskedForInATestEnvironment()
    {
        TestEnv env;
        env.platform.fileNames.enqueue(QStringLiteral("/tmp/ibase.db"));
    }
    void fontColourNeverUsed()
    {
        ScriptedPlatform p;
        p.fonts.enqueue(std::nullopt);
        p.fontColors.enqueue(Qt::red);
        QVERIFY(!p.font(nullptr, TextFont{QFont(), Qt::black}));
    }
    void informationAnswersItself()
    {
        ScriptedPlatform p;
        QCOMPARE(p.message(nullptr, MsgIcon::Information, QStringLiteral("Сообщение"), QStringLiteral("Готово"),
                           MsgButton::Ok, MsgButton::Ok),
                 int(MsgButton::Ok));
        QCOMPARE(p.messageTexts(), QStringList{QStringLiteral("Готово")});
    }
    void everythingScriptedAndAsked()
    {
        TestEnv env;
        ScriptedPlatform &p = env.platform;
        p.answers << MsgButton::No << MsgButton::Ok;
        p.fileNames << QStringLiteral("/tmp/a.db") << QString();
        p.folders << QStringLiteral("/tmp/");
        p.fonts << QFont(QStringLiteral("Liberation Serif")) << std::nullopt;
        p.fontColors << QColor(Qt::darkBlue);
        QCOMPARE(p.message(nullptr, MsgIcon::Question, QStringLiteral("a"), QStringLiteral("?"),
                           MsgButton::Yes | MsgButton::No, MsgButton::Yes),
                 int(MsgButton::No));
        QCOMPARE(p.message(nullptr, MsgIcon::Information, QStringLiteral("b"), QStringLiteral("!"), MsgButton::Ok,
                           MsgButton::Ok),
                 int(MsgButton::Ok));
        QCOMPARE(p.message(nullptr, MsgIcon::Warning, QStringLiteral("c"), QStringLiteral("?"),
                           MsgButton::Ok | MsgButton::Cancel, MsgButton::Cancel),
                 int(MsgButton::Ok));
        QCOMPARE(p.openFileName(nullptr, {}, {}, {}), QStringLiteral("/tmp/a.db"));
        QCOMPARE(p.openFileName(nullptr, {}, {}, {}), QString());
        QCOMPARE(p.folder(nullptr, {}, {}), QStringLiteral("/tmp/"));
        const auto chosen = p.font(nullptr, TextFont{QFont(), Qt::black});
        QVERIFY(chosen);
        QCOMPARE(chosen->font.family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(chosen->color, QColor(Qt::darkBlue));
        QVERIFY(!p.font(nullptr, TextFont{QFont(), Qt::black}));
        QCOMPARE(p.messages.size(), 3);
        QVERIFY(p.unscripted.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ScriptedProbe)
#include "scriptedprobe.moc"
