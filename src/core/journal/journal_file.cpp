#include "journal/journal.h"

#include "journal/engine.h"

#include "journal/schema.h"

#include "base/installed.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace yw {

using namespace engine;

QByteArray Journal::textBase(const QString &text)
{
    // Characters outside the alphabet are skipped; a trailing group of fewer than four
    // values gives nothing.
    QByteArray out;
    int values[4];
    int n = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        int v;
        if (c >= u'A' && c <= u'Z')
            v = c - u'A';
        else if (c >= u'a' && c <= u'z')
            v = c - u'a' + 26;
        else if (c >= u'0' && c <= u'9')
            v = c - u'0' + 52;
        else if (c == u'+')
            v = 62;
        else if (c == u'/')
            v = 63;
        else if (c == u'=')
            v = -1; // end
        else
            continue;
        values[n++] = v;
        if (n < 4)
            continue;
        n = 0;
        // An "end" in the first two places is not a valid group; its bits count as zero.
        const int a = std::max(values[0], 0), b = std::max(values[1], 0);
        out.append(char((a << 2) | (b >> 4)));
        if (values[2] < 0)
            break;
        out.append(char(((b & 0x0F) << 4) | (values[2] >> 2)));
        if (values[3] < 0)
            break;
        out.append(char(((values[2] & 0x03) << 6) | values[3]));
    }
    return out;
}

void Journal::create(const QString &path)
{
    const QFileInfo info(path);
    const QString where = QDir::toNativeSeparators(info.absoluteFilePath());
    auto fail = [&](JournalFailure reason, ErrorKind kind, const QString &detail = {}) {
        throw JournalError(reason, kind, failureText(reason), where, detail);
    };
    if (info.exists())
        fail(JournalFailure::Exists, ErrorKind::BadInput);
    if (!QFileInfo(info.absolutePath()).isDir())
        fail(JournalFailure::MissingFolder, ErrorKind::Io);
    if (!folderWritable(path))
        fail(JournalFailure::ReadOnlyFolder, ErrorKind::ReadOnly);
    removeCompanions(info.absoluteFilePath());

    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString detail;
    bool ok = rc == SQLITE_OK && prepareConnection(db) == SQLITE_OK;
    if (ok) {
        QByteArray script = "BEGIN;";
        for (const QString &sql : journal_schema::statements())
            script += sql.toUtf8() + ";";
        script += "COMMIT;";
        char *message = nullptr;
        rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, &message);
        ok = rc == SQLITE_OK;
        if (message) {
            detail = QString::fromUtf8(message);
            sqlite3_free(message);
        }
    } else if (db) {
        detail = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close_v2(db);
    if (!ok) {
        QFile::remove(path);
        fail(JournalFailure::Engine, kindOf(rc), detail);
    }
}

namespace {

// Whether the template's bytes open as a journal. The template itself is never opened (an
// installed one cannot be written, and opening may want to): a copy in a temporary folder is.
bool opensAsJournal(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    const QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("template.db"));
    QFile copy(probe);
    // Nowhere to try it: opening the new journal will tell.
    if (!dir.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        return true;
    copy.close();
    try {
        Journal journal;
        journal.open(probe);
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

void Journal::copyTemplate(const QString &templatePath, const QString &target)
{
    const QString what = QStringLiteral("шаблон базы данных");
    const QByteArray bytes = readInstalledFile(templatePath, what);
    // A damaged template would replace the target with a file no one can open.
    if (!opensAsJournal(bytes))
        throw installedFileError(InstalledFault::Damaged, templatePath, what);
    const QDateTime modified = QFileInfo(templatePath).lastModified();

    const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath());
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw Error(ErrorKind::Io, QStringLiteral("Каталог для базы данных не найден."), folder);
    // A new journal in a folder without write permission could only ever be read.
    if (!folderWritable(target))
        throw Error(ErrorKind::ReadOnly,
                    QStringLiteral("Нет права записи в каталог: новую базу данных там создать нельзя."), folder);
    QSaveFile out(target);
    bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    // A rollback journal left beside the old file must not be replayed onto the new one: it
    // goes before the new file takes the old one's place.
    if (ok)
        removeCompanions(QFileInfo(target).absoluteFilePath());
    if (!ok || !out.commit())
        throw Error(ErrorKind::Io, QStringLiteral("Не удается записать файл базы данных."),
                    QDir::toNativeSeparators(target), out.errorString());
    QFile written(target);
    if (written.open(QIODevice::ReadWrite))
        written.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace yw

namespace yw {

QString Journal::backupPath(const QString &journalPath)
{
    return QFileInfo(journalPath).absoluteFilePath() + QStringLiteral(".bak");
}

// The caller holds the write lock, so the file holds committed pages only and no other program
// changes it meanwhile. The bytes are read through the engine's own descriptor: opening and
// closing a second one would drop every lock this process holds on the file, as POSIX record
// locks belong to the process, not to the descriptor. The copy goes to a temporary name and
// replaces an older backup only once it is whole.
void Journal::keepBackup(const QString &refused)
{
    const QString target = backupPath(m_path);
    auto fail = [&](const QString &detail) {
        throw Error(ErrorKind::Io,
                    QStringLiteral("Не удалось сохранить резервную копию журнала, поэтому %1.").arg(refused),
                    QDir::toNativeSeparators(target), detail);
    };
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        fail(QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errstr(rc)));

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        fail(out.errorString());
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; at < size;) {
        const int n = int(std::min<sqlite3_int64>(chunk.size(), size - at));
        if (const int rc = file->pMethods->xRead(file, chunk.data(), n, at); rc != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errstr(rc)));
        if (out.write(chunk.constData(), n) != n)
            fail(out.errorString());
        at += n;
    }
    // The copy holds the same records as the journal: no one may read it who may not read that.
    out.setPermissions(QFileInfo(m_path).permissions());
    if (!out.commit())
        fail(out.errorString());
}

} // namespace yw
