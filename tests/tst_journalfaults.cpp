// The journal windows when the file is not well: held by another program, damaged, read-only,
// emptied or replaced under the browser's filter.

#include "base/programstate.h"
#include "gui/journal/databaseform.h"
#include "gui/journal/exportform.h"
#include "gui/journal/journalmodel.h"
#include "gui/journal/manualform.h"
#include "gui/journal/optionform.h"
#include "gui/shell/application.h"
#include "gui/shell/mainform.h"
#include "journal/journal.h"
#include "support/cli.h"
#include "support/journalfaults.h"
#include "support/journals.h"
#include "support/records.h"
#include "support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace yw;

namespace {

QList<JournalRecord> sample()
{
    return {
        sampleRecord(QStringLiteral("Анна"), 7, 12, QDate(2009, 1, 30)),
        sampleRecord(QStringLiteral("Анна"), 7, 7, QDate(2009, 1, 31), QStringLiteral("Ручной ввод")),
        sampleRecord(QStringLiteral("Борис"), 64, 0, QDate(2009, 2, 28), QStringLiteral("Ручной ввод")),
    };
}

// A program folder whose settings name a journal; the journal windows start on demand.
struct Program {
    TestEnv env;
    QString path;

    explicit Program(const QList<JournalRecord> &records = sample())
    {
        path = env.file(QStringLiteral("ibase.db"));
        QVERIFY(test::makeJournal(path, records));
        env.ctx.settings().writeString(QStringLiteral("Option"), QStringLiteral("PathBase"), path);
        programState().versionText = kSettingsVersion;
    }
    ~Program() { env.shell.destroyJournalWindows(); }
    void start() { env.shell.createJournalWindows(); }
    TDataBaseForm *browser() const { return env.shell.dataBaseForm(); }
    void filterBy(const QString &title, const QString &value) const
    {
        browser()->FTitleFlatComboBox->setCurrentIndex(browser()->FTitleFlatComboBox->findText(title));
        browser()->FValueFlatComboBox->setCurrentIndex(browser()->FValueFlatComboBox->findText(value));
    }
    QStringList values() const
    {
        QStringList out;
        for (int i = 0; i < browser()->FValueFlatComboBox->count(); ++i)
            out << browser()->FValueFlatComboBox->itemText(i);
        return out;
    }
    QString userList() const { return QString::fromLatin1(env.readBytes(QStringLiteral("userch.dat"))); }
};

} // namespace

class TestJournalFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutes();
        Journal::setBusyTimeout(100);
    }
    void busyAtStartUpIsNeverFirstStart();
    void busyThenReleasedOpensOnRetry();
    void damagedUsersLeaveTheListFile();
    void damagedRecordsAreReportedNotShownEmpty();
    void viewFollowsTheFile_data();
    void viewFollowsTheFile();
    void readOnlyJournalIsBrowsable();
    void exportStoppedPartWayGivesTheWindowBack();
    void exportSaysWhereTheFileWent();
    void noBackupNoClearNoCompactFromTheWindows_data();
    void noBackupNoClearNoCompactFromTheWindows();
    void fullDiskWhileSavingAResult();
    void fullDiskWhileExporting();
    void commandLineAppendsWhileTheBrowserIsOpen();
    void browserShowsOtherProgramsRecordsWhenActivated();
};

void TestJournalFaults::busyAtStartUpIsNeverFirstStart()
{
    Program p;
    faults::OtherProgram other(p.path);
    QVERIFY(other.lock());
    p.env.platform.answers.enqueue(MsgButton::Cancel);
    p.start();

    QCOMPARE(p.env.platform.messages.size(), 1);
    const auto &shown = p.env.platform.messages.first();
    QCOMPARE(shown.caption, QStringLiteral("Журнал занят"));
    QVERIFY2(shown.text.contains(QStringLiteral("другой программой")), qPrintable(shown.text));
    QVERIFY(shown.text.contains(QDir::toNativeSeparators(p.path)));
    QVERIFY(!shown.text.contains(QStringLiteral("поврежден")));
    QCOMPARE(shown.buttons, MsgButton::Retry | MsgButton::Cancel);
    QCOMPARE(shown.defaultButton, int(MsgButton::Retry));
    // Not the first-start mode: the program's state still says the settings are set up, and
    // the path is the user's journal, untouched.
    QCOMPARE(programState().versionText, QStringLiteral("2.3 31.01.2009"));
    QVERIFY(!p.env.shell.optionForm()->declined());
    QCOMPARE(p.env.shell.optionForm()->path(), p.path);
    QVERIFY(!p.env.journal.isOpen());
    QCOMPARE(p.browser()->connectFailure(), JournalFailure::Busy);
}

