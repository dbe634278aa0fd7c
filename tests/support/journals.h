#pragma once

// Journal files for tests, made and filled in one step. Check the answer (QVERIFY): a journal
// that could not be made says why in the test's output.

#include "journal/journal.h"

#include <QFile>
#include <QString>

namespace yw::test {

// A new journal at `path` (a file already there is removed first) holding `records`.
[[nodiscard]] inline bool makeJournal(const QString &path, const QList<JournalRecord> &records = {})
{
    QFile::remove(path);
    QString error;
    if (!Journal::create(path, nullptr, &error)) {
        qWarning("cannot create the journal %s: %s", qPrintable(path), qPrintable(error));
        return false;
    }
    if (records.isEmpty())
        return true;
    Journal journal;
    if (!journal.open(path, nullptr, &error) || !journal.appendAll(records, &error)) {
        qWarning("cannot fill the journal %s: %s", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

} // namespace yw::test
