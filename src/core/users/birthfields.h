#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace yw::users {

// The texts of the users window's birth fields as typed (the masked forms the users record
// keeps), read without the window.

// The date field's form.
inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// A date in the date field's form "dd.MM.yyyy" (15.06.1984); an invalid date for anything else.
QDate birthDate(const QString &text);
// Whether the chart can be worked out for a birth date: firstChartDate()..lastChartDate().
bool dateInRange(const QDate &date);

// The birth time "hh:nn:ss" (the first hour digit may be a blank); an invalid time for anything
// else.
QTime bornTime(const QString &time);

// The GMT field "+03", "-05", " 03" or "003" as hours (-12..+14); kBadGmt for anything else.
constexpr int kBadGmt = -100;
int gmtHours(const QString &gmt);

// Degrees, minutes and seconds as "dd°mm'ss\"" for a latitude (up to 90°) and "ddd°mm'ss\""
// for a longitude (up to 180°).
bool validLatitude(const QString &text);
bool validLongitude(const QString &text);

} // namespace yw::users
