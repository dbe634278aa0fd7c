#include "base/cp1251.h"
#include "journal/generator.h"
#include "journal/journal.h"
#include "journal/schema.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "export/workbook.h"
#include "support/cli.h"
#include "support/errors.h"
#include "support/journalfaults.h"
#include "support/journals.h"
#include "support/records.h"
#include "support/users.h"
#include "support/xlsxread.h"

#include <thread>

using namespace yw;

namespace {

// A raw connection with the program's key, for looking at what the journal wrote.
struct Raw {
    sqlite3 *db = nullptr;
    explicit Raw(const QString &path, bool withKey = true)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (withKey) {
            const QByteArray key = Journal::textBase(Journal::storedPassword());
            sqlite3_key(db, key.constData(), int(key.size()));
            for (const char *pragma : journal_schema::kConnectionPragmas)
                sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        }
    }
    ~Raw() { sqlite3_close(db); }
    QStringList column(const QString &sql, int c = 0) const
    {
        QStringList out;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            return {QStringLiteral("<error>")};
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)));
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            out << QStringLiteral("<error>");
        return out;
    }
    bool exec(const char *sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState &) const = default;
};
FileState stateOf(const QString &path)
{
    FileState s;
    if (path.isEmpty())
        return s;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        s.bytes = f.readAll();
    s.modified = QFileInfo(path).lastModified();
    return s;
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    void textBase_data();
    void textBase();
    void createdFileHasBothTablesInOrderAndIsEncrypted();
    void createRefusesAnExistingFile();
    void appendIsPositionalAndReadsBack();
    void appendFailsQuietlyWhenClosed();
    void openFailures_data();
    void openFailures();
    void filterCountsWithBoundValues_data();
    void filterCountsWithBoundValues();
    void distinctValuesInOrder();
    void statisticsMatchARecount_data();
    void statisticsMatchARecount();
    void dateRangeIncludesBothEnds();
    void badPeriodGivesNoRows();
    void removeAndIdsWithGaps();
    void clearKeepsUsersAndRestartsIds();
    void compactKeepsRecordsAndShrinks();
    void backupBeforeClearAndCompact_data();
    void backupBeforeClearAndCompact();
    void noBackupNoClearNoCompact_data();
    void noBackupNoClearNoCompact();
    void fullDiskWhileAppending_data();
    void fullDiskWhileAppending();
    void fullDiskWhileWritingAWorkbook_data();
    void fullDiskWhileWritingAWorkbook();
    void fullDiskUnderTheCommandLine_data();
    void fullDiskUnderTheCommandLine();
    void userListFile_data();
    void userListFile();
    void userListOnAFullDiskKeepsTheOldOne();
    void usersWrittenByPositionAndReadBack();
    void usersOverwriteAndDelete();
    void usersFailuresThrow_data();
    void usersFailuresThrow();
    void templateCopyReplacesOnlyWhenComplete();
    void templateFromTheBuildOpens();
    void killedWhileAppending_data();
    void killedWhileAppending();
    void readOnlyJournalIsBrowsedNotChanged_data();
    void readOnlyJournalIsBrowsedNotChanged();
    void busyJournalIsNotDamaged();
    void secondConnectionLeavesTheFirstOnesLock();
    void appendWaitsForAReader();
    void damagedPagesFailEveryRead_data();
    void damagedPagesFailEveryRead();
    void exportStoppedByADamagedPage();
    void noStaleRollbackJournalUnderANewFile_data();
    void noStaleRollbackJournalUnderANewFile();
    void cliExitStatusForFaults();
    void cliStatsAndCount();
    void searchFindsWordForms_data();
    void searchFindsWordForms();
    void searchFollowsAppendRemoveAndClear();
    void oldJournalIndexedOnFirstOpen();
    void readOnlyJournalSearchesWithoutIndex();
    void cliSearch();

private:
    // Questions with the words the search tests look for, Ids 1..6 in this order; Анна asked
    // the first three, Борис the rest.
    QString searchJournal(const QString &name)
    {
        const QString path = newJournal(name);
        Journal journal;
        journal.open(path);
        QList<JournalRecord> records;
        for (const char16_t *q : {u"Удачен ли будет переезд в Москву?", u"Чем закончится разговор о переезде?",
                                  u"Стоит ли ждать ответа от Алёны?", u"Как пройдёт встреча, что скажет д'Артаньян?",
                                  u"Что ждет наш проект весной?", u"Переезжать ли к морю?"})
            records << test::record({.user = records.size() < 3 ? QStringLiteral("Анна") : QStringLiteral("Борис"),
                                     .question = QString::fromUtf16(q)});
        journal.appendAll(records);
        return path;
    }
    // The Ids a search finds, joined by commas.
    static QString found(const Journal &journal, const QString &search, const JournalFilter &base = {})
    {
        JournalFilter filter = base;
        filter.search = search;
        QStringList out;
        for (const qint64 id : journal.ids(filter))
            out << QString::number(id);
        return out.join(u',');
    }
    QTemporaryDir m_dir;
    QString newJournal(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        Journal::create(path);
        return path;
    }
};

void TestJournal::textBase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("stored password") << Journal::storedPassword() << QByteArray::fromBase64("Qk5hUtL0rWx2");
    QTest::newRow("full group") << QStringLiteral("TWFu") << QByteArray("Man");
    QTest::newRow("one pad") << QStringLiteral("TWE=") << QByteArray("Ma");
    QTest::newRow("two pads") << QStringLiteral("TQ==") << QByteArray("M");
    QTest::newRow("foreign characters skipped") << QStringLiteral("T W\r\nF-u") << QByteArray("Man");
    QTest::newRow("short last group gives nothing") << QStringLiteral("TWFuTW") << QByteArray("Man");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("plus and slash") << QStringLiteral("+/+/") << QByteArray("\xfb\xff\xbf");
}

void TestJournal::textBase()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Journal::textBase(text), bytes);
}

void TestJournal::createdFileHasBothTablesInOrderAndIsEncrypted()
{
    const QString path = newJournal(QStringLiteral("schema.db"));
    Raw raw(path);
    QCOMPARE(raw.column(QStringLiteral("PRAGMA table_info(RGeksa)"), 1).join(u','),
             QStringLiteral("Id,DateVar,TimeVar,UserName,Question,GeksagrammaOld,GeksagrammaYou,GO1,GO2,GO3,GO4,GO5,"
                            "GO6,Interpretation,Attention,Method,Principle"));
    QCOMPARE(raw.column(QStringLiteral("PRAGMA table_info(RUser)"), 1).join(u','),
             QStringLiteral("DisplayName,FName,SName,MName,BornDate,BornTime,BornTown,TownLat,SLat,TownLon,Slon,"
                            "TownGMT,FormatDisplay,SexName"));
    QCOMPARE(raw.column(QStringLiteral("PRAGMA table_info(RGeksa)"), 2).mid(0, 3),
             (QStringList{QStringLiteral("INTEGER"), QStringLiteral("DATE"), QStringLiteral("TIME")}));

    // Without the key nothing is readable, not even the header.
    QVERIFY(!stateOf(path).bytes.startsWith("SQLite format 3"));
    QVERIFY(!stateOf(path).bytes.contains("RGeksa"));
    Raw plain(path, false);
    QCOMPARE(plain.column(QStringLiteral("SELECT count(*) FROM sqlite_master")).last(), QStringLiteral("<error>"));
}

void TestJournal::createRefusesAnExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("taken.db"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    const auto exists = test::thrown<JournalError>([&] { Journal::create(path); });
    QVERIFY(exists);
    QCOMPARE(exists->failure(), JournalFailure::Exists);
    QCOMPARE(stateOf(path).bytes, QByteArray("keep me"));

    // A folder that is not there is said to be missing, not to be without write permission.
    const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/ibase.db"));
    const auto missing = test::thrown<JournalError>([&] { Journal::create(nowhere); });
    QVERIFY(missing);
    QCOMPARE(missing->failure(), JournalFailure::MissingFolder);
    QCOMPARE(missing->message(), QStringLiteral("Каталог для базы данных не найден."));
    const auto copy =
        test::thrown([&] { Journal::copyTemplate(QStringLiteral(YW_PROGRAM_DIR "/ibase.thb"), nowhere); });
    QVERIFY(copy);
    QCOMPARE(copy->message(), QStringLiteral("Каталог для базы данных не найден."));
    QCOMPARE(copy->path(), QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("no/such/folder"))));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("no"))));
}

