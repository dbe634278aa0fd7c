#include "cli/journal_filter.h"

#include "cli/cli.h"

#include <QDate>
#include <QTime>

namespace yw::cli {
namespace {

// What a value of the field has to look like, or nothing when the value is one the field can
// hold. Forms follow the filter statement: dates as the user types them (TODATE trims), times
// as stored, integers trimmed, the other texts exactly.
QString valueProblem(const QString &field, const QString &value)
{
    if (field == QLatin1String("DateVar"))
        return QDate::fromString(value.trimmed(), QStringLiteral("dd.MM.yyyy")).isValid()
                   ? QString()
                   : QStringLiteral("нужна существующая дата в виде дд.мм.гггг");
    if (field == QLatin1String("TimeVar"))
        return value.size() == 8 && QTime::fromString(value, QStringLiteral("hh:mm:ss")).isValid()
                   ? QString()
                   : QStringLiteral("нужно время в виде чч:мм:сс");
    bool ok = false;
    if (field == QLatin1String("Id")) {
        const qint64 id = value.trimmed().toLongLong(&ok);
        return ok && id >= 1 ? QString() : QStringLiteral("нужен номер записи, целое число от 1");
    }
    if (field == QLatin1String("GeksagrammaOld") || field == QLatin1String("GeksagrammaYou")) {
        const int n = value.trimmed().toInt(&ok);
        return ok && n >= 1 && n <= 64 ? QString() : QStringLiteral("нужен номер гексаграммы от 1 до 64");
    }
    if (field.startsWith(QLatin1String("GO")))
        return value.size() == 1 && value.at(0) >= u'6' && value.at(0) <= u'9'
                   ? QString()
                   : QStringLiteral("нужно значение черты: 6, 7, 8 или 9");
    if (field == QLatin1String("Attention"))
        return value.isEmpty() || value == QLatin1String("!") ? QString()
                                                              : QStringLiteral("нужен знак \"!\" или пустое значение");
    return {};
}

} // namespace

int readFilter(const Options &o, JournalFilter *filter)
{
    const bool field = o.has(QStringLiteral("field")), value = o.has(QStringLiteral("value"));
    if (field != value)
        return fail(QStringLiteral("--field и --value задаются вместе"));
    if (!field)
        return 0;
    filter->field = o.value(QStringLiteral("field"));
    filter->value = o.value(QStringLiteral("value"));
    if (!Journal::isFilterField(filter->field))
        return fail(QStringLiteral("Поля \"%1\" нет в таблице RGeksa").arg(filter->field));
    // "Все" is every record, whatever the field.
    if (!filter->active())
        return 0;
    if (const QString problem = valueProblem(filter->field, filter->value); !problem.isEmpty())
        return fail(
            QStringLiteral("Значение \"%1\" невозможно в поле %2: %3").arg(filter->value, filter->field, problem));
    return 0;
}

} // namespace yw::cli
