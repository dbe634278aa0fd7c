#include "base/installed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace yw {

Error installedFileError(InstalledFault fault, const QString &path, const QString &what)
{
    QString name = QStringLiteral("«%1»").arg(QFileInfo(path).fileName());
    if (!what.isEmpty())
        name += QStringLiteral(" (%1)").arg(what);
    QString state;
    ErrorKind kind = ErrorKind::Io;
    switch (fault) {
    case InstalledFault::Missing: state = QStringLiteral("не найден"); break;
    case InstalledFault::Unreadable: state = QStringLiteral("не удается прочитать"); break;
    case InstalledFault::Damaged:
        state = QStringLiteral("поврежден");
        kind = ErrorKind::Damaged;
        break;
    }
    return Error(kind, QStringLiteral("Файл %1 %2. Чтобы восстановить его, переустановите программу.").arg(name, state),
                 QDir::toNativeSeparators(path));
}

QByteArray readInstalledFile(const QString &path, const QString &what, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw installedFileError(InstalledFault::Missing, path, what);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw installedFileError(InstalledFault::Unreadable, path, what);
    QByteArray bytes = limit >= 0 ? file.read(limit) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw installedFileError(InstalledFault::Unreadable, path, what);
    return bytes;
}

void checkWaveFile(const QString &path, const QString &what)
{
    // "RIFF", the size of what follows, "WAVE", then the format chunk: enough to tell a sound
    // from anything else, and a whole one from one cut short, without reading all of it each
    // time it plays.
    const QByteArray head = readInstalledFile(path, what, 16);
    const bool whole = head.size() == 16 && head.startsWith("RIFF") &&
                       head.mid(8, 8) == QByteArrayLiteral("WAVEfmt ") &&
                       qFromLittleEndian<quint32>(head.constData() + 4) + qint64(8) == QFileInfo(path).size();
    if (!whole)
        throw installedFileError(InstalledFault::Damaged, path, what);
}

} // namespace yw
