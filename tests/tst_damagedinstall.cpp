// A program folder with one of its files missing or spoilt: the message names the file and what
// mends it, and the program goes on working.

#include "base/cp1251.h"
#include "base/inifile.h"
#include "base/programstate.h"
#include "divination/texts.h"
#include "gui/divination/icningform.h"
#include "gui/journal/optionform.h"
#include "gui/platform/qtplatform.h"
#include "gui/reference/diagram2form.h"
#include "gui/reference/diagram3form.h"
#include "gui/reference/previewform.h"
#include "gui/shell/shell.h"
#include "gui/users/townform.h"
#include "gui/users/userform.h"
#include "journal/journal.h"
#include "support/cli.h"
#include "support/journals.h"
#include "support/seeds.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace yw;

namespace {

// How a file of the program folder is broken. Every way works for root too, whom permissions
// do not stop.
enum class Damage {
    Missing, // deleted
    Folder,  // a folder of the same name stands in its place
    Empty,   // cut to nothing
    Halved,  // cut short at half its length
    Garbage, // bytes of no file the program knows
    Utf8,    // a text saved in UTF-8 instead of code page 1251
};

const QDateTime kTen(QDate(2026, 12, 11), QTime(10, 0), Qt::UTC);

// The data the build lays out beside the program, in the test's own program folder.
void installCopy(const TestEnv &env)
{
    for (const char *name :
         {"Text", "card", "help", "start.wav", "iter.wav", "gong.wav", "galaxy.wav", "places.idx", "ibase.thb"})
        env.copyFromBuild(QLatin1String(name));
}

void breakFile(const TestEnv &env, const QString &name, Damage damage)
{
    const QString path = env.file(name);
    const QByteArray bytes = env.readBytes(name);
    QVERIFY2(!bytes.isEmpty(), qPrintable(path));
    QVERIFY(QFile::remove(path));
    switch (damage) {
    case Damage::Missing: break;
    case Damage::Folder: QVERIFY(QDir().mkpath(path)); break;
    case Damage::Empty: env.writeBytes(name, QByteArray()); break;
    case Damage::Halved: env.writeBytes(name, bytes.left(bytes.size() / 2)); break;
    case Damage::Garbage: {
        QByteArray noise;
        for (int i = 0; i < 4096; ++i)
            noise.append(char((i * 37 + 11) % 256));
        env.writeBytes(name, noise);
        break;
    }
    case Damage::Utf8: env.writeBytes(name, fromCp1251(bytes).toUtf8()); break;
    }
}

// The file as the installation has it again, whatever stood in its place.
void reinstall(const TestEnv &env, const QString &name)
{
    const QString path = env.file(name);
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    env.copyFromBuild(name);
}

// Expected texts name the test's program folder as "<dir>".
QString inFolder(const TestEnv &env, QString text)
{
    return text.replace(QStringLiteral("<dir>"), QDir::toNativeSeparators(env.programDir.path()));
}

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0);
}

QTextBrowser *helpBrowser()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible())
            return w->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
    return nullptr;
}

