// The chart of cast against expected hexagram counts: the methods' odds, the chance of each
// hexagram, Pearson's test with its p-value, and the counts read from a journal.
#include "divination/casting.h"
#include "journal/hexstats.h"
#include "journal/journal.h"
#include "support/journals.h"
#include "support/records.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlcipher/sqlite3.h>

#include <cmath>

using namespace yw;
using namespace yw::hexstats;

Q_DECLARE_METATYPE(yw::hexstats::OddsMethod)
Q_DECLARE_METATYPE(yw::CastVariant)

class TstHexstats : public QObject {
    Q_OBJECT
private slots:
    void lineOddsOfEachMethod_data();
    void lineOddsOfEachMethod();
    void diceOddsFollowTheDiceRule();
    void methodsAndVariantsByName();
    void hexagramOddsOldAndYoung_data();
    void hexagramOddsOldAndYoung();
    void pValueAgainstTable_data();
    void pValueAgainstTable();
    void chiSquareMergesSmallCells_data();
    void chiSquareMergesSmallCells();
    void expectedCountsSumTheGroups();
    void tinyJournalOnPaper();
    void keptCountsFollowEveryChange();
    void testInWords();
};

void TstHexstats::lineOddsOfEachMethod_data()
{
    QTest::addColumn<OddsMethod>("method");
    QTest::addColumn<CastVariant>("variant");
    QTest::addColumn<QList<double>>("odds"); // 6, 7, 8, 9
    QTest::newRow("coins weighted") << OddsMethod::Coins << CastVariant::Weighted
                                    << QList<double>{1 / 8.0, 3 / 8.0, 3 / 8.0, 1 / 8.0};
    QTest::newRow("coins majority") << OddsMethod::Coins << CastVariant::Majority << QList<double>{0, 0.5, 0.5, 0};
    QTest::newRow("yarrow weighted") << OddsMethod::Yarrow << CastVariant::Weighted
                                     << QList<double>{1 / 16.0, 5 / 16.0, 7 / 16.0, 3 / 16.0};
    QTest::newRow("yarrow majority") << OddsMethod::Yarrow << CastVariant::Majority << QList<double>{0, 0.5, 0.5, 0};
    // Of the 216 throws of three dice: sums 4 and 6 (3 + 10 throws) give 6, 3, 7 and 9
    // (1 + 15 + 25) give 9, the other odd sums (6 + 27 + 21 + 10 + 3) 7 and the other even ones
    // (21 + 27 + 25 + 15 + 6 + 1) 8.
    QTest::newRow("dice weighted") << OddsMethod::Dice << CastVariant::Weighted
                                   << QList<double>{13 / 216.0, 67 / 216.0, 95 / 216.0, 41 / 216.0};
    QTest::newRow("dice majority") << OddsMethod::Dice << CastVariant::Majority << QList<double>{0, 0.5, 0.5, 0};
}

void TstHexstats::lineOddsOfEachMethod()
{
    QFETCH(OddsMethod, method);
    QFETCH(CastVariant, variant);
    QFETCH(QList<double>, odds);
    const LineOdds got = lineOdds(method, variant);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(got[size_t(i)] - odds[i]) < 1e-12, qPrintable(QString::number(6 + i)));
}

void TstHexstats::diceOddsFollowTheDiceRule()
{
    // Every throw of three dice through the program's own rule of the dice.
    for (const CastVariant variant : {CastVariant::Weighted, CastVariant::Majority}) {
        std::array<int, 4> throws{};
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b)
                for (int c = 1; c <= 6; ++c)
                    ++throws[size_t(cast::diceLineValue(a + b + c, variant).unicode() - u'6')];
        const LineOdds odds = lineOdds(OddsMethod::Dice, variant);
        for (size_t i = 0; i < 4; ++i)
            QCOMPARE(qRound(odds[i] * 216), throws[i]);
    }
}

