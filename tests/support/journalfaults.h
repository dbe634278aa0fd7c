#pragma once

// Ways a journal file goes wrong in real life, made on real temporary files: another program
// holding a lock, damaged pages, a rollback journal left by a crash.

#include "journal/journal.h"
#include "journal/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>

namespace yw::faults {

// A full disk, as far as this process can tell: while it lives no file may grow past `bytes`
// (the soft file size limit, which an unprivileged process may lower and raise again), and
// a write past it fails with EFBIG instead of killing the process with SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = std::min(bytes, m_old.rlim_max);
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// A second connection to a journal, as another program (the sqlcipher shell, a backup tool)
// would hold it.
class OtherProgram {
public:
    explicit OtherProgram(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray key = Journal::textBase(Journal::storedPassword());
        sqlite3_key(m_db, key.constData(), int(key.size()));
        for (const char *pragma : journal_schema::kConnectionPragmas)
            sqlite3_exec(m_db, pragma, nullptr, nullptr, nullptr);
    }
    ~OtherProgram()
    {
        release();
        sqlite3_close(m_db);
    }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Takes the write lock that keeps every other connection from reading and writing.
    bool lock() { return exec("BEGIN EXCLUSIVE"); }
    // Takes a reader's lock: others may read, but no write can be committed.
    bool read()
    {
        if (!exec("BEGIN"))
            return false;
        return sqlite3_prepare_v2(m_db, "SELECT * FROM RGeksa", -1, &m_reader, nullptr) == SQLITE_OK &&
               sqlite3_step(m_reader) != SQLITE_ERROR;
    }
    void release()
    {
        if (m_reader) {
            sqlite3_finalize(m_reader);
            m_reader = nullptr;
        }
        if (!sqlite3_get_autocommit(m_db))
            exec("ROLLBACK");
    }
    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_reader = nullptr;
};

// Overwrites part of every page from page `first` (counted from 1) to `last` (the end when
// not given), as a failing
// disk or an interrupted copy would. The first page stays, so the file still opens.
inline bool damagePages(const QString &path, int first, int last = -1, int pageSize = 4096)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 pages = last > 0 ? last : f.size() / pageSize;
    for (qint64 p = first - 1; p < pages; ++p) {
        if (!f.seek(p * pageSize + 512))
            return false;
        f.write(QByteArray(64, '\x5a'));
    }
    return true;
}

// Leaves beside `path` the state a crash in the middle of a large write leaves: the database
// file half rewritten and a rollback journal that must be played back before it is read. The
// journal and the file belong together; the journal alone, beside another file, ruins it.
inline bool plantCrashState(const QString &path, int records = 3000)
{
    const QString journal = path + QStringLiteral("-journal");
    bool copied = false;
    {
        OtherProgram other(path);
        // A tiny page cache makes the engine write changed pages into the file before the
        // commit, with their old contents saved in the rollback journal first.
        other.exec("PRAGMA cache_size = 2");
        if (!other.exec("BEGIN"))
            return false;
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(other.handle(),
                           "INSERT INTO RGeksa (DateVar, UserName, Question, GeksagrammaOld, GeksagrammaYou) "
                           "VALUES ('2009-01-01', 'crash', ?, 1, 1)",
                           -1, &insert, nullptr);
        const QByteArray question(200, 'q');
        for (int i = 0; i < records; ++i) {
            sqlite3_bind_text(insert, 1, question.constData(), int(question.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        // Copy the file and its journal as they are now, as if the power went off here.
        QFile::remove(path + QStringLiteral(".crash"));
        QFile::remove(journal + QStringLiteral(".crash"));
        copied = QFile::copy(path, path + QStringLiteral(".crash")) &&
                 QFile::copy(journal, journal + QStringLiteral(".crash"));
    }
    if (!copied)
        return false;
    QFile::remove(path);
    QFile::remove(journal);
    return QFile::rename(path + QStringLiteral(".crash"), path) &&
           QFile::rename(journal + QStringLiteral(".crash"), journal);
}

// A journal of `records` records whose table pages come before its index pages (the indexes
// are built after the records), and whose table pages from `fraction` of the way through
// are damaged: counting (which reads an index) works, a walk over the records stops part way.
inline bool journalDamagedPartWay(const QString &path, int records, double fraction,
                                  const std::function<JournalRecord(qint64)> &make)
{
    QFile::remove(path);
    Journal::create(path);
    {
        OtherProgram other(path);
        for (const char *index : {"RGeksa_DatePeriod", "RGeksa_UserPeriod", "RGeksa_GeksagrammaOld",
                                  "RGeksa_GeksagrammaYou", "RGeksa_Interpretation", "RGeksa_Attention", "RGeksa_Method",
                                  "RGeksa_Principle", "RGeksa_UserOld", "RGeksa_UserYou"})
            other.exec(QByteArray("DROP INDEX ").append(index).constData());
    }
    {
        Journal j;
        j.open(path);
        j.appendEach(records, make);
    }
    const int tablePages = int(QFileInfo(path).size() / 4096);
    {
        OtherProgram other(path);
        for (const char *sql : journal_schema::kIndexes)
            if (!other.exec(sql))
                return false;
    }
    return damagePages(path, std::max(3, int(tablePages * fraction)), tablePages);
}

} // namespace yw::faults
