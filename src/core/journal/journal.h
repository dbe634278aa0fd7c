#pragma once

#include "base/error.h"
#include "journal/hexstats.h"
#include "journal/journalrecord.h"
#include "journal/statistics.h"
#include "journal/userrecord.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace yw {

class TallyChanges;

// Which records the results browser shows: the field chosen in its filter title list and the
// value chosen in its value list ("Все" or an empty field means every record). An empty value
// is a real one: records without the warning mark have an empty Attention.
// The search text narrows further to the records whose question holds every word of it, in any
// of its forms (see textsearch.h); a search without words narrows nothing.
struct JournalFilter {
    QString field; // a column of RGeksa, e.g. "UserName"
    QString value;
    QString search;
    bool active() const { return !field.isEmpty() && value != QStringLiteral("Все"); }
    bool searching() const;
    // Either of the two narrows the journal.
    bool narrows() const { return active() || searching(); }
};

// Why a journal file could not be opened; each has its own explanation for the user.
enum class JournalFailure {
    None,
    Missing,        // no such file
    EmptyFile,      // zero bytes: never a database
    NotDatabase,    // not a database, damaged, or protected by another key
    WrongSchema,    // a database, but without the journal's tables
    ReadOnlyFile,   // the file cannot be written
    ReadOnlyFolder, // its folder cannot be written (the engine needs it for its rollback journal)
    Exists,         // create: the file is already there
    Engine,         // any other engine error
    Busy,           // another program holds the file locked longer than the connection waits
    MissingFolder,  // create: the folder named for the file does not exist
};

// A journal file that could not be opened or created, with the reason the windows explain
// in their own words.
class JournalError : public Error {
public:
    JournalError(JournalFailure failure, ErrorKind kind, QString message, QString path = {}, QString detail = {})
        : Error(kind, std::move(message), std::move(path), std::move(detail)), m_failure(failure)
    {
    }
    JournalFailure failure() const noexcept { return m_failure; }

private:
    JournalFailure m_failure;
};

// The journal connection: one SQLCipher database file holding tables RGeksa and RUser.
//
// Every operation throws yw::Error when it fails (opening and creating throw its JournalError):
// a failed read never looks like an empty or shorter journal, and a failed write never looks
// like a stored one. A writer that throws has changed nothing, except appendEach with batches,
// whose committed batches stay.
//
// A file that cannot be written (no permission, a read-only medium, a folder without write
// permission for the engine's rollback journal) is opened read-only: it can be browsed, and
// every writer refuses with a message that says so.
//
// Dates are kept in DateVar as ISO text "yyyy-mm-dd" and times in TimeVar as "hh:mm:ss", so the
// engine compares and sorts them correctly as text; everything the user sees or types (grid,
// filter list, statistics, TODATE arguments) uses "dd.mm.yyyy", converted at this boundary.
class Journal : public QObject {
    Q_OBJECT
public:
    explicit Journal(QObject *parent = nullptr);
    ~Journal() override;

    bool isOpen() const;
    QString path() const;
    // The file was opened read-only (see above).
    bool isReadOnly() const { return m_readOnly; }
    // The questions' word index is there and up to date (see open()): searches read it. When
    // it is not, searches read every question, which takes longer; searchNote() says why.
    bool hasTextIndex() const { return m_textIndex; }
    // Why searches go without the word index (Russian); empty when they use it.
    QString searchNote() const;
    // How long a statement waits for another program's lock before it fails as busy.
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

    // Appends one record to RGeksa (Id assigned by the table).
    void append(const JournalRecord &record);

    qint64 count(const JournalFilter &filter = {}) const;
    // Calls visit for every record that passes the filter, in Id order; visit returns false to stop.
    void forEach(const JournalFilter &filter, const std::function<bool(const JournalRecord &)> &visit) const;

    // --- Opening (journal.cpp) and files (journal_file.cpp, journal_users.cpp) ------------------

    // The stored password text and its Base64 decoding.
    static QString storedPassword() { return QStringLiteral("Qk5hUtL0rWx2"); }
    static QByteArray textBase(const QString &text);

    // Opens an existing journal file (never creates one). On failure (JournalError) the
    // connection is closed and the file untouched. A writable journal without the questions'
    // word index, or with one that does not match its records (written by an older version),
    // gets it built here, reporting textIndexProgress; when that fails the journal opens
    // without it.
    void open(const QString &path);
    void close();
    // A new empty journal file with both tables and their indexes; refuses an existing file
    // (JournalError).
    static void create(const QString &path);
    // Copies the empty template to target (created or replaced) and gives it the template's
    // modification time. The target is replaced only once the whole copy is written, so a
    // failed copy leaves whatever was there. A template that is missing, unreadable or does not
    // open as a journal throws the message that asks to reinstall, and nothing is written.
    static void copyTemplate(const QString &templatePath, const QString &target);
    // A user-facing explanation of a failure (Russian).
    static QString failureText(JournalFailure why);

    // DisplayName of every RUser record in table order.
    QStringList userNames() const;
    // The users directory (journal_users.cpp). Every one of these throws yw::Error when the
    // engine fails (busy, damaged, read-only, I/O); a read-only journal refuses every change.
    // Every RUser record in table order.
    QList<UserRecord> users() const;
    // Appends a record at the end of the table and answers its row.
    qint64 addUser(const UserRecord &user);
    // Overwrites every field of the record at `rowId`; on a table without that row (emptied
    // meanwhile) the record is appended instead. Answers the row written.
    qint64 updateUser(qint64 rowId, const UserRecord &user);
    // Deletes the record at `rowId`; a row that is not there any more is no error.
    void removeUser(qint64 rowId);
    // The users list file: one display name a line, code page 1251, CR LF. When it cannot be
    // written the previous file is unchanged.
    static void writeUserList(const QString &fileName, const QStringList &names);
    // The names of that file, blank lines left out. A missing or unreadable file throws
    // (ErrorKind::Io).
    static QStringList readUserList(const QString &fileName);

