#include "cli/journal_filter.h"

#include "cli/cli.h"

#include "journal/columns.h"

#include <QDate>
#include <QTime>

namespace yw::cli {
namespace {

// What a value of the field has to look like, or nothing when the value is one the field can
// hold. Forms follow the filter statement: dates as the user types them (TODATE trims), times
// as stored, integers trimmed, the other texts exactly.
QString valueProblem(const QString &field, const QString &value)
{
    const columns::Column *column = columns::byName(columns::kJournal, field);
    if (!column)
        return {};
    bool ok = false;
    switch (column->kind) {
    case columns::Kind::Date:
        return QDate::fromString(value.trimmed(), QStringLiteral("dd.MM.yyyy")).isValid()
                   ? QString()
                   : QStringLiteral("нужна существующая дата в виде дд.мм.гггг");
    case columns::Kind::Time:
        return value.size() == 8 && QTime::fromString(value, QStringLiteral("hh:mm:ss")).isValid()
                   ? QString()
                   : QStringLiteral("нужно время в виде чч:мм:сс");
    case columns::Kind::Id: {
        const qint64 id = value.trimmed().toLongLong(&ok);
        return ok && id >= 1 ? QString() : QStringLiteral("нужен номер записи, целое число от 1");
    }
    case columns::Kind::Hexagram: {
        const int n = value.trimmed().toInt(&ok);
        return ok && n >= 1 && n <= 64 ? QString() : QStringLiteral("нужен номер гексаграммы от 1 до 64");
    }
    case columns::Kind::Young: {
        // 0: the cast had no moving line, so there is no young hexagram.
        const int n = value.trimmed().toInt(&ok);
        return ok && n >= 0 && n <= 64 ? QString() : QStringLiteral("нужен номер гексаграммы от 0 до 64");
    }
    case columns::Kind::Line:
        return value.size() == 1 && value.at(0) >= u'6' && value.at(0) <= u'9'
                   ? QString()
                   : QStringLiteral("нужно значение черты: 6, 7, 8 или 9");
    case columns::Kind::Mark:
        return value.isEmpty() || value == QLatin1String("!") ? QString()
                                                              : QStringLiteral("нужен знак \"!\" или пустое значение");
    case columns::Kind::Text: return {};
    }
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