void TestJournal::appendIsPositionalAndReadsBack()
{
    const QString path = newJournal(QStringLiteral("append.db"));
    Journal journal;
    journal.open(path);
    QSignalSpy changed(&journal, &Journal::changed);
    JournalRecord a =
        sampleRecord(QStringLiteral("O'Brien"), 7, 12, QDate(2009, 1, 31), kPrincipleManual, QStringLiteral("!"));
    a.question = QStringLiteral("Что будет?");
    journal.append(a);
    journal.append(sampleRecord(QStringLiteral("Анна"), 64, 63, QDate(2010, 2, 1)));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(journal.count(), 2);

    const auto back = journal.record(1);
    QVERIFY(back);
    QCOMPARE(back->id, 1);
    QCOMPARE(back->date, QDate(2009, 1, 31));
    QCOMPARE(back->time, QTime(13, 5, 9));
    QCOMPARE(back->userName, QStringLiteral("O'Brien"));
    QCOMPARE(back->question, QStringLiteral("Что будет?"));
    QCOMPARE(back->geksagrammaOld, 7);
    QCOMPARE(back->geksagrammaYou, 12);
    QCOMPARE(back->go[2], QStringLiteral("9"));
    QCOMPARE(back->interpretation, QStringLiteral("Канонический текст"));
    QCOMPARE(back->attention, QStringLiteral("!"));
    QCOMPARE(back->principle, QStringLiteral("Ручной ввод"));
    QCOMPARE(journal.record(2)->id, 2);

    // What the engine holds: ISO date text, hh:mm:ss, integers, UTF-8 text.
    journal.close();
    Raw raw(path);
    QCOMPARE(raw.column(QStringLiteral("SELECT DateVar || '|' || TimeVar || '|' || typeof(GeksagrammaOld) || '|' || "
                                       "typeof(GO1) || '|' || Question FROM RGeksa WHERE Id = 1")),
             QStringList{QStringLiteral("2009-01-31|13:05:09|integer|text|Что будет?")});

    QStringList visited;
    Journal again;
    again.open(path);
    again.forEach({}, [&](const JournalRecord &r) {
        visited << r.userName;
        return true;
    });
    QCOMPARE(visited, (QStringList{QStringLiteral("O'Brien"), QStringLiteral("Анна")}));
}

void TestJournal::appendFailsQuietlyWhenClosed()
{
    Journal journal;
    QSignalSpy changed(&journal, &Journal::changed);
    const auto error =
        test::thrown([&] { journal.append(sampleRecord(QStringLiteral("x"), 1, 1, QDate(2000, 1, 1))); });
    QVERIFY(error);
    QVERIFY(!error->message().isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(journal.count(), 0);
}

void TestJournal::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("why");
    QTest::newRow("missing") << "missing" << int(JournalFailure::Missing);
    QTest::newRow("empty path") << "empty path" << int(JournalFailure::Missing);
    QTest::newRow("empty file") << "empty file" << int(JournalFailure::EmptyFile);
    QTest::newRow("text file") << "text file" << int(JournalFailure::NotDatabase);
    QTest::newRow("plain sqlite") << "plain sqlite" << int(JournalFailure::NotDatabase);
    QTest::newRow("other key") << "other key" << int(JournalFailure::NotDatabase);
    QTest::newRow("no journal tables") << "no tables" << int(JournalFailure::WrongSchema);
    QTest::newRow("folder") << "folder" << int(JournalFailure::Missing);
}

void TestJournal::openFailures()
{
    QFETCH(QString, kind);
    QFETCH(int, why);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ibase.db"));
    auto write = [&](const QByteArray &bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto keyed = [&](const QByteArray &key, bool tables) {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        if (!key.isEmpty())
            sqlite3_key(db, key.constData(), int(key.size()));
        if (!key.isEmpty())
            for (const char *pragma : journal_schema::kConnectionPragmas)
                sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        sqlite3_exec(db, tables ? "CREATE TABLE RGeksa(Id); CREATE TABLE RUser(DisplayName)" : "CREATE TABLE x(y)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    if (kind == QLatin1String("empty path"))
        path.clear();
    else if (kind == QLatin1String("empty file"))
        write({});
    else if (kind == QLatin1String("text file"))
        write(QByteArray("Это не база данных\r\n").repeated(300));
    else if (kind == QLatin1String("plain sqlite"))
        keyed({}, true);
    else if (kind == QLatin1String("other key"))
        keyed("another password", true);
    else if (kind == QLatin1String("no tables"))
        keyed(Journal::textBase(Journal::storedPassword()), false);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    const FileState before = stateOf(path);

    Journal journal;
    const auto error = test::thrown<JournalError>([&] { journal.open(path); });
    QVERIFY(error);
    QCOMPARE(int(error->failure()), why);
    QCOMPARE(error->message(), Journal::failureText(error->failure()));
    QVERIFY(!error->message().isEmpty());
    QVERIFY(!journal.isOpen());
    QCOMPARE(journal.count(), 0);
    // The file is exactly as it was, and a missing one was not created.
    QCOMPARE(stateOf(path), before);
    if (kind == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
}

void TestJournal::filterCountsWithBoundValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("apostrophe") << "UserName"
                                << "O'Brien" << 3;
    QTest::newRow("injection attempt") << "UserName"
                                       << "x' OR '1'='1" << 0;
    QTest::newRow("integer column") << "GeksagrammaOld"
                                    << "7" << 2;
    QTest::newRow("integer with blanks") << "GeksagrammaOld"
                                         << " 7 " << 2;
    QTest::newRow("young") << "GeksagrammaYou"
                           << "12" << 1;
    QTest::newRow("date as shown") << "DateVar"
                                   << "31.01.2009" << 2;
    QTest::newRow("date not a date") << "DateVar"
                                     << "2009-01-31x" << 0;
    QTest::newRow("empty attention") << "Attention"
                                     << "" << 3;
    QTest::newRow("attention mark") << "Attention"
                                    << "!" << 2;
    QTest::newRow("manual") << "Principle"
                            << "Ручной ввод" << 1;
    QTest::newRow("all") << "UserName"
                         << "Все" << 5;
    QTest::newRow("no field") << ""
                              << "O'Brien" << 5;
}

void TestJournal::filterCountsWithBoundValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, expected);
    const QString path = newJournal(QStringLiteral("filter.db"));
    Journal journal;
    journal.open(path);
    journal.appendAll({
        sampleRecord(QStringLiteral("O'Brien"), 7, 12, QDate(2009, 1, 31), kPrincipleProgram, QStringLiteral("!")),
        sampleRecord(QStringLiteral("O'Brien"), 7, 7, QDate(2009, 1, 31)),
        sampleRecord(QStringLiteral("O'Brien"), 8, 8, QDate(2009, 2, 1), kPrincipleManual),
        sampleRecord(QStringLiteral("Анна"), 17, 17, QDate(2010, 3, 3), kPrincipleProgram, QStringLiteral("!")),
        sampleRecord(QStringLiteral("O'"), 1, 1, QDate(2011, 4, 4)),
    });
    const JournalFilter filter{field, value};
    QCOMPARE(journal.count(filter), qint64(expected));
    QCOMPARE(journal.ids(filter).size(), qsizetype(expected));
    int visited = 0;
    journal.forEach(filter, [&](const JournalRecord &) { return ++visited < 1000; });
    QCOMPARE(visited, expected);
    // The table survived whatever the value held.
    QCOMPARE(journal.count(), 5);
}

void TestJournal::distinctValuesInOrder()
{
    const QString path = newJournal(QStringLiteral("distinct.db"));
    Journal journal;
    journal.open(path);
    journal.appendAll({
        sampleRecord(QStringLiteral("Иван"), 12, 12, QDate(2010, 3, 3)),
        sampleRecord(QStringLiteral("Анна"), 7, 7, QDate(2009, 12, 31), kPrincipleManual, QStringLiteral("!")),
        sampleRecord(QStringLiteral("Иван"), 64, 12, QDate(2009, 1, 2)),
        sampleRecord(QStringLiteral("O'Brien"), 7, 12, QDate(2010, 3, 3)),
    });
    QCOMPARE(journal.distinctValues(QStringLiteral("UserName")),
             (QStringList{QStringLiteral("O'Brien"), QStringLiteral("Анна"), QStringLiteral("Иван")}));
    // Numbers in numeric order, dates in date order shown as dd.mm.yyyy.
    QCOMPARE(journal.distinctValues(QStringLiteral("GeksagrammaOld")),
             (QStringList{QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("64")}));
    QCOMPARE(journal.distinctValues(QStringLiteral("DateVar")),
             (QStringList{QStringLiteral("02.01.2009"), QStringLiteral("31.12.2009"), QStringLiteral("03.03.2010")}));
    QCOMPARE(journal.distinctValues(QStringLiteral("Attention")), (QStringList{QString(), QStringLiteral("!")}));
    QCOMPARE(journal.distinctValues(QStringLiteral("Principle")),
             (QStringList{QStringLiteral("Программный расчет"), QStringLiteral("Ручной ввод")}));
    // Only real field names reach the statement.
    QVERIFY(journal.distinctValues(QStringLiteral("UserName FROM RGeksa; DROP TABLE RUser; --")).isEmpty());
    QCOMPARE(journal.count(), 4);
}

void TestJournal::statisticsMatchARecount_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("old, whole journal") << int(JournalStatistics::OldCounts) << ""
                                        << "";
    QTest::newRow("young, whole journal") << int(JournalStatistics::YoungCounts) << ""
                                          << "";
    QTest::newRow("old, O'Brien") << int(JournalStatistics::OldCounts) << "UserName"
                                  << "O'Brien";
    QTest::newRow("young, manual") << int(JournalStatistics::YoungCounts) << "Principle"
                                   << "Ручной ввод";
    QTest::newRow("old, by date") << int(JournalStatistics::OldCounts) << "DateVar"
                                  << "__first_date__";
    QTest::newRow("young, by old number") << int(JournalStatistics::YoungCounts) << "GeksagrammaOld"
                                          << "2";
}

