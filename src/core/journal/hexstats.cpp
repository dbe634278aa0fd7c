#include "journal/hexstats.h"

#include "divination/casting.h"
#include "divination/divination.h"
#include "divination/hexagram.h"
#include "divination/texts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace yw::hexstats {

LineOdds lineOdds(OddsMethod method, CastVariant variant)
{
    const bool majority = variant == CastVariant::Majority;
    switch (method) {
    case OddsMethod::Coins:
        // Three coins: as many yang sides as make 6 (none), 7 (two), 8 (one) or 9 (three).
        return majority ? LineOdds{0, 0.5, 0.5, 0} : LineOdds{1.0 / 8, 3.0 / 8, 3.0 / 8, 1.0 / 8};
    case OddsMethod::Dice: {
        // Three dice, 216 equally likely throws: 3, 7 and 9 give 9 (41 throws), 4 and 6 give 6
        // (13), any other odd sum 7 (67) and any other even one 8 (95); under the majority
        // variant the odd and even sums are half each.
        if (majority)
            return {0, 0.5, 0.5, 0};
        return {13.0 / 216, 67.0 / 216, 95.0 / 216, 41.0 / 216};
    }
    case OddsMethod::Yarrow:
        return majority ? LineOdds{0, 8.0 / 16, 8.0 / 16, 0} : LineOdds{1.0 / 16, 5.0 / 16, 7.0 / 16, 3.0 / 16};
    }
    return {};
}

std::optional<OddsMethod> oddsMethodOf(const QString &methodText)
{
    const QString text = methodText.trimmed();
    const QStringList &names = cast::methodNames();
    if (text == names[int(cast::Method::Coins)])
        return OddsMethod::Coins;
    if (text == names[int(cast::Method::Dice)])
        return OddsMethod::Dice;
    if (text == names[int(cast::Method::Yarrow)])
        return OddsMethod::Yarrow;
    return std::nullopt;
}

std::optional<CastVariant> variantOfInterpretation(const QString &displayName)
{
    for (const InterpretationVariant &v : interpretationVariants())
        if (v.displayName == displayName)
            return v.castVariant;
    return std::nullopt;
}

QString groupTitle(OddsMethod method, CastVariant variant)
{
    const cast::Method m = method == OddsMethod::Coins  ? cast::Method::Coins
                           : method == OddsMethod::Dice ? cast::Method::Dice
                                                        : cast::Method::Yarrow;
    QString title = cast::methodNames()[int(m)];
    if (method == OddsMethod::Dice)
        title += variant == CastVariant::Weighted ? QStringLiteral(" (Вариант весовых коэффициентов)")
                                                  : QStringLiteral(" (Вариант большинства)");
    else
        title += cast::variantSuffix(m, variant);
    return title;
}

std::array<double, 64> hexagramOdds(const LineOdds &odds, bool young)
{
    // A line is yang in the old hexagram when it fell 7 or 9, in the young one when 7 or 6.
    const double yang = young ? odds[0] + odds[1] : odds[1] + odds[3];
    std::array<double, 64> out{};
    for (int n = 1; n <= 64; ++n) {
        const QString code = hex::lineCode(n);
        double p = 1;
        for (QChar c : code)
            p *= c == u'7' ? yang : 1 - yang;
        out[size_t(n - 1)] = p;
    }
    return out;
}

namespace {

// The hexagrams' names in the usual transliteration, with the word most Russian translations
// give them, in King Wen's order.
const char16_t *const kNames[64] = {
    u"Цянь — Творчество",
    u"Кунь — Исполнение",
    u"Чжунь — Начальная трудность",
    u"Мэн — Недоразвитость",
    u"Сюй — Ожидание",
    u"Сун — Тяжба",
    u"Ши — Войско",
    u"Би — Единение",
    u"Сяо Чу — Малое укрощение",
    u"Люй — Поступь",
    u"Тай — Расцвет",
    u"Пи — Упадок",
    u"Тун Жэнь — Единомышленники",
    u"Да Ю — Великое обладание",
    u"Цянь — Смирение",
    u"Юй — Воодушевление",
    u"Суй — Следование",
    u"Гу — Исправление порчи",
    u"Линь — Приближение",
    u"Гуань — Созерцание",
    u"Ши Хо — Стиснутые зубы",
    u"Би — Убранство",
    u"Бо — Разрушение",
    u"Фу — Возврат",
    u"У Ван — Непорочность",
    u"Да Чу — Великое укрощение",
    u"И — Питание",
    u"Да Го — Переизбыток великого",
    u"Кань — Бездна",
    u"Ли — Сияние",
    u"Сянь — Взаимодействие",
    u"Хэн — Постоянство",
    u"Дунь — Отступление",
    u"Да Чжуан — Великая мощь",
    u"Цзинь — Восход",
    u"Мин И — Померкший свет",
    u"Цзя Жэнь — Семья",
    u"Куй — Разлад",
    u"Цзянь — Препятствие",
    u"Се — Освобождение",
    u"Сунь — Убыль",
    u"И — Приумножение",
    u"Гуай — Прорыв",
    u"Гоу — Встреча",
    u"Цуй — Собрание",
    u"Шэн — Подъём",
    u"Кунь — Истощение",
    u"Цзин — Колодец",
    u"Гэ — Перемена",
    u"Дин — Котёл",
    u"Чжень — Гром",
    u"Гэнь — Неподвижность",
    u"Цзянь — Постепенность",
    u"Гуй Мэй — Невеста",
    u"Фэн — Изобилие",
    u"Люй — Странник",
    u"Сюнь — Проникновение",
    u"Дуй — Радость",
    u"Хуань — Рассеяние",
    u"Цзе — Ограничение",
    u"Чжун Фу — Внутренняя правда",
    u"Сяо Го — Переизбыток малого",
    u"Цзи Цзи — Уже завершено",
    u"Вэй Цзи — Ещё не завершено",
};

} // namespace

