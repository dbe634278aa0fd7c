#include "journal/journal.h"

#include "journal/engine.h"
#include "journal/schema.h"
#include "journal/tallychanges.h"

#include <string>
#include <unordered_map>

namespace yw {

using namespace engine;

namespace {

// Adds records to a tally, each combination of method, interpretation and kind of divination
// judged once: the journal holds only a handful of them.
class TallyBuilder {
public:
    void add(std::string_view method, std::string_view interpretation, std::string_view principle, qint64 oldNumber,
             qint64 youngNumber, qint64 records, const std::array<qint64, 4> &lines)
    {
        m_key.assign(method);
        m_key.push_back('\x1f');
        m_key.append(interpretation);
        m_key.push_back('\x1f');
        m_key.append(principle);
        auto found = m_groups.find(m_key);
        if (found == m_groups.end())
            found = m_groups.emplace(m_key, groupOf(text(method), text(interpretation), text(principle))).first;
        const int group = found->second;
        if (group < 0 || oldNumber < 1 || oldNumber > 64 || youngNumber < 1 || youngNumber > 64) {
            tally.leftOut += records;
            return;
        }
        hexstats::Group &g = tally.groups[size_t(group)];
        g.records += records;
        tally.observedOld[size_t(oldNumber - 1)] += records;
        tally.observedYoung[size_t(youngNumber - 1)] += records;
        for (size_t v = 0; v < 4; ++v)
            g.lines[v] += lines[v];
    }

    hexstats::Tally tally;

private:
    static QString text(std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); }

    // The group's place in the tally, or -1 when the method's odds are unknown.
    int groupOf(const QString &method, const QString &interpretation, const QString &principle)
    {
        const auto odds = hexstats::oddsMethodOf(method);
        // A record entered by hand holds the lines as the coins, dice or stalks fell: no
        // variant turned its moving lines still. The program's own casts follow the variant
        // of their interpretation.
        const auto variant = principle == kPrincipleManual ? std::optional(CastVariant::Weighted)
                                                           : hexstats::variantOfInterpretation(interpretation);
        if (!odds || !variant)
            return -1;
        hexstats::Group &g = tally.group(*odds, *variant);
        return int(&g - tally.groups.data());
    }

    std::unordered_map<std::string, int> m_groups;
    std::string m_key;
};

std::string_view bytesOf(const Statement &s, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s.get(), column));
    return {p ? p : "", size_t(sqlite3_column_bytes(s.get(), column))};
}

const QString kTallyColumns = QStringLiteral("Method, Interpretation, Principle, GeksagrammaOld, GeksagrammaYou, "
                                             "GO1, GO2, GO3, GO4, GO5, GO6");

std::array<qint64, 4> storedLines(const Statement &s)
{
    std::array<std::string_view, 6> values;
    for (int c = 0; c < 6; ++c)
        values[size_t(c)] = bytesOf(s, 5 + c);
    return TallyChanges::linesOf(values);
}

} // namespace

void TallyChanges::add(const JournalRecord &record, int sign)
{
    std::array<QByteArray, 6> values;
    for (size_t i = 0; i < 6; ++i)
        values[i] = record.go[i].toUtf8();
    add(record.method.toUtf8().toStdString(), record.interpretation.toUtf8().toStdString(),
        record.principle.toUtf8().toStdString(), record.geksagrammaOld, record.geksagrammaYou, linesOf(values), sign);
}

void TallyChanges::add(std::string_view method, std::string_view interpretation, std::string_view principle,
                       qint64 oldNumber, qint64 youngNumber, const std::array<qint64, 4> &lines, int sign)
{
    m_key.assign(method);
    m_key.push_back('\x1f');
    m_key.append(interpretation);
    m_key.push_back('\x1f');
    m_key.append(principle);
    m_key.push_back('\x1f');
    m_key.append(std::to_string(oldNumber));
    m_key.push_back('\x1f');
    m_key.append(std::to_string(youngNumber));
    auto found = m_rows.find(m_key);
    if (found == m_rows.end()) {
        Row row;
        row.method.assign(method);
        row.interpretation.assign(interpretation);
        row.principle.assign(principle);
        row.oldNumber = oldNumber;
        row.youngNumber = youngNumber;
        found = m_rows.emplace(m_key, std::move(row)).first;
    }
    found->second.records += sign;
    for (size_t v = 0; v < 4; ++v)
        found->second.lines[v] += sign * lines[v];
}

