// The users list file the users window keeps beside the settings. The input is the file's bytes.

#include "fuzzkit.h"

#include "base/error.h"
#include "journal/journal.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzkit::writeScratch(QStringLiteral("userch.dat"), fuzzkit::bytes(data, size));
    QStringList names;
    try {
        names = yw::Journal::readUserList(path);
    } catch (const yw::Error &) {
        fuzzkit::require(false, "a file that is there can be read");
    }
    for (const QString &name : names) {
        fuzzkit::require(!name.isEmpty(), "blank lines are left out");
        fuzzkit::require(!name.contains(u'\n'), "one name a line");
    }

    // What the window writes it reads back, but for characters outside the code page, which
    // are written as '?'.
    const QString again = path + QStringLiteral(".new");
    try {
        yw::Journal::writeUserList(again, names);
        const QStringList back = yw::Journal::readUserList(again);
        fuzzkit::require(back.size() == names.size(), "as many names back as written");
        for (qsizetype i = 0; i < names.size(); ++i) {
            QString expected = names[i];
            expected.replace(QChar(0xFFFD), QLatin1Char('?'));
            fuzzkit::require(back[i] == expected, "each name back as written");
        }
    } catch (const yw::Error &) {
        fuzzkit::require(false, "the scratch folder can be written");
    }
    return 0;
}
