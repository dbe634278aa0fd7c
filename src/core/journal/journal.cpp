#include "journal/journal.h"

#include "journal/engine.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace yw {

using namespace engine;

Journal::Journal(QObject *parent) : QObject(parent) {}

Journal::~Journal()
{
    sqlite3_close_v2(m_db);
}

void Journal::setBusyTimeout(int milliseconds)
{
    engine::busyTimeout() = std::max(0, milliseconds);
}

int Journal::busyTimeout()
{
    return engine::busyTimeout();
}

Error Journal::engineError(int rc) const
{
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return Error(kindOf(rc), engineSentence(rc), QDir::toNativeSeparators(m_path), detail);
}

bool Journal::isOpen() const
{
    return m_db != nullptr;
}

QString Journal::path() const
{
    return m_path;
}

QString Journal::failureText(JournalFailure why)
{
    switch (why) {
    case JournalFailure::None: return {};
    case JournalFailure::Missing: return QStringLiteral("Файл базы данных не найден.");
    case JournalFailure::EmptyFile: return QStringLiteral("Файл базы данных пуст.");
    case JournalFailure::NotDatabase:
        return QStringLiteral("Файл не является базой данных программы, поврежден или защищен другим паролем.");
    case JournalFailure::WrongSchema: return QStringLiteral("В базе данных нет таблиц журнала и пользователей.");
    case JournalFailure::ReadOnlyFile: return QStringLiteral("Файл базы данных доступен только для чтения.");
    case JournalFailure::ReadOnlyFolder:
        return QStringLiteral("Нет права записи в каталог базы данных (он нужен для ее журнала изменений).");
    case JournalFailure::Exists: return QStringLiteral("Файл уже существует.");
    case JournalFailure::Engine: return QStringLiteral("Ошибка ядра базы данных.");
    case JournalFailure::Busy:
        return QStringLiteral("Журнал используется другой программой. Закройте ее или дождитесь, пока она "
                              "освободит файл, и повторите попытку.");
    case JournalFailure::MissingFolder: return QStringLiteral("Каталог для базы данных не найден.");
    }
    return {};
}

bool Journal::open(const QString &path, JournalFailure *why, QString *error)
{
    close();
    auto fail = [&](JournalFailure reason, const QString &detail) {
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        if (why)
            *why = reason;
        if (error)
            *error = detail.isEmpty() ? failureText(reason) : detail;
        return false;
    };

    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists() || info.isDir())
        return fail(JournalFailure::Missing, {});
    if (info.size() == 0)
        return fail(JournalFailure::EmptyFile, {});

    // A file, or a folder, that cannot be written is opened read-only: it can still be read.
    const bool readOnly = !writable(info.absoluteFilePath()) || !folderWritable(path);

    // Never SQLITE_OPEN_CREATE: a mistyped path must not turn into a new empty file.
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    int rc = sqlite3_open_v2(name.constData(), &m_db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    auto failEngine = [&](int code) {
        const QString detail = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
        if (isBusy(code))
            return fail(JournalFailure::Busy, failureText(JournalFailure::Busy) + QStringLiteral(" (%1)").arg(detail));
        return fail(JournalFailure::NotDatabase, {});
    };
    if (rc != SQLITE_OK)
        return failEngine(rc);
    // The cipher settings read the file's first page: a foreign file fails here already.
    if ((rc = prepareConnection(m_db)) != SQLITE_OK)
        return failEngine(rc);

    // The first read decides whether the key fits; a wrong key looks like a foreign file, and
    // a lock held by another program is told apart from both.
    {
        Statement s(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        if (!s.ok())
            return failEngine(sqlite3_errcode(m_db));
        QStringList tables;
        while ((rc = s.step()) == SQLITE_ROW)
            tables << s.text(0);
        if (rc != SQLITE_DONE)
            return failEngine(rc);
        if (!tables.contains(QStringLiteral("RGeksa")) || !tables.contains(QStringLiteral("RUser")))
            return fail(JournalFailure::WrongSchema, {});
    }

    m_path = info.absoluteFilePath();
    m_readOnly = readOnly || sqlite3_db_readonly(m_db, "main") == 1;
    if (why)
        *why = JournalFailure::None;
    emit reset();
    return true;
}

void Journal::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
    m_readOnly = false;
    emit reset();
}