void TestJournal::statisticsMatchARecount()
{
    QFETCH(int, which);
    QFETCH(QString, field);
    QFETCH(QString, value);
    const QString path = newJournal(QStringLiteral("stats.db"));
    Journal journal;
    journal.open(path);
    JournalGenerator generator(11);
    QList<JournalRecord> records;
    for (int i = 0; i < 3000; ++i)
        records << generator.next();
    journal.appendAll(records);
    if (value == QLatin1String("__first_date__"))
        value = records.first().date.toString(QStringLiteral("dd.MM.yyyy"));

    const bool old = which == int(JournalStatistics::OldCounts);
    std::map<std::pair<QString, int>, int> expected;
    for (const JournalRecord &r : records) {
        if (!field.isEmpty()) {
            const QString v = field == QLatin1String("UserName")         ? r.userName
                              : field == QLatin1String("Principle")      ? r.principle
                              : field == QLatin1String("DateVar")        ? r.date.toString(QStringLiteral("dd.MM.yyyy"))
                              : field == QLatin1String("GeksagrammaOld") ? QString::number(r.geksagrammaOld)
                                                                         : QString();
            if (v != value)
                continue;
        }
        ++expected[{r.userName, old ? r.geksagrammaOld : r.geksagrammaYou}];
    }
    QVERIFY(!expected.empty());

    const auto table = journal.statistics(JournalStatistics(which), {field, value}, {}, {});
    QCOMPARE(table.columns,
             (QStringList{QStringLiteral("Пользователь"),
                          old ? QStringLiteral("Старая Гексаграмма") : QStringLiteral("Молодая Гексаграмма"),
                          QStringLiteral("Attention")}));
    QCOMPARE(table.rowCount(), qsizetype(expected.size()));
    // Grouped rows come in the engine's order (by user, then number); every count matches.
    auto it = expected.begin();
    for (qsizetype r = 0; r < table.rowCount(); ++r, ++it) {
        QCOMPARE(table.cell(r, 0), it->first.first);
        QCOMPARE(table.cell(r, 1), QString::number(it->first.second));
        QCOMPARE(table.cell(r, 2), QString::number(it->second));
    }
}

void TestJournal::dateRangeIncludesBothEnds()
{
    const QString path = newJournal(QStringLiteral("range.db"));
    Journal journal;
    journal.open(path);
    journal.appendAll({
        sampleRecord(QStringLiteral("O'Brien"), 1, 2, QDate(2009, 1, 30)),
        sampleRecord(QStringLiteral("O'Brien"), 3, 4, QDate(2009, 1, 31)),
        sampleRecord(QStringLiteral("Анна"), 5, 6, QDate(2009, 2, 10)),
        sampleRecord(QStringLiteral("O'Brien"), 7, 8, QDate(2009, 2, 28)),
        sampleRecord(QStringLiteral("O'Brien"), 9, 10, QDate(2009, 3, 1)),
    });
    auto table = journal.statistics(JournalStatistics::DateRange, {}, QStringLiteral("31.01.2009"),
                                    QStringLiteral("28.02.2009"));
    QCOMPARE(table.columns, (QStringList{QStringLiteral("Пользователь"), QStringLiteral("Дата"),
                                         QStringLiteral("Старая Гексаграмма"), QStringLiteral("Молодая Гексаграмма")}));
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.row(0), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("31.01.2009"), QStringLiteral("3"),
                                        QStringLiteral("4")}));
    QCOMPARE(table.row(2).at(1), QStringLiteral("28.02.2009"));

    table = journal.statistics(JournalStatistics::DateRange, {QStringLiteral("UserName"), QStringLiteral("O'Brien")},
                               QStringLiteral("31.01.2009"), QStringLiteral("28.02.2009"));
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.cell(1, 2), QStringLiteral("7"));
}

void TestJournal::badPeriodGivesNoRows()
{
    const QString path = newJournal(QStringLiteral("badperiod.db"));
    Journal journal;
    journal.open(path);
    journal.append(sampleRecord(QStringLiteral("x"), 1, 1, QDate(2009, 1, 30)));
    const auto table = journal.statistics(JournalStatistics::DateRange, {}, QStringLiteral("31.02.2009"),
                                          QStringLiteral("01.01.2010"));
    QCOMPARE(table.rowCount(), 0);
    // A closed journal rejects the statement.
    journal.close();
    QVERIFY_THROWS_EXCEPTION(Error, journal.statistics(JournalStatistics::OldCounts, {}, {}, {}));
}

void TestJournal::removeAndIdsWithGaps()
{
    const QString path = newJournal(QStringLiteral("remove.db"));
    Journal journal;
    journal.open(path);
    for (int i = 0; i < 5; ++i)
        journal.append(sampleRecord(QStringLiteral("u%1").arg(i), i + 1, i + 1, QDate(2009, 1, 1 + i)));
    QVERIFY(journal.idRange().contiguous());
    journal.remove(3);
    QCOMPARE(journal.count(), 4);
    const Journal::IdRange range = journal.idRange();
    QCOMPARE(range.first, 1);
    QCOMPARE(range.last, 5);
    QVERIFY(!range.contiguous());
    QCOMPARE(journal.ids(), (QVector<qint64>{1, 2, 4, 5}));
    QCOMPARE(journal.recordsBetween(2, 5).size(), 3);
    // A new record never takes a freed number.
    journal.append(sampleRecord(QStringLiteral("u5"), 1, 1, QDate(2009, 1, 1)));
    QCOMPARE(journal.ids().last(), 6);
}

void TestJournal::clearKeepsUsersAndRestartsIds()
{
    const QString path = newJournal(QStringLiteral("clear.db"));
    {
        Raw raw(path);
        QVERIFY(raw.exec("INSERT INTO RUser (DisplayName) VALUES ('Анна'), ('O''Brien')"));
    }
    Journal journal;
    journal.open(path);
    journal.append(sampleRecord(QStringLiteral("x"), 1, 1, QDate(2009, 1, 1)));
    journal.append(sampleRecord(QStringLiteral("y"), 1, 1, QDate(2009, 1, 1)));
    QSignalSpy changed(&journal, &Journal::changed);
    journal.clear();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(journal.count(), 0);
    QCOMPARE(journal.userNames(), (QStringList{QStringLiteral("Анна"), QStringLiteral("O'Brien")}));
    journal.clear(); // an empty journal clears again without complaint
    journal.append(sampleRecord(QStringLiteral("z"), 1, 1, QDate(2009, 1, 1)));
    QCOMPARE(journal.ids(), QVector<qint64>{1});
}

void TestJournal::compactKeepsRecordsAndShrinks()
{
    const QString path = newJournal(QStringLiteral("compact.db"));
    Journal journal;
    journal.open(path);
    JournalGenerator generator(3);
    journal.appendEach(4000, [&](qint64) { return generator.next(); });
    const JournalRecord last = *journal.record(4000);
    // Free most of the file's pages (one transaction: one sync).
    const QVector<qint64> ids = journal.ids({QStringLiteral("Principle"), kPrincipleProgram});
    sqlite3_exec(journal.handle(), "BEGIN", nullptr, nullptr, nullptr);
    for (const qint64 id : ids)
        if (id < 3000)
            journal.remove(id);
    sqlite3_exec(journal.handle(), "COMMIT", nullptr, nullptr, nullptr);
    const qint64 remaining = journal.count();
    const qint64 before = QFileInfo(path).size();
    journal.compact();
    QVERIFY(journal.isOpen());
    QVERIFY(QFileInfo(path).size() < before);
    QCOMPARE(journal.count(), remaining);
    QCOMPARE(journal.record(4000)->question, last.question);
    journal.append(sampleRecord(QStringLiteral("after"), 1, 1, QDate(2020, 1, 1)));
    Journal again;
    again.open(path);
    QCOMPARE(again.count(), remaining + 1);
}

void TestJournal::backupBeforeClearAndCompact_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("clear") << QStringLiteral("clear");
    QTest::newRow("compact") << QStringLiteral("compact");
}

