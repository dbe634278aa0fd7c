#include "journal/engine.h"

#include "journal/cipherkey.h"
#include "journal/columns.h"
#include "journal/schema.h"
#include "journal/textsearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace yw::engine {

const QString &recordColumns()
{
    static const QString list = columns::nameList(columns::kJournal);
    return list;
}

const QString &insertStatement()
{
    // Id first, left to the table; every other field by position.
    static const QString sql = [] {
        QString s = QStringLiteral("INSERT INTO RGeksa VALUES (NULL");
        for (std::size_t i = 1; i < columns::kJournal.size(); ++i)
            s += QStringLiteral(", ?");
        return s + QLatin1Char(')');
    }();
    return sql;
}

JournalRecord readRecord(const Statement &s)
{
    JournalRecord r;
    r.id = s.integer(0);
    r.date = QDate::fromString(s.text(1), QStringLiteral("yyyy-MM-dd"));
    r.time = QTime::fromString(s.text(2), QStringLiteral("hh:mm:ss"));
    r.userName = s.text(3);
    r.question = s.text(4);
    r.geksagrammaOld = int(s.integer(5));
    r.geksagrammaYou = int(s.integer(6));
    for (int i = 0; i < 6; ++i)
        r.go[size_t(i)] = s.text(7 + i);
    r.interpretation = s.text(13);
    r.attention = s.text(14);
    r.method = s.text(15);
    r.principle = s.text(16);
    return r;
}

void bindRecord(Statement &s, const JournalRecord &r)
{
    if (r.date.isValid())
        s.bind(1, r.date.toString(Qt::ISODate));
    else
        s.bindNull(1);
    if (r.time.isValid())
        s.bind(2, r.time.toString(QStringLiteral("hh:mm:ss")));
    else
        s.bindNull(2);
    s.bind(3, r.userName);
    s.bind(4, r.question);
    s.bind(5, qint64(r.geksagrammaOld));
    s.bind(6, qint64(r.geksagrammaYou));
    for (int i = 0; i < 6; ++i)
        s.bind(7 + i, r.go[size_t(i)]);
    s.bind(13, r.interpretation);
    s.bind(14, r.attention);
    s.bind(15, r.method);
    s.bind(16, r.principle);
}

bool isIntegerField(const QString &field)
{
    return field == QLatin1String("Id") || field == QLatin1String("GeksagrammaOld") ||
           field == QLatin1String("GeksagrammaYou");
}

// The right-hand side of "field = ..." for a filter value: dates arrive as the user sees
// them and go through TODATE like the statistics statements' period.
QString filterOperand(const QString &field, const char *name)
{
    if (field == QLatin1String("DateVar"))
        return QStringLiteral("TODATE(%1, 'DD.MM.YYYY')").arg(QLatin1String(name));
    return QLatin1String(name);
}

void bindFilterValue(Statement &s, int index, const JournalFilter &filter)
{
    if (index <= 0)
        return;
    if (isIntegerField(filter.field)) {
        bool ok = false;
        const qint64 n = filter.value.trimmed().toLongLong(&ok);
        if (ok) {
            s.bind(index, n);
            return;
        }
    }
    s.bind(index, filter.value);
}

QString filterCondition(const JournalFilter &filter, bool textIndex)
{
    QStringList parts;
    if (filter.active() && Journal::isFilterField(filter.field))
        parts << QStringLiteral("%1 = %2").arg(filter.field, filterOperand(filter.field, ":value"));
    if (filter.searching()) {
        parts << (textIndex ? QStringLiteral("Id IN (SELECT docid FROM RGeksaText WHERE RGeksaText MATCH :search)")
                            : QStringLiteral("QUESTIONHAS(Question, :search)"));
    }
    return parts.join(QStringLiteral(" AND "));
}

QString whereClause(const JournalFilter &filter, bool textIndex)
{
    const QString condition = filterCondition(filter, textIndex);
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

void bindFilter(Statement &s, const JournalFilter &filter, bool textIndex)
{
    bindFilterValue(s, s.parameter(":value"), filter);
    if (const int i = s.parameter(":search"); i > 0) {
        s.bind(i, textIndex ? textsearch::matchExpression(filter.search)
                            : textsearch::stems(filter.search).join(QLatin1Char(' ')));
    }
}

// QUESTIONHAS(text, stems): 1 when every stem (separated by spaces) is among those of the
// text's words; the search of a journal without its word index.
void questionHasFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 2) {
        sqlite3_result_null(context);
        return;
    }
    auto text = [&](int i) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        return p ? QString::fromUtf8(p, sqlite3_value_bytes(argv[i])) : QString();
    };
    sqlite3_result_int(context, textsearch::containsStems(text(0), text(1)) ? 1 : 0);
}