bool Journal::exec(const char *sql, QString *error) const
{
    if (!m_db) {
        m_lastFailure = ErrorKind::General;
        if (error)
            *error = notOpenText();
        return false;
    }
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    return failWrite(engineError(rc), error);
}

bool Journal::failWrite(const Error &e, QString *error) const
{
    m_lastFailure = e.kind();
    if (error)
        *error = e.text();
    return false;
}

// Writers ask first: a read-only journal refuses with the path, and nothing is changed.
bool Journal::checkWritable(QString *error) const
{
    if (!m_db)
        return failWrite(Error(notOpenText()), error);
    if (m_readOnly)
        return failWrite(Error(ErrorKind::ReadOnly,
                               QStringLiteral("Журнал открыт только для чтения: изменить его нельзя."),
                               QDir::toNativeSeparators(m_path)),
                         error);
    return true;
}

bool Journal::append(const JournalRecord &record, QString *error)
{
    return appendAll({record}, error);
}

bool Journal::appendAll(const QList<JournalRecord> &records, QString *error)
{
    return appendEach(
        records.size(), [&](qint64 i) { return records[qsizetype(i)]; }, 0, error);
}

bool Journal::appendEach(qint64 count, const std::function<JournalRecord(qint64)> &make, qint64 batch, QString *error)
{
    // BEGIN IMMEDIATE and COMMIT wait for other programs' locks as long as the connection's
    // busy timeout allows.
    if (!checkWritable(error) || !exec("BEGIN IMMEDIATE", error))
        return false;
    Statement s(m_db, insertStatement());
    bool ok = s.ok();
    if (!ok)
        failWrite(engineError(sqlite3_errcode(m_db)), error);
    bool stored = false;
    for (qint64 i = 0; ok && i < count; ++i) {
        bindRecord(s, make(i));
        const int rc = s.step();
        ok = rc == SQLITE_DONE;
        if (!ok)
            failWrite(engineError(rc), error);
        s.reset();
        if (ok && batch > 0 && (i + 1) % batch == 0 && i + 1 < count) {
            ok = exec("COMMIT", error) && exec("BEGIN IMMEDIATE", error);
            stored = stored || ok;
        }
    }
    if (ok)
        ok = exec("COMMIT", error);
    if (!ok)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (ok || stored)
        emit changed();
    return ok;
}

qint64 Journal::count(const JournalFilter &filter) const
{
    if (!m_db)
        return {}; // a closed journal has no records
    Statement s(m_db, QStringLiteral("SELECT count(*) FROM RGeksa") + whereClause(filter));
    checkPrepared(*this, s);
    bindFilterValue(s, s.parameter(":value"), filter);
    return nextRow(*this, s) ? s.integer(0) : 0;
}

void Journal::forEach(const JournalFilter &filter, const std::function<bool(const JournalRecord &)> &visit) const
{
    if (!m_db)
        return; // a closed journal has no records
    Statement s(m_db, QStringLiteral("SELECT %1 FROM RGeksa%2 ORDER BY Id").arg(recordColumns(), whereClause(filter)));
    checkPrepared(*this, s);
    bindFilterValue(s, s.parameter(":value"), filter);
    while (nextRow(*this, s)) {
        if (!visit(readRecord(s)))
            break;
    }
}