void TestJournalFaults::busyThenReleasedOpensOnRetry()
{
    Program p;
    auto other = std::make_unique<faults::OtherProgram>(p.path);
    QVERIFY(other->lock());
    // The other program lets go while the user reads the message; "Повторить" then opens it.
    p.env.platform.onMessage = [&](const ScriptedPlatform::Shown &) { other.reset(); };
    p.env.platform.answers.enqueue(MsgButton::Retry);
    p.start();
    QCOMPARE(p.env.platform.messages.size(), 1);
    QVERIFY(p.env.journal.isOpen());
    QCOMPARE(p.browser()->footerText(), QStringLiteral("3"));
    QCOMPARE(p.userList(), QString());
}

void TestJournalFaults::damagedUsersLeaveTheListFile()
{
    Program p;
    {
        faults::OtherProgram other(p.path);
        QVERIFY(other.exec("INSERT INTO RUser (DisplayName) VALUES ('Вера')"));
    }
    p.env.writeBytes(QStringLiteral("userch.dat"), QByteArray("Old list\r\n"));
    QVERIFY(faults::damagePages(p.path, 2));
    // A damaged journal leads to the options window, as at the very first start.
    bool firstStart = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TOptionForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        firstStart = form->firstStartMode();
        form->done(QDialog::Rejected);
    });
    p.start();
    QVERIFY(firstStart);
    QVERIFY2(p.env.platform.messages.size() == 1, qPrintable(p.env.platform.messageTexts().join(u'|')));
    const QString text = p.env.platform.messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("Файл журнала поврежден.")), qPrintable(text));
    QVERIFY(text.contains(QDir::toNativeSeparators(p.path)));
    QCOMPARE(p.env.readBytes(QStringLiteral("userch.dat")), QByteArray("Old list\r\n"));
    QVERIFY(!p.env.journal.isOpen());
}

void TestJournalFaults::damagedRecordsAreReportedNotShownEmpty()
{
    Program p(QList<JournalRecord>{});
    QVERIFY(faults::journalDamagedPartWay(p.path, 3000, 0.5, [](qint64 i) {
        return sampleRecord(QStringLiteral("u%1").arg(i % 5), int(i % 64) + 1, 1, QDate(2009, 1, 1));
    }));
    p.start();
    p.browser()->show();
    // Paging far into the journal reaches the damaged pages.
    QTableView *grid = p.browser()->DBGridEh;
    grid->scrollToBottom();
    QTest::qWait(50);
    for (int row : {0, 1500, 2999})
        grid->model()->index(row, JournalGridModel::ColUserName).data();
    QTRY_VERIFY(!p.env.platform.messages.isEmpty());
    QVERIFY2(p.env.platform.messages.first().text.startsWith(QStringLiteral("Файл журнала поврежден.")),
             qPrintable(p.env.platform.messages.first().text));
    // Reported once, not once a cell.
    QTest::qWait(50);
    QCOMPARE(p.env.platform.messages.size(), 1);
}

void TestJournalFaults::viewFollowsTheFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("another file opened") << "open";
    QTest::newRow("journal cleared") << "clear";
    QTest::newRow("journal compacted") << "compact";
}

