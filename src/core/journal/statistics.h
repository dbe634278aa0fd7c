#pragma once

// The results browser's statistics statements and what they give; Journal::statistics runs
// them (journal_statistics.cpp).

#include <QStringList>

#include <vector>

namespace yw {

// The result of a statistics statement: column titles and rows of display texts. A period of
// years can give a million rows of a few repeated values, so each distinct text is kept once
// and the cells hold its index.
struct JournalTable {
    QStringList columns;
    QStringList texts;          // each distinct cell text once
    std::vector<quint32> cells; // row by row, indexes into texts

    qsizetype rowCount() const { return columns.isEmpty() ? 0 : qsizetype(cells.size()) / columns.size(); }
    const QString &cell(qsizetype row, qsizetype column) const
    {
        return texts[cells[size_t(row * columns.size() + column)]];
    }
    QStringList row(qsizetype r) const;
};

// The three statistics statements of the results browser.
enum class JournalStatistics { OldCounts, YoungCounts, DateRange };

} // namespace yw