// Runs steps while the options window is open modally, then closes it.
void whileOptionsOpen(const std::function<void(TOptionForm *)> &steps)
{
    QTimer::singleShot(0, [steps] {
        auto *form = qobject_cast<TOptionForm *>(QApplication::activeModalWidget());
        QVERIFY2(form, "the options window is shown modally");
        steps(form);
        if (form->isVisible() && QApplication::activeModalWidget() == form)
            form->done(QDialog::Rejected);
    });
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TstDamagedInstall : public QObject {
    Q_OBJECT

private slots:
    void intactTextsRead_data();
    void intactTextsRead();
    void divinationText_data();
    void divinationText();
    void guaSignsText_data();
    void guaSignsText();
    void animalForecastText_data();
    void animalForecastText();
    void card_data();
    void card();
    void sound_data();
    void sound();
    void helpPage_data();
    void helpPage();
    void gazetteer_data();
    void gazetteer();
    void journalTemplate_data();
    void journalTemplate();
    void commandLine_data();
    void commandLine();
};

// The checks that find a spoilt text let every text of the installation through.
void TstDamagedInstall::intactTextsRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("first");
    QTest::newRow("CCanon.dat") << u"CCanon.dat"_qs << u"[%01]"_qs << u"01. Цянь — Творчество"_qs;
    QTest::newRow("CVernov.dat") << u"CVernov.dat"_qs << u"[%01]"_qs << u"01. Цянь — Творчество"_qs;
    QTest::newRow("IKolde.dat") << u"IKolde.dat"_qs << u"[%01]"_qs << u"01. Цянь — Творчество"_qs;
    QTest::newRow("PRonin.dat") << u"PRonin.dat"_qs << u"[%01]"_qs << u"01. Цянь — Творчество"_qs;
    QTest::newRow("Gua.dat") << u"Gua.dat"_qs << u"[%1]"_qs << u"Цянь — Небо"_qs;
    QTest::newRow("Element.dat") << u"Element.dat"_qs << u"[%1]"_qs << u"Дерево"_qs;
    QTest::newRow("Zoo.dat") << u"Zoo.dat"_qs << u"[%1]"_qs << u"Крыса"_qs;
    QTest::newRow("ZooNowYear.dat") << u"ZooNowYear.dat"_qs << u"[%1]"_qs << u"Год Крысы"_qs;
    QTest::newRow("ZooElement.dat") << u"ZooElement.dat"_qs << u"[%1 1]"_qs << u"Крыса и Дерево"_qs;
    QTest::newRow("ZooPredict.dat") << u"ZooPredict.dat"_qs << u"[%1 1]"_qs << u"Крыса в год Крысы"_qs;
}

void TstDamagedInstall::intactTextsRead()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, first);
    const QStringList lines = InterKey(key, file, QStringLiteral(YW_PROGRAM_DIR "/Text"));
    QCOMPARE(lines.value(0), first);
}

void TstDamagedInstall::divinationText_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << Damage::Missing << u"Файл не найден: <dir>/Text/CVernov.dat"_qs;
    QTest::newRow("a folder") << Damage::Folder
                              << u"Файл «CVernov.dat» не удается прочитать. Чтобы восстановить его, переустановите "
                                 "программу.\r\n<dir>/Text/CVernov.dat"_qs;
    QTest::newRow("empty") << Damage::Empty
                           << u"Файл «CVernov.dat» поврежден. Чтобы восстановить его, переустановите программу.\r\n"
                              "<dir>/Text/CVernov.dat"_qs;
    QTest::newRow("in UTF-8") << Damage::Utf8
                              << u"Файл «CVernov.dat» поврежден. Чтобы восстановить его, переустановите программу.\r\n"
                                 "<dir>/Text/CVernov.dat"_qs;
}

// The divination with the adapted Chinese variant: its text cannot be read, the divination ends
// all the same, and another variant's text shows.
void TstDamagedInstall::divinationText()
{
    QFETCH(Damage, damage);
    QFETCH(QString, message);
    TestEnv env;
    installCopy(env);
    breakFile(env, u"Text/CVernov.dat"_qs, damage);
    env.ctx.settings().writeInteger(u"Ching"_qs, u"IntIndex"_qs, 2);
    env.writeCp1251(u"userch.dat"_qs, {u"Анна"_qs});
    TICningForm f(env.ctx, env.session, env.journal, env.shell);
    f.show();
    QCOMPARE(f.IntFlatComboBox->currentText(), u"Адаптированный китайский вариант (Л.М. Вернов)"_qs);
    for (QChar line : u"986878"_qs) {
        env.platform.setNow(kTen.addMSecs(test::coinOffset(line, CastVariant::Weighted)));
        QTest::mouseClick(f.StartFlatButton, Qt::LeftButton);
    }
    QCOMPARE(env.platform.messageTexts(), QStringList{inFolder(env, message)});
    QCOMPARE(env.platform.messages.first().icon, MsgIcon::Error);
    QCOMPARE(f.IntrpretFlatMemo->toPlainText(), QString());
    QCOMPARE(f.NumOLabel->text(), u"03"_qs);
    QCOMPARE(f.NumYLabel->text(), u"39"_qs);
    QVERIFY(f.CloseFlatButton->isEnabled());

    f.IntFlatComboBox->setCurrentIndex(1);
    QCOMPARE(firstLine(f.IntrpretFlatMemo->toPlainText()), u"03. Чжунь — Начальная трудность"_qs);
    QCOMPARE(env.platform.messages.size(), 1);
}