std::optional<JournalRecord> Journal::record(qint64 id) const
{
    const QList<JournalRecord> found = records({id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<JournalRecord> Journal::records(const QVector<qint64> &ids) const
{
    if (!m_db)
        return {}; // a closed journal has no records
    QList<JournalRecord> out;
    Statement s(m_db, QStringLiteral("SELECT %1 FROM RGeksa WHERE Id = ?").arg(recordColumns()));
    checkPrepared(*this, s);
    out.reserve(ids.size());
    for (const qint64 id : ids) {
        s.bind(1, id);
        if (nextRow(*this, s))
            out << readRecord(s);
        s.reset();
    }
    return out;
}

QList<JournalRecord> Journal::recordsBetween(qint64 firstId, qint64 lastId, const JournalFilter &filter) const
{
    if (!m_db)
        return {}; // a closed journal has no records
    QList<JournalRecord> out;
    QString where = whereClause(filter);
    where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    Statement s(
        m_db,
        QStringLiteral("SELECT %1 FROM RGeksa%2Id BETWEEN :first AND :last ORDER BY Id").arg(recordColumns(), where));
    checkPrepared(*this, s);
    bindFilterValue(s, s.parameter(":value"), filter);
    s.bind(s.parameter(":first"), firstId);
    s.bind(s.parameter(":last"), lastId);
    while (nextRow(*this, s))
        out << readRecord(s);
    return out;
}

QVector<qint64> Journal::ids(const JournalFilter &filter) const
{
    if (!m_db)
        return {}; // a closed journal has no records
    QVector<qint64> out;
    const QString where = whereClause(filter);
    if (where.isEmpty()) {
        // Every Id: read them from the smallest index (a few bytes an entry) rather than from
        // the table's full rows, and sort here.
        Statement s(m_db, QStringLiteral("SELECT Id FROM RGeksa INDEXED BY RGeksa_Attention"));
        checkPrepared(*this, s);
        while (nextRow(*this, s))
            out << s.integer(0);
        std::sort(out.begin(), out.end());
        return out;
    }
    Statement s(m_db, QStringLiteral("SELECT Id FROM RGeksa%1 ORDER BY Id").arg(where));
    checkPrepared(*this, s);
    bindFilterValue(s, s.parameter(":value"), filter);
    while (nextRow(*this, s))
        out << s.integer(0);
    return out;
}

Journal::IdRange Journal::idRange() const
{
    if (!m_db)
        return {}; // a closed journal has no records
    IdRange range;
    Statement s(m_db, QStringLiteral("SELECT (SELECT min(Id) FROM RGeksa), (SELECT max(Id) FROM RGeksa), "
                                     "(SELECT count(*) FROM RGeksa)"));
    checkPrepared(*this, s);
    if (!nextRow(*this, s) || s.isNull(0))
        return range;
    range.first = s.integer(0);
    range.last = s.integer(1);
    range.count = s.integer(2);
    return range;
}

bool Journal::remove(qint64 id, QString *error)
{
    if (!checkWritable(error))
        return false;
    Statement s(m_db, QStringLiteral("DELETE FROM RGeksa WHERE Id = ?"));
    if (!s.ok())
        return failWrite(engineError(sqlite3_errcode(m_db)), error);
    s.bind(1, id);
    if (const int rc = s.step(); rc != SQLITE_DONE)
        return failWrite(engineError(rc), error);
    emit changed();
    return true;
}

void Journal::clear()
{
    QString error;
    if (!checkWritable(&error))
        throw Error(m_lastFailure, error);
    // Numbering starts again at 1 in an emptied journal.
    if (!exec("BEGIN IMMEDIATE; DELETE FROM RGeksa; DELETE FROM sqlite_sequence WHERE name = 'RGeksa'; COMMIT;",
              &error)) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw Error(m_lastFailure, error);
    }
    emit changed();
    emit reset();
}

void Journal::compact()
{
    QString error;
    if (!checkWritable(&error))
        throw Error(m_lastFailure, error);
    // The copy VACUUM builds goes to a temporary file, not to memory: journals can be large.
    // That copy takes SQLCipher's default page size, not this file's; with the two sizes
    // different the engine copies pages past the end of its buffers, so make them the same.
    if (!exec("PRAGMA temp_store = FILE", &error) || !exec("PRAGMA cipher_default_page_size = 4096", &error) ||
        !exec("VACUUM", &error))
        throw Error(m_lastFailure, error);
    emit changed();
    emit reset();
}

QString Journal::displayDate(const QString &stored)
{
    const QDate d = QDate::fromString(stored, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : stored;
}

QString Journal::storedDate(const QString &display)
{
    const QDate d = QDate::fromString(display.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

} // namespace yw