void TestJournal::backupBeforeClearAndCompact()
{
    QFETCH(QString, operation);
    const QString path = newJournal(QStringLiteral("backup.db"));
    const QString backup = m_dir.filePath(QStringLiteral("backup.db.bak"));
    QCOMPARE(Journal::backupPath(path), backup);
    // A backup of an earlier day, which this one replaces.
    QVERIFY(test::makeJournal(backup, {sampleRecord(QStringLiteral("Старая копия"), 5, 5, QDate(2001, 1, 1))}));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    Journal journal;
    journal.open(path);
    journal.appendAll({sampleRecord(QStringLiteral("Анна"), 7, 12, QDate(2009, 1, 30)),
                       sampleRecord(QStringLiteral("Борис"), 64, 0, QDate(2009, 2, 28)),
                       sampleRecord(QStringLiteral("Вера"), 1, 2, QDate(2010, 3, 1))});
    journal.remove(2);
    const QByteArray before = stateOf(path).bytes;
    if (operation == QLatin1String("clear")) {
        journal.clear();
        QCOMPARE(journal.count(), 0);
    } else {
        journal.compact();
        QCOMPARE(journal.ids(), (QVector<qint64>{1, 3}));
    }

    // The file exactly as it was, readable as a journal, as private as the journal.
    QCOMPARE(stateOf(backup).bytes, before);
    QCOMPARE(QFileInfo(backup).permissions(), QFileInfo(path).permissions());
    Journal copy;
    copy.open(backup);
    QCOMPARE(copy.ids(), (QVector<qint64>{1, 3}));
    QCOMPARE(copy.record(1)->userName, QStringLiteral("Анна"));
    QCOMPARE(copy.record(1)->geksagrammaYou, 12);
    QCOMPARE(copy.record(3)->userName, QStringLiteral("Вера"));
    QCOMPARE(copy.record(3)->date, QDate(2010, 3, 1));
    // Nothing else beside the two files: no temporary copy left.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("backup.db*")}, QDir::AllEntries),
             (QStringList{QStringLiteral("backup.db"), QStringLiteral("backup.db.bak")}));
}

void TestJournal::noBackupNoClearNoCompact_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("diskFull"); // else a folder stands where the backup would go
    QTest::addColumn<QString>("message");
    const QString clear = QStringLiteral("Не удалось сохранить резервную копию журнала, поэтому очистка не выполнена.");
    const QString compact =
        QStringLiteral("Не удалось сохранить резервную копию журнала, поэтому сжатие не выполнено.");
    QTest::newRow("clear, folder in the way") << QStringLiteral("clear") << false << clear;
    QTest::newRow("clear, disk full") << QStringLiteral("clear") << true << clear;
    QTest::newRow("compact, folder in the way") << QStringLiteral("compact") << false << compact;
    QTest::newRow("compact, disk full") << QStringLiteral("compact") << true << compact;
}

void TestJournal::noBackupNoClearNoCompact()
{
    QFETCH(QString, operation);
    QFETCH(bool, diskFull);
    QFETCH(QString, message);
    const QString path = newJournal(QStringLiteral("nobackup.db"));
    const QString backup = Journal::backupPath(path);
    QDir(backup).removeRecursively();
    QFile::remove(backup);
    if (!diskFull)
        QVERIFY(QDir().mkpath(backup + QStringLiteral("/inside")));
    Journal journal;
    journal.open(path);
    journal.appendAll({sampleRecord(QStringLiteral("Анна"), 7, 12, QDate(2009, 1, 30)),
                       sampleRecord(QStringLiteral("Борис"), 64, 0, QDate(2009, 2, 28))});
    const QByteArray before = stateOf(path).bytes;
    QVERIFY(before.size() > 8192);
    {
        std::optional<faults::FileSizeLimit> full;
        if (diskFull) {
            full.emplace(8192);
            QVERIFY(full->isSet());
        }
        try {
            if (operation == QLatin1String("clear"))
                journal.clear();
            else
                journal.compact();
            QFAIL("the operation went on without its backup");
        } catch (const Error &e) {
            QCOMPARE(e.kind(), ErrorKind::Io);
            QCOMPARE(e.message(), message);
            QCOMPARE(e.path(), QDir::toNativeSeparators(backup));
            QVERIFY(!e.detail().isEmpty());
        }
    }
    QCOMPARE(stateOf(path).bytes, before);
    QCOMPARE(journal.count(), 2);
    QCOMPARE(QFileInfo(backup).isDir(), !diskFull);
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("nobackup.db.bak.*")}, QDir::AllEntries), QStringList());
    // Nothing is left half done: the journal takes a record, and the next try works.
    journal.append(sampleRecord(QStringLiteral("Вера"), 1, 2, QDate(2010, 3, 1)));
    QDir(backup).removeRecursively();
    if (operation == QLatin1String("clear"))
        journal.clear();
    else
        journal.compact();
    Journal copy;
    copy.open(backup);
    QCOMPARE(copy.count(), 3);
}

void TestJournal::fullDiskWhileAppending_data()
{
    QTest::addColumn<int>("batch"); // -1: one long record by append()
    QTest::newRow("one long record") << -1;
    QTest::newRow("one transaction") << 0;
    QTest::newRow("commit every 100") << 100;
}

void TestJournal::fullDiskWhileAppending()
{
    QFETCH(int, batch);
    const QString path = newJournal(QStringLiteral("full.db"));
    Journal journal;
    journal.open(path);
    journal.appendAll({sampleRecord(QStringLiteral("Анна"), 7, 12, QDate(2009, 1, 30)),
                       sampleRecord(QStringLiteral("Борис"), 64, 0, QDate(2009, 2, 28)),
                       sampleRecord(QStringLiteral("Вера"), 1, 2, QDate(2010, 3, 1))});
    {
        // Room for a few pages more, no more.
        faults::FileSizeLimit full(QFileInfo(path).size() + 32 * 1024);
        QVERIFY(full.isSet());
        try {
            if (batch < 0) {
                journal.append(test::record({.question = QStringLiteral("Долгий вопрос ").repeated(20000)}));
            } else {
                journal.appendEach(
                    3000, [](qint64 i) { return sampleRecord(QStringLiteral("u%1").arg(i), 1, 1, QDate(2011, 1, 1)); },
                    batch);
            }
            QFAIL("the append went through a full disk");
        } catch (const Error &e) {
            QCOMPARE(e.kind(), ErrorKind::Io);
            QVERIFY2(e.message() == QStringLiteral("Ошибка чтения или записи файла журнала.") ||
                         e.message() == QStringLiteral("На диске не хватает места для журнала."),
                     e.what());
            QCOMPARE(e.path(), QDir::toNativeSeparators(path));
        }
    }
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    Raw raw(path);
    QCOMPARE(raw.column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    Journal again;
    again.open(path);
    const qint64 n = again.count();
    if (batch <= 0)
        QCOMPARE(n, 3);
    else
        QVERIFY2(n < 3003 && (n - 3) % batch == 0, qPrintable(QString::number(n))); // whole batches only
    QCOMPARE(again.record(1)->geksagrammaYou, 12);
    QCOMPARE(again.record(2)->userName, QStringLiteral("Борис"));
    QCOMPARE(again.record(3)->date, QDate(2010, 3, 1));
    // The connection that failed goes on once there is room.
    journal.append(sampleRecord(QStringLiteral("Галина"), 2, 3, QDate(2012, 1, 1)));
    QCOMPARE(again.count(), n + 1);
}

void TestJournal::fullDiskWhileWritingAWorkbook_data()
{
    // The rows go to a temporary file first and are packed into the workbook at the end: a
    // limit below either size stops one of the two.
    QTest::addColumn<int>("limit");
    QTest::newRow("16 KB") << 16 * 1024;
    QTest::newRow("64 KB") << 64 * 1024;
    QTest::newRow("256 KB") << 256 * 1024;
    QTest::newRow("1 MB") << 1024 * 1024;
}

void TestJournal::fullDiskWhileWritingAWorkbook()
{
    QFETCH(int, limit);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("ExportBase_01_02_2009.xlsx"));
    xlsx::WorkbookOptions options;
    options.fileName = target;
    // 4000 rows of about 600 bytes each: some 2.4 MB of sheet, a few hundred KB packed.
    const xlsx::RecordSource source = [](const std::function<bool(const JournalRecord &)> &visit) {
        for (int i = 0; i < 4000; ++i) {
            JournalRecord r = test::record({.question = QStringLiteral("Вопрос номер %1 о будущем урожае").arg(i),
                                            .interpretation = QStringLiteral("Толкование ").repeated(20)});
            r.id = i + 1;
            if (!visit(r))
                return;
        }
    };
    try {
        faults::FileSizeLimit full{rlim_t(limit)};
        QVERIFY(full.isSet());
        const qint64 written = xlsx::writeWorkbook(options, source);
        QFAIL(qPrintable(QStringLiteral("a workbook of %1 records reported as written").arg(written)));
    } catch (const Error &e) {
        QVERIFY2(
            e.message().contains(QStringLiteral("Не удается записать файл %1: ").arg(QDir::toNativeSeparators(target))),
            e.what());
    }
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // With room the same workbook is written whole.
    QCOMPARE(xlsx::writeWorkbook(options, source), 4000);
    const test::Workbook book = test::readXlsx(target);
    QCOMPARE(book.lastRow, 4002); // an empty heading line, the field names, the records
    QCOMPARE(book.at(QStringLiteral("A4002")), QStringLiteral("4000"));
    QCOMPARE(book.at(QStringLiteral("E4002")), QStringLiteral("Вопрос номер 3999 о будущем урожае"));
}

void TestJournal::fullDiskUnderTheCommandLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("generate") << QStringLiteral("generate");
    QTest::newRow("export") << QStringLiteral("export");
}