void TestJournalFaults::viewFollowsTheFile()
{
    QFETCH(QString, what);
    Program p;
    const QString other = p.env.file(QStringLiteral("other.db"));
    QVERIFY(test::makeJournal(other, {sampleRecord(QStringLiteral("Вера"), 1, 1, QDate(2010, 1, 1))}));
    p.start();
    TDataBaseForm *f = p.browser();
    f->SQLFlatSpeedButton->click();
    p.filterBy(QStringLiteral("Пользователь"), QStringLiteral("Анна"));
    f->TitleSQLFlatComboBox->setCurrentIndex(0);
    f->DateExecFlatSpeedButton->click();
    QVERIFY(f->preparedStatement().contains(QStringLiteral(":value")));
    QVERIFY(f->sqlModel()->rowCount() > 0);
    QCOMPARE(f->footerText(), QStringLiteral("2"));

    QString expectedCount;
    if (what == QLatin1String("open")) {
        QVERIFY(f->ConnectBase(other));
        expectedCount = QStringLiteral("1");
    } else if (what == QLatin1String("clear")) {
        p.env.platform.answers.enqueue(MsgButton::Ok);
        TMainForm main(p.env.ctx, p.env.session, p.env.journal, p.env.shell);
        main.ResPopup1->trigger();
        expectedCount = QStringLiteral("0");
    } else {
        p.env.shell.compactJournal();
        expectedCount = QStringLiteral("3");
    }
    QCOMPARE(p.env.platform.messages.size(), what == QLatin1String("clear") ? 1 : 0);
    // No filter survives anywhere: controls, grid, prepared statement and statistics agree.
    QCOMPARE(f->FTitleFlatComboBox->currentIndex(), 0);
    QCOMPARE(p.values(), QStringList{QStringLiteral("Все")});
    QVERIFY(!f->currentFilter().active());
    QVERIFY2(!f->preparedStatement().contains(QStringLiteral(":value")), qPrintable(f->preparedStatement()));
    QCOMPARE(f->sqlModel()->rowCount(), 0);
    QCOMPARE(f->footerText(), expectedCount);
}

void TestJournalFaults::readOnlyJournalIsBrowsable()
{
    Program p;
    QFile::setPermissions(p.path, QFile::ReadOwner | QFile::ReadUser);
    p.start();
    TDataBaseForm *f = p.browser();
    QVERIFY(p.env.platform.messages.isEmpty());
    QVERIFY(p.env.journal.isReadOnly());
    QCOMPARE(f->footerText(), QStringLiteral("3"));
    p.filterBy(QStringLiteral("Пользователь"), QStringLiteral("Анна"));
    QCOMPARE(f->footerText(), QStringLiteral("2"));

    // Deleting a manual record is refused with the path; the record stays.
    f->DBGridEh->setCurrentIndex(f->gridModel()->index(1, JournalGridModel::ColUserName));
    p.env.platform.answers.enqueue(MsgButton::Yes);
    f->DElManualFlatSpeedButton->click();
    QCOMPARE(p.env.platform.messages.size(), 2);
    const QString text = p.env.platform.messages.last().text;
    QVERIFY2(text.contains(QStringLiteral("только для чтения")), qPrintable(text));
    QVERIFY(text.contains(QDir::toNativeSeparators(p.path)));
    // So is clearing.
    p.env.platform.answers.enqueue(MsgButton::Ok);
    TMainForm main(p.env.ctx, p.env.session, p.env.journal, p.env.shell);
    main.ResPopup1->trigger();
    QVERIFY(p.env.platform.messages.last().text.contains(QStringLiteral("только для чтения")));
    QCOMPARE(p.env.journal.count(), 3);
    QFile::setPermissions(p.path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestJournalFaults::exportStoppedPartWayGivesTheWindowBack()
{
    Program p(QList<JournalRecord>{});
    QVERIFY(faults::journalDamagedPartWay(p.path, 6000, 0.6, [](qint64 i) {
        return sampleRecord(QStringLiteral("u%1").arg(i % 5), int(i % 64) + 1, 1, QDate(2009, 1, 1));
    }));
    QTemporaryDir out;
    p.env.ctx.settings().writeString(QStringLiteral("Export"), QStringLiteral("Path"), out.path() + QLatin1Char('/'));
    Journal journal;
    journal.open(p.path);
    QCOMPARE(journal.count(), 6000); // counting reads an index, which is whole
    TExportForm form(p.env.ctx, journal, {}, {});
    const QString target = form.exportFileName();
    QVERIFY(form.ExportFlatButton->isEnabled());
    form.ExportFlatButton->click();

    QCOMPARE(p.env.platform.messages.size(), 1);
    const QString text = p.env.platform.messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("Выгрузка прервана")) && text.contains(QStringLiteral("поврежден")),
             qPrintable(text));
    QVERIFY(form.handedOver() > 0 && form.handedOver() < 6000);
    QVERIFY(text.contains(QStringLiteral("выгружено записей — %1").arg(form.handedOver())));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    QVERIFY(p.env.platform.openedUrls.isEmpty());
    QVERIFY(form.ExportFlatButton->isEnabled());
    QVERIFY(form.CancelFlatButton->isEnabled());
    QVERIFY(form.ExportPanel->isEnabled());
    QCOMPARE(form.ExportStatusLabel->text(), QStringLiteral("Экспорт не выполнен"));
}