void TstDamagedInstall::guaSignsText_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << Damage::Missing << u"Файл не найден: <dir>/Text/Gua.dat"_qs;
    QTest::newRow("a folder") << Damage::Folder
                              << u"Файл «Gua.dat» не удается прочитать. Чтобы восстановить его, переустановите "
                                 "программу.\r\n<dir>/Text/Gua.dat"_qs;
    QTest::newRow("garbage") << Damage::Garbage
                             << u"Файл «Gua.dat» поврежден. Чтобы восстановить его, переустановите программу.\r\n"
                                "<dir>/Text/Gua.dat"_qs;
}

// The Gua signs window says what is wrong, stays open, and reads the file once it is back.
void TstDamagedInstall::guaSignsText()
{
    QFETCH(Damage, damage);
    QFETCH(QString, message);
    TestEnv env;
    installCopy(env);
    breakFile(env, u"Text/Gua.dat"_qs, damage);
    TDiagram2Form f(env.ctx);
    f.show();
    QCOMPARE(env.platform.messageTexts(), QStringList{inFolder(env, message)});
    QCOMPARE(f.GuaFlatMemo->toPlainText(), QString());
    QVERIFY(f.isVisible());

    reinstall(env, u"Text/Gua.dat"_qs);
    f.TrigramFlatComboBox->setCurrentIndex(1);
    QCOMPARE(firstLine(f.GuaFlatMemo->toPlainText()), u"Кань — Вода"_qs);
    QCOMPARE(env.platform.messages.size(), 1);
}

void TstDamagedInstall::animalForecastText_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << Damage::Missing << u"Файл не найден: <dir>/Text/ZooPredict.dat"_qs;
    QTest::newRow("empty") << Damage::Empty
                           << u"Файл «ZooPredict.dat» поврежден. Чтобы восстановить его, переустановите "
                              "программу.\r\n<dir>/Text/ZooPredict.dat"_qs;
    QTest::newRow("in UTF-8") << Damage::Utf8
                              << u"Файл «ZooPredict.dat» поврежден. Чтобы восстановить его, переустановите "
                                 "программу.\r\n<dir>/Text/ZooPredict.dat"_qs;
}

// The animals window: the forecast fails with the message, the animals' own texts still show.
void TstDamagedInstall::animalForecastText()
{
    QFETCH(Damage, damage);
    QFETCH(QString, message);
    TestEnv env;
    installCopy(env);
    breakFile(env, u"Text/ZooPredict.dat"_qs, damage);
    TDiagram3Form f(env.ctx);
    f.show();
    f.ZooFlatComboBox->setCurrentIndex(0);
    QCOMPARE(firstLine(f.ZooFlatMemo->toPlainText()), u"Крыса"_qs);
    f.PredictYearFlatMaskEdit->setText(u"2009"_qs);
    QTest::mouseClick(f.PredictFlatButton, Qt::LeftButton);
    QCOMPARE(env.platform.messageTexts(), QStringList{inFolder(env, message)});
    QCOMPARE(f.ZooFlatMemo->toPlainText(), QString());
    QCOMPARE(f.PredictLabel->text(), u"Бык цвет: светло Желтый, стихия: Земля"_qs);

    f.ZooFlatComboBox->setCurrentIndex(1);
    QCOMPARE(firstLine(f.ZooFlatMemo->toPlainText()), u"Бык"_qs);
    QCOMPARE(env.platform.messages.size(), 1);
}