void TstHexstats::methodsAndVariantsByName()
{
    QCOMPARE(oddsMethodOf(QStringLiteral("Метод 3 монет")), std::optional(OddsMethod::Coins));
    QCOMPARE(oddsMethodOf(QStringLiteral("Метод 3 игральных костей")), std::optional(OddsMethod::Dice));
    QCOMPARE(oddsMethodOf(QStringLiteral("Метод 50 стеблей тысячелистника")), std::optional(OddsMethod::Yarrow));
    QVERIFY(!oddsMethodOf(QStringLiteral("Метод Сяньтянь")));
    QVERIFY(!oddsMethodOf(QStringLiteral("Нумерологический метод")));
    QVERIFY(!oddsMethodOf(QStringLiteral("Метод не задан")));
    QVERIFY(!oddsMethodOf(QStringLiteral("Метод расчета по григорианскому календарю")));
    QCOMPARE(variantOfInterpretation(QStringLiteral("Канонический текст")), std::optional(CastVariant::Weighted));
    QCOMPARE(variantOfInterpretation(QStringLiteral("Западный вариант Ирмы Кольден")),
             std::optional(CastVariant::Majority));
    QVERIFY(!variantOfInterpretation(QStringLiteral("Интерпретация не задана")));
    // Earth over heaven, and heaven over wind.
    QCOMPARE(hexagramTrigrams(11), QStringLiteral("Кунь над Цянь"));
    QCOMPARE(hexagramTrigrams(44), QStringLiteral("Цянь над Сюнь"));
    QCOMPARE(hexagramName(1), QStringLiteral("Цянь — Творчество"));
    QCOMPARE(hexagramName(10), QStringLiteral("Люй — Поступь"));
    QCOMPARE(hexagramName(64), QStringLiteral("Вэй Цзи — Ещё не завершено"));
    QCOMPARE(hexagramName(65), QString());
}

void TstHexstats::hexagramOddsOldAndYoung_data()
{
    QTest::addColumn<OddsMethod>("method");
    QTest::addColumn<bool>("young");
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("chance");
    // Old hexagrams of coins: yang is 7 or 9, 3/8 + 1/8 = 1/2 a line.
    QTest::newRow("coins old 1") << OddsMethod::Coins << false << 1 << 1 / 64.0;
    QTest::newRow("coins young 11") << OddsMethod::Coins << true << 11 << 1 / 64.0;
    // Young hexagrams of the stalks: yang is 7 or 6, 5/16 + 1/16 = 3/8 a line.
    QTest::newRow("yarrow young 1") << OddsMethod::Yarrow << true << 1 << 729 / 262144.0;
    QTest::newRow("yarrow young 2") << OddsMethod::Yarrow << true << 2 << 15625 / 262144.0;
    QTest::newRow("yarrow young 11") << OddsMethod::Yarrow << true << 11 << 3375 / 262144.0;
    QTest::newRow("yarrow old 2") << OddsMethod::Yarrow << false << 2 << 1 / 64.0;
    // Young hexagrams of the dice: yang is (67 + 13) / 216 = 10/27 a line.
    QTest::newRow("dice young 1") << OddsMethod::Dice << true << 1 << 1000000 / 387420489.0;
}

void TstHexstats::hexagramOddsOldAndYoung()
{
    QFETCH(OddsMethod, method);
    QFETCH(bool, young);
    QFETCH(int, number);
    QFETCH(double, chance);
    const auto odds = hexagramOdds(lineOdds(method, CastVariant::Weighted), young);
    QVERIFY2(std::abs(odds[size_t(number - 1)] - chance) < 1e-12,
             qPrintable(QString::number(odds[size_t(number - 1)])));
    double sum = 0;
    for (double p : odds)
        sum += p;
    QVERIFY(std::abs(sum - 1) < 1e-12);
}

void TstHexstats::pValueAgainstTable_data()
{
    QTest::addColumn<double>("statistic");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("tolerance");
    // Critical values of the chi-square distribution as printed in its tables (three decimals).
    QTest::newRow("df 1, 5%") << 3.841 << 1 << 0.05 << 2e-4;
    QTest::newRow("df 1, 1%") << 6.635 << 1 << 0.01 << 1e-4;
    QTest::newRow("df 2, 5%") << 5.991 << 2 << 0.05 << 1e-4;
    QTest::newRow("df 10, 1%") << 23.209 << 10 << 0.01 << 1e-4;
    QTest::newRow("df 100, 5%") << 124.342 << 100 << 0.05 << 1e-4;
    // With two degrees of freedom the tail is e^(-x/2): e^-1.
    QTest::newRow("df 2, x 2") << 2.0 << 2 << 0.36787944117144233 << 1e-12;
    QTest::newRow("nothing") << 0.0 << 5 << 1.0 << 1e-12;
}

