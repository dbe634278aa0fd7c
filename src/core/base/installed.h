#pragma once

#include "base/error.h"

#include <QByteArray>
#include <QString>

namespace yw {

// What is wrong with a file that comes with the program (texts, cards, sounds, help pages, the
// places index, the journal template). Nobody edits these by hand: the cure is always to
// reinstall the program, and the message says so.
enum class InstalledFault {
    Missing,    // no such file
    Unreadable, // something is there, but it cannot be read as a file (a folder, no permission)
    Damaged,    // it reads, but it is not what the program installed (empty, cut short, foreign)
};

// "Файл «start.wav» (звук) не найден. Чтобы восстановить его, переустановите программу." with the
// file's path on a line of its own. `what` says in a few words what the file is for; without it
// the file's name stands alone.
Error installedFileError(InstalledFault fault, const QString &path, const QString &what = {});

// The whole content of an installed file, or its first `limit` bytes when limit >= 0. Throws
// installedFileError (Missing or Unreadable) when there is no regular file to read.
QByteArray readInstalledFile(const QString &path, const QString &what = {}, qint64 limit = -1);

// A wave file as the sound player takes it: a RIFF container of WAVE data with its format
// chunk. Throws installedFileError when the file is missing, unreadable or anything else.
void checkWaveFile(const QString &path, const QString &what);

} // namespace yw
