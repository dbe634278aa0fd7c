#pragma once

// The journal file's layout, shared by the program, the command line (which builds the empty
// template "ibase.thb" from it) and the tests. Both writers append by position, so the order
// of the columns is part of the format.

#include "journal/columns.h"

#include <QStringList>

namespace yw::journal_schema {

// Applied to every connection right after the key, before the first read. The cipher
// settings must match the ones the file was created with.
// The engine's own page cache size (2 MB) is kept: the statements scan indexes far larger than
// any cache, and a larger one only costs a short-lived process fresh memory for every page.
inline constexpr const char *kConnectionPragmas[] = {
    "PRAGMA cipher_page_size = 4096",
    "PRAGMA foreign_keys = OFF",
};

// The statements that make an empty journal: both tables from their column lists, then the
// indexes. DateVar holds ISO "yyyy-mm-dd" text and TimeVar "hh:mm:ss" text (see Journal).
inline constexpr const char *kIndexes[] = {
    // One index per filter field: the browser's filter, its value list and the footer count
    // read an index range instead of the table. The date and user ones also carry every column
    // of the period statement, so a period is read from the index alone (a full journal's
    // period in a tenth of the time); the user/number pairs serve the two count statements.
    "CREATE INDEX RGeksa_DatePeriod ON RGeksa (DateVar, UserName, GeksagrammaOld, GeksagrammaYou)",
    "CREATE INDEX RGeksa_UserPeriod ON RGeksa (UserName, DateVar, GeksagrammaOld, GeksagrammaYou)",
    "CREATE INDEX RGeksa_GeksagrammaOld ON RGeksa (GeksagrammaOld)",
    "CREATE INDEX RGeksa_GeksagrammaYou ON RGeksa (GeksagrammaYou)",
    "CREATE INDEX RGeksa_Interpretation ON RGeksa (Interpretation)",
    "CREATE INDEX RGeksa_Attention ON RGeksa (Attention)",
    "CREATE INDEX RGeksa_Method ON RGeksa (Method)",
    "CREATE INDEX RGeksa_Principle ON RGeksa (Principle)",
    "CREATE INDEX RGeksa_UserOld ON RGeksa (UserName, GeksagrammaOld)",
    "CREATE INDEX RGeksa_UserYou ON RGeksa (UserName, GeksagrammaYou)",
};

// The questions' word index: one row a record (docid = RGeksa.Id) with its normalized words
// and their stems (see textsearch.h). The program's writers keep it up to date; a journal made
// without it gets it when first opened for writing.
inline constexpr const char *kTextIndex =
    "CREATE VIRTUAL TABLE RGeksaText USING fts4(words, stems, tokenize=unicode61)";

// The counts behind the statistics chart, so that the chart of a whole journal reads a few
// thousand rows instead of every record: for each method, interpretation, kind of divination
// and pair of hexagrams, how many records have them and how many of their lines are 6, 7, 8
// and 9. The program's writers keep it (see Journal); its stamp holds the number of records
// and the last Id given when it was last right, so that changes made by another program are
// seen and the tally made again.
inline constexpr const char *kTally[] = {
    "CREATE TABLE RGeksaTally (Method TEXT, Interpretation TEXT, Principle TEXT, Old INTEGER, Young INTEGER, "
    "Records INTEGER, Six INTEGER, Seven INTEGER, Eight INTEGER, Nine INTEGER, "
    "PRIMARY KEY (Method, Interpretation, Principle, Old, Young)) WITHOUT ROWID",
    "CREATE TABLE RGeksaTallyStamp (Records INTEGER, LastId INTEGER)",
    "INSERT INTO RGeksaTallyStamp VALUES (0, 0)",
};

inline QStringList statements()
{
    QStringList out{columns::createTable("RGeksa", columns::kJournal), columns::createTable("RUser", columns::kUsers)};
    for (const char *index : kIndexes)
        out << QLatin1String(index);
    out << QLatin1String(kTextIndex);
    for (const char *sql : kTally)
        out << QLatin1String(sql);
    return out;
}

} // namespace yw::journal_schema
