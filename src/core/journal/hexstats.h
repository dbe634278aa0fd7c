#pragma once

// How often the journal's hexagrams and lines came out against what the casting methods' odds
// lead one to expect, and Pearson's chi-square test of the difference.

#include "base/programstate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace yw::hexstats {

// The odds of one line of a method and variant: the chances of 6, 7, 8 and 9, in that order.
using LineOdds = std::array<double, 4>;

// The casting methods whose odds are known; the date and question methods are not random.
enum class OddsMethod { Coins, Dice, Yarrow };

LineOdds lineOdds(OddsMethod method, CastVariant variant);
// The method a journal's method text names ("Метод 3 монет" and the like), or nothing for the
// date and question methods and for records without a stated method.
std::optional<OddsMethod> oddsMethodOf(const QString &methodText);
// The casting variant of an interpretation's display name, or nothing for an unknown name.
std::optional<CastVariant> variantOfInterpretation(const QString &displayName);
// "Метод 3 монет (Вариант большинства)" and the like.
QString groupTitle(OddsMethod method, CastVariant variant);

// The chance of each hexagram (index = King Wen number - 1) under line odds; the old hexagram
// reads the moving lines as they fell, the young one after they changed.
std::array<double, 64> hexagramOdds(const LineOdds &odds, bool young);

// A hexagram's name: "Тай — Расцвет" for 11.
QString hexagramName(int number);
// A hexagram by its two trigrams, the upper first: "Кунь над Цянь" for 11.
QString hexagramTrigrams(int number);

// Records of one method and variant taken together.
struct Group {
    OddsMethod method = OddsMethod::Coins;
    CastVariant variant = CastVariant::Weighted;
    qint64 records = 0;
    std::array<qint64, 4> lines{}; // how many lines of 6, 7, 8, 9
};

// What the journal gives: the old and young hexagram counts of the records with known odds, their groups,
// and how many records were left out (their method's odds are unknown).
struct Tally {
    std::array<qint64, 64> observedOld{};
    std::array<qint64, 64> observedYoung{};
    std::vector<Group> groups;
    qint64 leftOut = 0;
    Group &group(OddsMethod method, CastVariant variant);
};

// Pearson's test over cells of observed and expected counts. Cells expected fewer than five
// times are merged, the smallest first, until every merged cell expects five at least.
struct ChiSquare {
    bool valid = false; // fewer than two cells after merging: no test
    double statistic = 0;
    int degreesOfFreedom = 0;
    double pValue = 1;
    int cells = 0;  // after merging
    int merged = 0; // original cells that went into merged ones
};
ChiSquare chiSquare(const std::vector<double> &observed, const std::vector<double> &expected);

// The regularized upper incomplete gamma function Q(a, x) = Γ(a, x) / Γ(a), a > 0, x >= 0.
double upperGammaQ(double a, double x);
// The chance of a chi-square of `df` degrees of freedom at least `statistic`.
double chiSquarePValue(double statistic, int degreesOfFreedom);

// The whole picture for the chart: counts, expectations and the test.
struct Report {
    bool young = false;
    std::array<qint64, 64> observed{};
    std::array<double, 64> expected{};
    qint64 records = 0; // with known odds
    qint64 leftOut = 0;
    std::vector<Group> groups;
    ChiSquare test;
};
Report makeReport(const Tally &tally, bool young);
// "χ² = 58,31; степеней свободы: 63; p = 0,64 — выпадения согласуются со случайностью".
QString testLine(const Report &report);
// The note on the records left out, empty when there are none.
QString leftOutNote(const Report &report);

} // namespace yw::hexstats