QString hexagramName(int number)
{
    if (number < 1 || number > 64)
        return {};
    return QString::fromUtf16(kNames[number - 1]);
}

QString hexagramTrigrams(int number)
{
    const QString code = hex::bitCodeOf(hex::lineCode(number));
    if (code.size() != 6)
        return {};
    const hex::Trigram *upper = hex::trigramByBits(code.left(3));
    const hex::Trigram *lower = hex::trigramByBits(code.mid(3));
    if (!upper || !lower)
        return {};
    return QString::fromUtf16(upper->name) + QStringLiteral(" над ") + QString::fromUtf16(lower->name);
}

Group &Tally::group(OddsMethod method, CastVariant variant)
{
    for (Group &g : groups)
        if (g.method == method && g.variant == variant)
            return g;
    Group g;
    g.method = method;
    g.variant = variant;
    groups.push_back(g);
    return groups.back();
}

double upperGammaQ(double a, double x)
{
    if (x <= 0)
        return 1;
    const double logFront = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        // The series of the lower function: P(a, x) = e^-x x^a / Γ(a + 1) Σ x^n / ((a + 1)..(a + n)).
        double term = 1 / a;
        double sum = term;
        for (int n = 1; n < 1000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::abs(term) < std::abs(sum) * 1e-16)
                break;
        }
        return std::max(0.0, 1 - sum * std::exp(logFront));
    }
    // The continued fraction of the upper function, evaluated by the modified Lentz method.
    constexpr double tiny = 1e-300;
    double b = x + 1 - a;
    double c = 1 / tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::abs(step - 1) < 1e-16)
            break;
    }
    return std::exp(logFront) * h;
}

double chiSquarePValue(double statistic, int degreesOfFreedom)
{
    if (degreesOfFreedom <= 0)
        return 1;
    return upperGammaQ(degreesOfFreedom / 2.0, statistic / 2.0);
}

ChiSquare chiSquare(const std::vector<double> &observed, const std::vector<double> &expected)
{
    constexpr double kLeast = 5;
    std::vector<size_t> order(expected.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return expected[a] < expected[b]; });

    ChiSquare out;
    std::vector<std::pair<double, double>> cells; // observed, expected
    double o = 0;
    double e = 0;
    bool open = false;
    for (size_t i : order) {
        if (expected[i] < kLeast)
            ++out.merged;
        o += observed[i];
        e += expected[i];
        open = true;
        if (e >= kLeast) {
            cells.emplace_back(o, e);
            o = e = 0;
            open = false;
        }
    }
    if (open) {
        // What is left expects fewer than five: it joins the last cell made.
        if (cells.empty())
            return out;
        cells.back().first += o;
        cells.back().second += e;
    }
    out.cells = int(cells.size());
    if (cells.size() < 2)
        return out;
    for (const auto &[obs, exp] : cells)
        out.statistic += (obs - exp) * (obs - exp) / exp;
    out.degreesOfFreedom = out.cells - 1;
    out.pValue = chiSquarePValue(out.statistic, out.degreesOfFreedom);
    out.valid = true;
    return out;
}

Report makeReport(const Tally &tally, bool young)
{
    Report r;
    r.young = young;
    r.observed = young ? tally.observedYoung : tally.observedOld;
    r.leftOut = tally.leftOut;
    r.groups = tally.groups;
    for (const Group &g : tally.groups) {
        r.records += g.records;
        const std::array<double, 64> odds = hexagramOdds(lineOdds(g.method, g.variant), young);
        for (size_t i = 0; i < 64; ++i)
            r.expected[i] += double(g.records) * odds[i];
    }
    r.test = chiSquare(std::vector<double>(r.observed.begin(), r.observed.end()),
                       std::vector<double>(r.expected.begin(), r.expected.end()));
    return r;
}

QString testLine(const Report &report)
{
    const QLocale ru(QLocale::Russian);
    if (!report.test.valid)
        return QStringLiteral("Для критерия χ² мало гаданий с известными вероятностями.");
    const QString p = report.test.pValue < 0.001 ? QStringLiteral("p < 0,001")
                                                 : QStringLiteral("p = ") + ru.toString(report.test.pValue, 'f', 3);
    QString line = QStringLiteral("χ² = %1; степеней свободы: %2; %3 — ")
                       .arg(ru.toString(report.test.statistic, 'f', 2))
                       .arg(report.test.degreesOfFreedom)
                       .arg(p);
    line += report.test.pValue >= 0.05 ? QStringLiteral("выпадения согласуются со случайностью")
                                       : QStringLiteral("выпадения не согласуются со случайностью (p < 0,05)");
    if (report.test.merged > 0)
        line += QStringLiteral(" (гексаграммы с ожиданием меньше 5, %1, объединены)").arg(report.test.merged);
    return line;
}

QString leftOutNote(const Report &report)
{
    if (report.leftOut == 0)
        return {};
    return QStringLiteral("Не учтено гаданий: %1 (методы по дате и по вопросу, ручной ввод без метода)")
        .arg(report.leftOut);
}

} // namespace yw::hexstats