void TstDamagedInstall::card_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::newRow("missing") << Damage::Missing;
    QTest::newRow("a folder") << Damage::Folder;
    QTest::newRow("garbage") << Damage::Garbage;
    QTest::newRow("cut short") << Damage::Halved;
}

// The hexagram viewer keeps the hexagram it showed, and the next number shows whole.
void TstDamagedInstall::card()
{
    QFETCH(Damage, damage);
    TestEnv env;
    installCopy(env);
    breakFile(env, u"card/s02.jpg"_qs, damage);
    TPreviewForm v(env.ctx, env.shell);
    v.show();
    v.ShowFlatSpinEditInteger->setValue(1);
    QCOMPARE(v.state(), u"01_777777_IKolde.dat"_qs);
    v.ShowFlatSpinEditInteger->setValue(2);
    QCOMPARE(env.platform.messageTexts(), QStringList{inFolder(env, u"Не удается открыть файл <dir>/card/s02.jpg"_qs)});
    QCOMPARE(v.state(), u"01_777777_IKolde.dat"_qs);
    QCOMPARE(firstLine(v.PreviewFlatMemo->toPlainText()), u"01. Цянь — Творчество"_qs);

    v.ShowFlatSpinEditInteger->setValue(3);
    QCOMPARE(v.state(), u"03_878887_IKolde.dat"_qs);
    QCOMPARE(firstLine(v.PreviewFlatMemo->toPlainText()), u"03. Чжунь — Начальная трудность"_qs);
    QCOMPARE(v.CardImage->pixmap().size(), QSize(64, 109));
    QCOMPARE(env.platform.messages.size(), 1);
}

void TstDamagedInstall::sound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("played");
    const QStringList iter(6, u"iter.wav"_qs);
    QTest::newRow("start.wav missing") << u"start.wav"_qs << Damage::Missing
                                       << u"Файл «start.wav» (звук гадания) не найден. Чтобы восстановить его, "
                                          "переустановите программу.\r\n<dir>/start.wav"_qs
                                       << (iter + QStringList{u"galaxy.wav"_qs});
    QTest::newRow("start.wav cut short") << u"start.wav"_qs << Damage::Halved
                                         << u"Файл «start.wav» (звук гадания) поврежден. Чтобы восстановить его, "
                                            "переустановите программу.\r\n<dir>/start.wav"_qs
                                         << (iter + QStringList{u"galaxy.wav"_qs});
    QTest::newRow("iter.wav garbage") << u"iter.wav"_qs << Damage::Garbage
                                      << u"Файл «iter.wav» (звук гадания) поврежден. Чтобы восстановить его, "
                                         "переустановите программу.\r\n<dir>/iter.wav"_qs
                                      << QStringList{u"start.wav"_qs, u"galaxy.wav"_qs};
    QTest::newRow("galaxy.wav a folder") << u"galaxy.wav"_qs << Damage::Folder
                                         << u"Файл «galaxy.wav» (звук гадания) не удается прочитать. Чтобы "
                                            "восстановить его, переустановите программу.\r\n<dir>/galaxy.wav"_qs
                                         << (QStringList{u"start.wav"_qs} + iter);
}

// A sound that cannot play is told once, however often it is asked for; the divination goes on
// with the other sounds.
void TstDamagedInstall::sound()
{
    QFETCH(QString, file);
    QFETCH(Damage, damage);
    QFETCH(QString, message);
    QFETCH(QStringList, played);
    TestEnv env;
    installCopy(env);
    breakFile(env, file, damage);
    env.session.sound = true;
    env.ctx.settings().writeInteger(u"Ching"_qs, u"IntIndex"_qs, 1);
    env.writeCp1251(u"userch.dat"_qs, {u"Анна"_qs});
    TICningForm f(env.ctx, env.session, env.journal, env.shell);
    f.show();
    for (QChar line : u"986878"_qs) {
        env.platform.setNow(kTen.addMSecs(test::coinOffset(line, CastVariant::Weighted)));
        QTest::mouseClick(f.StartFlatButton, Qt::LeftButton);
    }
    QCOMPARE(env.platform.messageTexts(), QStringList{inFolder(env, message)});
    QCOMPARE(env.platform.sounds, played);
    QCOMPARE(f.NumOLabel->text(), u"03"_qs);
    QCOMPARE(firstLine(f.IntrpretFlatMemo->toPlainText()), u"03. Чжунь — Начальная трудность"_qs);
    QVERIFY(f.CloseFlatButton->isEnabled());
}

