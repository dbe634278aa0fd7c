// The sectioned text reader of the interpretation files. The input is a text file's bytes
// (code page 1251); after a NUL byte, the key of the section to read.

#include "fuzzkit.h"

#include "base/cp1251.h"
#include "base/error.h"
#include "divination/texts.h"

#include <QStringList>

namespace {

void checkTrim(const QString &line)
{
    const QString t = yw::trimBlanks(line);
    fuzzkit::require(line.contains(t), "the trimmed line is part of the line");
    fuzzkit::require(t.isEmpty() || (t.front().unicode() > 0x20 && t.back().unicode() > 0x20),
                     "no blank or control character at either end");
}

void checkSection(const QStringList &lines, const QString &key, const QStringList &section)
{
    fuzzkit::require(section.size() <= lines.size(), "a section is never longer than the file");
    for (const QString &line : section)
        fuzzkit::require(!line.startsWith(QLatin1String("[%")), "a marker line ends a section");
    bool keyLine = false;
    for (const QString &line : lines)
        keyLine = keyLine || yw::trimBlanks(line) == key;
    fuzzkit::require(keyLine || section.isEmpty(), "a key without its line has no section");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzzkit::Halves in = fuzzkit::halves(fuzzkit::bytes(data, size));
    fuzzkit::writeScratch(QStringLiteral("Sample.dat"), in.first);
    const QStringList lines = yw::splitLines(yw::fromCp1251(in.first));
    for (const QString &line : lines)
        checkTrim(line);

    QStringList keys = {QStringLiteral("[%Desc]"), QStringLiteral("[%01]"), QStringLiteral("[%64]")};
    if (in.split)
        keys.append(yw::fromCp1251(in.second));
    const bool sectioned = yw::isSectionedText(in.first);
    for (const QString &key : keys) {
        QStringList section;
        try {
            section = yw::InterKey(key, QStringLiteral("Sample.dat"), fuzzkit::scratch());
        } catch (const yw::Error &e) {
            // Only a file that is not a sectioned text (empty, without sections, with a zero byte
            // or in UTF-8) is refused, and as a damaged one.
            fuzzkit::require(!sectioned && e.kind() == yw::ErrorKind::Damaged,
                             "a file that is there is read unless it is damaged");
            continue;
        }
        fuzzkit::require(sectioned, "a damaged file is refused");
        fuzzkit::require(section == yw::sectionOf(lines, key), "the file and the lines in memory agree");
        checkSection(lines, key, section);
    }
    return 0;
}
