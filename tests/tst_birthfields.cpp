#include "users/birthfields.h"

#include <QTest>

using namespace yw;

// The users window's birth fields read as texts, without the window.
class TestBirthFields : public QObject {
    Q_OBJECT

private slots:
    void birthDate_data();
    void birthDate();
    void bornTime_data();
    void bornTime();
    void gmtHours_data();
    void gmtHours();
    void angles_data();
    void angles();
};

void TestBirthFields::birthDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("inRange");

    QTest::newRow("ordinary") << QStringLiteral("15.06.1984") << QDate(1984, 6, 15) << true;
    QTest::newRow("leap day") << QStringLiteral("29.02.2000") << QDate(2000, 2, 29) << true;
    QTest::newRow("no leap day") << QStringLiteral("29.02.1900") << QDate() << false;
    QTest::newRow("first chart day") << QStringLiteral("04.02.1900") << QDate(1900, 2, 4) << true;
    QTest::newRow("day before it") << QStringLiteral("03.02.1900") << QDate(1900, 2, 3) << false;
    QTest::newRow("last chart day") << QStringLiteral("03.02.2100") << QDate(2100, 2, 3) << true;
    QTest::newRow("day after it") << QStringLiteral("04.02.2100") << QDate(2100, 2, 4) << false;
    QTest::newRow("month 13") << QStringLiteral("01.13.1984") << QDate() << false;
    QTest::newRow("slashes") << QStringLiteral("15/06/1984") << QDate() << false;
    QTest::newRow("empty") << QString() << QDate() << false;
}

void TestBirthFields::birthDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(bool, inRange);
    QCOMPARE(users::birthDate(text), date);
    QCOMPARE(users::dateInRange(users::birthDate(text)), inRange);
}

void TestBirthFields::bornTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");

    QTest::newRow("morning") << QStringLiteral("07:05:00") << QTime(7, 5, 0);
    QTest::newRow("blank first digit") << QStringLiteral(" 9:30:15") << QTime(9, 30, 15);
    QTest::newRow("last second") << QStringLiteral("23:59:59") << QTime(23, 59, 59);
    QTest::newRow("hour 24") << QStringLiteral("24:00:00") << QTime();
    QTest::newRow("minute 60") << QStringLiteral("12:60:00") << QTime();
    QTest::newRow("second 60") << QStringLiteral("12:00:60") << QTime();
    QTest::newRow("blank minute digit") << QStringLiteral("12: 5:00") << QTime();
    QTest::newRow("cut short") << QStringLiteral("12:00:0") << QTime();
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0660\u0667:\u0660\u0665:\u0660\u0660") << QTime();
    QTest::newRow("fullwidth hour digit") << QStringLiteral("1\uFF12:00:00") << QTime();
    QTest::newRow("empty") << QString() << QTime();
}

void TestBirthFields::bornTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    QCOMPARE(users::bornTime(text), time);
}

void TestBirthFields::gmtHours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hours");

    QTest::newRow("east") << QStringLiteral("+03") << 3;
    QTest::newRow("west") << QStringLiteral("-05") << -5;
    QTest::newRow("blank sign") << QStringLiteral(" 03") << 3;
    QTest::newRow("zero sign") << QStringLiteral("003") << 3;
    QTest::newRow("farthest east") << QStringLiteral("+14") << 14;
    QTest::newRow("past it") << QStringLiteral("+15") << users::kBadGmt;
    QTest::newRow("farthest west") << QStringLiteral("-12") << -12;
    QTest::newRow("past it westward") << QStringLiteral("-13") << users::kBadGmt;
    QTest::newRow("one digit") << QStringLiteral("+3") << users::kBadGmt;
    QTest::newRow("letter sign") << QStringLiteral("x03") << users::kBadGmt;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("+\u0664\u0664") << users::kBadGmt;
    QTest::newRow("Devanagari digit") << QStringLiteral("-0\u0969") << users::kBadGmt;
    QTest::newRow("empty") << QString() << users::kBadGmt;
}

void TestBirthFields::gmtHours()
{
    QFETCH(QString, text);
    QFETCH(int, hours);
    QCOMPARE(users::gmtHours(text), hours);
}

void TestBirthFields::angles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<bool>("longitude");

    QTest::newRow("Minsk latitude") << QStringLiteral("53°54'00\"") << true << false;
    QTest::newRow("Minsk longitude") << QStringLiteral("027°34'00\"") << false << true;
    QTest::newRow("seconds mark left out") << QStringLiteral("33°52'04") << true << false;
    QTest::newRow("pole") << QStringLiteral("90°00'00\"") << true << false;
    QTest::newRow("past the pole") << QStringLiteral("90°00'01\"") << false << false;
    QTest::newRow("date line") << QStringLiteral("180°00'00\"") << false << true;
    QTest::newRow("past the date line") << QStringLiteral("180°01'00\"") << false << false;
    QTest::newRow("minutes 60") << QStringLiteral("53°60'00\"") << false << false;
    QTest::newRow("no degree sign") << QStringLiteral("53 54'00\"") << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

void TestBirthFields::angles()
{
    QFETCH(QString, text);
    QFETCH(bool, latitude);
    QFETCH(bool, longitude);
    QCOMPARE(users::validLatitude(text), latitude);
    QCOMPARE(users::validLongitude(text), longitude);
}

QTEST_GUILESS_MAIN(TestBirthFields)
#include "tst_birthfields.moc"
