#pragma once

// Changes to the chart's tally (table RGeksaTally), gathered while records are appended or
// removed and written before the transaction commits.

#include "journal/journalrecord.h"

#include <QtGlobal>

#include <array>
#include <map>
#include <string>
#include <string_view>

struct sqlite3;

namespace yw {

class Journal;

class TallyChanges {
public:
    // A record as the program writes it, counted once up (sign 1) or down (-1).
    void add(const JournalRecord &record, int sign);
    // A record as read back from the table.
    void add(std::string_view method, std::string_view interpretation, std::string_view principle, qint64 oldNumber,
             qint64 youngNumber, const std::array<qint64, 4> &lines, int sign);
    bool empty() const { return m_rows.empty(); }
    // Writes the changes and moves the stamp on by the records counted; lastIdBefore and
    // lastIdAfter are the last Id given before and after them. The stamp's last Id follows only
    // when it was right before, so that a tally already out of date stays so.
    void write(const Journal &journal, sqlite3 *db, qint64 lastIdBefore, qint64 lastIdAfter);
    void clear() { m_rows.clear(); }

    // The number of lines of each value 6, 7, 8 and 9 among six stored line values.
    template <typename Text> static std::array<qint64, 4> linesOf(const Text &values)
    {
        std::array<qint64, 4> lines{};
        for (const auto &v : values) {
            if (v.size() == 1 && v[0] >= '6' && v[0] <= '9')
                ++lines[size_t(v[0] - '6')];
        }
        return lines;
    }

private:
    struct Row {
        std::string method, interpretation, principle;
        qint64 oldNumber = 0, youngNumber = 0, records = 0;
        std::array<qint64, 4> lines{};
    };
    std::map<std::string, Row> m_rows;
    std::string m_key;
};

} // namespace yw