// TODATE(text, format): the date written in text as format says, as the stored ISO text;
// NULL when the text is not such a date. Formats use DD, MM and YYYY.
void toDateFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const auto *f = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    QString format = QString::fromUtf8(f ? f : "DD.MM.YYYY").toUpper();
    format.replace(QLatin1String("DD"), QLatin1String("dd")).replace(QLatin1String("YYYY"), QLatin1String("yyyy"));
    const QDate d = QDate::fromString(QString::fromUtf8(t).trimmed(), format);
    if (!d.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray iso = d.toString(Qt::ISODate).toLatin1();
    sqlite3_result_text(context, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

int &busyTimeout()
{
    static int milliseconds = 5000;
    return milliseconds;
}

namespace {

// Waits for another connection's lock a millisecond at a time, until the connection's timeout
// (its context) has passed since the first try. The engine's own wait grows to a tenth of a
// second a step, and would hardly ever hit the moment another program's batch writer lets go
// between two of its commits (see Journal::appendEach).
int waitForLock(void *timeout, int tries)
{
    thread_local std::chrono::steady_clock::time_point start;
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0)
        start = now;
    if (now - start >= std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeout)))
        return 0;
    sqlite3_sleep(1);
    return 1;
}

} // namespace

// Every connection of the program: the wait for other programs' locks (set first, so that
// even the first read waits), the key, the cipher settings the files were made with, and the
// TODATE function the statements use. Answers the engine's result code.
int prepareConnection(sqlite3 *db)
{
    int rc = sqlite3_busy_handler(db, waitForLock, reinterpret_cast<void *>(std::intptr_t(busyTimeout())));
    if (rc != SQLITE_OK)
        return rc;
    // The key derived here from the file's salt, or for a new file with a salt made here (see
    // cipherkey.h); the passphrase, from which the engine derives it, only where that fails.
    const QByteArray passphrase = Journal::textBase(Journal::storedPassword());
    const QByteArray raw = cipherkey::rawKey(passphrase, db);
    const QByteArray &key = raw.isEmpty() ? passphrase : raw;
    if ((rc = sqlite3_key(db, key.constData(), int(key.size()))) != SQLITE_OK)
        return rc;
    for (const char *pragma : journal_schema::kConnectionPragmas) {
        if ((rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return rc;
    }
    rc = sqlite3_create_function(db, "TODATE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, toDateFunction, nullptr,
                                 nullptr);
    if (rc != SQLITE_OK)
        return rc;
    return sqlite3_create_function(db, "QUESTIONHAS", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   questionHasFunction, nullptr, nullptr);
}

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

ErrorKind kindOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorKind::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return ErrorKind::Damaged;
    case SQLITE_READONLY: return ErrorKind::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN: return ErrorKind::Io;
    default: return ErrorKind::General;
    }
}

// What happened, said for the user; the engine's own English words follow it in brackets.
QString engineSentence(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Журнал занят другой программой.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return QStringLiteral("Файл журнала поврежден.");
    case SQLITE_READONLY: return QStringLiteral("Журнал доступен только для чтения.");
    case SQLITE_IOERR: return QStringLiteral("Ошибка чтения или записи файла журнала.");
    case SQLITE_FULL: return QStringLiteral("На диске не хватает места для журнала.");
    case SQLITE_CANTOPEN: return QStringLiteral("Не удается открыть файл журнала.");
    case SQLITE_NOMEM: return QStringLiteral("Не хватает памяти для работы с журналом.");
    default: return QStringLiteral("Ошибка ядра базы данных.");
    }
}

QString notOpenText()
{
    return QStringLiteral("Журнал не открыт.");
}

// A file or folder with no write permission bit at all is treated as read-only even for the
// superuser, who could write it anyway: whoever took the bits away meant it.
bool writable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(name.constData(), W_OK) == 0;
}

// A statement that could not be prepared, or a step that failed, is an error of the whole
// query: the caller never sees the rows read before it as if they were all.
void checkPrepared(const Journal &journal, const Statement &s)
{
    if (!journal.handle())
        throw Error(notOpenText());
    if (!s.ok())
        throw journal.engineError(sqlite3_errcode(journal.handle()));
}

bool nextRow(const Journal &journal, Statement &s)
{
    const int rc = s.step();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw journal.engineError(rc);
}

bool folderWritable(const QString &path)
{
    return writable(QFileInfo(path).absolutePath());
}

// The engine's rollback journal and write-ahead files beside a database file. Left over from
// a crash beside a file that is being replaced, they would be replayed onto the new file.
void removeCompanions(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace yw::engine