void TestJournal::fullDiskUnderTheCommandLine()
{
    QFETCH(QString, command);
    const QString path = newJournal(QStringLiteral("clifull.db"));
    {
        Journal journal;
        journal.open(path);
        journal.appendEach(2000, [](qint64 i) {
            return sampleRecord(QStringLiteral("Гадающий %1").arg(i % 9), int(i % 64) + 1, 1, QDate(2009, 1, 1));
        });
    }
    QTemporaryDir out;
    const QString workbook = out.filePath(QStringLiteral("journal.xlsx"));
    const QStringList args =
        command == QLatin1String("generate")
            ? QStringList{QStringLiteral("journal"),   QStringLiteral("generate"), QStringLiteral("--db"), path,
                          QStringLiteral("--records"), QStringLiteral("20000")}
            : QStringList{QStringLiteral("journal"), QStringLiteral("export"),
                          QStringLiteral("--db"),    path,
                          QStringLiteral("--out"),   workbook};
    const rlim_t limit = rlim_t(QFileInfo(path).size()) + 64 * 1024;
    QProcess cli;
    // The limit is set in the child alone, between its start and the command line taking over.
    cli.setChildProcessModifier([limit] {
        rlimit r;
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    cli.start(QStringLiteral(YW_CLI_PATH), args);
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(cli.exitCode() != 0, qPrintable(err));
    QCOMPARE(cli.readAllStandardOutput(), QByteArray());
    QVERIFY2(err.contains(QStringLiteral("Ошибка чтения или записи файла журнала.")) ||
                 err.contains(QStringLiteral("На диске не хватает места")) ||
                 err.contains(QStringLiteral("Не удается записать файл")),
             qPrintable(err));
    Journal journal;
    journal.open(path);
    QCOMPARE(journal.count(), 2000);
    QCOMPARE(journal.record(2000)->userName, QStringLiteral("Гадающий 1"));
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestJournal::userListFile_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("none") << QStringList{} << QByteArray();
    QTest::newRow("cp1251 and CR LF") << QStringList{QStringLiteral("Анна"), QStringLiteral("O'Brien")}
                                      << QByteArray("\xc0\xed\xed\xe0\r\nO'Brien\r\n");
}

void TestJournal::userListFile()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, bytes);
    const QString path = newJournal(QStringLiteral("users.db"));
    {
        Raw raw(path);
        for (const QString &n : names)
            QVERIFY(raw.exec(QStringLiteral("INSERT INTO RUser (DisplayName) VALUES ('%1')")
                                 .arg(QString(n).replace(u'\'', QStringLiteral("''")))
                                 .toUtf8()
                                 .constData()));
    }
    Journal journal;
    journal.open(path);
    QCOMPARE(journal.userNames(), names);
    const QString list = m_dir.filePath(QStringLiteral("userch.dat"));
    Journal::writeUserList(list, journal.userNames());
    QCOMPARE(stateOf(list).bytes, bytes);
    const auto unwritten = test::thrown(
        [&] { Journal::writeUserList(m_dir.filePath(QStringLiteral("no/such/folder/userch.dat")), names); });
    QVERIFY(unwritten);
    QCOMPARE(int(unwritten->kind()), int(ErrorKind::Io));
    // The windows read the same file back; blank lines offer no name.
    QCOMPARE(Journal::readUserList(list), names);
    QFile edited(list);
    QVERIFY(edited.open(QIODevice::Append));
    edited.write("\r\n\r\n");
    edited.close();
    QCOMPARE(Journal::readUserList(list), names);
    const auto unread =
        test::thrown([&] { Journal::readUserList(m_dir.filePath(QStringLiteral("no-such-userch.dat"))); });
    QVERIFY(unread);
    QVERIFY(unread->path().endsWith(QStringLiteral("no-such-userch.dat")));
}

void TestJournal::userListOnAFullDiskKeepsTheOldOne()
{
    const QString list = m_dir.filePath(QStringLiteral("fulluserch.dat"));
    Journal::writeUserList(list, {QStringLiteral("Анна"), QStringLiteral("Борис")});
    QStringList many;
    for (int i = 1; i <= 3000; ++i)
        many << QStringLiteral("Пользователь номер %1").arg(i);
    {
        faults::FileSizeLimit full(8192);
        QVERIFY(full.isSet());
        const auto error = test::thrown([&] { Journal::writeUserList(list, many); });
        QVERIFY(error);
        QCOMPARE(int(error->kind()), int(ErrorKind::Io));
        QCOMPARE(error->message(), QStringLiteral("Не удается записать список пользователей."));
    }
    QCOMPARE(stateOf(list).bytes, QByteArray("\xC0\xED\xED\xE0\r\n\xC1\xEE\xF0\xE8\xF1\r\n"));
}

namespace {

UserRecord anna()
{
    return test::userRecord({.time = QStringLiteral(" 7:05:00")});
}

} // namespace

void TestJournal::usersWrittenByPositionAndReadBack()
{
    const QString path = newJournal(QStringLiteral("userrecords.db"));
    Journal journal;
    journal.open(path);
    QVERIFY(journal.users().isEmpty());
    UserRecord boris = anna();
    boris.displayName = QStringLiteral("O'Brien");
    boris.fName = QStringLiteral("Борис");
    boris.sexName = QStringLiteral("М");
    boris.formatDisplay = 4;
    boris.bornDate = QDate(1900, 2, 4);
    const qint64 first = journal.addUser(anna());
    const qint64 second = journal.addUser(boris);
    QVERIFY(first > 0 && second > first);

    // The fields in the table's own order, the date as ISO text.
    Raw raw(path);
    QCOMPARE(raw.column(QStringLiteral("SELECT * FROM RUser WHERE rowid = %1").arg(first), 0),
             QStringList{QStringLiteral("Анна Петрова")});
    const QStringList expected = {QStringLiteral("Анна Петрова"),
                                  QStringLiteral("Анна"),
                                  QStringLiteral("Петрова"),
                                  QStringLiteral(" "),
                                  QStringLiteral("1984-03-05"),
                                  QStringLiteral(" 7:05:00"),
                                  QStringLiteral("Минск"),
                                  QStringLiteral("53°54'00\""),
                                  QStringLiteral("N"),
                                  QStringLiteral("027°34'00\""),
                                  QStringLiteral("E"),
                                  QStringLiteral("+03"),
                                  QStringLiteral("1"),
                                  QStringLiteral("Ж")};
    for (int c = 0; c < 14; ++c)
        QCOMPARE(raw.column(QStringLiteral("SELECT * FROM RUser ORDER BY rowid"), c).value(0), expected[c]);

    const QList<UserRecord> users = journal.users();
    QCOMPARE(users.size(), 2);
    UserRecord storedAnna = anna();
    storedAnna.rowId = first;
    boris.rowId = second;
    QCOMPARE(users[0], storedAnna);
    QCOMPARE(users[1], boris);
    QCOMPARE(journal.userNames(), (QStringList{QStringLiteral("Анна Петрова"), QStringLiteral("O'Brien")}));
}

void TestJournal::usersOverwriteAndDelete()
{
    const QString path = newJournal(QStringLiteral("useredit.db"));
    Journal journal;
    journal.open(path);
    const qint64 a = journal.addUser(anna());
    UserRecord b = anna();
    b.displayName = QStringLiteral("Борис");
    const qint64 rowB = journal.addUser(b);

    UserRecord changed = anna();
    changed.displayName = QStringLiteral("Петрова А.");
    changed.formatDisplay = 3;
    changed.bornDate = QDate(2100, 2, 3);
    QCOMPARE(journal.updateUser(a, changed), a);
    QCOMPARE(journal.userNames(), (QStringList{QStringLiteral("Петрова А."), QStringLiteral("Борис")}));
    QCOMPARE(journal.users().first().bornDate, QDate(2100, 2, 3));
    QCOMPARE(journal.users().first().formatDisplay, 3);

    journal.removeUser(a);
    QCOMPARE(journal.userNames(), QStringList{QStringLiteral("Борис")});
    journal.removeUser(a); // gone already: nothing to do
    journal.removeUser(rowB);
    QVERIFY(journal.users().isEmpty());
    // Overwriting a row that is not there any more stores the record anew.
    const qint64 again = journal.updateUser(rowB, changed);
    QVERIFY(again > 0);
    QCOMPARE(journal.userNames(), QStringList{QStringLiteral("Петрова А.")});
}

void TestJournal::usersFailuresThrow_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("kind");
    QTest::newRow("read-only file") << QStringLiteral("read-only") << int(ErrorKind::ReadOnly);
    QTest::newRow("held by another program") << QStringLiteral("busy") << int(ErrorKind::Busy);
    QTest::newRow("closed") << QStringLiteral("closed") << int(ErrorKind::General);
}

