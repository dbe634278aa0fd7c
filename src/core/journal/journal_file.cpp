#include "journal/journal.h"

#include "journal/engine.h"

#include "journal/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool Journal::create(const QString &path, JournalFailure *why, QString *error)
{
    auto fail = [&](JournalFailure reason, const QString &detail) {
        if (why)
            *why = reason;
        if (error)
            *error = detail.isEmpty() ? failureText(reason) : detail;
        return false;
    };
    const QFileInfo info(path);
    if (info.exists())
        return fail(JournalFailure::Exists, {});
    if (!QFileInfo(info.absolutePath()).isDir())
        return fail(JournalFailure::MissingFolder, {});
    if (!folderWritable(path))
        return fail(JournalFailure::ReadOnlyFolder, {});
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
        ok = sqlite3_exec(db, script.constData(), nullptr, nullptr, &message) == SQLITE_OK;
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
        return fail(JournalFailure::Engine, detail);
    }
    if (why)
        *why = JournalFailure::None;
    return true;
}

bool Journal::copyTemplate(const QString &templatePath, const QString &target, QString *error)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Не удается прочитать шаблон базы данных %1: %2")
                         .arg(QDir::toNativeSeparators(templatePath), source.errorString());
        return false;
    }
    const QByteArray bytes = source.readAll();
    const QDateTime modified = QFileInfo(source).lastModified();
    source.close();

    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
        if (error)
            *error = QStringLiteral("Каталог для базы данных не найден: %1")
                         .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        return false;
    }
    // A new journal in a folder without write permission could only ever be read.
    if (!folderWritable(target)) {
        if (error)
            *error = QStringLiteral("Нет права записи в каталог %1: новую базу данных там создать нельзя.")
                         .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        return false;
    }
    QSaveFile out(target);
    bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    // A rollback journal left beside the old file must not be replayed onto the new one: it
    // goes before the new file takes the old one's place.
    if (ok)
        removeCompanions(QFileInfo(target).absoluteFilePath());
    if (!ok || !out.commit()) {
        if (error)
            *error = QStringLiteral("Не удается записать файл %1: %2")
                         .arg(QDir::toNativeSeparators(target), out.errorString());
        return false;
    }
    QFile written(target);
    if (written.open(QIODevice::ReadWrite))
        written.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

} // namespace yw
