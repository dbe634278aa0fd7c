#include "cli/cli.h"

#include "base/error.h"
#include "places/countries.h"
#include "places/gazetteer.h"
#include "places/zone.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QTime>

namespace yw::cli {
namespace {

int run(const QStringList &args)
{
    const Options o(args);
    if (const QStringList bad = o.unknown({QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("limit")});
        !bad.isEmpty())
        return fail(QStringLiteral("unknown option %1").arg(bad.join(QStringLiteral(", "))));
    if (o.positional().isEmpty())
        return fail(QStringLiteral("не задан город: town QUERY [--date dd.mm.yyyy --time hh:nn:ss] [--limit N]"));
    const QString query = o.positional().join(QLatin1Char(' '));

    int limit = 10;
    if (o.has(QStringLiteral("limit"))) {
        bool ok = false;
        limit = o.value(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 1)
            return fail(QStringLiteral("Неверное число: \"%1\"").arg(o.value(QStringLiteral("limit"))));
    }
    QDate date;
    QTime time(0, 0);
    const bool dated = o.has(QStringLiteral("date"));
    if (dated) {
        const QString text = o.value(QStringLiteral("date"));
        date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid())
            return fail(QStringLiteral("Неверная дата: \"%1\" (нужно дд.мм.гггг)").arg(text));
    }
    if (o.has(QStringLiteral("time"))) {
        const QString text = o.value(QStringLiteral("time"));
        time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            return fail(QStringLiteral("Неверное время: \"%1\" (нужно чч:мм:сс)").arg(text));
        if (!dated)
            return fail(QStringLiteral("время задается вместе с датой (--date)"));
    }

    const places::Gazetteer gazetteer =
        places::Gazetteer::openInstalled(QCoreApplication::applicationDirPath() + QStringLiteral("/places.idx"));
    QJsonArray out;
    for (const places::Place &p : gazetteer.find(query, limit)) {
        QJsonObject o{{QStringLiteral("name"), p.name},
                      {QStringLiteral("country"), places::countryName(p.country)},
                      {QStringLiteral("region"), QString()},
                      {QStringLiteral("population"), p.population},
                      {QStringLiteral("lat"), places::latitudeText(p.latitude)},
                      {QStringLiteral("lon"), places::longitudeText(p.longitude)},
                      {QStringLiteral("slat"), places::latitudeSide(p.latitude)},
                      {QStringLiteral("slon"), places::longitudeSide(p.longitude)},
                      {QStringLiteral("timezone"), p.timeZone}};
        if (dated) {
            const places::ZoneOffset z = places::zoneOffsetAt(p.timeZone, date, time);
            o.insert(QStringLiteral("gmt"), z.gmt);
            o.insert(QStringLiteral("offset_minutes"), z.minutes);
        }
        out.append(o);
    }
    printJson(out);
    return Done;
}

const Registration reg({QStringLiteral("town"),
                        QStringLiteral("town QUERY [--date dd.mm.yyyy --time hh:nn:ss] [--limit N]\n"
                                       "                     the places of the offline gazetteer whose name starts "
                                       "with QUERY,\n"
                                       "                     most populous first (10 unless --limit): coordinates, "
                                       "time zone, and\n"
                                       "                     with a date the GMT offset in force then"),
                        run});

} // namespace
} // namespace yw::cli