void TstDamagedInstall::helpPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("asked"); // a help topic, the contents button or a link on page 5
    QTest::addColumn<QString>("page");
    QTest::newRow("topic missing") << u"help/7.html"_qs << Damage::Missing << u"topic 7"_qs
                                   << u"Раздел справки 7 не найден.\nФайл «7.html» (страница справки) не найден. "
                                      "Чтобы восстановить его, переустановите программу.\n<dir>/help/7.html"_qs;
    QTest::newRow("topic a folder") << u"help/7.html"_qs << Damage::Folder << u"topic 7"_qs
                                    << u"Раздел справки 7 не удается показать.\nФайл «7.html» (страница справки) не "
                                       "удается прочитать. Чтобы восстановить его, переустановите программу.\n"
                                       "<dir>/help/7.html"_qs;
    QTest::newRow("topic garbage") << u"help/7.html"_qs << Damage::Garbage << u"topic 7"_qs
                                   << u"Раздел справки 7 не удается показать.\nФайл «7.html» (страница справки) "
                                      "поврежден. Чтобы восстановить его, переустановите программу.\n"
                                      "<dir>/help/7.html"_qs;
    QTest::newRow("contents empty") << u"help/index.html"_qs << Damage::Empty << u"contents"_qs
                                    << u"Содержание справки не удается показать.\nФайл «index.html» (страница "
                                       "справки) поврежден. Чтобы восстановить его, переустановите программу.\n"
                                       "<dir>/help/index.html"_qs;
    QTest::newRow("linked page missing") << u"help/8.html"_qs << Damage::Missing << u"link 8.html"_qs
                                         << u"Раздел справки 8 не найден.\nФайл «8.html» (страница справки) не "
                                            "найден. Чтобы восстановить его, переустановите программу.\n"
                                            "<dir>/help/8.html"_qs;
    QTest::newRow("linked page garbage") << u"help/8.html"_qs << Damage::Garbage << u"link 8.html"_qs
                                         << u"Раздел справки 8 не удается показать.\nФайл «8.html» (страница "
                                            "справки) поврежден. Чтобы восстановить его, переустановите программу.\n"
                                            "<dir>/help/8.html"_qs;
}

// The program's help window, as the real platform layer opens it: the page says what is wrong
// with its file, and the other pages still show.
void TstDamagedInstall::helpPage()
{
    QFETCH(QString, file);
    QFETCH(Damage, damage);
    QFETCH(QString, asked);
    QFETCH(QString, page);
    TestEnv env;
    installCopy(env);
    breakFile(env, file, damage);
    QtPlatform platform(env.programDir.path());
    platform.showHelp(5);
    QTextBrowser *browser = helpBrowser();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(u"Главное окно"_qs));
    if (asked == u"contents"_qs)
        browser->window()->findChild<QToolButton *>(u"HelpIndexButton"_qs)->click();
    else if (asked.startsWith(u"link "_qs))
        emit browser->anchorClicked(QUrl(asked.mid(5)));
    else
        platform.showHelp(asked.mid(6).toInt());
    QTRY_COMPARE(browser->toPlainText(), inFolder(env, page));

    platform.showHelp(5);
    QVERIFY(browser->toPlainText().contains(u"Главное окно"_qs));
}

