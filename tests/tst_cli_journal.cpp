// yarrowind-cli journal create, count, generate and stats, run as a separate process.
#include "journal/journal.h"
#include "support/cli.h"
#include "support/journals.h"
#include "support/kingwen.h"
#include "support/records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>

using namespace yw;

namespace {

// The two principles a record can have.
const QString kManual = QStringLiteral("Ручной ввод");
const QString kProgram = QStringLiteral("Программный расчет");

JournalRecord rec(const QDate &date, const QTime &time, const QString &user, int oldNumber, int youngNumber,
                  const QString &lines, const QString &attention)
{
    return test::record({.date = date,
                         .time = time,
                         .user = user,
                         .oldNo = oldNumber,
                         .youngNo = youngNumber,
                         .lines = lines,
                         .interpretation = QStringLiteral("Западный вариант Ирмы Кольден"),
                         .attention = attention});
}

// --- What the program writes, by hand ------------------------------------------------------

struct InterpretationRule {
    QString name;
    bool majority;   // the casting variant the interpretation brings
    bool manualMark; // the manual entry window's warning box can be ticked
};
const QList<InterpretationRule> &interpretationRules()
{
    static const QList<InterpretationRule> rules = {
        {QStringLiteral("Западный вариант Ирмы Кольден"), true, true},
        {QStringLiteral("Канонический текст"), false, false},
        {QStringLiteral("Адаптированный китайский вариант (Л.М. Вернов)"), false, false},
        {QStringLiteral("Павел Ронин \"Книга сказочных перемен\""), true, true},
    };
    return rules;
}

struct MethodRule {
    QString name;
    bool computed;         // Xiantian and numerological: one moving line under the weighted variant
    bool questionWithDate; // the numerological method keeps the panel's date with the question
};
const QList<MethodRule> &windowMethods()
{
    static const QList<MethodRule> rules = {
        {QStringLiteral("Метод 3 монет"), false, false},
        {QStringLiteral("Метод 3 игральных костей"), false, false},
        {QStringLiteral("Метод Сяньтянь"), true, false},
        {QStringLiteral("Нумерологический метод"), true, true},
    };
    return rules;
}

const QStringList &manualMethods()
{
    static const QStringList names = {
        QStringLiteral("Метод 3 монет"),
        QStringLiteral("Метод 3 игральных костей"),
        QStringLiteral("Метод 50 стеблей тысячелистника"),
        QStringLiteral("Метод Сяньтань"),
        QStringLiteral("Нумерологический метод"),
        QStringLiteral("Метод расчета по григорианскому календарю"),
        QStringLiteral("Метод расчета по китайскому лунному календарю"),
    };
    return names;
}

// Trigram numbers of the two computed methods by their bits, top line first.
int trigramNumber(const QString &bits)
{
    static const std::map<QString, int> numbers = {
        {QStringLiteral("111"), 1}, {QStringLiteral("011"), 2}, {QStringLiteral("101"), 3}, {QStringLiteral("001"), 4},
        {QStringLiteral("110"), 5}, {QStringLiteral("010"), 6}, {QStringLiteral("100"), 7}, {QStringLiteral("000"), 8}};
    return numbers.at(bits);
}

bool isWarningNumber(int n)
{
    return n == 3 || n == 29 || n == 39 || n == 47;
}

// Why the program could not have written the record; empty when it could.
QString whyImpossible(const JournalRecord &r)
{
    QString bits, youngBits; // top line first
    int moving = 0, movingLine = 0;
    for (int k = 6; k >= 1; --k) {
        const QString v = r.go[size_t(k - 1)];
        if (v != u"6" && v != u"7" && v != u"8" && v != u"9")
            return QStringLiteral("line %1 is \"%2\"").arg(k).arg(v);
        bits += v == u"7" || v == u"9" ? u'1' : u'0';
        youngBits += v == u"7" || v == u"6" ? u'1' : u'0';
        if (v == u"6" || v == u"9") {
            ++moving;
            movingLine = k;
        }
    }
    const auto lineCodeOf = [](QString b) { return b.replace(u'1', u'7').replace(u'0', u'8'); };
    if (r.geksagrammaOld != test::kingWenNumberOf(lineCodeOf(bits)))
        return QStringLiteral("old hexagram %1 for the lines %2").arg(r.geksagrammaOld).arg(bits);
    if (r.geksagrammaYou != test::kingWenNumberOf(lineCodeOf(youngBits)))
        return QStringLiteral("young hexagram %1 for the lines %2").arg(r.geksagrammaYou).arg(youngBits);
    if (r.userName.trimmed().isEmpty() || r.question.trimmed().isEmpty())
        return QStringLiteral("blank user or question");
    const auto interpretation = std::find_if(interpretationRules().begin(), interpretationRules().end(),
                                             [&](const InterpretationRule &i) { return i.name == r.interpretation; });
    if (interpretation == interpretationRules().end())
        return QStringLiteral("interpretation \"%1\"").arg(r.interpretation);

    if (r.principle == kManual) {
        if (!manualMethods().contains(r.method))
            return QStringLiteral("manual method \"%1\"").arg(r.method);
        if (r.attention == u"!" && !interpretation->manualMark)
            return QStringLiteral("warning mark the manual window does not allow");
        if (r.attention != u"!" && !r.attention.isEmpty())
            return QStringLiteral("attention \"%1\"").arg(r.attention);
        return {};
    }
    if (r.principle != kProgram)
        return QStringLiteral("principle \"%1\"").arg(r.principle);
    const auto method = std::find_if(windowMethods().begin(), windowMethods().end(),
                                     [&](const MethodRule &m) { return m.name == r.method; });
    if (method == windowMethods().end())
        return QStringLiteral("method \"%1\" with the principle of the divination window").arg(r.method);
    if (interpretation->majority) {
        if (moving != 0)
            return QStringLiteral("moving lines under the majority variant");
        if (r.attention != (isWarningNumber(r.geksagrammaOld) ? u"!" : u""))
            return QStringLiteral("attention \"%1\" for hexagram %2").arg(r.attention).arg(r.geksagrammaOld);
    } else {
        if (!r.attention.isEmpty())
            return QStringLiteral("attention under the weighted variant");
        // One moving line, from the same total as the lower trigram: both have its parity.
        if (method->computed && moving != 1)
            return QStringLiteral("%1 moving lines from a computed method").arg(moving);
        if (method->computed && movingLine % 2 != trigramNumber(bits.mid(3)) % 2)
            return QStringLiteral("moving line %1 with lower trigram %2").arg(movingLine).arg(bits.mid(3));
    }
    static const QRegularExpression withDate(
        QStringLiteral("^.+ \\((\\d\\d\\.00 - \\d\\d\\.00), ([1-9]|[12]\\d|3[01]) "
                       "(Январь|Февраль|Март|Апрель|Май|Июнь|Июль|Август|Сентябрь|Октябрь|Ноябрь|Декабрь) \\d{4}\\)$"));
    if (method->questionWithDate && !withDate.match(r.question).hasMatch())
        return QStringLiteral("numerological question without its date");
    return {};
}

} // namespace