void TestJournalFaults::exportSaysWhereTheFileWent()
{
    Program p;
    QTemporaryDir out;
    p.env.ctx.settings().writeString(QStringLiteral("Export"), QStringLiteral("Path"), out.path() + QLatin1Char('/'));
    Journal journal;
    journal.open(p.path);
    TExportForm form(p.env.ctx, journal, {}, {});
    form.ExportFlatButton->click();
    QVERIFY(p.env.platform.messages.isEmpty());
    QVERIFY(QFileInfo::exists(form.lastFile()));
    QVERIFY(form.ExportStatusLabel->isVisibleTo(&form));
    QVERIFY(!form.ExportFlatGauge->isVisibleTo(&form));
    QCOMPARE(form.ExportStatusLabel->toolTip(), QDir::toNativeSeparators(form.lastFile()));
    QVERIFY(form.ExportStatusLabel->text().startsWith(QStringLiteral("Сохранено: ")));
}

void TestJournalFaults::noBackupNoClearNoCompactFromTheWindows_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    QTest::newRow("clear") << QStringLiteral("clear")
                           << QStringLiteral(
                                  "Не удалось сохранить резервную копию журнала, поэтому очистка не выполнена.");
    QTest::newRow("compact") << QStringLiteral("compact")
                             << QStringLiteral(
                                    "Не удалось сохранить резервную копию журнала, поэтому сжатие не выполнено.");
}

void TestJournalFaults::noBackupNoClearNoCompactFromTheWindows()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    Program p;
    // A folder where the backup would go: the copy cannot be written.
    const QString backup = p.path + QStringLiteral(".bak");
    QVERIFY(QDir().mkpath(backup + QStringLiteral("/inside")));
    p.start();
    if (operation == QLatin1String("clear")) {
        p.env.platform.answers.enqueue(MsgButton::Ok);
        TMainForm main(p.env.ctx, p.env.session, p.env.journal, p.env.shell);
        main.ResPopup1->trigger();
    } else {
        p.env.shell.compactJournal();
    }
    const QStringList texts = p.env.platform.messageTexts();
    QVERIFY2(!texts.isEmpty() && texts.last().startsWith(message), qPrintable(texts.join(u'|')));
    QVERIFY(texts.last().contains(QDir::toNativeSeparators(backup)));
    QCOMPARE(p.env.journal.count(), 3);
    QCOMPARE(p.browser()->footerText(), QStringLiteral("3"));
    QVERIFY(QFileInfo(backup).isDir());
}