void TstHexstats::pValueAgainstTable()
{
    QFETCH(double, statistic);
    QFETCH(int, df);
    QFETCH(double, p);
    QFETCH(double, tolerance);
    const double got = chiSquarePValue(statistic, df);
    QVERIFY2(std::abs(got - p) < tolerance, qPrintable(QString::number(got, 'g', 12)));
}

void TstHexstats::chiSquareMergesSmallCells_data()
{
    QTest::addColumn<QList<double>>("observed");
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("statistic");
    QTest::addColumn<int>("df");
    QTest::addColumn<int>("merged");
    QTest::addColumn<double>("p");
    // 100/20 + 0 + 100/20 = 10 on two degrees of freedom: p = e^-5.
    QTest::newRow("no merging") << QList<double>{10, 20, 30} << QList<double>{20, 20, 20} << true << 10.0 << 2 << 0
                                << 0.006737946999085467;
    // The cells expecting 2 and 3 become one (observed 1 + 2, expected 5):
    // 4/5 + 9/5 + 1/10 = 2.7, p = e^-1.35.
    QTest::newRow("two merged") << QList<double>{1, 2, 9, 8} << QList<double>{2, 3, 10, 5} << true << 2.7 << 2 << 2
                                << 0.2592402606458915;
    // The two cells expecting 1 join the first cell expecting 6 (observed 6, expected 8):
    // 4/8 + 0 = 0.5 on one degree of freedom.
    QTest::newRow("small ones into a large")
        << QList<double>{4, 6, 2, 0} << QList<double>{6, 6, 1, 1} << true << 0.5 << 1 << 2 << 0.4795001221869535;
    // 2 + 2 + 2 make one cell and the last 2 joins it: one cell, no test.
    QTest::newRow("too few") << QList<double>{1, 3, 2, 2} << QList<double>{2, 2, 2, 2} << false << 0.0 << 0 << 4 << 1.0;
}

void TstHexstats::chiSquareMergesSmallCells()
{
    QFETCH(QList<double>, observed);
    QFETCH(QList<double>, expected);
    QFETCH(bool, valid);
    QFETCH(double, statistic);
    QFETCH(int, df);
    QFETCH(int, merged);
    QFETCH(double, p);
    const ChiSquare t = chiSquare(std::vector<double>(observed.begin(), observed.end()),
                                  std::vector<double>(expected.begin(), expected.end()));
    QCOMPARE(t.valid, valid);
    QCOMPARE(t.merged, merged);
    if (!valid)
        return;
    QVERIFY(std::abs(t.statistic - statistic) < 1e-12);
    QCOMPARE(t.degreesOfFreedom, df);
    QVERIFY2(std::abs(t.pValue - p) < 1e-9, qPrintable(QString::number(t.pValue, 'g', 12)));
}

void TstHexstats::expectedCountsSumTheGroups()
{
    Tally tally;
    tally.group(OddsMethod::Coins, CastVariant::Majority).records = 3;
    tally.group(OddsMethod::Yarrow, CastVariant::Weighted).records = 2;
    const Report young = makeReport(tally, true);
    QCOMPARE(young.records, 5);
    // Hexagram 1: 3 * (1/2)^6 + 2 * (3/8)^6 = 3/64 + 1458/262144.
    QVERIFY(std::abs(young.expected[0] - (0.046875 + 0.005561828613281250)) < 1e-12);
    // Hexagram 2: 3/64 + 2 * (5/8)^6 = 3/64 + 31250/262144.
    QVERIFY(std::abs(young.expected[1] - (0.046875 + 0.119209289550781250)) < 1e-12);
}