class TstCliJournal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filterCounts_data();
    void filterCounts();
    void impossibleFilterValues_data();
    void impossibleFilterValues();
    void rangeStartAfterEnd();
    void chartNumbers();
    void printsJson_data();
    void printsJson();
    void generatedRecordsAreThePrograms();

private:
    QTemporaryDir m_dir;
    QString m_db;
};

void TstCliJournal::initTestCase()
{
    m_db = m_dir.filePath(QStringLiteral("ibase.db"));
    QVERIFY(test::makeJournal(
        m_db,
        {
            rec(QDate(2010, 3, 4), QTime(5, 6, 7), QStringLiteral("Анна"), 29, 29, QStringLiteral("878878"),
                QStringLiteral("!")),
            rec(QDate(2010, 3, 5), QTime(21, 0, 0), QStringLiteral("Борис"), 1, 2, QStringLiteral("999999"), QString()),
            rec(QDate(2011, 1, 1), QTime(5, 6, 7), QStringLiteral("Анна"), 1, 1, QStringLiteral("777777"), QString()),
        }));
}

// Values the fields can hold still count as before.
void TstCliJournal::filterCounts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::newRow("date") << u"DateVar"_qs << u"04.03.2010"_qs << 1;
    QTest::newRow("date with blanks") << u"DateVar"_qs << u" 05.03.2010 "_qs << 1;
    QTest::newRow("a date nobody divined on") << u"DateVar"_qs << u"29.02.2012"_qs << 0;
    QTest::newRow("every record") << u"DateVar"_qs << u"Все"_qs << 3;
    QTest::newRow("time") << u"TimeVar"_qs << u"05:06:07"_qs << 2;
    QTest::newRow("old hexagram") << u"GeksagrammaOld"_qs << u"29"_qs << 1;
    QTest::newRow("old hexagram as the grid shows it") << u"GeksagrammaOld"_qs << u"01"_qs << 2;
    QTest::newRow("young hexagram") << u"GeksagrammaYou"_qs << u"2"_qs << 1;
    QTest::newRow("hexagram 64, not divined") << u"GeksagrammaYou"_qs << u"64"_qs << 0;
    QTest::newRow("no young hexagram (no moving line)") << u"GeksagrammaYou"_qs << u"0"_qs << 0;
    QTest::newRow("id") << u"Id"_qs << u"2"_qs << 1;
    QTest::newRow("line") << u"GO1"_qs << u"9"_qs << 1;
    QTest::newRow("warning") << u"Attention"_qs << u"!"_qs << 1;
    QTest::newRow("no warning") << u"Attention"_qs << QString() << 2;
    QTest::newRow("user") << u"UserName"_qs << u"Анна"_qs << 2;
    QTest::newRow("any text of a text field") << u"Method"_qs << u"Гадание на кофе"_qs << 0;
}

