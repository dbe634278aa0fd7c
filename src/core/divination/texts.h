#pragma once

#include "base/programstate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace yw {

// The four interpretation variants, in the order every list offers them: the one list of the
// interpretation files.
struct InterpretationVariant {
    QString displayName;
    QString fileName;
    CastVariant castVariant;
    // The manual entry's warning box can be ticked with this text.
    bool warningBox;
};
const QList<InterpretationVariant> &interpretationVariants();
QStringList interpretationNames();
// The variant at a list position, or nothing outside the list.
const InterpretationVariant *interpretationAt(int index);

// Maps a display name to its file and casting variant and makes them the program's current
// interpretation; a name outside the table changes nothing. Returns the current file name.
QString IntNameFile(const QString &displayName);

// The lines of the section "key" of a sectioned text file in textDir (the program's "Text"
// folder). Key lines match trimmed; any line whose first two characters are "[%" ends a section;
// a key that occurs several times gives all its sections in file order. Throws yw::Error when the
// file cannot be opened, and when it is not such a text (see isSectionedText): a damaged file
// must not pass for one whose sections are all empty.
QStringList InterKey(const QString &key, const QString &fileName, const QString &textDir);

// Whether a file's bytes can be one of the program's sectioned texts: at least one section
// marker, no zero bytes, code page 1251 rather than UTF-8. An empty file is not one.
bool isSectionedText(const QByteArray &bytes);

// A line with leading and trailing blanks and control characters removed, as key lines compare.
QString trimBlanks(const QString &line);

// The same rules on text already in memory (lines as read, without line ends).
QStringList sectionOf(const QStringList &lines, const QString &key);

// "<programDir>/Text"
QString textDirOf(const QString &programDir);

} // namespace yw
