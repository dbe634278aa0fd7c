#include "users/birthfields.h"

#include "astro/sky.h"
#include "base/error.h"
#include "calendar/chineseyear.h"

namespace yw::users {
namespace {

// `count` digits from `at` of a masked text as a number, or -1 when they are not all digits
// 0-9 (other scripts' digits are not the field's). With `leadingBlank` the first of them may be a
// blank.
int digitsAt(const QString &text, int at, int count, bool leadingBlank = false)
{
    if (text.size() < at + count)
        return -1;
    QString digits = text.mid(at, count);
    if (leadingBlank && digits.at(0) == u' ')
        digits = digits.mid(1);
    if (digits.isEmpty())
        return -1;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return -1;
    return digits.toInt();
}

} // namespace

QDate birthDate(const QString &text)
{
    return QDate::fromString(text, kDateFormat);
}

bool dateInRange(const QDate &date)
{
    return date.isValid() && date >= cal::firstChartDate() && date <= cal::lastChartDate();
}

QTime bornTime(const QString &time)
{
    const int h = digitsAt(time, 0, 2, true), m = digitsAt(time, 3, 2), s = digitsAt(time, 6, 2);
    if (h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 59)
        return {};
    return QTime(h, m, s);
}

int gmtHours(const QString &gmt)
{
    const QChar sign = gmt.isEmpty() ? QChar() : gmt.at(0);
    const int hours = digitsAt(gmt, 1, 2);
    if (!(sign == u'+' || sign == u'-' || sign == u' ' || sign == u'0') || hours < 0 ||
        hours > (sign == u'-' ? 12 : 14))
        return kBadGmt;
    return sign == u'-' ? -hours : hours;
}

bool validLatitude(const QString &text)
{
    try {
        astro::latitudeDegrees(text, QStringLiteral("N"));
        return true;
    } catch (const Error &) {
        return false;
    }
}

bool validLongitude(const QString &text)
{
    try {
        astro::longitudeDegrees(text, QStringLiteral("E"));
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace yw::users
