#include "cli/cli.h"
#include "cli/journal_export.h"
#include "cli/journal_filter.h"

#include "journal/generator.h"
#include "journal/journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>
#include <vector>

namespace yw::cli {
namespace {

const char *const kUsage = "journal create|count|generate|stats|search|export --db PATH ...\n"
                           "      create                     a new empty journal database file\n"
                           "      count [FILTER]             the number of records\n"
                           "      generate --records N [--seed S] [--batch K]\n"
                           "                                 appends N records such as the program writes\n"
                           "                                 (one transaction, or a commit every K records)\n"
                           "      stats old|young|range [FILTER] [--from dd.mm.yyyy --to dd.mm.yyyy]\n"
                           "                                 the browser's statistics statements\n"
                           "      stats chart [FILTER]       hexagrams and lines cast against the counts the\n"
                           "                                 methods' odds expect, with the chi-square test\n"
                           "      search WORDS [FILTER]      the records whose question holds every word, in any\n"
                           "                                 form, as JSON\n"
                           "      export ...                 the export window's workbook\n"
                           "      FILTER is --field NAME --value TEXT (NAME a column of RGeksa, e.g. UserName)";

int openJournal(const Options &o, Journal &journal)
{
    if (!o.has(QStringLiteral("db")) || o.value(QStringLiteral("db")).isEmpty())
        return fail(QStringLiteral("journal needs --db PATH"));
    return openJournalFile(o.value(QStringLiteral("db")), journal);
}

// The table as {"columns": [...], "rows": [[...], ...]}, written the way printJson writes it
// but row by row as it goes out: a period can have millions of rows, which as one JSON
// document would take seconds and a gigabyte. Each distinct text is escaped once.
void printTable(const JournalTable &table)
{
    auto quoted = [](const QString &text) {
        const QByteArray one = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return one.toStdString().substr(1, size_t(one.size()) - 2); // without the array's brackets
    };
    constexpr size_t kChunk = 1 << 20;
    std::string out;
    out.reserve(kChunk + 4096);
    out += "{\n    \"columns\": [\n";
    for (qsizetype c = 0; c < table.columns.size(); ++c)
        out += "        " + quoted(table.columns[c]) + (c + 1 < table.columns.size() ? ",\n" : "\n");
    out += "    ],\n    \"rows\": [\n";
    // Each text with its indentation in front, as a cell line starts.
    std::vector<std::string> cellLines;
    cellLines.reserve(size_t(table.texts.size()));
    for (const QString &text : table.texts)
        cellLines.push_back(std::string(12, ' ') + quoted(text));
    const qsizetype rows = table.rowCount(), columns = table.columns.size();
    for (qsizetype r = 0; r < rows; ++r) {
        out += "        [\n";
        for (qsizetype c = 0; c < columns; ++c) {
            out += cellLines[table.cells[size_t(r * columns + c)]];
            out += c + 1 < columns ? ",\n" : "\n";
        }
        out += r + 1 < rows ? "        ],\n" : "        ]\n";
        if (out.size() > kChunk) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    out += "    ]\n}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
}

int checkOptions(const Options &o, const QStringList &known)
{
    const QStringList bad = o.unknown(known);
    if (!bad.isEmpty())
        return fail(QStringLiteral("unknown option %1").arg(bad.join(QStringLiteral(", "))));
    return 0;
}

int create(const Options &o)
{
    if (int rc = checkOptions(o, {QStringLiteral("db")}))
        return rc;
    const QString path = o.value(QStringLiteral("db"));
    if (path.isEmpty())
        return fail(QStringLiteral("journal create needs --db PATH"));
    try {
        Journal::create(path);
    } catch (const Error &e) {
        return failWith(e, QStringLiteral("cannot create %1").arg(path));
    }
    QJsonObject out;
    out[QStringLiteral("created")] = path;
    printJson(out);
    return 0;
}

int count(const Options &o)
{
    JournalFilter filter;
    if (int rc = checkOptions(o, {QStringLiteral("db"), QStringLiteral("field"), QStringLiteral("value")}))
        return rc;
    if (int rc = readFilter(o, &filter))
        return rc;
    Journal journal;
    if (int rc = openJournal(o, journal))
        return rc;
    QJsonObject out;
    out[QStringLiteral("count")] = journal.count(filter);
    printJson(out);
    return 0;
}

int generate(const Options &o)
{
    if (int rc = checkOptions(
            o, {QStringLiteral("db"), QStringLiteral("records"), QStringLiteral("seed"), QStringLiteral("batch")}))
        return rc;
    bool ok = false;
    const qint64 n = o.value(QStringLiteral("records")).toLongLong(&ok);
    if (!ok || n < 0)
        return fail(QStringLiteral("journal generate needs --records N (N >= 0)"));
    const quint32 seed = o.value(QStringLiteral("seed"), QStringLiteral("1")).toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed must be a non-negative integer"));
    const qint64 batch = o.value(QStringLiteral("batch"), QStringLiteral("0")).toLongLong(&ok);
    if (!ok || batch < 0)
        return fail(QStringLiteral("--batch must be a non-negative integer"));
    Journal journal;
    if (int rc = openJournal(o, journal))
        return rc;
    JournalGenerator generator(seed);
    try {
        journal.appendEach(
            n, [&](qint64) { return generator.next(); }, batch);
    } catch (const Error &e) {
        return failWith(e, QStringLiteral("generate failed"));
    }
    QJsonObject out;
    out[QStringLiteral("appended")] = n;
    out[QStringLiteral("count")] = journal.count();
    printJson(out);
    return 0;
}

QJsonObject hexagramJson(const hexstats::Report &r)
{
    QJsonArray hexagrams;
    for (int n = 1; n <= 64; ++n) {
        QJsonObject h;
        h[QStringLiteral("number")] = n;
        h[QStringLiteral("name")] = hexstats::hexagramName(n);
        h[QStringLiteral("trigrams")] = hexstats::hexagramTrigrams(n);
        h[QStringLiteral("count")] = r.observed[size_t(n - 1)];
        h[QStringLiteral("expected")] = r.expected[size_t(n - 1)];
        hexagrams.append(h);
    }
    QJsonObject test;
    test[QStringLiteral("valid")] = r.test.valid;
    test[QStringLiteral("chiSquare")] = r.test.statistic;
    test[QStringLiteral("degreesOfFreedom")] = r.test.degreesOfFreedom;
    test[QStringLiteral("pValue")] = r.test.pValue;
    test[QStringLiteral("cells")] = r.test.cells;
    test[QStringLiteral("mergedCells")] = r.test.merged;
    test[QStringLiteral("text")] = hexstats::testLine(r);
    QJsonObject out;
    out[QStringLiteral("hexagrams")] = hexagrams;
    out[QStringLiteral("test")] = test;
    return out;
}

// The chart of the results browser as numbers: both kinds of hexagrams and the lines by method.
int statsChart(const Options &o)
{
    JournalFilter filter;
    if (int rc = readFilter(o, &filter))
        return rc;
    Journal journal;
    if (int rc = openJournal(o, journal))
        return rc;
    hexstats::Tally tally;
    try {
        tally = journal.castTally(filter);
    } catch (const Error &e) {
        return failWith(e, QStringLiteral("stats chart failed"));
    }
    const hexstats::Report old = hexstats::makeReport(tally, false);
    QJsonArray lines;
    for (const hexstats::Group &g : tally.groups) {
        const hexstats::LineOdds odds = hexstats::lineOdds(g.method, g.variant);
        QJsonObject counts, expected;
        for (size_t v = 0; v < 4; ++v) {
            const QString key = QString::number(6 + int(v));
            counts[key] = g.lines[v];
            expected[key] = double(g.records) * 6 * odds[v];
        }
        QJsonObject row;
        row[QStringLiteral("method")] = hexstats::groupTitle(g.method, g.variant);
        row[QStringLiteral("records")] = g.records;
        row[QStringLiteral("count")] = counts;
        row[QStringLiteral("expected")] = expected;
        lines.append(row);
    }
    QJsonObject out;
    out[QStringLiteral("records")] = old.records;
    out[QStringLiteral("leftOut")] = old.leftOut;
    out[QStringLiteral("old")] = hexagramJson(old);
    out[QStringLiteral("young")] = hexagramJson(hexstats::makeReport(tally, true));
    out[QStringLiteral("lines")] = lines;
    printJson(out);
    return 0;
}

int stats(const Options &o)
{
    if (int rc = checkOptions(o, {QStringLiteral("db"), QStringLiteral("field"), QStringLiteral("value"),
                                  QStringLiteral("from"), QStringLiteral("to")}))
        return rc;
    if (o.positional().size() != 2)
        return fail(QStringLiteral("journal stats takes one of old, young, range, chart"));
    const QString kind = o.positional().at(1);
    if (kind == QLatin1String("chart"))
        return statsChart(o);
    JournalStatistics which;
    if (kind == QLatin1String("old"))
        which = JournalStatistics::OldCounts;
    else if (kind == QLatin1String("young"))
        which = JournalStatistics::YoungCounts;
    else if (kind == QLatin1String("range"))
        which = JournalStatistics::DateRange;
    else
        return fail(QStringLiteral("unknown statistics \"%1\": old, young, range or chart").arg(kind));
    JournalFilter filter;
    if (int rc = readFilter(o, &filter))
        return rc;
    const QString from = o.value(QStringLiteral("from")), to = o.value(QStringLiteral("to"));
    if (which == JournalStatistics::DateRange) {
        for (const QString &d : {from, to})
            if (Journal::storedDate(d).isEmpty())
                return fail(QStringLiteral("range needs --from and --to as dd.mm.yyyy"));
        // Both dates are included; a period that ends before it starts holds no day at all.
        if (Journal::storedDate(from) > Journal::storedDate(to))
            return fail(QStringLiteral("Начало периода %1 позже его конца %2").arg(from, to));
    }
    Journal journal;
    if (int rc = openJournal(o, journal))
        return rc;
    printTable(journal.statistics(which, filter, from, to));
    return 0;
}

// Every record the words find, as {"search": ..., "indexed": ..., "records": [{...}, ...]}.
int search(const Options &o)
{
    if (int rc = checkOptions(o, {QStringLiteral("db"), QStringLiteral("field"), QStringLiteral("value")}))
        return rc;
    JournalFilter filter;
    if (int rc = readFilter(o, &filter))
        return rc;
    filter.search = o.positional().mid(1).join(QLatin1Char(' '));
    if (!filter.searching())
        return fail(QStringLiteral("journal search needs the WORDS to find"));
    Journal journal;
    if (int rc = openJournal(o, journal))
        return rc;
    if (!journal.hasTextIndex())
        std::fprintf(stderr, "%s\n", qPrintable(journal.searchNote()));
    QJsonArray records;
    try {
        journal.forEach(filter, [&](const JournalRecord &r) {
            QJsonObject one;
            one[QStringLiteral("Id")] = r.id;
            one[QStringLiteral("DateVar")] = r.date.toString(QStringLiteral("dd.MM.yyyy"));
            one[QStringLiteral("TimeVar")] = r.time.toString(QStringLiteral("hh:mm:ss"));
            one[QStringLiteral("UserName")] = r.userName;
            one[QStringLiteral("Question")] = r.question;
            one[QStringLiteral("GeksagrammaOld")] = r.geksagrammaOld;
            one[QStringLiteral("GeksagrammaYou")] = r.geksagrammaYou;
            one[QStringLiteral("Interpretation")] = r.interpretation;
            one[QStringLiteral("Method")] = r.method;
            one[QStringLiteral("Principle")] = r.principle;
            records.append(one);
            return true;
        });
    } catch (const Error &e) {
        return failWith(e, QStringLiteral("cannot search %1").arg(journal.path()));
    }
    QJsonObject out;
    out[QStringLiteral("search")] = filter.search;
    out[QStringLiteral("indexed")] = journal.hasTextIndex();
    out[QStringLiteral("count")] = records.size();
    out[QStringLiteral("records")] = records;
    printJson(out);
    return 0;
}

int run(const QStringList &args)
{
    if (args.isEmpty())
        return fail(QStringLiteral("journal needs a subcommand: create, count, generate, stats, search or export"));
    const QString sub = args.first();
    if (sub == QLatin1String("export"))
        return runJournalExport(args.mid(1));
    const Options o(args);
    if (sub == QLatin1String("create"))
        return create(o);
    if (sub == QLatin1String("count"))
        return count(o);
    if (sub == QLatin1String("generate"))
        return generate(o);
    if (sub == QLatin1String("stats"))
        return stats(o);
    if (sub == QLatin1String("search"))
        return search(o);
    return fail(QStringLiteral("unknown journal subcommand \"%1\"").arg(sub));
}

const Registration reg({QStringLiteral("journal"), QString::fromUtf8(kUsage), run});

} // namespace
} // namespace yw::cli