    // --- Records (journal.cpp) ---------------------------------------------------------------

    // Appends many records in one transaction (the command line's generator).
    void appendAll(const QList<JournalRecord> &records);
    // Appends count records made one by one by make(i), committing every batch records
    // (0: all in one transaction); changed() is emitted once at the end.
    void appendEach(qint64 count, const std::function<JournalRecord(qint64)> &make, qint64 batch = 0);
    std::optional<JournalRecord> record(qint64 id) const;
    // Records with the given Ids, in the order given (missing Ids are left out).
    QList<JournalRecord> records(const QVector<qint64> &ids) const;
    // The records that pass the filter with Ids from firstId to lastId, in Id order.
    QList<JournalRecord> recordsBetween(qint64 firstId, qint64 lastId, const JournalFilter &filter = {}) const;
    // The Ids of the records that pass the filter, ascending.
    QVector<qint64> ids(const JournalFilter &filter = {}) const;
    // The smallest and largest Id and the number of records. When last - first + 1 == count
    // the Ids have no gaps, and a view can address a large journal without listing them.
    struct IdRange {
        qint64 first = 0, last = -1, count = 0;
        bool contiguous() const { return last - first + 1 == count; }
    };
    IdRange idRange() const;
    // The smallest and largest Id alone (count holds last - first + 1): two lookups, where
    // idRange() reads a whole index to count.
    IdRange idBounds() const;
    void remove(qint64 id);
    // Removes every journal record; RUser is untouched. The file as it was is kept first in
    // backupPath(): when that copy cannot be written, nothing is removed (yw::Error).
    void clear();
    // Rewrites the file without its free space, after keeping the file as it was in
    // backupPath() (refused like clear() when the copy cannot be written).
    void compact();
    // Where clear() and compact() keep the file as it was before them: "<file>.bak" beside it,
    // one copy, replaced by the next. Renamed back to the journal's name, it is the journal.
    static QString backupPath(const QString &journalPath);

    // --- Browser queries (journal_filter.cpp, journal_statistics.cpp) --------------------------

    // The fields the filter may use (a whitelist: field names reach SQL as identifiers).
    static bool isFilterField(const QString &field);
    // Distinct values of a filter field as display texts, in the engine's order.
    QStringList distinctValues(const QString &field) const;
    // Runs one statistics statement; from/to matter only for DateRange (both included).
    JournalTable statistics(JournalStatistics which, const JournalFilter &filter, const QString &from,
                            const QString &to) const;
    // The statement text of a statistics query with its parameters as '?' (for the command line
    // and the benchmarks); a search reads the word index unless textIndex is false.
    static QString statisticsSql(JournalStatistics which, const JournalFilter &filter, bool textIndex = true);
    // The hexagram and line counts of the records the filter keeps, by casting method and
    // variant, for the chart of cast against expected counts (journal_hexstats.cpp).
    hexstats::Tally castTally(const JournalFilter &filter) const;

    // Display form of stored values, and back.
    static QString displayDate(const QString &stored);
    static QString storedDate(const QString &display);

    // The open connection, for a window that reads or writes RUser through the same file.
    sqlite3 *handle() const { return m_db; }
    // A number that changes whenever another connection (another program, or another Journal
    // of this one) has committed a change to the file; this connection's own changes leave it.
    // A view that compares it with the one it last read knows whether to read again. 0 when
    // the journal is closed or the number cannot be read.
    qint64 dataVersion() const;
    // Makes the statement running on this connection stop soon with an error; callable from
    // another thread while the connection is open.
    void interrupt() const;

    // The error a failed engine call gives, in Russian, with the engine's words and the path.
    Error engineError(int rc) const;

signals:
    // Records were appended or deleted.
    void changed();
    // Building the word index while opening: done of total records so far.
    void textIndexProgress(qint64 done, qint64 total);
    // The whole content may be different now: another file was opened or closed, or the
    // journal was cleared or compacted. Views drop their filters and reread everything.
    void reset();

private:
    void exec(const char *sql) const;
    void checkWritable() const;
    void openTextIndex();
    void buildTextIndex(bool exists);
    void indexRecord(qint64 id, const QString &question);
    // The chart's counts kept in the file (RGeksaTally, journal_hexstats.cpp), and the way
    // without them.
    bool tallyCurrent() const;
    void buildTally() const;
    hexstats::Tally keptTally() const;
    hexstats::Tally countedTally(const JournalFilter &filter) const;
    qint64 lastGivenId() const;
    void tallyRemoval(TallyChanges &changes, qint64 id) const;
    // Copies the file to backupPath(); called inside a write transaction (journal_file.cpp).
    // `refused` ends the message when it fails: what was not done.
    void keepBackup(const QString &refused);

    sqlite3 *m_db = nullptr;
    bool m_textIndex = false;
    QString m_textIndexFailure;
    mutable bool m_tallyKept = false; // the tally's tables are in the file
    QString m_path;
    bool m_readOnly = false;
};

} // namespace yw