namespace {

// Fifteen records, Ids 1 to 15 in this order.
QList<JournalRecord> tinyJournal()
{
    QList<JournalRecord> records;
    auto add = [&](int count, test::RecordFields f) {
        for (int i = 0; i < count; ++i)
            records << test::record(f);
    };
    // Ten coin casts read under a weighted interpretation ...
    add(5, {.oldNo = 1, .youngNo = 1, .lines = QStringLiteral("777777")});
    add(1, {.oldNo = 1, .youngNo = 44, .lines = QStringLiteral("977777")});
    add(1, {.oldNo = 2, .youngNo = 2, .lines = QStringLiteral("888888")});
    add(3, {.oldNo = 63, .youngNo = 63, .lines = QStringLiteral("787878")});
    // ... one of another user, one entered by hand with moving lines under a majority
    // interpretation (read with the weighted odds: that is how the coins fell) ...
    add(1, {.user = QStringLiteral("Борис"), .oldNo = 2, .youngNo = 2, .lines = QStringLiteral("888888")});
    add(1, {.user = QStringLiteral("Борис"),
            .oldNo = 1,
            .youngNo = 44,
            .lines = QStringLiteral("977777"),
            .interpretation = QStringLiteral("Западный вариант Ирмы Кольден"),
            .principle = kPrincipleManual});
    // ... and three whose odds nobody knows.
    add(1, {.method = QStringLiteral("Метод Сяньтянь")});
    add(1, {.method = QStringLiteral("Метод не задан"), .principle = kPrincipleManual});
    add(1, {.method = QStringLiteral("Метод расчета по григорианскому календарю"), .principle = kPrincipleManual});
    return records;
}

void execute(Journal &journal, const char *sql)
{
    QCOMPARE(sqlite3_exec(journal.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

// The records the file's own tally counts.
qint64 tallied(Journal &journal)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(journal.handle(), "SELECT sum(Records) FROM RGeksaTally", -1, &s, nullptr) != SQLITE_OK)
        return -1;
    const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
}

} // namespace

void TstHexstats::tinyJournalOnPaper()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiny.db"));
    QVERIFY(test::makeJournal(path, tinyJournal()));
    Journal journal;
    journal.open(path);

    const Tally all = journal.castTally({});
    QCOMPARE(all.leftOut, 3);
    QCOMPARE(all.groups.size(), size_t(1));
    QCOMPARE(all.groups[0].records, 12);

    const Tally anna = journal.castTally({QStringLiteral("UserName"), QStringLiteral("Анна"), {}});
    QCOMPARE(anna.leftOut, 3);
    QCOMPARE(anna.groups.size(), size_t(1));
    const Group &g = anna.groups[0];
    QCOMPARE(g.records, 10);
    // 6s: none; 7s: 5 * 6 + 5 + 3 * 3; 8s: 6 + 3 * 3; 9s: one.
    QCOMPARE(g.lines, (std::array<qint64, 4>{0, 44, 15, 1}));

    // Every hexagram expects 10/64: 32 of them make a cell of five. Old: 7 in hexagrams 1..32,
    // 3 in 33..64, so 4/5 + 4/5 = 1.6 on one degree of freedom, p = 0.2059 in the table.
    const Report old = makeReport(anna, false);
    QCOMPARE(old.observed[0], 6);
    QCOMPARE(old.observed[1], 1);
    QCOMPARE(old.observed[62], 3);
    QVERIFY(std::abs(old.expected[40] - 10 / 64.0) < 1e-12);
    QVERIFY(old.test.valid);
    QCOMPARE(old.test.cells, 2);
    QCOMPARE(old.test.merged, 64);
    QVERIFY(std::abs(old.test.statistic - 1.6) < 1e-12);
    QCOMPARE(old.test.degreesOfFreedom, 1);
    QVERIFY(std::abs(old.test.pValue - 0.2059) < 1e-4);
    QCOMPARE(testLine(old), QStringLiteral("χ² = 1,60; степеней свободы: 1; p = 0,206 — выпадения согласуются со "
                                           "случайностью (гексаграммы с ожиданием меньше 5, 64, объединены)"));
    QCOMPARE(leftOutNote(old),
             QStringLiteral("Не учтено гаданий: 3 (методы по дате и по вопросу, ручной ввод без метода)"));

    // Young: 6 in 1..32 and 4 (hexagrams 44 and 63) in 33..64: 1/5 + 1/5 = 0.4, p = 0.5271.
    const Report young = makeReport(anna, true);
    QCOMPARE(young.observed[43], 1);
    QVERIFY(std::abs(young.test.statistic - 0.4) < 1e-12);
    QVERIFY(std::abs(young.test.pValue - 0.5271) < 1e-4);
}