void TstCliJournal::filterCounts()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, count);
    const test::CliRun r =
        test::runCli({u"journal"_qs, u"count"_qs, u"--db"_qs, m_db, u"--field"_qs, field, u"--value"_qs, value});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(r.json()[u"count"_qs].toInt(-1), count);
}

// A value its field never holds is a mistake in the call, not a count of 0.
void TstCliJournal::impossibleFilterValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString date = u"нужна существующая дата в виде дд.мм.гггг"_qs;
    const QString time = u"нужно время в виде чч:мм:сс"_qs;
    const QString hexagram = u"нужен номер гексаграммы от 1 до 64"_qs;
    QTest::newRow("31 February") << u"DateVar"_qs << u"31.02.2009"_qs << date;
    QTest::newRow("29 February of a common year") << u"DateVar"_qs << u"29.02.2009"_qs << date;
    QTest::newRow("month 13") << u"DateVar"_qs << u"01.13.2009"_qs << date;
    QTest::newRow("stored form of a date") << u"DateVar"_qs << u"2010-03-04"_qs << date;
    QTest::newRow("hour 24") << u"TimeVar"_qs << u"24:00:00"_qs << time;
    QTest::newRow("one-digit hour") << u"TimeVar"_qs << u"5:06:07"_qs << time;
    QTest::newRow("no seconds") << u"TimeVar"_qs << u"05:06"_qs << time;
    QTest::newRow("old hexagram not a number") << u"GeksagrammaOld"_qs << u"три"_qs << hexagram;
    QTest::newRow("old hexagram 65") << u"GeksagrammaOld"_qs << u"65"_qs << hexagram;
    QTest::newRow("old hexagram 0") << u"GeksagrammaOld"_qs << u"0"_qs << hexagram;
    QTest::newRow("young hexagram not whole")
        << u"GeksagrammaYou"_qs << u"3.5"_qs << u"нужен номер гексаграммы от 0 до 64"_qs;
    QTest::newRow("young hexagram 65") << u"GeksagrammaYou"_qs << u"65"_qs << u"нужен номер гексаграммы от 0 до 64"_qs;
    QTest::newRow("id not a number") << u"Id"_qs << u"x"_qs << u"нужен номер записи, целое число от 1"_qs;
    QTest::newRow("line 5") << u"GO3"_qs << u"5"_qs << u"нужно значение черты: 6, 7, 8 или 9"_qs;
    QTest::newRow("warning other than !") << u"Attention"_qs << u"?"_qs << u"нужен знак \"!\" или пустое значение"_qs;
    QTest::newRow("unknown field") << u"Hexagram"_qs << u"1"_qs << u"Поля \"Hexagram\" нет в таблице RGeksa"_qs;
}

