// The journal killed in the middle of a change: appending, deleting, clearing, compacting.
// The same executable, started with "--child", is the program being killed: it opens the
// journal, says "ready" and changes it. It is stopped either at a chosen write to the disk
// (counted by a thin layer under the engine, which kills the process just before that write)
// or after a chosen time. Whatever point it died at, the journal must open with every record
// committed before the change began, and take a new record.

#include "journal/journal.h"
#include "support/records.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

using namespace yw;

namespace {

// The journal every kill starts from: kMade records were appended, then every third one
// (Ids 3, 6, ..., 600) deleted, so kKept remain and the file has free pages to compact.
constexpr int kMade = 600;
constexpr int kKept = 400;
// What the appending children add: single records, each its own transaction, and batches.
constexpr int kSingles = 30;
constexpr int kBatch = 50;
constexpr int kBatches = 4;
// What the deleting child removes, one record a transaction: the first kRemoved kept records.
constexpr int kRemoved = 30;

// The record with number n: every field differs from its neighbours', so a record read back
// matches only the one written. Numbers from 10000 are the ones the children append.
JournalRecord numbered(int n)
{
    static const char *const lines[] = {"789678", "666999", "777777", "888888", "696969", "987678"};
    return test::record({.date = QDate(2000, 1, 1).addDays(n),
                         .time = QTime(0, 0).addSecs(n * 7 % 86400),
                         .user = QStringLiteral("Гадающий %1").arg(n % 7),
                         .question = QStringLiteral("Вопрос %1: %2 ли завтра?")
                                         .arg(n)
                                         .arg(n % 2 ? QStringLiteral("снег") : QStringLiteral("дождь")),
                         .oldNo = n % 64 + 1,
                         .youngNo = (n * 5) % 64 + 1,
                         .lines = QLatin1String(lines[n % 6]),
                         .interpretation = QStringLiteral("Толкование %1").arg(n * 3),
                         .attention = n % 5 ? QString() : QStringLiteral("!"),
                         .method = n % 3 ? QStringLiteral("Метод 3 монет") : QStringLiteral("Метод 50 стеблей"),
                         .principle = n % 4 ? kPrincipleProgram : kPrincipleManual});
}

QString described(const JournalRecord &r)
{
    QStringList go;
    for (const QString &v : r.go)
        go << v;
    return QStringLiteral("#%1 %2 %3 %4 | %5 | %6/%7 %8 | %9 | %10 | %11 | %12")
        .arg(r.id)
        .arg(r.date.toString(Qt::ISODate), r.time.toString(Qt::ISODate), r.userName, r.question)
        .arg(r.geksagrammaOld)
        .arg(r.geksagrammaYou)
        .arg(go.join(QString()), r.interpretation, r.attention, r.method, r.principle);
}

// --- The child -------------------------------------------------------------------------------

// A layer between the engine and the system's files that counts every change to the disk
// (a write, a truncation, a file created or deleted) and kills the process just before the
// change numbered g_stopAt. Counting starts when the child is about to change the journal.
namespace counting {

sqlite3_vfs *g_system = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_io;
bool g_armed = false;
qint64 g_changes = 0;
qint64 g_stopAt = 0; // 0: never

void change()
{
    if (!g_armed)
        return;
    if (++g_changes == g_stopAt)
        std::raise(SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file *real; // the system's file, kept right behind this one
};

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->real;
}

int close(sqlite3_file *f)
{
    return real(f)->pMethods->xClose(real(f));
}
int read(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int write(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    change();
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int truncate(sqlite3_file *f, sqlite3_int64 size)
{
    change();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int sync(sqlite3_file *f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int lock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int unlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int checkReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int sectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int deviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

int open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags);

int remove(sqlite3_vfs *, const char *name, int syncDir)
{
    change();
    return g_system->xDelete(g_system, name, syncDir);
}

void install(qint64 stopAt)
{
    g_system = sqlite3_vfs_find(nullptr);
    g_vfs = *g_system;
    g_vfs.zName = "counting";
    g_vfs.szOsFile = int(sizeof(File)) + g_system->szOsFile;
    g_vfs.xOpen = open;
    g_vfs.xDelete = remove;
    // Version 1: no shared memory and no memory mapping, which the journal does not use.
    g_io = {};
    g_io.iVersion = 1;
    g_io.xClose = close;
    g_io.xRead = read;
    g_io.xWrite = write;
    g_io.xTruncate = truncate;
    g_io.xSync = sync;
    g_io.xFileSize = fileSize;
    g_io.xLock = lock;
    g_io.xUnlock = unlock;
    g_io.xCheckReservedLock = checkReservedLock;
    g_io.xFileControl = fileControl;
    g_io.xSectorSize = sectorSize;
    g_io.xDeviceCharacteristics = deviceCharacteristics;
    g_stopAt = stopAt;
    sqlite3_vfs_register(&g_vfs, 1);
}

int open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    if (flags & SQLITE_OPEN_CREATE)
        change();
    const int rc = g_system->xOpen(g_system, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &g_io : nullptr;
    return rc;
}

} // namespace counting

// "--child OPERATION PATH STOP": changes the journal at PATH; STOP > 0 kills the process just
// before that change to the disk. At the end it prints the number of changes it made.
int runChild(const QStringList &args)
{
    if (args.size() != 5)
        return 2;
    const QString operation = args[2];
    const QString path = args[3];
    counting::install(args[4].toLongLong());
    Journal journal;
    try {
        journal.open(path);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        counting::g_armed = true;
        if (operation == QLatin1String("append")) {
            for (int i = 0; i < kSingles; ++i)
                journal.append(numbered(10000 + i));
        } else if (operation == QLatin1String("batches")) {
            journal.appendEach(
                kBatch * kBatches, [](qint64 i) { return numbered(20000 + int(i)); }, kBatch);
        } else if (operation == QLatin1String("remove")) {
            const QVector<qint64> ids = journal.ids();
            for (int i = 0; i < kRemoved; ++i)
                journal.remove(ids[i]);
        } else if (operation == QLatin1String("clear")) {
            journal.clear();
        } else if (operation == QLatin1String("compact")) {
            journal.compact();
        } else {
            return 2;
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    counting::g_armed = false;
    std::printf("changes %lld\n", static_cast<long long>(counting::g_changes));
    return 0;
}

// --- The parent ------------------------------------------------------------------------------

struct Child {
    QProcess process;
    bool ready = false;

    Child(const QString &operation, const QString &path, qint64 stopAt)
    {
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child"), operation, path, QString::number(stopAt)});
        while (!process.canReadLine() && process.waitForReadyRead(30000)) {
        }
        ready = process.readLine() == "ready\n";
    }
    // Ends as it ends by itself, or killed.
    bool finish() { return process.waitForFinished(60000); }
    bool wasKilled() const { return process.exitStatus() == QProcess::CrashExit; }
};

} // namespace

class TestJournalCrash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killedAtAnyPoint_data();
    void killedAtAnyPoint();

private:
    // Copies the starting journal to a fresh file, without anything left beside it.
    QString freshCopy();
    // What a killed change must have left; the journal opens, and takes one more record.
    void checkAfterKill(const QString &operation, const QString &path, const QString &where);
    void checkJournal(const QString &operation, const QString &path, const QByteArray &context);

    // In memory where the system offers it: a kill leaves the same files there as on a disk,
    // and the many commits of the children cost no waits for the disk.
    QTemporaryDir m_dir{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                            ? QStringLiteral("/dev/shm/yw-journalcrash-XXXXXX")
                            : QDir::tempPath() + QStringLiteral("/yw-journalcrash-XXXXXX")};
    QString m_start;
    QList<JournalRecord> m_kept; // the records of the starting journal, in Id order
};

void TestJournalCrash::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_start = m_dir.filePath(QStringLiteral("start.db"));
    Journal::create(m_start);
    Journal journal;
    journal.open(m_start);
    journal.appendEach(kMade, [](qint64 i) { return numbered(int(i) + 1); });
    for (int id = 3; id <= kMade; id += 3)
        journal.remove(id);
    journal.close();

    for (int n = 1; n <= kMade; ++n) {
        if (n % 3 == 0)
            continue;
        JournalRecord r = numbered(n);
        r.id = n;
        m_kept << r;
    }
    QCOMPARE(m_kept.size(), kKept);
}

QString TestJournalCrash::freshCopy()
{
    const QString path = m_dir.filePath(QStringLiteral("ibase.db"));
    for (const char *suffix : {"", "-journal", ".bak"})
        QFile::remove(path + QLatin1String(suffix));
    if (!QFile::copy(m_start, path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void TestJournalCrash::killedAtAnyPoint_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("timed"); // killed after a time, else at a chosen change to the disk
    for (const char *operation : {"append", "batches", "remove", "clear", "compact"}) {
        QTest::addRow("%s, at a write", operation) << QString::fromLatin1(operation) << false;
        QTest::addRow("%s, after a time", operation) << QString::fromLatin1(operation) << true;
    }
}

void TestJournalCrash::killedAtAnyPoint()
{
    QFETCH(QString, operation);
    QFETCH(bool, timed);

    // A run to the end first: how many changes the operation makes and how long it takes.
    const QString path = freshCopy();
    QVERIFY(!path.isEmpty());
    qint64 changes = 0;
    qint64 took = 0;
    {
        Child child(operation, path, 0);
        QVERIFY(child.ready);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(child.finish());
        took = clock.nsecsElapsed() / 1000;
        QCOMPARE(child.process.exitCode(), 0);
        const QByteArray said = child.process.readAllStandardOutput().trimmed();
        QVERIFY2(said.startsWith("changes "), said.constData());
        changes = said.mid(8).toLongLong();
        QVERIFY(changes > 0);
    }
    checkAfterKill(operation, path, QStringLiteral("not killed"));

    // The points: every change when there are few; else the first few, the last few (the
    // commit) and an even spread between. Timed kills spread over the time a run takes.
    QList<qint64> points;
    if (timed) {
        constexpr int kTimes = 14;
        for (int i = 0; i < kTimes; ++i)
            points << took * i / kTimes;
    } else if (changes <= 24) {
        for (qint64 n = 1; n <= changes; ++n)
            points << n;
    } else {
        for (qint64 n = 1; n <= 4; ++n)
            points << n;
        for (qint64 n = 1; n <= 6; ++n)
            points << changes - 6 + n;
        for (int i = 1; i <= 14; ++i)
            points << 4 + (changes - 10) * i / 15;
        std::sort(points.begin(), points.end());
    }

    int killed = 0;
    for (const qint64 point : points) {
        const QString copy = freshCopy();
        Child child(operation, copy, timed ? 0 : point);
        QVERIFY(child.ready);
        if (timed) {
            QThread::usleep(static_cast<unsigned long>(point));
            child.process.kill();
        }
        QVERIFY(child.finish());
        if (child.wasKilled())
            ++killed;
        else if (!timed)
            QFAIL(qPrintable(QStringLiteral("the child went past change %1 of %2").arg(point).arg(changes)));
        const QString where = timed ? QStringLiteral("killed after %1 µs of %2").arg(point).arg(took)
                                    : QStringLiteral("killed before change %1 of %2").arg(point).arg(changes);
        checkAfterKill(operation, copy, where);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("%s: %d changes to the disk, %lld µs; %d of %d kills stopped it part way", qPrintable(operation),
          int(changes), took, killed, int(points.size()));
    QVERIFY(killed > 0);
}

void TestJournalCrash::checkAfterKill(const QString &operation, const QString &path, const QString &where)
{
    const QByteArray context = QStringLiteral("%1, %2").arg(operation, where).toUtf8();
    try {
        checkJournal(operation, path, context);
    } catch (const Error &e) {
        QFAIL(QByteArray(context + ": " + e.what()).constData());
    }
}

void TestJournalCrash::checkJournal(const QString &operation, const QString &path, const QByteArray &context)
{
    Journal journal;
    journal.open(path);
    QList<JournalRecord> read;
    journal.forEach({}, [&](const JournalRecord &r) {
        read << r;
        return true;
    });
    {
        sqlite3_stmt *s = nullptr;
        QCOMPARE(sqlite3_prepare_v2(journal.handle(), "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        const QByteArray verdict(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        QVERIFY2(verdict == "ok", QByteArray(context + ": " + verdict).constData());
    }

    // What may be there: the kept records, less those the operation removed (a prefix of its
    // list, or all at once), then a prefix of what it appends (whole batches for appendEach).
    QList<JournalRecord> expected;
    if (operation == QLatin1String("remove")) {
        const qsizetype gone = kKept - read.size();
        QVERIFY2(gone >= 0 && gone <= kRemoved, context.constData());
        expected = m_kept.mid(gone);
    } else if (operation == QLatin1String("clear") && read.isEmpty()) {
        expected = {};
    } else {
        expected = m_kept;
        const int first = operation == QLatin1String("batches") ? 20000 : 10000;
        const qsizetype added = read.size() - kKept;
        for (qsizetype i = 0; i < added && i < kBatch * kBatches; ++i) {
            JournalRecord r = numbered(first + int(i));
            r.id = kMade + 1 + i;
            expected << r;
        }
        if (operation == QLatin1String("batches"))
            QVERIFY2(added % kBatch == 0, context.constData());
        else if (operation == QLatin1String("append"))
            QVERIFY2(added <= kSingles, context.constData());
        else
            QVERIFY2(added == 0, context.constData());
    }
    QCOMPARE(read.size(), expected.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        QVERIFY2(described(read[i]) == described(expected[i]),
                 QByteArray(context + ": " + described(read[i]).toUtf8() + " <> " + described(expected[i]).toUtf8())
                     .constData());

    // The questions' word index agrees with the records: odd numbers ask about snow.
    qsizetype snow = 0;
    for (const JournalRecord &r : expected)
        snow += r.question.contains(QStringLiteral("снег"));
    QCOMPARE(journal.count({.search = QStringLiteral("снег")}), snow);

    // A copy kept before clearing or compacting is whole: the journal as it was.
    if (QFileInfo::exists(Journal::backupPath(path))) {
        QVERIFY2(operation == QLatin1String("clear") || operation == QLatin1String("compact"), context.constData());
        Journal backup;
        backup.open(Journal::backupPath(path));
        QCOMPARE(backup.count(), qint64(kKept));
        QCOMPARE(described(*backup.record(m_kept.last().id)), described(m_kept.last()));
    }

    // And the journal goes on.
    const qint64 before = journal.count();
    journal.append(numbered(30000));
    QCOMPARE(journal.count(), before + 1);
    QCOMPARE(journal.record(journal.idBounds().last)->question, numbered(30000).question);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args[1] == QLatin1String("--child"))
        return runChild(args);
    TestJournalCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalcrash.moc"