void TestJournal::usersFailuresThrow()
{
    QFETCH(QString, fault);
    QFETCH(int, kind);
    const QString path = newJournal(QStringLiteral("userfaults.db"));
    qint64 row = 0;
    {
        Journal j;
        j.open(path);
        row = j.addUser(anna());
    }
    if (fault == QLatin1String("read-only"))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    Journal::setBusyTimeout(150);
    Journal journal;
    if (fault != QLatin1String("closed"))
        journal.open(path);
    std::unique_ptr<faults::OtherProgram> other;
    if (fault == QLatin1String("busy")) {
        other = std::make_unique<faults::OtherProgram>(path);
        QVERIFY(other->lock());
    }
    const QMap<QString, std::function<void()>> actions = {
        {QStringLiteral("users"), [&] { journal.users(); }},
        {QStringLiteral("addUser"), [&] { journal.addUser(anna()); }},
        {QStringLiteral("updateUser"), [&] { journal.updateUser(row, anna()); }},
        {QStringLiteral("removeUser"), [&] { journal.removeUser(row); }},
    };
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if (fault == QLatin1String("read-only") && it.key() == QLatin1String("users")) {
            QCOMPARE(journal.users().size(), 1); // reading works
            continue;
        }
        try {
            it.value()();
            QFAIL(qPrintable(it.key() + QStringLiteral(" did not fail")));
        } catch (const Error &e) {
            QCOMPARE(int(e.kind()), kind);
            if (fault != QLatin1String("closed"))
                QVERIFY2(e.text().contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
                         qPrintable(e.text()));
        }
    }
    other.reset();
    Journal::setBusyTimeout(5000);
    if (fault != QLatin1String("closed"))
        QCOMPARE(journal.users().size(), 1);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestJournal::templateCopyReplacesOnlyWhenComplete()
{
    const QString source = newJournal(QStringLiteral("template.thb"));
    const QDateTime stamp(QDate(2009, 1, 31), QTime(12, 0, 0));
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const QString target = m_dir.filePath(QStringLiteral("copy/ibase.db"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    Journal::copyTemplate(source, target);
    QCOMPARE(stateOf(target).bytes, stateOf(source).bytes);
    QCOMPARE(QFileInfo(target).lastModified(), stamp);
    Journal journal;
    journal.open(target);
    journal.append(sampleRecord(QStringLiteral("x"), 1, 1, QDate(2009, 1, 1)));
    journal.close();

    // A template that cannot be read leaves the existing journal alone.
    const FileState before = stateOf(target);
    const auto error =
        test::thrown([&] { Journal::copyTemplate(m_dir.filePath(QStringLiteral("missing.thb")), target); });
    QVERIFY(error);
    QVERIFY(error->text().contains(QStringLiteral("missing.thb")));
    QCOMPARE(stateOf(target), before);
}

void TestJournal::templateFromTheBuildOpens()
{
    const QString thb = QStringLiteral(YW_PROGRAM_DIR "/ibase.thb");
    QVERIFY2(QFileInfo::exists(thb), "the build makes the template");
    const QString copy = m_dir.filePath(QStringLiteral("fromtemplate.db"));
    QFile::remove(copy);
    QVERIFY(QFile::copy(thb, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    Journal journal;
    journal.open(copy);
    QCOMPARE(journal.count(), 0);
    QVERIFY(journal.userNames().isEmpty());
}

void TestJournal::killedWhileAppending_data()
{
    QTest::addColumn<int>("batch");
    QTest::newRow("one transaction") << 0;
    QTest::newRow("commit every 500") << 500;
}

void TestJournal::killedWhileAppending()
{
    QFETCH(int, batch);
    const QString path = newJournal(QStringLiteral("killed.db"));
    {
        Journal journal;
        journal.open(path);
        JournalGenerator generator(5);
        journal.appendEach(250, [&](qint64) { return generator.next(); });
    }
    QProcess child;
    child.start(QStringLiteral(YW_CLI_PATH),
                {QStringLiteral("journal"), QStringLiteral("generate"), QStringLiteral("--db"), path,
                 QStringLiteral("--records"), QStringLiteral("3000000"), QStringLiteral("--batch"),
                 QString::number(batch)});
    QVERIFY(child.waitForStarted());
    // Wait until the child is well inside its appends: its rollback journal exists and the
    // file has grown.
    const qint64 size0 = QFileInfo(path).size();
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo::exists(path + QStringLiteral("-journal")) && QFileInfo(path).size() > size0 + 200000, 60000);
    child.kill();
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo::exists(path + QStringLiteral("-journal")));

    Journal journal;
    journal.open(path);
    const qint64 n = journal.count();
    if (batch == 0)
        QCOMPARE(n, 250);
    else {
        QVERIFY(n >= 250);
        QCOMPARE((n - 250) % batch, 0);
    }
    // The 250 earlier records are all there and the file is sound.
    QCOMPARE(journal.record(250)->id, 250);
    Raw raw(path);
    QCOMPARE(raw.column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    journal.append(sampleRecord(QStringLiteral("after"), 1, 1, QDate(2020, 1, 1)));
}

void TestJournal::cliStatsAndCount()
{
    const QString path = newJournal(QStringLiteral("cli.db"));
    {
        Journal journal;
        journal.open(path);
        journal.appendAll({
            sampleRecord(QStringLiteral("O'Brien"), 7, 12, QDate(2009, 1, 31)),
            sampleRecord(QStringLiteral("O'Brien"), 7, 12, QDate(2009, 2, 1)),
            sampleRecord(QStringLiteral("Анна"), 7, 12, QDate(2009, 2, 2)),
        });
    }
    auto run = [&](const QStringList &args) {
        return QString::fromUtf8(test::runCli(QStringList{QStringLiteral("journal")} + args).out)
            .remove(u' ')
            .remove(u'\n');
    };
    QCOMPARE(run({QStringLiteral("count"), QStringLiteral("--db"), path, QStringLiteral("--field"),
                  QStringLiteral("UserName"), QStringLiteral("--value"), QStringLiteral("O'Brien")}),
             QStringLiteral("{\"count\":2}"));
    QCOMPARE(run({QStringLiteral("stats"), QStringLiteral("old"), QStringLiteral("--db"), path}),
             QStringLiteral("{\"columns\":[\"Пользователь\",\"СтараяГексаграмма\",\"Attention\"],"
                            "\"rows\":[[\"O'Brien\",\"7\",\"2\"],[\"Анна\",\"7\",\"1\"]]}"));
    QCOMPARE(
        run({QStringLiteral("stats"), QStringLiteral("range"), QStringLiteral("--db"), path, QStringLiteral("--from"),
             QStringLiteral("01.02.2009"), QStringLiteral("--to"), QStringLiteral("01.02.2009")}),
        QStringLiteral("{\"columns\":[\"Пользователь\",\"Дата\",\"СтараяГексаграмма\",\"МолодаяГексаграмма\"],"
                       "\"rows\":[[\"O'Brien\",\"01.02.2009\",\"7\",\"12\"]]}"));
    QCOMPARE(test::runCli({QStringLiteral("journal"), QStringLiteral("count"), QStringLiteral("--db"),
                           m_dir.filePath(QStringLiteral("none.db"))})
                 .code,
             2);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("none.db"))));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"

void TestJournal::readOnlyJournalIsBrowsedNotChanged_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("file without write permission") << false;
    QTest::newRow("folder without write permission") << true;
}

