// The birth fields of the users window: date, time, latitude, longitude and the GMT offset. The
// input is a text (UTF-8); every reader gets all of it, and its NUL-separated parts go to the
// date, time, latitude, longitude and GMT readers in that order.

#include "fuzzkit.h"

#include "astro/sky.h"
#include "base/error.h"
#include "places/zone.h"
#include "users/birthfields.h"

#include <QList>

#include <cmath>

namespace {

void checkDate(const QString &text)
{
    const QDate date = yw::users::birthDate(text);
    if (!date.isValid())
        return;
    fuzzkit::require(yw::users::birthDate(date.toString(yw::users::kDateFormat)) == date,
                     "a date written in the field's form reads back");
    yw::users::dateInRange(date);
}

void checkTime(const QString &text)
{
    const QTime time = yw::users::bornTime(text);
    if (!time.isValid())
        return;
    fuzzkit::require(time.msec() == 0, "whole seconds");
    fuzzkit::require(text.size() >= 8, "hh:nn:ss");
}

void checkGmt(const QString &text)
{
    const int hours = yw::users::gmtHours(text);
    fuzzkit::require(hours == yw::users::kBadGmt || (hours >= -12 && hours <= 14), "an offset of -12..+14 hours");
    if (hours != yw::users::kBadGmt && text.size() == 3 && (text.at(0) == u'+' || (text.at(0) == u'-' && hours != 0)))
        fuzzkit::require(yw::places::gmtText(hours * 60) == text, "the field's own form reads back");
}

void checkAngle(const QString &text, bool latitude)
{
    const bool valid = latitude ? yw::users::validLatitude(text) : yw::users::validLongitude(text);
    for (const char *side : {"N", "S", "E", "W", ""}) {
        double degrees = NAN;
        try {
            degrees = latitude ? yw::astro::latitudeDegrees(text, QLatin1String(side))
                               : yw::astro::longitudeDegrees(text, QLatin1String(side));
        } catch (const yw::Error &e) {
            fuzzkit::require(!valid, "a valid angle reads");
            fuzzkit::require(e.kind() == yw::ErrorKind::BadInput, "a bad angle is bad input");
            continue;
        }
        fuzzkit::require(valid, "only a valid angle reads");
        fuzzkit::require(std::isfinite(degrees) && std::abs(degrees) <= (latitude ? 90 : 180), "an angle in range");
        // The text the record keeps for those degrees reads as the same angle.
        const QString kept = latitude ? yw::places::latitudeText(degrees) : yw::places::longitudeText(degrees);
        const double again = latitude ? yw::astro::latitudeDegrees(kept, QStringLiteral("N"))
                                      : yw::astro::longitudeDegrees(kept, QStringLiteral("E"));
        fuzzkit::require(std::abs(again - std::abs(degrees)) < 1e-9, "the record's own text reads as the same angle");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzkit::bytes(data, size);
    const QString whole = QString::fromUtf8(input);
    checkDate(whole);
    checkTime(whole);
    checkGmt(whole);
    checkAngle(whole, true);
    checkAngle(whole, false);

    const QList<QByteArray> parts = input.split('\0');
    if (parts.size() < 5)
        return 0;
    const QString date = QString::fromUtf8(parts[0]), time = QString::fromUtf8(parts[1]),
                  lat = QString::fromUtf8(parts[2]), lon = QString::fromUtf8(parts[3]),
                  gmt = QString::fromUtf8(parts[4]);
    checkDate(date);
    checkTime(time);
    checkAngle(lat, true);
    checkAngle(lon, false);
    checkGmt(gmt);

    // A whole birth as the window makes it.
    yw::astro::Birth birth;
    birth.date = yw::users::birthDate(date);
    birth.time = yw::users::bornTime(time);
    birth.gmtHours = yw::users::gmtHours(gmt);
    if (!yw::users::dateInRange(birth.date) || !birth.time.isValid() || birth.gmtHours == yw::users::kBadGmt ||
        !yw::users::validLatitude(lat) || !yw::users::validLongitude(lon))
        return 0;
    birth.place.latitude = yw::astro::latitudeDegrees(lat, QStringLiteral("N"));
    birth.place.longitude = yw::astro::longitudeDegrees(lon, QStringLiteral("W"));
    fuzzkit::require(birth.utc().isValid(), "a birth in the chart's range has a moment");
    return 0;
}
