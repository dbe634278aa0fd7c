#pragma once

// The King Wen sequence, written out by hand for the tests: each hexagram's number, its line
// code (7 yang, 8 yin, the top line first) and its upper and lower trigram. Nothing here comes
// from the program; the tests compare the program against it.

#include <QString>

#include <array>

namespace yw::test {

struct KingWenRow {
    int number;
    const char16_t *lineCode;
    const char16_t *upper;
    const char16_t *lower;
};

// Trigrams, top line first: Цянь 777 (heaven), Дуй 877 (lake), Ли 787 (fire), Чжень 887
// (thunder), Сюнь 778 (wind), Кань 878 (water), Гэнь 788 (mountain), Кунь 888 (earth).
inline constexpr std::array<KingWenRow, 64> kKingWen = {{
    {1, u"777777", u"Цянь", u"Цянь"},   {2, u"888888", u"Кунь", u"Кунь"},   {3, u"878887", u"Кань", u"Чжень"},
    {4, u"788878", u"Гэнь", u"Кань"},   {5, u"878777", u"Кань", u"Цянь"},   {6, u"777878", u"Цянь", u"Кань"},
    {7, u"888878", u"Кунь", u"Кань"},   {8, u"878888", u"Кань", u"Кунь"},   {9, u"778777", u"Сюнь", u"Цянь"},
    {10, u"777877", u"Цянь", u"Дуй"},   {11, u"888777", u"Кунь", u"Цянь"},  {12, u"777888", u"Цянь", u"Кунь"},
    {13, u"777787", u"Цянь", u"Ли"},    {14, u"787777", u"Ли", u"Цянь"},    {15, u"888788", u"Кунь", u"Гэнь"},
    {16, u"887888", u"Чжень", u"Кунь"}, {17, u"877887", u"Дуй", u"Чжень"},  {18, u"788778", u"Гэнь", u"Сюнь"},
    {19, u"888877", u"Кунь", u"Дуй"},   {20, u"778888", u"Сюнь", u"Кунь"},  {21, u"787887", u"Ли", u"Чжень"},
    {22, u"788787", u"Гэнь", u"Ли"},    {23, u"788888", u"Гэнь", u"Кунь"},  {24, u"888887", u"Кунь", u"Чжень"},
    {25, u"777887", u"Цянь", u"Чжень"}, {26, u"788777", u"Гэнь", u"Цянь"},  {27, u"788887", u"Гэнь", u"Чжень"},
    {28, u"877778", u"Дуй", u"Сюнь"},   {29, u"878878", u"Кань", u"Кань"},  {30, u"787787", u"Ли", u"Ли"},
    {31, u"877788", u"Дуй", u"Гэнь"},   {32, u"887778", u"Чжень", u"Сюнь"}, {33, u"777788", u"Цянь", u"Гэнь"},
    {34, u"887777", u"Чжень", u"Цянь"}, {35, u"787888", u"Ли", u"Кунь"},    {36, u"888787", u"Кунь", u"Ли"},
    {37, u"778787", u"Сюнь", u"Ли"},    {38, u"787877", u"Ли", u"Дуй"},     {39, u"878788", u"Кань", u"Гэнь"},
    {40, u"887878", u"Чжень", u"Кань"}, {41, u"788877", u"Гэнь", u"Дуй"},   {42, u"778887", u"Сюнь", u"Чжень"},
    {43, u"877777", u"Дуй", u"Цянь"},   {44, u"777778", u"Цянь", u"Сюнь"},  {45, u"877888", u"Дуй", u"Кунь"},
    {46, u"888778", u"Кунь", u"Сюнь"},  {47, u"877878", u"Дуй", u"Кань"},   {48, u"878778", u"Кань", u"Сюнь"},
    {49, u"877787", u"Дуй", u"Ли"},     {50, u"787778", u"Ли", u"Сюнь"},    {51, u"887887", u"Чжень", u"Чжень"},
    {52, u"788788", u"Гэнь", u"Гэнь"},  {53, u"778788", u"Сюнь", u"Гэнь"},  {54, u"887877", u"Чжень", u"Дуй"},
    {55, u"887787", u"Чжень", u"Ли"},   {56, u"787788", u"Ли", u"Гэнь"},    {57, u"778778", u"Сюнь", u"Сюнь"},
    {58, u"877877", u"Дуй", u"Дуй"},    {59, u"778878", u"Сюнь", u"Кань"},  {60, u"878877", u"Кань", u"Дуй"},
    {61, u"778877", u"Сюнь", u"Дуй"},   {62, u"887788", u"Чжень", u"Гэнь"}, {63, u"878787", u"Кань", u"Ли"},
    {64, u"787878", u"Ли", u"Кань"},
}};

// The number of a line code of 7s and 8s (top first), 0 when it is none.
inline int kingWenNumberOf(const QString &lineCode)
{
    for (const KingWenRow &row : kKingWen)
        if (lineCode == QStringView(row.lineCode))
            return row.number;
    return 0;
}

// The line values of hexagram `number` as a record keeps them, line 1 (the bottom) first.
inline QString linesBottomFirst(int number)
{
    const QString top = QString::fromUtf16(kKingWen.at(size_t(number - 1)).lineCode);
    QString bottom;
    for (qsizetype i = top.size() - 1; i >= 0; --i)
        bottom.append(top.at(i));
    return bottom;
}

} // namespace yw::test
