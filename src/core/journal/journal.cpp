#include "journal/journal.h"

#include "journal/engine.h"
#include "journal/schema.h"
#include "journal/tallychanges.h"
#include "journal/textsearch.h"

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

namespace {

// How callers that do not tell the reasons apart should treat an opening failure.
ErrorKind failureKind(JournalFailure why)
{
    switch (why) {
    case JournalFailure::Busy: return ErrorKind::Busy;
    case JournalFailure::EmptyFile:
    case JournalFailure::NotDatabase:
    case JournalFailure::WrongSchema: return ErrorKind::Damaged;
    case JournalFailure::ReadOnlyFile:
    case JournalFailure::ReadOnlyFolder: return ErrorKind::ReadOnly;
    case JournalFailure::Missing:
    case JournalFailure::MissingFolder: return ErrorKind::Io;
    case JournalFailure::Exists: return ErrorKind::BadInput;
    case JournalFailure::None:
    case JournalFailure::Engine: break;
    }
    return ErrorKind::General;
}

} // namespace

void Journal::open(const QString &path)
{
    close();
    const QFileInfo info(path);
    auto fail = [&](JournalFailure reason, const QString &detail = {}) {
        if (m_db) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        throw JournalError(reason, failureKind(reason), failureText(reason),
                           QDir::toNativeSeparators(path.trimmed().isEmpty() ? path : info.absoluteFilePath()), detail);
    };

    if (path.trimmed().isEmpty() || !info.exists() || info.isDir())
        fail(JournalFailure::Missing);
    if (info.size() == 0)
        fail(JournalFailure::EmptyFile);

    // A file, or a folder, that cannot be written is opened read-only: it can still be read.
    const bool readOnly = !writable(info.absoluteFilePath()) || !folderWritable(path);

    // Never SQLITE_OPEN_CREATE: a mistyped path must not turn into a new empty file.
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    int rc = sqlite3_open_v2(name.constData(), &m_db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    auto failEngine = [&](int code) {
        const QString detail = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
        fail(isBusy(code) ? JournalFailure::Busy : JournalFailure::NotDatabase, detail);
    };
    if (rc != SQLITE_OK)
        failEngine(rc);
    // The cipher settings read the file's first page: a foreign file fails here already.
    if ((rc = prepareConnection(m_db)) != SQLITE_OK)
        failEngine(rc);

    // The first read decides whether the key fits; a wrong key looks like a foreign file, and
    // a lock held by another program is told apart from both.
    QStringList tables;
    {
        Statement s(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        if (!s.ok())
            failEngine(sqlite3_errcode(m_db));
        while ((rc = s.step()) == SQLITE_ROW)
            tables << s.text(0);
        if (rc != SQLITE_DONE)
            failEngine(rc);
        if (!tables.contains(QStringLiteral("RGeksa")) || !tables.contains(QStringLiteral("RUser")))
            fail(JournalFailure::WrongSchema);
    }

    m_path = info.absoluteFilePath();
    m_readOnly = readOnly || sqlite3_db_readonly(m_db, "main") == 1;
    m_tallyKept = tables.contains(QStringLiteral("RGeksaTally")) && tables.contains(QStringLiteral("RGeksaTallyStamp"));
    openTextIndex();
    emit reset();
}

void Journal::close()
{
    if (!m_db)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
    m_readOnly = false;
    m_textIndex = false;
    m_textIndexFailure.clear();
    m_tallyKept = false;
    emit reset();
}

QString Journal::searchNote() const
{
    if (!m_db || m_textIndex)
        return {};
    QString note = m_readOnly ? QStringLiteral("Журнал открыт только для чтения, и указателя слов в нем нет: поиск "
                                               "просматривает вопросы один за другим и может идти медленно.")
                              : QStringLiteral("Указатель слов журнала построить не удалось: поиск просматривает "
                                               "вопросы один за другим и может идти медленно.");
    if (!m_textIndexFailure.isEmpty())
        note += QLatin1Char(' ') + m_textIndexFailure;
    return note;
}

namespace {

const char *const kIndexInsert = "INSERT INTO RGeksaText (docid, words, stems) VALUES (?, ?, ?)";

void bindIndexRow(Statement &s, qint64 id, const QString &question)
{
    s.bind(1, id);
    s.bind(2, textsearch::words(question).join(QLatin1Char(' ')));
    s.bind(3, textsearch::stems(question).join(QLatin1Char(' ')));
}

} // namespace

// The word index is used when it holds exactly the journal's records; a journal made before
// it, or changed by a version that did not keep it, gets it (re)built when it can be written.
void Journal::openTextIndex()
{
    m_textIndex = false;
    m_textIndexFailure.clear();
    bool exists = false;
    {
        Statement s(m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'RGeksaText'"));
        exists = s.ok() && s.step() == SQLITE_ROW;
    }
    if (exists) {
        // Two lookups, not counts: a version without the index adds records past its last
        // document. Documents of records deleted meanwhile find nothing, as Ids are not reused.
        Statement s(m_db, QStringLiteral("SELECT (SELECT ifnull(max(Id), 0) FROM RGeksa), "
                                         "(SELECT ifnull(max(docid), 0) FROM RGeksaText_docsize)"));
        if (s.ok() && s.step() == SQLITE_ROW && s.integer(0) == s.integer(1)) {
            m_textIndex = true;
            return;
        }
    }
    if (m_readOnly)
        return;
    try {
        buildTextIndex(exists);
        m_textIndex = true;
    } catch (const Error &e) {
        m_textIndexFailure = e.text();
    }
}

void Journal::buildTextIndex(bool exists)
{
    exec("BEGIN IMMEDIATE");
    try {
        if (exists)
            exec("DROP TABLE RGeksaText");
        exec(journal_schema::kTextIndex);
        qint64 total = 0;
        {
            Statement s(m_db, QStringLiteral("SELECT count(*) FROM RGeksa"));
            checkPrepared(*this, s);
            total = nextRow(*this, s) ? s.integer(0) : 0;
        }
        Statement read(m_db, QStringLiteral("SELECT Id, Question FROM RGeksa ORDER BY Id"));
        checkPrepared(*this, read);
        Statement write(m_db, QLatin1String(kIndexInsert));
        checkPrepared(*this, write);
        qint64 done = 0;
        emit textIndexProgress(0, total);
        while (nextRow(*this, read)) {
            bindIndexRow(write, read.integer(0), read.text(1));
            if (const int rc = write.step(); rc != SQLITE_DONE)
                throw engineError(rc);
            write.reset();
            if (++done % 2000 == 0)
                emit textIndexProgress(done, total);
        }
        exec("COMMIT");
        emit textIndexProgress(total, total);
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Journal::exec(const char *sql) const
{
    if (!m_db)
        throw Error(notOpenText());
    if (const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        throw engineError(rc);
}

// Writers ask first: a read-only journal refuses with the path, and nothing is changed.
void Journal::checkWritable() const
{
    if (!m_db)
        throw Error(notOpenText());
    if (m_readOnly)
        throw Error(ErrorKind::ReadOnly, QStringLiteral("Журнал открыт только для чтения: изменить его нельзя."),
                    QDir::toNativeSeparators(m_path));
}

void Journal::append(const JournalRecord &record)
{
    appendAll({record});
}

void Journal::appendAll(const QList<JournalRecord> &records)
{
    appendEach(records.size(), [&](qint64 i) { return records[qsizetype(i)]; });
}

void Journal::appendEach(qint64 count, const std::function<JournalRecord(qint64)> &make, qint64 batch)
{
    checkWritable();
    // BEGIN IMMEDIATE and COMMIT wait for other programs' locks as long as the connection's
    // busy timeout allows.
    exec("BEGIN IMMEDIATE");
    bool stored = false;
    try {
        Statement s(m_db, insertStatement());
        if (!s.ok())
            throw engineError(sqlite3_errcode(m_db));
        // The chart's tally follows the records; its changes are written before each commit.
        std::optional<TallyChanges> tally;
        qint64 lastId = 0;
        if (m_tallyKept) {
            tally.emplace();
            lastId = lastGivenId();
        }
        auto writeTally = [&] {
            if (!tally)
                return;
            const qint64 now = sqlite3_last_insert_rowid(m_db);
            tally->write(*this, m_db, lastId, std::max(now, lastId));
            lastId = std::max(now, lastId);
        };
        std::optional<Statement> words;
        if (m_textIndex) {
            words.emplace(m_db, QLatin1String(kIndexInsert));
            if (!words->ok())
                throw engineError(sqlite3_errcode(m_db));
        }
        for (qint64 i = 0; i < count; ++i) {
            const JournalRecord record = make(i);
            bindRecord(s, record);
            if (const int rc = s.step(); rc != SQLITE_DONE)
                throw engineError(rc);
            s.reset();
            if (tally)
                tally->add(record, 1);
            if (words) {
                bindIndexRow(*words, sqlite3_last_insert_rowid(m_db), record.question);
                if (const int rc = words->step(); rc != SQLITE_DONE)
                    throw engineError(rc);
                words->reset();
            }
            if (batch > 0 && (i + 1) % batch == 0 && i + 1 < count) {
                writeTally();
                exec("COMMIT");
                stored = true;
                // A moment without the lock, for a writer of another program waiting for it:
                // the program storing a result while the command line appends many records.
                sqlite3_sleep(3);
                exec("BEGIN IMMEDIATE");
            }
        }
        writeTally();
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (stored)
            emit changed();
        throw;
    }
    emit changed();
}

qint64 Journal::count(const JournalFilter &filter) const
{
    if (!m_db)
        return {}; // a closed journal has no records
    Statement s(m_db, QStringLiteral("SELECT count(*) FROM RGeksa") + whereClause(filter, m_textIndex));
    checkPrepared(*this, s);
    bindFilter(s, filter, m_textIndex);
    return nextRow(*this, s) ? s.integer(0) : 0;
}

void Journal::forEach(const JournalFilter &filter, const std::function<bool(const JournalRecord &)> &visit) const
{
    if (!m_db)
        return; // a closed journal has no records
    Statement s(
        m_db,
        QStringLiteral("SELECT %1 FROM RGeksa%2 ORDER BY Id").arg(recordColumns(), whereClause(filter, m_textIndex)));
    checkPrepared(*this, s);
    bindFilter(s, filter, m_textIndex);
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
    QString where = whereClause(filter, m_textIndex);
    where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    Statement s(
        m_db,
        QStringLiteral("SELECT %1 FROM RGeksa%2Id BETWEEN :first AND :last ORDER BY Id").arg(recordColumns(), where));
    checkPrepared(*this, s);
    bindFilter(s, filter, m_textIndex);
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
    const QString where = whereClause(filter, m_textIndex);
    if (m_textIndex && filter.searching() && !filter.active()) {
        // The search alone: the index gives the Ids in order without reading the records.
        Statement s(m_db, QStringLiteral("SELECT docid FROM RGeksaText WHERE RGeksaText MATCH :search"));
        checkPrepared(*this, s);
        bindFilter(s, filter, m_textIndex);
        while (nextRow(*this, s))
            out << s.integer(0);
        return out;
    }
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
    bindFilter(s, filter, m_textIndex);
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

Journal::IdRange Journal::idBounds() const
{
    if (!m_db)
        return {};
    Statement s(m_db, QStringLiteral("SELECT (SELECT min(Id) FROM RGeksa), (SELECT max(Id) FROM RGeksa)"));
    checkPrepared(*this, s);
    IdRange range;
    if (!nextRow(*this, s) || s.isNull(0))
        return range;
    range.first = s.integer(0);
    range.last = s.integer(1);
    range.count = range.last - range.first + 1;
    return range;
}

qint64 Journal::dataVersion() const
{
    if (!m_db)
        return 0;
    Statement s(m_db, QStringLiteral("PRAGMA data_version"));
    return s.ok() && s.step() == SQLITE_ROW ? s.integer(0) : 0;
}

void Journal::interrupt() const
{
    if (m_db)
        sqlite3_interrupt(m_db);
}

void Journal::remove(qint64 id)
{
    checkWritable();
    // A savepoint, so that a caller's own transaction around many removals goes on.
    exec("SAVEPOINT remove_record");
    try {
        TallyChanges tally;
        if (m_tallyKept)
            tallyRemoval(tally, id);
        QStringList statements{QStringLiteral("DELETE FROM RGeksa WHERE Id = ?")};
        if (m_textIndex)
            statements << QStringLiteral("DELETE FROM RGeksaText WHERE docid = ?");
        for (const QString &sql : statements) {
            Statement s(m_db, sql);
            if (!s.ok())
                throw engineError(sqlite3_errcode(m_db));
            s.bind(1, id);
            if (const int rc = s.step(); rc != SQLITE_DONE)
                throw engineError(rc);
        }
        if (!tally.empty()) {
            const qint64 lastId = lastGivenId();
            tally.write(*this, m_db, lastId, lastId);
        }
        exec("RELEASE remove_record");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK TO remove_record; RELEASE remove_record", nullptr, nullptr, nullptr);
        throw;
    }
    emit changed();
}

void Journal::clear()
{
    checkWritable();
    // The backup and the removal in one write transaction: the copy is the file exactly as the
    // removal found it. Numbering starts again at 1 in an emptied journal.
    try {
        exec("BEGIN IMMEDIATE");
        keepBackup(QStringLiteral("очистка не выполнена"));
        exec("DELETE FROM RGeksa");
        if (m_textIndex)
            exec("DELETE FROM RGeksaText");
        exec("DELETE FROM sqlite_sequence WHERE name = 'RGeksa'");
        if (m_tallyKept)
            exec("DELETE FROM RGeksaTally; UPDATE RGeksaTallyStamp SET Records = 0, LastId = 0");
        exec("COMMIT");
    } catch (const Error &) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    emit changed();
    emit reset();
}

void Journal::compact()
{
    checkWritable();
    // VACUUM cannot run inside a transaction: the copy is made under the write lock, which is
    // then given up for the rewrite. What another program adds in between is in the journal,
    // not in the copy.
    try {
        exec("BEGIN IMMEDIATE");
        keepBackup(QStringLiteral("сжатие не выполнено"));
        exec("COMMIT");
    } catch (const Error &) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // The copy VACUUM builds goes to a temporary file, not to memory: journals can be large.
    // That copy takes SQLCipher's default page size, not this file's; with the two sizes
    // different the engine copies pages past the end of its buffers, so make them the same.
    exec("PRAGMA temp_store = FILE");
    exec("PRAGMA cipher_default_page_size = 4096");
    exec("VACUUM");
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
