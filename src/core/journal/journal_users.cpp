#include "journal/journal.h"

#include "journal/columns.h"
#include "journal/engine.h"

#include "base/cp1251.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace yw {

using namespace engine;

namespace {

// "rowid, DisplayName, ..., SexName": the row first, then the fields in table order.
const QString &userSelect()
{
    static const QString sql =
        QStringLiteral("SELECT rowid, %1 FROM RUser ORDER BY rowid").arg(columns::nameList(columns::kUsers));
    return sql;
}

// The 14 fields as parameters 1..14, in table order.
void bindUser(Statement &s, const UserRecord &u)
{
    s.bind(1, u.displayName);
    s.bind(2, u.fName);
    s.bind(3, u.sName);
    s.bind(4, u.mName);
    if (u.bornDate.isValid())
        s.bind(5, u.bornDate.toString(Qt::ISODate));
    else
        s.bindNull(5);
    s.bind(6, u.bornTime);
    s.bind(7, u.bornTown);
    s.bind(8, u.townLat);
    s.bind(9, u.sLat);
    s.bind(10, u.townLon);
    s.bind(11, u.sLon);
    s.bind(12, u.townGmt);
    s.bind(13, qint64(u.formatDisplay));
    s.bind(14, u.sexName);
}

UserRecord readUser(const Statement &s)
{
    UserRecord u;
    u.rowId = s.integer(0);
    u.displayName = s.text(1);
    u.fName = s.text(2);
    u.sName = s.text(3);
    u.mName = s.text(4);
    u.bornDate = QDate::fromString(s.text(5), Qt::ISODate);
    u.bornTime = s.text(6);
    u.bornTown = s.text(7);
    u.townLat = s.text(8);
    u.sLat = s.text(9);
    u.townLon = s.text(10);
    u.sLon = s.text(11);
    u.townGmt = s.text(12);
    u.formatDisplay = int(s.integer(13));
    u.sexName = s.text(14);
    return u;
}

} // namespace

QStringList Journal::userNames() const
{
    if (!m_db)
        return {}; // a closed journal has no records
    QStringList names;
    Statement s(m_db, QStringLiteral("SELECT DisplayName FROM RUser ORDER BY rowid"));
    checkPrepared(*this, s);
    while (nextRow(*this, s))
        names << s.text(0);
    return names;
}

QList<UserRecord> Journal::users() const
{
    if (!m_db)
        throw Error(notOpenText());
    QList<UserRecord> out;
    Statement s(m_db, userSelect());
    checkPrepared(*this, s);
    while (nextRow(*this, s))
        out << readUser(s);
    return out;
}

qint64 Journal::addUser(const UserRecord &user)
{
    checkWritable();
    static const QString sql = [] {
        QString marks;
        for (std::size_t i = 0; i < columns::kUsers.size(); ++i)
            marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        return QStringLiteral("INSERT INTO RUser (%1) VALUES (%2)").arg(columns::nameList(columns::kUsers), marks);
    }();
    Statement s(m_db, sql);
    checkPrepared(*this, s);
    bindUser(s, user);
    if (const int rc = s.step(); rc != SQLITE_DONE)
        throw engineError(rc);
    return sqlite3_last_insert_rowid(m_db);
}

qint64 Journal::updateUser(qint64 rowId, const UserRecord &user)
{
    checkWritable();
    static const QString sql = [] {
        QStringList sets;
        for (const columns::Column &c : columns::kUsers)
            sets << QStringLiteral("%1 = ?%2").arg(c.fieldName()).arg(sets.size() + 1);
        return QStringLiteral("UPDATE RUser SET %1 WHERE rowid = ?%2")
            .arg(sets.join(QStringLiteral(", ")))
            .arg(sets.size() + 1);
    }();
    Statement s(m_db, sql);
    checkPrepared(*this, s);
    bindUser(s, user);
    s.bind(int(columns::kUsers.size()) + 1, rowId);
    if (const int rc = s.step(); rc != SQLITE_DONE)
        throw engineError(rc);
    if (sqlite3_changes(m_db) == 0)
        return addUser(user);
    return rowId;
}

void Journal::removeUser(qint64 rowId)
{
    checkWritable();
    Statement s(m_db, QStringLiteral("DELETE FROM RUser WHERE rowid = ?"));
    checkPrepared(*this, s);
    s.bind(1, rowId);
    if (const int rc = s.step(); rc != SQLITE_DONE)
        throw engineError(rc);
}

void Journal::writeUserList(const QString &fileName, const QStringList &names)
{
    // A short write (a full disk) is a failure too: the file would lose the names past it.
    const QByteArray bytes = joinCrLf(names);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(ErrorKind::Io, QStringLiteral("Не удается записать список пользователей."),
                    QDir::toNativeSeparators(fileName), file.errorString());
}

QStringList Journal::readUserList(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Io, QStringLiteral("Не удается прочитать список пользователей."),
                    QDir::toNativeSeparators(fileName), file.errorString());
    QStringList names;
    for (const QString &line : splitLines(fromCp1251(file.readAll())))
        if (!line.isEmpty())
            names.append(line);
    return names;
}

} // namespace yw