void TstDamagedInstall::gazetteer_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("missing") << Damage::Missing
                             << u"Файл «places.idx» (справочник городов) не найден. Чтобы восстановить его, "
                                "переустановите программу.\r\n<dir>/places.idx"_qs
                             << u"справочник городов не найден: чтобы искать города, переустановите программу"_qs;
    QTest::newRow("cut short") << Damage::Halved
                               << u"Файл «places.idx» (справочник городов) поврежден. Чтобы восстановить его, "
                                  "переустановите программу.\r\n<dir>/places.idx"_qs
                               << u"справочник городов поврежден: чтобы искать города, переустановите программу"_qs;
    QTest::newRow("a folder") << Damage::Folder
                              << u"Файл «places.idx» (справочник городов) не удается прочитать. Чтобы восстановить "
                                 "его, переустановите программу.\r\n<dir>/places.idx"_qs
                              << u"справочник городов поврежден: чтобы искать города, переустановите программу"_qs;
}

// The town window says why its search is off; the users window tells it the first time a town
// is typed, and the town can still be typed in full.
void TstDamagedInstall::gazetteer()
{
    QFETCH(Damage, damage);
    QFETCH(QString, message);
    QFETCH(QString, placeholder);
    TestEnv env;
    installCopy(env);
    breakFile(env, u"places.idx"_qs, damage);
    {
        TUserTownForm town(env.ctx, 3, QString());
        QVERIFY(!town.SearchTownFlatEdit->isEnabled());
        QCOMPARE(town.SearchTownFlatEdit->placeholderText(), placeholder);
        QCOMPARE(town.SearchTownFlatEdit->toolTip(), inFolder(env, message));
        town.TownFlatEdit->setText(u"Нижний Новгород"_qs);
        QCOMPARE(town.StrReqFlatEdit->text(), u"https://www.astro.com/cgi-bin/atlw3/aq.cgi?lang=e&"
                                              "country_list=&expr=nijniy novgorod&query_page=aq_e.htm"_qs);
        QVERIFY(env.platform.messages.isEmpty());
    }

    const QString journal = env.file(u"ibase.db"_qs);
    QVERIFY(test::makeJournal(journal));
    env.ctx.settings().writeString(u"Option"_qs, u"PathBase"_qs, journal);
    programState().versionText = kSettingsVersion;
    env.shell.createJournalWindows();
    {
        TUserForm users(env.ctx, env.shell, env.shell.optionForm()->path());
        users.show();
        users.AddUserFlatSpeedButton->click();
        users.BornTownFlatEdit->setFocus();
        QTest::keyClicks(users.BornTownFlatEdit, u"M"_qs);
        QVERIFY(env.platform.messages.isEmpty());
        QTest::keyClicks(users.BornTownFlatEdit, u"insk"_qs);
        QCOMPARE(env.platform.messageTexts(), QStringList{inFolder(env, message)});
        QCOMPARE(users.BornTownFlatEdit->text(), u"Minsk"_qs);
        QTest::keyClicks(users.BornTownFlatEdit, u" City"_qs);
        QCOMPARE(users.BornTownFlatEdit->text(), u"Minsk City"_qs);
        QCOMPARE(env.platform.messages.size(), 1);
    }
    env.shell.destroyJournalWindows();
}

void TstDamagedInstall::journalTemplate_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << Damage::Missing
                             << u"Файл «ibase.thb» (шаблон базы данных) не найден. Чтобы восстановить его, "
                                "переустановите программу.\r\n<dir>/ibase.thb"_qs;
    QTest::newRow("a folder") << Damage::Folder
                              << u"Файл «ibase.thb» (шаблон базы данных) не удается прочитать. Чтобы восстановить "
                                 "его, переустановите программу.\r\n<dir>/ibase.thb"_qs;
    QTest::newRow("empty") << Damage::Empty
                           << u"Файл «ibase.thb» (шаблон базы данных) поврежден. Чтобы восстановить его, "
                              "переустановите программу.\r\n<dir>/ibase.thb"_qs;
    QTest::newRow("cut short") << Damage::Halved
                               << u"Файл «ibase.thb» (шаблон базы данных) поврежден. Чтобы восстановить его, "
                                  "переустановите программу.\r\n<dir>/ibase.thb"_qs;
    QTest::newRow("garbage") << Damage::Garbage
                             << u"Файл «ibase.thb» (шаблон базы данных) поврежден. Чтобы восстановить его, "
                                "переустановите программу.\r\n<dir>/ibase.thb"_qs;
}

