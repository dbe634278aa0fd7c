#pragma once

#include "journal/journalrecord.h"

#include <random>

namespace yw {

// Journal records for tests, demonstrations and benchmarks, each one the program itself could
// have written. Divinations ("Программный расчет") are cast by the divination window's own
// methods under the casting variant of the interpretation named in the record: coins and dice
// throw by the window's random source, Xiantian and the numerological method compute from the
// record's date and hour. Manual entries ("Ручной ввод") carry the manual entry window's
// methods, lines as a person might enter them and the warning mark that window sets by itself.
// Several users (one with an apostrophe), dates over many years. The same seed gives the same
// records.
class JournalGenerator {
public:
    explicit JournalGenerator(quint32 seed = 1);
    JournalRecord next();

    static QStringList userNames();

private:
    int pick(int n);

    std::mt19937 m_random;
};

} // namespace yw