// The whole journal's counts come from a tally the file keeps; whoever changes the records,
// they must stay the counts of the records.
void TstHexstats::keptCountsFollowEveryChange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiny.db"));
    QVERIFY(test::makeJournal(path, tinyJournal()));
    Journal journal;
    journal.open(path);
    auto check = [&](qint64 leftOut, qint64 records, std::array<qint64, 4> lines, qint64 firstOld,
                     qint64 fortyFourthYoung) {
        const Tally t = journal.castTally({});
        QCOMPARE(t.leftOut, leftOut);
        QCOMPARE(t.groups.size(), size_t(1));
        QCOMPARE(t.groups[0].records, records);
        QCOMPARE(t.groups[0].lines, lines);
        QCOMPARE(t.observedOld[0], firstOld);
        QCOMPARE(t.observedYoung[43], fortyFourthYoung);
    };
    // Anna's 0/44/15/1, Boris's 888888 and his 977777.
    check(3, 12, {0, 49, 21, 2}, 7, 2);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tallied(journal), 15);

    journal.remove(12); // Boris's 977777
    check(3, 11, {0, 44, 21, 1}, 6, 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tallied(journal), 14);

    // Another program deletes record 1 and adds a copy of record 6: as many records as before,
    // a new last Id.
    execute(journal, "DELETE FROM RGeksa WHERE Id = 1; INSERT INTO RGeksa (Method, Interpretation, Principle, "
                     "GeksagrammaOld, GeksagrammaYou, GO1, GO2, GO3, GO4, GO5, GO6) SELECT Method, Interpretation, "
                     "Principle, GeksagrammaOld, GeksagrammaYou, GO1, GO2, GO3, GO4, GO5, GO6 FROM RGeksa "
                     "WHERE Id = 6");
    check(3, 11, {0, 43, 21, 2}, 6, 2);
    if (QTest::currentTestFailed())
        return;
    // ... and deletes record 7 (888888).
    execute(journal, "DELETE FROM RGeksa WHERE Id = 7");
    check(3, 10, {0, 43, 15, 2}, 6, 2);
    if (QTest::currentTestFailed())
        return;

    // A journal made without the tally gets it on the first chart, and keeps it from then on.
    execute(journal, "DROP TABLE RGeksaTally; DROP TABLE RGeksaTallyStamp");
    journal.close();
    journal.open(path);
    QCOMPARE(tallied(journal), -1);
    check(3, 10, {0, 43, 15, 2}, 6, 2);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tallied(journal), 13);
    journal.appendAll({test::record({.oldNo = 2, .youngNo = 2, .lines = QStringLiteral("888888")}),
                       test::record({.oldNo = 2, .youngNo = 2, .lines = QStringLiteral("888888")})});
    check(3, 12, {0, 43, 27, 2}, 6, 2);
    QCOMPARE(tallied(journal), 15);

    // Cleared, the journal counts again from nothing.
    journal.clear();
    const Tally empty = journal.castTally({});
    QCOMPARE(empty.leftOut, 0);
    QVERIFY(empty.groups.empty());
    journal.append(test::record({.oldNo = 2, .youngNo = 2, .lines = QStringLiteral("888888")}));
    check(0, 1, {0, 0, 6, 0}, 0, 0);
    QCOMPARE(tallied(journal), 1);
}

void TstHexstats::testInWords()
{
    // 100/20 + 0 + 100/20 = 10 on two degrees of freedom, p = e^-5 = 0.0067: not chance.
    Report r;
    r.test = chiSquare({10, 20, 30}, {20, 20, 20});
    QCOMPARE(testLine(r), QStringLiteral("χ² = 10,00; степеней свободы: 2; p = 0,007 — выпадения не согласуются со "
                                         "случайностью (p < 0,05)"));
    // 20 + 0 + 20 = 40 on two: p = e^-20, shown as below a thousandth.
    r.test = chiSquare({0, 20, 40}, {20, 20, 20});
    QVERIFY(testLine(r).startsWith(QStringLiteral("χ² = 40,00; степеней свободы: 2; p < 0,001 — выпадения не")));
    r.test = chiSquare({1, 1}, {1, 1});
    QCOMPARE(testLine(r), QStringLiteral("Для критерия χ² мало гаданий с известными вероятностями."));
}

QTEST_GUILESS_MAIN(TstHexstats)
#include "tst_hexstats.moc"