// Creating a journal from a broken template writes nothing; the options window stays, and an
// existing journal can still be opened from it.
void TstDamagedInstall::journalTemplate()
{
    QFETCH(Damage, damage);
    QFETCH(QString, message);
    TestEnv env;
    installCopy(env);
    breakFile(env, u"ibase.thb"_qs, damage);
    programState().versionText = kSettingsVersion;
    const QString current = env.file(u"current.db"_qs);
    QVERIFY(test::makeJournal(current));
    env.ctx.settings().writeString(u"Option"_qs, u"PathBase"_qs, current);
    env.shell.createJournalWindows();
    env.platform.clear();
    QTemporaryDir folder;
    const QString other = folder.filePath(u"other.db"_qs);
    QVERIFY(test::makeJournal(other));
    env.platform.folders.enqueue(folder.path() + QLatin1Char('/'));
    env.platform.fileNames.enqueue(other);
    whileOptionsOpen([&](TOptionForm *form) {
        form->FlatButton1->click();
        QCOMPARE(env.platform.messageTexts(), QStringList{inFolder(env, message)});
        QVERIFY(!QFileInfo::exists(folder.filePath(u"ibase.db"_qs)));
        QVERIFY(form->isVisible());
        QVERIFY(!form->ApplyOptionButton->isEnabled());
        form->OpenBaseFlatSpeedButton->click();
        QVERIFY(form->ApplyOptionButton->isEnabled());
        form->ApplyOptionButton->click();
    });
    env.shell.showOptions();
    QCOMPARE(env.platform.messages.size(), 1);
    QCOMPARE(env.journal.path(), other);
    env.shell.destroyJournalWindows();
}

void TstDamagedInstall::commandLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("err");
    QTest::newRow("missing") << u"CVernov.dat"_qs << Damage::Missing
                             << u"yarrowind-cli: Файл не найден: <dir>/Text/CVernov.dat\n"_qs;
    QTest::newRow("in UTF-8") << u"CVernov.dat"_qs << Damage::Utf8
                              << u"yarrowind-cli: Файл «CVernov.dat» поврежден. Чтобы восстановить его, "
                                 "переустановите программу.\r\n<dir>/Text/CVernov.dat\n"_qs;
    QTest::newRow("a folder") << u"Gua.dat"_qs << Damage::Folder
                              << u"yarrowind-cli: Файл «Gua.dat» не удается прочитать. Чтобы восстановить его, "
                                 "переустановите программу.\r\n<dir>/Text/Gua.dat\n"_qs;
}

// The command line says it in Russian on its error stream and ends with status 2; the other
// texts still read.
void TstDamagedInstall::commandLine()
{
    QFETCH(QString, file);
    QFETCH(Damage, damage);
    QFETCH(QString, err);
    TestEnv env;
    env.copyFromBuild(u"Text"_qs);
    breakFile(env, u"Text/"_qs + file, damage);
    const QString textDir = env.file(u"Text"_qs);
    const test::CliRun broken =
        test::runCli({u"section"_qs, u"--file"_qs, file, u"--key"_qs, u"[%01]"_qs, u"--text-dir"_qs, textDir});
    QCOMPARE(broken.code, 2);
    QCOMPARE(broken.err, inFolder(env, err));
    QVERIFY(broken.out.isEmpty());

    const test::CliRun other = test::runCli(
        {u"section"_qs, u"--file"_qs, u"CCanon.dat"_qs, u"--key"_qs, u"[%03]"_qs, u"--text-dir"_qs, textDir});
    QCOMPARE(other.code, 0);
    QCOMPARE(other.json()[u"lines"_qs].toArray().first().toString(), u"03. Чжунь — Начальная трудность"_qs);
}

QTEST_MAIN(TstDamagedInstall)
#include "tst_damagedinstall.moc"
