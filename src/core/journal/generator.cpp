#include "journal/generator.h"

#include "divination/casting.h"
#include "divination/divination.h"
#include "divination/hexagram.h"
#include "divination/numerology.h"
#include "divination/texts.h"

#include <QTimeZone>

namespace yw {
namespace {

// The first one is what the journal keeps when no question was typed.
const QStringList &questions()
{
    static const QStringList list = {
        kNoQuestion,
        QStringLiteral("Стоит ли менять работу этой весной?"),
        QStringLiteral("Чем закончится поездка к морю?"),
        QStringLiteral("Как сложится разговор с братом?"),
        QStringLiteral("Удачен ли будет переезд?"),
        QStringLiteral("Что ждет наш общий проект?"),
        QStringLiteral("Пора ли начинать ремонт?"),
        QStringLiteral("Как вести себя на экзамене?"),
    };
    return list;
}

constexpr int kMillisecondsPerDay = 86400000;

} // namespace

JournalGenerator::JournalGenerator(quint32 seed) : m_random(seed) {}

int JournalGenerator::pick(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
}

QStringList JournalGenerator::userNames()
{
    return {QStringLiteral("Анна Петрова"), QStringLiteral("Иван"),          QStringLiteral("O'Brien"),
            QStringLiteral("Мастер Ли"),    QStringLiteral("Имя не задано"), QStringLiteral("Ольга С.")};
}

JournalRecord JournalGenerator::next()
{
    static const QStringList users = userNames();
    const QList<InterpretationVariant> &interpretations = interpretationVariants();

    // 2001-01-01 to about the end of 2024.
    const QDate date = QDate(2001, 1, 1).addDays(pick(8766));
    const QTime time = QTime(0, 0).addSecs(pick(86400));
    const QString user = users[pick(int(users.size()))];
    const InterpretationVariant &interpretation = interpretations[pick(int(interpretations.size()))];

    if (pick(8) == 0) {
        // Entered by hand: yarrow-stalk odds (6 one in 16, 9 three, 7 five, 8 seven); now and
        // then without old lines, where the window turns 6 into 8 and 9 into 7.
        JournalRecord r;
        r.date = date;
        r.time = time;
        r.userName = user;
        r.question = questions()[pick(int(questions().size()))];
        const bool oldLines = pick(4) != 0;
        QString code; // top line first
        for (int line = 0; line < 6; ++line) {
            const int x = pick(16);
            QChar v = x < 1 ? u'6' : x < 4 ? u'9' : x < 9 ? u'7' : u'8';
            if (!oldLines && v == u'6')
                v = u'8';
            else if (!oldLines && v == u'9')
                v = u'7';
            r.go[size_t(line)] = v; // go[0] is line 1, the bottom one
            code.prepend(v);
        }
        r.geksagrammaOld = hex::kingWenNumber(hex::bitCodeOf(code)).toInt();
        r.geksagrammaYou = hex::kingWenNumber(hex::bitCodeOf(hex::youngLineCode(code))).toInt();
        r.interpretation = interpretation.displayName;
        // The window ticks the warning box by itself only for the western variant.
        r.attention = hex::isWarning(r.geksagrammaOld) && interpretation.fileName == QLatin1String("IKolde.dat")
                          ? QStringLiteral("!")
                          : QString();
        r.method = manualMethodNames()[pick(int(manualMethodNames().size()))];
        r.principle = kPrincipleManual;
        return r;
    }

    // A divination of the window, cast under the variant of the interpretation chosen.
    const auto method = cast::Method(pick(4));
    const CastVariant variant = interpretation.castVariant;
    QString question = questions()[pick(int(questions().size()))];
    DivinationState state;
    if (method == cast::Method::Coins || method == cast::Method::Dice) {
        cast::RandomSource random;
        for (int press = 0; press < 6; ++press) {
            // Each press seeds from the clock's milliseconds, as the window does.
            random.setSeed(quint32(pick(kMillisecondsPerDay)));
            const cast::Throw t =
                method == cast::Method::Coins ? cast::throwCoins(random, variant) : cast::throwDice(random, variant);
            state.addLine(t.value);
        }
        state.finish(variant);
    } else {
        // The panel preselects the day and the two-hour period of the moment of the divination.
        numero::Input in;
        in.method = method;
        in.variant = variant;
        in.periodIndex = numero::periodIndexForHour(time.hour());
        in.dayIndex = date.day() - 1;
        in.monthIndex = numero::monthIndexFor(date.month());
        in.year = date.year();
        if (method == cast::Method::Numerology) {
            // The numerological method needs a question, and the journal keeps it with the date.
            question = questions()[1 + pick(int(questions().size()) - 1)];
            in.question = question;
            question = numero::questionWithDate(question, numero::periodTexts()[in.periodIndex],
                                                numero::dayTexts()[in.dayIndex], numero::monthTexts()[in.monthIndex],
                                                QString::number(in.year));
        }
        numero::apply(numero::calculate(in), variant, state);
    }
    // In UTC no change of the clocks moves the time drawn.
    return *resultRecord(state, question, user, interpretation.displayName, cast::methodNames()[int(method)],
                         QDateTime(date, time, QTimeZone::utc()));
}

} // namespace yw