void TestJournalFaults::fullDiskWhileSavingAResult()
{
    Program p;
    p.env.copyFromBuild(QStringLiteral("Text")); // the interpretations the form offers
    p.start();
    TManualForm form(p.env.ctx, p.env.journal, p.env.shell);
    form.show();
    for (int i = 0; i < 6; ++i)
        form.ManualFlatSpinEdit[size_t(i)]->setValue(i % 2 ? 8 : 7);
    // A long question needs new pages of the file, which has no room to grow.
    form.ManualQuestFlatEdit->setText(QStringLiteral("Долгий вопрос ").repeated(2000));
    {
        faults::FileSizeLimit full(QFileInfo(p.path).size() + 4096);
        QVERIFY(full.isSet());
        form.SaveManualFlatSpeedButton->click();
    }
    QVERIFY2(p.env.platform.messages.size() == 1, qPrintable(p.env.platform.messageTexts().join(u'|')));
    const QString text = p.env.platform.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Результат не сохранен в базе данных!\r\n")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(p.path)), qPrintable(text));

    // What was stored is all there, in a file that opens afresh; the grid shows the same.
    Journal again;
    again.open(p.path);
    QCOMPARE(again.count(), 3);
    QCOMPARE(again.record(1)->geksagrammaYou, 12);
    QCOMPARE(again.record(3)->userName, QStringLiteral("Борис"));
    QCOMPARE(p.browser()->footerText(), QStringLiteral("3"));
    QVERIFY(!QFileInfo::exists(p.path + QStringLiteral("-journal")));
    // With room again the same result is stored.
    form.SaveManualFlatSpeedButton->click();
    QCOMPARE(p.env.platform.messages.size(), 1);
    QCOMPARE(again.count(), 4);
    QCOMPARE(p.browser()->footerText(), QStringLiteral("4"));
}

void TestJournalFaults::fullDiskWhileExporting()
{
    QList<JournalRecord> records;
    for (int i = 0; i < 2000; ++i)
        records << sampleRecord(QStringLiteral("Гадающий %1").arg(i % 9), i % 64 + 1, 1, QDate(2009, 1, 1).addDays(i));
    Program p(records);
    QTemporaryDir out;
    p.env.ctx.settings().writeString(QStringLiteral("Export"), QStringLiteral("Path"), out.path() + QLatin1Char('/'));
    // An earlier export of the same day, which a failed one must leave as it was.
    Journal journal;
    journal.open(p.path);
    TExportForm form(p.env.ctx, journal, {}, {});
    const QString target = form.exportFileName();
    {
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier export");
    }
    {
        faults::FileSizeLimit full(64 * 1024);
        QVERIFY(full.isSet());
        form.ExportFlatButton->click();
    }
    QCOMPARE(p.env.platform.messages.size(), 1);
    const QString text = p.env.platform.messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("Не удается записать файл")), qPrintable(text));
    QVERIFY(text.contains(QDir::toNativeSeparators(target)));
    QCOMPARE(form.ExportStatusLabel->text(), QStringLiteral("Экспорт не выполнен"));
    QVERIFY(p.env.platform.openedUrls.isEmpty());
    QVERIFY(form.ExportFlatButton->isEnabled());
    // No half workbook anywhere, and the earlier one untouched.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier export"));
    QCOMPARE(journal.count(), 2000);

    // With room again the export goes through.
    form.ExportFlatButton->click();
    QCOMPARE(p.env.platform.messages.size(), 1);
    QVERIFY(form.ExportStatusLabel->text().startsWith(QStringLiteral("Сохранено: ")));
    QVERIFY(QFileInfo(target).size() > 20000);
}