void TstCliJournal::impossibleFilterValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    for (const QStringList &command : {QStringList{u"count"_qs}, QStringList{u"stats"_qs, u"old"_qs}}) {
        const test::CliRun r = test::runCli(QStringList{u"journal"_qs} + command +
                                            QStringList{u"--db"_qs, m_db, u"--field"_qs, field, u"--value"_qs, value});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.out.isEmpty(), r.out.constData());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
}

void TstCliJournal::rangeStartAfterEnd()
{
    const test::CliRun r = test::runCli({u"journal"_qs, u"stats"_qs, u"range"_qs, u"--db"_qs, m_db, u"--from"_qs,
                                         u"05.03.2010"_qs, u"--to"_qs, u"04.03.2010"_qs});
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(u"Начало периода 05.03.2010 позже его конца 04.03.2010"_qs), qPrintable(r.err));
    // A period of one day is a period, and years apart compare as dates, not as texts.
    const test::CliRun day = test::runCli({u"journal"_qs, u"stats"_qs, u"range"_qs, u"--db"_qs, m_db, u"--from"_qs,
                                           u"04.03.2010"_qs, u"--to"_qs, u"04.03.2010"_qs});
    QVERIFY2(day.code == 0, qPrintable(day.err));
    QCOMPARE(day.json()[u"rows"_qs].toArray().size(), 1);
    const test::CliRun years = test::runCli({u"journal"_qs, u"stats"_qs, u"range"_qs, u"--db"_qs, m_db, u"--from"_qs,
                                             u"31.12.2009"_qs, u"--to"_qs, u"01.01.2011"_qs});
    QVERIFY2(years.code == 0, qPrintable(years.err));
    QCOMPARE(years.json()[u"rows"_qs].toArray().size(), 3);
}

void TstCliJournal::chartNumbers()
{
    // Anna's two coin casts, read under a majority interpretation: every line 7 or 8 by halves,
    // every hexagram 2/64 expected; two records are too few for the test.
    const test::CliRun r = test::runCli({u"journal"_qs, u"stats"_qs, u"chart"_qs, u"--db"_qs, m_db, u"--field"_qs,
                                         u"UserName"_qs, u"--value"_qs, u"Анна"_qs});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QJsonObject out = r.json();
    QCOMPARE(out[u"records"_qs].toInt(), 2);
    QCOMPARE(out[u"leftOut"_qs].toInt(), 0);
    const QJsonArray old = out[u"old"_qs][u"hexagrams"_qs].toArray();
    QCOMPARE(old.size(), 64);
    const QJsonObject h29 = old[28].toObject();
    QCOMPARE(h29[u"number"_qs].toInt(), 29);
    QCOMPARE(h29[u"name"_qs].toString(), u"Кань — Бездна"_qs);
    QCOMPARE(h29[u"trigrams"_qs].toString(), u"Кань над Кань"_qs);
    QCOMPARE(h29[u"count"_qs].toInt(), 1);
    QCOMPARE(h29[u"expected"_qs].toDouble(), 0.03125);
    QCOMPARE(old[1].toObject()[u"count"_qs].toInt(), 0);
    QCOMPARE(out[u"old"_qs][u"test"_qs][u"valid"_qs].toBool(), false);
    QCOMPARE(out[u"young"_qs][u"hexagrams"_qs][0][u"count"_qs].toInt(), 1);
    const QJsonArray lines = out[u"lines"_qs].toArray();
    QCOMPARE(lines.size(), 1);
    const QJsonObject coins = lines[0].toObject();
    QCOMPARE(coins[u"method"_qs].toString(), u"Метод 3 монет (Вариант большинства)"_qs);
    QCOMPARE(coins[u"records"_qs].toInt(), 2);
    // 878878 and 777777: eight 7s and four 8s, six of each expected.
    QCOMPARE(coins[u"count"_qs][u"7"_qs].toInt(), 8);
    QCOMPARE(coins[u"count"_qs][u"8"_qs].toInt(), 4);
    QCOMPARE(coins[u"count"_qs][u"9"_qs].toInt(), 0);
    QCOMPARE(coins[u"expected"_qs][u"7"_qs].toDouble(), 6.0);
    QCOMPARE(coins[u"expected"_qs][u"6"_qs].toDouble(), 0.0);
}

