#pragma once

// Journal records for tests, built from a plausible record with only the fields a test cares
// about given, by name:
//     test::record({.user = u"Анна"_qs, .oldNo = 44, .youngNo = 1, .lines = u"677777"_qs})

#include "journal/journalrecord.h"

namespace yw::test {

struct RecordFields {
    qint64 id = 0;
    QDate date = QDate(2009, 1, 31);
    QTime time = QTime(13, 5, 9);
    QString user = QStringLiteral("Анна");
    QString question = QStringLiteral("Вопрос на задавался");
    int oldNo = 1;
    int youngNo = 1;
    QString lines = QStringLiteral("777777"); // line values, line 1 (the bottom) first
    QString interpretation = QStringLiteral("Канонический текст");
    QString attention;
    QString method = QStringLiteral("Метод 3 монет");
    QString principle = QStringLiteral("Программный расчет");
};

inline JournalRecord record(const RecordFields &f)
{
    JournalRecord r;
    r.id = f.id;
    r.date = f.date;
    r.time = f.time;
    r.userName = f.user;
    r.question = f.question;
    r.geksagrammaOld = f.oldNo;
    r.geksagrammaYou = f.youngNo;
    for (int i = 0; i < 6; ++i)
        r.go[size_t(i)] = f.lines.mid(i, 1);
    r.interpretation = f.interpretation;
    r.attention = f.attention;
    r.method = f.method;
    r.principle = f.principle;
    return r;
}

} // namespace yw::test

namespace yw {

// A record cast by the program with lines 7 8 9 6 7 8 from the bottom, for tests that need only
// its user, hexagrams and date to tell records apart.
inline JournalRecord sampleRecord(const QString &user, int oldNo, int youngNo, const QDate &date,
                                  const QString &principle = QStringLiteral("Программный расчет"),
                                  const QString &attention = {})
{
    return test::record({.date = date,
                         .user = user,
                         .oldNo = oldNo,
                         .youngNo = youngNo,
                         .lines = QStringLiteral("789678"),
                         .attention = attention,
                         .principle = principle});
}

} // namespace yw