void TestJournal::readOnlyJournalIsBrowsedNotChanged()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(sub);
    const QString path = sub + QStringLiteral("/ibase.db");
    {
        Journal::create(path);
        Journal j;
        j.open(path);
        j.appendAll({sampleRecord(QStringLiteral("Анна"), 1, 2, QDate(2009, 1, 1)),
                     sampleRecord(QStringLiteral("Борис"), 3, 4, QDate(2009, 1, 2), kPrincipleManual)});
    }
    if (folder)
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    else
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    const FileState before = stateOf(path);

    Journal journal;
    journal.open(path);
    QVERIFY(journal.isReadOnly());
    // Everything that reads works.
    QCOMPARE(journal.count(), 2);
    QCOMPARE(journal.distinctValues(QStringLiteral("UserName")),
             (QStringList{QStringLiteral("Анна"), QStringLiteral("Борис")}));
    QCOMPARE(journal.statistics(JournalStatistics::OldCounts, {}, {}, {}).rowCount(), 2);
    // Every writer refuses, names the file and changes nothing.
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const auto appended =
        test::thrown([&] { journal.append(sampleRecord(QStringLiteral("x"), 1, 1, QDate(2010, 1, 1))); });
    QVERIFY(appended);
    QVERIFY2(appended->text().contains(QStringLiteral("только для чтения")) && appended->path() == native,
             qPrintable(appended->text()));
    QCOMPARE(int(appended->kind()), int(ErrorKind::ReadOnly));
    const auto removed = test::thrown([&] { journal.remove(2); });
    QVERIFY(removed);
    QCOMPARE(removed->path(), native);
    for (const auto &write :
         {std::function<void()>([&] { journal.clear(); }), std::function<void()>([&] { journal.compact(); })}) {
        try {
            write();
            QFAIL("a read-only journal was written");
        } catch (const Error &e) {
            QCOMPARE(int(e.kind()), int(ErrorKind::ReadOnly));
            QVERIFY2(e.text().contains(native), qPrintable(e.text()));
        }
    }
    QCOMPARE(journal.count(), 2);
    journal.close();
    QCOMPARE(stateOf(path), before);
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestJournal::secondConnectionLeavesTheFirstOnesLock()
{
    // One connection of this process is writing (the browser's), another opens the same file
    // (the grid's counting thread): the writer's lock must hold for other programs all along.
    const QString path = newJournal(QStringLiteral("twoconnections.db"));
    Journal writer;
    writer.open(path);
    writer.append(sampleRecord(QStringLiteral("Анна"), 7, 12, QDate(2009, 1, 30)));
    QCOMPARE(sqlite3_exec(writer.handle(), "BEGIN IMMEDIATE; INSERT INTO RGeksa (UserName) VALUES ('Борис')", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);
    {
        Journal reader;
        reader.open(path);
        QCOMPARE(reader.count(), 1);
    }
    // The command line must wait for the writer and give up as busy, not write past it.
    const test::CliRun run =
        test::runCli({QStringLiteral("journal"), QStringLiteral("generate"), QStringLiteral("--db"), path,
                      QStringLiteral("--records"), QStringLiteral("5")});
    QVERIFY2(run.code == 3, qPrintable(run.err));
    QCOMPARE(sqlite3_exec(writer.handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    Raw raw(path);
    QCOMPARE(raw.column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    Journal again;
    again.open(path);
    QCOMPARE(again.count(), 2);
    QCOMPARE(again.record(2)->userName, QStringLiteral("Борис"));
}

void TestJournal::busyJournalIsNotDamaged()
{
    const QString path = newJournal(QStringLiteral("busy.db"));
    Journal::setBusyTimeout(150);
    {
        faults::OtherProgram other(path);
        QVERIFY(other.lock());
        Journal journal;
        const auto error = test::thrown<JournalError>([&] { journal.open(path); });
        QVERIFY(error);
        QCOMPARE(int(error->failure()), int(JournalFailure::Busy));
        QCOMPARE(int(error->kind()), int(ErrorKind::Busy));
        QVERIFY2(error->text().contains(QStringLiteral("другой программой")), qPrintable(error->text()));
        QVERIFY(!error->text().contains(QStringLiteral("поврежден")));
    }
    {
        // Opened first, then locked: a read fails as busy, never as an empty journal.
        Journal journal;
        journal.open(path);
        journal.append(sampleRecord(QStringLiteral("x"), 1, 1, QDate(2009, 1, 1)));
        faults::OtherProgram other(path);
        QVERIFY(other.lock());
        try {
            journal.count();
            QFAIL("a locked journal was counted");
        } catch (const Error &e) {
            QCOMPARE(int(e.kind()), int(ErrorKind::Busy));
            QVERIFY2(e.text().contains(QStringLiteral("database is locked")), qPrintable(e.text()));
            QVERIFY(e.text().contains(QDir::toNativeSeparators(path)));
        }
        const auto error =
            test::thrown([&] { journal.append(sampleRecord(QStringLiteral("y"), 1, 1, QDate(2009, 1, 1))); });
        QVERIFY(error);
        QCOMPARE(int(error->kind()), int(ErrorKind::Busy));
        other.release();
        QCOMPARE(journal.count(), 1);
    }
    Journal::setBusyTimeout(5000);
}

void TestJournal::appendWaitsForAReader()
{
    const QString path = newJournal(QStringLiteral("reader.db"));
    Journal journal;
    journal.open(path);
    journal.append(sampleRecord(QStringLiteral("a"), 1, 1, QDate(2009, 1, 1)));
    // Another program reads for a moment; the append waits for it instead of failing.
    faults::OtherProgram other(path);
    QVERIFY(other.read());
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.release();
    });
    const auto error =
        test::thrown([&] { journal.append(sampleRecord(QStringLiteral("b"), 2, 2, QDate(2009, 1, 2))); });
    reader.join();
    QVERIFY2(!error, error ? qPrintable(error->text()) : "");
    QCOMPARE(journal.count(), 2);
}

namespace {
// A journal of n records whose pages from `from` on are damaged; no path when it could not be made.
QString damagedJournal(const QString &path, int n, double from)
{
    if (!test::makeJournal(path))
        return {};
    {
        Journal j;
        j.open(path);
        j.appendEach(n, [](qint64 i) {
            return sampleRecord(QStringLiteral("u%1").arg(i % 7), int(i % 64) + 1, 1, QDate(2009, 1, 1).addDays(i));
        });
    }
    const int pages = int(QFileInfo(path).size() / 4096);
    if (!faults::damagePages(path, std::max(2, int(pages * from))))
        return {};
    return path;
}
} // namespace

void TestJournal::damagedPagesFailEveryRead_data()
{
    QTest::addColumn<QString>("reader");
    for (const char *r : {"count", "filtered count", "forEach", "ids", "idRange", "recordsBetween", "distinctValues",
                          "userNames", "users", "statistics"})
        QTest::newRow(r) << QString::fromLatin1(r);
}

void TestJournal::damagedPagesFailEveryRead()
{
    QFETCH(QString, reader);
    const QString path = damagedJournal(m_dir.filePath(QStringLiteral("damaged.db")), 500, 0.0);
    QVERIFY(!path.isEmpty());
    Journal journal;
    journal.open(path); // the first page is whole
    const JournalFilter filter{QStringLiteral("UserName"), QStringLiteral("u1")};
    const QMap<QString, std::function<void()>> readers = {
        {QStringLiteral("count"), [&] { journal.count(); }},
        {QStringLiteral("filtered count"), [&] { journal.count(filter); }},
        {QStringLiteral("forEach"), [&] { journal.forEach({}, [](const JournalRecord &) { return true; }); }},
        {QStringLiteral("ids"), [&] { journal.ids(filter); }},
        {QStringLiteral("idRange"), [&] { journal.idRange(); }},
        {QStringLiteral("recordsBetween"), [&] { journal.recordsBetween(1, 500); }},
        {QStringLiteral("distinctValues"), [&] { journal.distinctValues(QStringLiteral("DateVar")); }},
        {QStringLiteral("userNames"), [&] { journal.userNames(); }},
        {QStringLiteral("users"), [&] { journal.users(); }},
        {QStringLiteral("statistics"), [&] { journal.statistics(JournalStatistics::OldCounts, {}, {}, {}); }},
    };
    try {
        readers[reader]();
        QFAIL("a damaged journal was read as if whole");
    } catch (const Error &e) {
        QCOMPARE(int(e.kind()), int(ErrorKind::Damaged));
        QVERIFY2(e.text().startsWith(QStringLiteral("Файл журнала поврежден.")), qPrintable(e.text()));
        QVERIFY(e.text().contains(QDir::toNativeSeparators(path)));
    }
}

void TestJournal::exportStoppedByADamagedPage()
{
    const QString path = damagedJournal(m_dir.filePath(QStringLiteral("halfdamaged.db")), 10000, 0.7);
    QVERIFY(!path.isEmpty());
    const QString out = m_dir.filePath(QStringLiteral("report.xlsx"));
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the workbook of yesterday");
    }
    Journal journal;
    journal.open(path);
    xlsx::WorkbookOptions options;
    options.fileName = out;
    qint64 written = 0;
    try {
        xlsx::writeWorkbook(options, journal, {}, [&](qint64 n) { written = n; });
        QFAIL("a partial export was reported as done");
    } catch (const Error &e) {
        QVERIFY2(e.text().contains(QStringLiteral("выгружено записей — %1").arg(written)), qPrintable(e.text()));
    }
    QVERIFY(written > 0 && written < 10000);
    QCOMPARE(stateOf(out).bytes, QByteArray("the workbook of yesterday"));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("report.xlsx.*")}, QDir::Files), QStringList());

    // The command line says the same and exits 1.
    const test::CliRun cli = test::runCli({QStringLiteral("journal"), QStringLiteral("export"), QStringLiteral("--db"),
                                           path, QStringLiteral("--out"), out});
    QCOMPARE(cli.code, 1);
    QVERIFY2(cli.err.contains(QStringLiteral("выгружено записей —")), qPrintable(cli.err));
    QCOMPARE(stateOf(out).bytes, QByteArray("the workbook of yesterday"));
}

void TestJournal::noStaleRollbackJournalUnderANewFile_data()
{
    QTest::addColumn<bool>("fromTemplate");
    QTest::newRow("the template copied over the old file") << true;
    QTest::newRow("a new file where only the journal is left") << false;
}

void TestJournal::noStaleRollbackJournalUnderANewFile()
{
    QFETCH(bool, fromTemplate);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ibase.db"));
    Journal::create(path);
    QVERIFY(faults::plantCrashState(path));
    QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);

    if (fromTemplate) {
        Journal::copyTemplate(QStringLiteral(YW_PROGRAM_DIR "/ibase.thb"), path);
    } else {
        QFile::remove(path);
        Journal::create(path);
    }
    // The new file opens as the empty journal it is, and stays one.
    Journal journal;
    journal.open(path);
    QCOMPARE(journal.count(), 0);
    journal.append(sampleRecord(QStringLiteral("новая"), 1, 1, QDate(2026, 1, 1)));
    QCOMPARE(journal.count(), 1);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
}