void TestJournalFaults::commandLineAppendsWhileTheBrowserIsOpen()
{
    // Both writers wait for each other's commits as long as the program does.
    Journal::setBusyTimeout(5000);
    const auto restore = qScopeGuard([] { Journal::setBusyTimeout(100); });
    Program p;
    p.start();
    TDataBaseForm *f = p.browser();
    f->show();
    QCOMPARE(f->footerText(), QStringLiteral("3"));

    QProcess cli;
    cli.start(QStringLiteral(YW_CLI_PATH),
              {QStringLiteral("journal"), QStringLiteral("generate"), QStringLiteral("--db"), p.path,
               QStringLiteral("--records"), QStringLiteral("8000"), QStringLiteral("--batch"), QStringLiteral("100")});
    QVERIFY(cli.waitForStarted());
    // Meanwhile the user pages through the browser, reads it again, and stores results. A
    // result the program could not store for the other writer's lock would be said so (the
    // windows show it); every one it did store must be there at the end.
    int own = 0, refused = 0;
    while (cli.state() != QProcess::NotRunning) {
        f->RefreshAction->trigger();
        f->DBGridEh->scrollToBottom();
        const int rows = f->gridModel()->rowCount();
        for (int row : {0, rows / 2, rows - 1})
            f->gridModel()->index(row, JournalGridModel::ColUserName).data();
        try {
            p.env.journal.append(sampleRecord(QStringLiteral("Вера"), own % 64 + 1, 1, QDate(2011, 1, 1)));
            ++own;
        } catch (const Error &e) {
            QCOMPARE(e.kind(), ErrorKind::Busy);
            ++refused;
        }
        QTest::qWait(2);
    }
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QVERIFY(p.env.platform.messages.isEmpty());
    // The command line lets go of the lock between its batches, and the program's wait for
    // it is short-stepped enough to take that moment: no result of the program was refused.
    QCOMPARE(refused, 0);
    QVERIFY(own > 1);
    qInfo("%d records stored by the program while the command line appended, %d refused as busy", own, refused);

    // Nothing lost: the three first records, every record of the command line and every one
    // of the program, in a file that opens afresh.
    Journal again;
    again.open(p.path);
    QCOMPARE(again.count(), 3 + 8000 + own);
    QCOMPARE(again.count({QStringLiteral("UserName"), QStringLiteral("Вера")}), own);
    QCOMPARE(again.record(1)->userName, QStringLiteral("Анна"));
    QCOMPARE(again.record(2)->date, QDate(2009, 1, 31));
    QCOMPARE(again.record(3)->geksagrammaOld, 64);

    // The browser shows them all once read again, and keeps its filter doing so.
    f->RefreshAction->trigger();
    QCOMPARE(f->footerText(), QString::number(3 + 8000 + own));
    p.filterBy(QStringLiteral("Пользователь"), QStringLiteral("Вера"));
    QCOMPARE(f->footerText(), QString::number(own));
    QVERIFY(test::runCli({QStringLiteral("journal"), QStringLiteral("generate"), QStringLiteral("--db"), p.path,
                          QStringLiteral("--records"), QStringLiteral("50")})
                .code == 0);
    p.env.journal.append(sampleRecord(QStringLiteral("Вера"), 1, 1, QDate(2011, 1, 2)));
    QCOMPARE(f->footerText(), QString::number(own + 1));
    QVERIFY(!f->currentFilter().value.isEmpty());
    p.filterBy(QStringLiteral("Пользователь"), QStringLiteral("Все"));
    QCOMPARE(f->footerText(), QString::number(3 + 8000 + own + 50 + 1));
}

void TestJournalFaults::browserShowsOtherProgramsRecordsWhenActivated()
{
    Program p;
    p.start();
    TDataBaseForm *f = p.browser();
    f->show();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_VERIFY(elsewhere.isActiveWindow());
    QVERIFY(test::runCli({QStringLiteral("journal"), QStringLiteral("generate"), QStringLiteral("--db"), p.path,
                          QStringLiteral("--records"), QStringLiteral("20")})
                .code == 0);
    QCOMPARE(f->footerText(), QStringLiteral("3")); // not read again yet
    f->activateWindow();
    QTRY_VERIFY(f->isActiveWindow());
    QCOMPARE(f->footerText(), QStringLiteral("23"));

    // Coming back with nothing changed elsewhere does not read again: the current record stays
    // and no reset reaches the grid.
    f->DBGridEh->setCurrentIndex(f->gridModel()->index(5, JournalGridModel::ColUserName));
    QSignalSpy resets(f->gridModel(), &QAbstractItemModel::modelReset);
    elsewhere.activateWindow();
    QTRY_VERIFY(elsewhere.isActiveWindow());
    f->activateWindow();
    QTRY_VERIFY(f->isActiveWindow());
    QCOMPARE(resets.count(), 0);
    QCOMPARE(f->DBGridEh->currentIndex().row(), 5);
}

QTEST_MAIN(TestJournalFaults)
#include "tst_journalfaults.moc"
