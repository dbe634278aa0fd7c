#pragma once

// The columns of the journal's two tables, written once. The schema, the record mapping, the
// workbook's caption row, the results browser's grid and filter lists, the command line's
// filter checks and the benchmarks all read these lists.

#include <QString>

#include <array>
#include <cstddef>

namespace yw::columns {

// What values a column holds, for the checks of typed filter values.
enum class Kind {
    Id,       // record number, 1 and up
    Date,     // stored "yyyy-mm-dd", shown and typed "dd.mm.yyyy"
    Time,     // "hh:mm:ss"
    Text,     // any text
    Hexagram, // 1..64
    Young,    // 0..64: 0 when the cast had no moving line
    Line,     // "6".."9"
    Mark,     // "!" or empty
};

struct Column {
    const char *name;        // the field's name in the table (also the workbook's caption)
    const char *declaration; // its type in CREATE TABLE
    Kind kind;
    const char16_t *gridTitle; // the results browser's column title
    int gridPosition;          // the column's place in the browser's grid, from 0
    // The title in the browser's filter title list; nullptr for a field the list leaves out.
    const char16_t *filterTitle;

    QString fieldName() const { return QLatin1String(name); }
    QString title() const { return QString::fromUtf16(gridTitle); }
};

// Table RGeksa in its field order (writers append by position, so the order is the format).
inline constexpr std::array<Column, 17> kJournal = {{
    {"Id", "INTEGER PRIMARY KEY AUTOINCREMENT", Kind::Id, u"Id", 0, nullptr},
    {"DateVar", "DATE", Kind::Date, u"Дата", 3, u"Дата"},
    {"TimeVar", "TIME", Kind::Time, u"Время", 4, nullptr},
    {"UserName", "VARCHAR(100)", Kind::Text, u"Пользователь", 1, u"Пользователь"},
    {"Question", "VARCHAR(255)", Kind::Text, u"Вопрос", 2, nullptr},
    {"GeksagrammaOld", "INTEGER", Kind::Hexagram, u"Старая Гексаграмма", 5, u"Старая Гексаграмма"},
    {"GeksagrammaYou", "INTEGER", Kind::Young, u"Молодая Гексаграмма", 6, u"Молодая Гексаграмма"},
    {"GO1", "CHAR(1)", Kind::Line, u"1", 9, nullptr},
    {"GO2", "CHAR(1)", Kind::Line, u"2", 10, nullptr},
    {"GO3", "CHAR(1)", Kind::Line, u"3", 11, nullptr},
    {"GO4", "CHAR(1)", Kind::Line, u"4", 12, nullptr},
    {"GO5", "CHAR(1)", Kind::Line, u"5", 13, nullptr},
    {"GO6", "CHAR(1)", Kind::Line, u"6", 14, nullptr},
    {"Interpretation", "VARCHAR(100)", Kind::Text, u"Интерпретация", 7, u"Интерпретация"},
    {"Attention", "CHAR(1)", Kind::Mark, u" ", 8, u"Внимание"},
    {"Method", "VARCHAR(100)", Kind::Text, u"Метод", 15, u"Метод"},
    {"Principle", "VARCHAR(50)", Kind::Text, u"Вид гадания", 16, u"Вид гадания"},
}};

// Table RUser, the users directory, in its field order. Grid positions are those of the users
// window's grid; -1 for a field it does not show.
inline constexpr std::array<Column, 14> kUsers = {{
    {"DisplayName", "VARCHAR(100)", Kind::Text, u"Отображать как", 3, nullptr},
    {"FName", "VARCHAR(50)", Kind::Text, u"Имя", 1, nullptr},
    {"SName", "VARCHAR(50)", Kind::Text, u"Фамилия", 0, nullptr},
    {"MName", "VARCHAR(50)", Kind::Text, u"Отчество", 2, nullptr},
    {"BornDate", "DATE", Kind::Date, u"Дата", 4, nullptr},
    {"BornTime", "TIME", Kind::Time, u"Время", 5, nullptr},
    {"BornTown", "VARCHAR(100)", Kind::Text, u"Город", 6, nullptr},
    {"TownLat", "VARCHAR(20)", Kind::Text, u"Широта", -1, nullptr},
    {"SLat", "VARCHAR(5)", Kind::Text, u"С/Ю", -1, nullptr},
    {"TownLon", "VARCHAR(20)", Kind::Text, u"Долгота", -1, nullptr},
    {"Slon", "VARCHAR(5)", Kind::Text, u"В/З", -1, nullptr},
    {"TownGMT", "VARCHAR(20)", Kind::Text, u"GMT", -1, nullptr},
    {"FormatDisplay", "INTEGER", Kind::Text, u"Вид имени", -1, nullptr},
    {"SexName", "VARCHAR(20)", Kind::Text, u"Пол", -1, nullptr},
}};

// The column of a table at a grid position; nullptr when there is none.
template <std::size_t N> constexpr const Column *atGridPosition(const std::array<Column, N> &table, int position)
{
    for (const Column &c : table)
        if (c.gridPosition == position)
            return &c;
    return nullptr;
}

// The column of a table by field name; nullptr for a name the table does not have.
template <std::size_t N> const Column *byName(const std::array<Column, N> &table, const QString &name)
{
    for (const Column &c : table)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// "a, b, c": the field names in table order, for statements.
template <std::size_t N> QString nameList(const std::array<Column, N> &table)
{
    QString out;
    for (const Column &c : table) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += QLatin1String(c.name);
    }
    return out;
}

// "CREATE TABLE name (field type, ...)".
template <std::size_t N> QString createTable(const char *tableName, const std::array<Column, N> &table)
{
    QString out = QStringLiteral("CREATE TABLE %1 (").arg(QLatin1String(tableName));
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0)
            out += QStringLiteral(", ");
        out += QLatin1String(table[i].name) + QLatin1Char(' ') + QLatin1String(table[i].declaration);
    }
    return out + QLatin1Char(')');
}

} // namespace yw::columns