void TallyChanges::write(const Journal &journal, sqlite3 *db, qint64 lastIdBefore, qint64 lastIdAfter)
{
    Statement insert(db, QStringLiteral("INSERT OR IGNORE INTO RGeksaTally VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"));
    Statement update(db, QStringLiteral("UPDATE RGeksaTally SET Records = Records + ?, Six = Six + ?, "
                                        "Seven = Seven + ?, Eight = Eight + ?, Nine = Nine + ? WHERE Method = ? "
                                        "AND Interpretation = ? AND Principle = ? AND Old = ? AND Young = ?"));
    checkPrepared(journal, insert);
    checkPrepared(journal, update);
    auto run = [&](Statement &s) {
        if (const int rc = s.step(); rc != SQLITE_DONE)
            throw journal.engineError(rc);
        s.reset();
    };
    auto bindText = [](Statement &s, int index, const std::string &text) {
        sqlite3_bind_text(s.get(), index, text.data(), int(text.size()), SQLITE_STATIC);
    };
    qint64 records = 0;
    for (const auto &[key, row] : m_rows) {
        bindText(insert, 1, row.method);
        bindText(insert, 2, row.interpretation);
        bindText(insert, 3, row.principle);
        insert.bind(4, row.oldNumber);
        insert.bind(5, row.youngNumber);
        run(insert);
        update.bind(1, row.records);
        for (int v = 0; v < 4; ++v)
            update.bind(2 + v, row.lines[size_t(v)]);
        bindText(update, 6, row.method);
        bindText(update, 7, row.interpretation);
        bindText(update, 8, row.principle);
        update.bind(9, row.oldNumber);
        update.bind(10, row.youngNumber);
        run(update);
        records += row.records;
    }
    Statement stamp(db, QStringLiteral("UPDATE RGeksaTallyStamp SET Records = Records + ?, "
                                       "LastId = CASE WHEN LastId = ? THEN ? ELSE LastId END"));
    checkPrepared(journal, stamp);
    stamp.bind(1, records);
    stamp.bind(2, lastIdBefore);
    stamp.bind(3, lastIdAfter);
    run(stamp);
    m_rows.clear();
}

qint64 Journal::lastGivenId() const
{
    Statement s(m_db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'RGeksa'"));
    checkPrepared(*this, s);
    return nextRow(*this, s) ? s.integer(0) : 0;
}

void Journal::tallyRemoval(TallyChanges &changes, qint64 id) const
{
    Statement s(m_db, QStringLiteral("SELECT %1 FROM RGeksa WHERE Id = ?").arg(kTallyColumns));
    checkPrepared(*this, s);
    s.bind(1, id);
    if (nextRow(*this, s))
        changes.add(bytesOf(s, 0), bytesOf(s, 1), bytesOf(s, 2), s.integer(3), s.integer(4), storedLines(s), -1);
}

hexstats::Tally Journal::castTally(const JournalFilter &filter) const
{
    if (filterCondition(filter, m_textIndex).isEmpty()) {
        bool current = m_tallyKept && tallyCurrent();
        if (!current && !m_readOnly) {
            try {
                buildTally();
                current = true;
            } catch (const Error &) {
                // Another program holds the file or the disk is full: count the records instead.
            }
        }
        if (current)
            return keptTally();
    }
    return countedTally(filter);
}

// The tally is right when its stamp gives the journal's number of records and last Id.
bool Journal::tallyCurrent() const
{
    Statement s(m_db, QStringLiteral("SELECT (SELECT count(*) FROM RGeksa), (SELECT ifnull((SELECT seq FROM "
                                     "sqlite_sequence WHERE name = 'RGeksa'), 0)), Records, LastId "
                                     "FROM RGeksaTallyStamp"));
    if (!s.ok())
        return false;
    return s.step() == SQLITE_ROW && s.integer(0) == s.integer(2) && s.integer(1) == s.integer(3);
}

// A journal made before the tally, or one changed by another program, gets it made anew from
// its records.
void Journal::buildTally() const
{
    exec("BEGIN IMMEDIATE");
    try {
        exec("DROP TABLE IF EXISTS RGeksaTally");
        exec("DROP TABLE IF EXISTS RGeksaTallyStamp");
        for (const char *sql : journal_schema::kTally)
            exec(sql);
        TallyChanges changes;
        {
            Statement s(m_db, QStringLiteral("SELECT %1 FROM RGeksa").arg(kTallyColumns));
            checkPrepared(*this, s);
            while (nextRow(*this, s)) {
                changes.add(bytesOf(s, 0), bytesOf(s, 1), bytesOf(s, 2), sqlite3_column_int64(s.get(), 3),
                            sqlite3_column_int64(s.get(), 4), storedLines(s), 1);
            }
        }
        changes.write(*this, m_db, 0, lastGivenId());
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_tallyKept = true;
}

hexstats::Tally Journal::keptTally() const
{
    Statement s(m_db, QStringLiteral("SELECT Method, Interpretation, Principle, Old, Young, Records, Six, Seven, "
                                     "Eight, Nine FROM RGeksaTally WHERE Records > 0"));
    checkPrepared(*this, s);
    TallyBuilder builder;
    while (nextRow(*this, s)) {
        const std::array<qint64, 4> lines{s.integer(6), s.integer(7), s.integer(8), s.integer(9)};
        builder.add(bytesOf(s, 0), bytesOf(s, 1), bytesOf(s, 2), s.integer(3), s.integer(4), s.integer(5), lines);
    }
    return builder.tally;
}

hexstats::Tally Journal::countedTally(const JournalFilter &filter) const
{
    const QString condition = filterCondition(filter, m_textIndex);
    QString sql = QStringLiteral("SELECT %1 FROM RGeksa").arg(kTallyColumns);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    Statement s(m_db, sql);
    checkPrepared(*this, s);
    bindFilter(s, filter, m_textIndex);

    TallyBuilder builder;
    while (nextRow(*this, s)) {
        builder.add(bytesOf(s, 0), bytesOf(s, 1), bytesOf(s, 2), sqlite3_column_int64(s.get(), 3),
                    sqlite3_column_int64(s.get(), 4), 1, storedLines(s));
    }
    return builder.tally;
}

} // namespace yw