void TestJournal::cliExitStatusForFaults()
{
    auto run = [](const QStringList &args, QString *err = nullptr) {
        const test::CliRun r = test::runCli(args);
        if (err)
            *err = r.err;
        return r.code;
    };
    const QString damaged = damagedJournal(m_dir.filePath(QStringLiteral("clidamaged.db")), 500, 0.0);
    QVERIFY(!damaged.isEmpty());
    QString err;
    QCOMPARE(run({QStringLiteral("journal"), QStringLiteral("count"), QStringLiteral("--db"), damaged}, &err), 2);
    QVERIFY2(err.contains(QStringLiteral("поврежден")), qPrintable(err));

    const QString busy = newJournal(QStringLiteral("clibusy.db"));
    faults::OtherProgram other(busy);
    QVERIFY(other.lock());
    QCOMPARE(run({QStringLiteral("journal"), QStringLiteral("count"), QStringLiteral("--db"), busy}, &err), 3);
    QVERIFY2(err.contains(QStringLiteral("другой программой")), qPrintable(err));
    other.release();
    QCOMPARE(run({QStringLiteral("journal"), QStringLiteral("count"), QStringLiteral("--db"), busy}), 0);
}

void TestJournal::searchFindsWordForms_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("ids");
    QTest::newRow("one word, two forms") << QStringLiteral("переезд") << QStringLiteral("1,2");
    QTest::newRow("another form, capitals") << QStringLiteral("ПЕРЕЕЗДЕ") << QStringLiteral("1,2");
    QTest::newRow("every word must be there") << QStringLiteral("переезд Москва") << QStringLiteral("1");
    QTest::newRow("words in another order") << QStringLiteral("москве, переездом!") << QStringLiteral("1");
    QTest::newRow("е finds ё") << QStringLiteral("Алена") << QStringLiteral("3");
    QTest::newRow("ё finds е") << QStringLiteral("ждёт") << QStringLiteral("5");
    QTest::newRow("ё in the record, е typed") << QStringLiteral("пройдет") << QStringLiteral("4");
    QTest::newRow("apostrophe") << QStringLiteral("д'Артаньяна") << QStringLiteral("4");
    QTest::newRow("typographic apostrophe") << QStringLiteral("Д\u2019АРТАНЬЯНА") << QStringLiteral("4");
    QTest::newRow("instrumental case") << QStringLiteral("весна") << QStringLiteral("5");
    QTest::newRow("another word of the same root is not its form")
        << QStringLiteral("переезжать") << QStringLiteral("6");
    QTest::newRow("nothing") << QStringLiteral("экзамен") << QString();
    QTest::newRow("no words narrow nothing") << QStringLiteral(" ?! ") << QStringLiteral("1,2,3,4,5,6");
}

void TestJournal::searchFindsWordForms()
{
    QFETCH(QString, search);
    QFETCH(QString, ids);
    static const QString path = searchJournal(QStringLiteral("search.db"));
    Journal journal;
    journal.open(path);
    QVERIFY(journal.hasTextIndex());
    QVERIFY(journal.searchNote().isEmpty());
    QCOMPARE(found(journal, search), ids);
    JournalFilter filter;
    filter.search = search;
    QCOMPARE(journal.count(filter), ids.isEmpty() ? 0 : ids.count(u',') + 1);
}

void TestJournal::searchFollowsAppendRemoveAndClear()
{
    const QString path = searchJournal(QStringLiteral("search-changes.db"));
    Journal journal;
    journal.open(path);
    // Narrowed together with the field filter: Анна holds Ids 1..3, Борис 4..6.
    QCOMPARE(found(journal, QStringLiteral("переезд"), {QStringLiteral("UserName"), QStringLiteral("Анна")}),
             QStringLiteral("1,2"));
    QCOMPARE(found(journal, QStringLiteral("переезд"), {QStringLiteral("UserName"), QStringLiteral("Борис")}),
             QString());

    journal.append(
        test::record({.user = QStringLiteral("Борис"), .question = QStringLiteral("Когда лучше переезжать?")}));
    QCOMPARE(found(journal, QStringLiteral("переезжать")), QStringLiteral("6,7"));
    journal.remove(6);
    QCOMPARE(found(journal, QStringLiteral("переезжать")), QStringLiteral("7"));
    journal.remove(2);
    QCOMPARE(found(journal, QStringLiteral("переезд")), QStringLiteral("1"));

    // The statistics, the records between two Ids and the walk narrow the same way.
    JournalFilter filter;
    filter.search = QStringLiteral("переезжать");
    const JournalTable table = journal.statistics(JournalStatistics::OldCounts, filter, {}, {});
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.row(0), (QStringList{QStringLiteral("Борис"), QStringLiteral("1"), QStringLiteral("1")}));
    QCOMPARE(journal.recordsBetween(1, 100, filter).size(), 1);
    QList<qint64> walked;
    journal.forEach(filter, [&](const JournalRecord &r) {
        walked << r.id;
        return true;
    });
    QCOMPARE(walked, QList<qint64>{7});

    journal.clear();
    QCOMPARE(found(journal, QStringLiteral("переезжать")), QString());
    journal.append(test::record({.question = QStringLiteral("Переезжать ли снова?")}));
    QCOMPARE(found(journal, QStringLiteral("переезжать")), QStringLiteral("1"));
}

void TestJournal::oldJournalIndexedOnFirstOpen()
{
    const QString path = searchJournal(QStringLiteral("search-old.db"));
    {
        // A journal as an earlier version made it: no word index at all.
        Raw raw(path);
        QVERIFY(raw.exec("DROP TABLE RGeksaText"));
    }
    {
        Journal journal;
        QSignalSpy progress(&journal, &Journal::textIndexProgress);
        journal.open(path);
        QVERIFY(journal.hasTextIndex());
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), 6);
        QCOMPARE(progress.last().at(1).toLongLong(), 6);
        QCOMPARE(found(journal, QStringLiteral("переезд")), QStringLiteral("1,2"));
    }
    {
        // Opened again, the index is there: not built twice.
        Journal journal;
        QSignalSpy progress(&journal, &Journal::textIndexProgress);
        journal.open(path);
        QVERIFY(progress.isEmpty());
        QVERIFY(journal.hasTextIndex());
    }
    {
        // A record appended by a version that does not keep the index is found all the same.
        Raw raw(path);
        QVERIFY(raw.exec("INSERT INTO RGeksa (DateVar, UserName, Question) VALUES ('2010-01-01', 'Анна', "
                         "'Куда переехать?')"));
    }
    Journal journal;
    QSignalSpy progress(&journal, &Journal::textIndexProgress);
    journal.open(path);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(found(journal, QStringLiteral("куда")), QStringLiteral("7"));
    QCOMPARE(Raw(path).column(QStringLiteral("SELECT count(*) FROM RGeksaText")), QStringList{QStringLiteral("7")});
}

void TestJournal::readOnlyJournalSearchesWithoutIndex()
{
    const QString path = searchJournal(QStringLiteral("search-readonly.db"));
    {
        Raw raw(path);
        QVERIFY(raw.exec("DROP TABLE RGeksaText"));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    Journal journal;
    journal.open(path);
    QVERIFY(journal.isReadOnly());
    QVERIFY(!journal.hasTextIndex());
    QVERIFY(journal.searchNote().contains(QStringLiteral("только для чтения")));
    QVERIFY(journal.searchNote().contains(QStringLiteral("указателя слов")));
    // The same answers, read from the questions themselves.
    QCOMPARE(found(journal, QStringLiteral("ПЕРЕЕЗДЕ")), QStringLiteral("1,2"));
    QCOMPARE(found(journal, QStringLiteral("Алена")), QStringLiteral("3"));
    QCOMPARE(found(journal, QStringLiteral("д\u2019Артаньяна")), QStringLiteral("4"));
    QCOMPARE(found(journal, QStringLiteral("переезд"), {QStringLiteral("UserName"), QStringLiteral("Борис")}),
             QString());
    JournalFilter filter;
    filter.search = QStringLiteral("переезд");
    QCOMPARE(journal.statistics(JournalStatistics::OldCounts, filter, {}, {}).row(0),
             (QStringList{QStringLiteral("Анна"), QStringLiteral("1"), QStringLiteral("2")}));
    journal.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestJournal::cliSearch()
{
    const QString path = searchJournal(QStringLiteral("search-cli.db"));
    const test::CliRun run =
        test::runCli({QStringLiteral("journal"), QStringLiteral("search"), QStringLiteral("Переезде"),
                      QStringLiteral("москвы"), QStringLiteral("--db"), path});
    QCOMPARE(run.code, 0);
    const QJsonObject json = run.json();
    QCOMPARE(json.value(QStringLiteral("count")).toInt(), 1);
    QCOMPARE(json.value(QStringLiteral("indexed")).toBool(), true);
    const QJsonObject first = json.value(QStringLiteral("records")).toArray().at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("Id")).toInt(), 1);
    QCOMPARE(first.value(QStringLiteral("Question")).toString(), QStringLiteral("Удачен ли будет переезд в Москву?"));
    QCOMPARE(first.value(QStringLiteral("DateVar")).toString(), QStringLiteral("31.01.2009"));
    // No words: an error, not the whole journal.
    QVERIFY(test::runCli({QStringLiteral("journal"), QStringLiteral("search"), QStringLiteral("--db"), path}).code !=
            0);
}