void TstCliJournal::printsJson_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("create") << QStringList{u"create"_qs, u"--db"_qs, u"@NEW"_qs};
    QTest::newRow("count") << QStringList{u"count"_qs, u"--db"_qs, u"@DB"_qs};
    QTest::newRow("count filtered") << QStringList{
        u"count"_qs, u"--db"_qs, u"@DB"_qs, u"--field"_qs, u"UserName"_qs, u"--value"_qs, u"O'Brien \"младший\""_qs};
    QTest::newRow("generate") << QStringList{u"generate"_qs, u"--db"_qs, u"@COPY"_qs, u"--records"_qs, u"20"_qs};
    QTest::newRow("stats old") << QStringList{u"stats"_qs, u"old"_qs, u"--db"_qs, u"@DB"_qs};
    QTest::newRow("stats young") << QStringList{u"stats"_qs, u"young"_qs, u"--db"_qs, u"@DB"_qs};
    QTest::newRow("stats range") << QStringList{u"stats"_qs,  u"range"_qs,      u"--db"_qs, u"@DB"_qs,
                                                u"--from"_qs, u"01.01.2010"_qs, u"--to"_qs, u"31.12.2010"_qs};
    QTest::newRow("export") << QStringList{u"export"_qs, u"--db"_qs, u"@DB"_qs, u"--out"_qs, u"@XLSX"_qs};
}

// Scripts read standard output as one JSON document and nothing else.
void TstCliJournal::printsJson()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.db"_qs);
    QVERIFY(QFile::copy(m_db, copy));
    args.replaceInStrings(u"@NEW"_qs, dir.filePath(u"new.db"_qs));
    args.replaceInStrings(u"@COPY"_qs, copy);
    args.replaceInStrings(u"@DB"_qs, m_db);
    args.replaceInStrings(u"@XLSX"_qs, dir.filePath(u"out.xlsx"_qs));
    const test::CliRun r = test::runCli(QStringList{u"journal"_qs} + args);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(doc.isObject());
    QVERIFY(!doc.object().isEmpty());
}

// Demonstration and benchmark journals hold only records the program itself could have written.
void TstCliJournal::generatedRecordsAreThePrograms()
{
    QTemporaryDir dir;
    const QString db = dir.filePath(u"generated.db"_qs);
    QCOMPARE(test::runCli({u"journal"_qs, u"create"_qs, u"--db"_qs, db}).code, 0);
    const test::CliRun r = test::runCli(
        {u"journal"_qs, u"generate"_qs, u"--db"_qs, db, u"--records"_qs, u"4000"_qs, u"--seed"_qs, u"20090131"_qs});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    Journal journal;
    journal.open(db);
    QCOMPARE(journal.count(), 4000);
    // Every kind of record turns up, so the rules above were put to the test.
    std::map<QString, int> seen;
    journal.forEach({}, [&](const JournalRecord &rec) {
        const QString why = whyImpossible(rec);
        if (!why.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("record %1 (%2, %3, %4): %5")
                                        .arg(rec.id)
                                        .arg(rec.method, rec.interpretation, rec.principle, why)),
                         __FILE__, __LINE__);
            return false;
        }
        ++seen[rec.principle + u' ' + rec.method + u' ' + rec.interpretation];
        if (rec.attention == u"!")
            ++seen[rec.principle + u" !"_qs];
        return true;
    });
    if (QTest::currentTestFailed())
        return;
    for (const MethodRule &m : windowMethods())
        for (const InterpretationRule &i : interpretationRules())
            QVERIFY2(seen[kProgram + u' ' + m.name + u' ' + i.name] > 0, qPrintable(m.name + u' ' + i.name));
    QVERIFY(seen[kProgram + u" !"_qs] > 0);
    int manual = 0;
    for (const QString &m : manualMethods())
        for (const InterpretationRule &i : interpretationRules())
            manual += seen[kManual + u' ' + m + u' ' + i.name];
    QVERIFY(manual > 0);
}

QTEST_GUILESS_MAIN(TstCliJournal)
#include "tst_cli_journal.moc"
