/*
 * Checks IniFile's profile rules. Section and key names match regardless of case, and blanks
 * around names, values and headers are trimmed. Lines starting with ';' are skipped, the first of
 * two equal keys wins, and integers may be decimal or hex after 0x or $, with the default returned
 * for anything missing or not wholly a number. A write changes only its key, adds a new key at the
 * end of its section and a new section at the end of the file, and stores CP1251 text with CR LF
 * line ends. Each test builds its own file through TestEnv, so tests share no state; font settings
 * are layered on the same keys through writeFont and readFont.
 */
#include "base/cp1251.h"
#include "base/error.h"
#include "base/inifile.h"
#include "gui/shell/fontsettings.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace yw;

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void readsByProfileRules_data();
    void readsByProfileRules();
    void missingFileGivesDefaults();
    void valueIsCutAt2047Characters();
    void writeKeepsEverythingElse();
    void writeCreatesFileAndSection();
    void writesCp1251WithCrLf();
    void unwritableFileRaisesItsFullName();
    void fontRoundTrip();
    void windowTextColourDefault();
    void integerEdges_data();
    void integerEdges();
};

// One hand-written file read with many keys, as a table of expectations.
void TestIniFile::readsByProfileRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "Main"
                             << "Top" << 0 << 120;
    QTest::newRow("case-insensitive names") << "mAIN"
                                            << "top" << 0 << 120;
    // "Left =   42   " shows that blanks around the key name and around the value are both
    // trimmed.
    QTest::newRow("blanks around value") << "Main"
                                         << "Left" << 0 << 42;
    QTest::newRow("negative") << "Main"
                              << "Neg" << 0 << -17;
    QTest::newRow("hex 0x") << "Main"
                            << "Hex" << 0 << 255;
    // A leading $ marks hex, so $10 reads as 16.
    QTest::newRow("hex dollar") << "Main"
                                << "Dollar" << 0 << 16;
    // A hex pattern with the top bit set reads as a signed 32-bit value: $80000008 is 2147483656,
    // and less 2^32 that is -2147483640.
    QTest::newRow("colour as hex pattern") << "Ching"
                                           << "PreviewFontColor" << 0 << -2147483640;
    QTest::newRow("word is not a number") << "Main"
                                          << "Word" << 7 << 7;
    // The whole value must be a number: "12abc" gives the default 7, not 12.
    QTest::newRow("number with trailing junk") << "Main"
                                               << "Junk" << 7 << 7;
    QTest::newRow("empty value") << "Main"
                                 << "Empty" << 5 << 5;
    QTest::newRow("missing key") << "Main"
                                 << "Nope" << 9 << 9;
    QTest::newRow("missing section") << "Other"
                                     << "Top" << 3 << 3;
    // Left exists only under [Main], so asking for it under [Option] gives the default: a key
    // belongs to the section above it.
    QTest::newRow("key of another section") << "Option"
                                            << "Left" << 4 << 4;
    // Of Dup=1 and Dup=2, the first is read.
    QTest::newRow("first of duplicate keys") << "Main"
                                             << "Dup" << 0 << 1;
    QTest::newRow("commented key is absent") << "Main"
                                             << "Hidden" << 6 << 6;
    // The header "  [ Option ]  " is found with blanks trimmed both inside and outside the
    // brackets.
    QTest::newRow("section header with blanks") << "Option"
                                                << "Count" << 0 << 3;
    // The pattern is read as a signed 32-bit value and then negated; $80000000 is already the
    // lowest int, and negating it gives the lowest int again.
    QTest::newRow("lowest pattern negated") << "Ching"
                                            << "Lowest" << 0 << -2147483647 - 1;
}

void TestIniFile::readsByProfileRules()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, def);
    QFETCH(int, expected);
    TestEnv env;
    env.writeCp1251(QStringLiteral("iching.ini"),
                    {QStringLiteral("; written by hand"), QStringLiteral("[Main]"), QStringLiteral("Top=120"),
                     QStringLiteral("Left =   42   "), QStringLiteral("Neg=-17"), QStringLiteral("Hex=0xFF"),
                     QStringLiteral("Dollar=$10"), QStringLiteral("Word=yes"), QStringLiteral("Junk=12abc"),
                     QStringLiteral("Empty="), QStringLiteral("Dup=1"), QStringLiteral("Dup=2"),
                     QStringLiteral(";Hidden=1"), QString(), QStringLiteral("  [ Option ]  "),
                     QStringLiteral("Count=3"), QStringLiteral("[Ching]"), QStringLiteral("PreviewFontColor=$80000008"),
                     QStringLiteral("Lowest=-$80000000")});
    const IniFile ini(env.file(QStringLiteral("iching.ini")));
    QCOMPARE(ini.readInteger(section, key, def), expected);
}

void TestIniFile::missingFileGivesDefaults()
{
    TestEnv env;
    const IniFile ini(env.file(QStringLiteral("iching.ini")));
    QCOMPARE(ini.readString(QStringLiteral("Main"), QStringLiteral("Version"), QStringLiteral("d")),
             QStringLiteral("d"));
    // A missing file gives every default and is not created by reading.
    QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Top"), 361), 361);
    QCOMPARE(ini.readBool(QStringLiteral("Main"), QStringLiteral("SoundEnable"), false), false);
    QVERIFY(!QFile::exists(env.file(QStringLiteral("iching.ini"))));
}

void TestIniFile::valueIsCutAt2047Characters()
{
    TestEnv env;
    const QString longValue(3000, QLatin1Char('x'));
    env.writeCp1251(QStringLiteral("iching.ini"),
                    {QStringLiteral("[Export]"), QStringLiteral("Header=") + longValue, QStringLiteral("[B]"),
                     QStringLiteral("Flag=2"), QStringLiteral("Off=0"), QStringLiteral("Text=  Минск  ")});
    const IniFile ini(env.file(QStringLiteral("iching.ini")));
    // A longer value is cut to 2047 characters rather than refused.
    QCOMPARE(ini.readString(QStringLiteral("Export"), QStringLiteral("Header")).size(), 2047);
    // A nonzero number such as 2 reads as true and 0 as false, whatever the default.
    QCOMPARE(ini.readBool(QStringLiteral("B"), QStringLiteral("Flag"), false), true);
    QCOMPARE(ini.readBool(QStringLiteral("B"), QStringLiteral("Off"), true), false);
    // String values are decoded from CP1251 and trimmed of surrounding blanks.
    QCOMPARE(ini.readString(QStringLiteral("B"), QStringLiteral("Text")), QStringLiteral("Минск"));
}

void TestIniFile::writeKeepsEverythingElse()
{
    TestEnv env;
    env.writeCp1251(QStringLiteral("iching.ini"),
                    {QStringLiteral("; комментарий"), QStringLiteral("[Main]"), QStringLiteral("Top=1"),
                     QStringLiteral("Other=keep me"), QString(), QStringLiteral("[Base]"),
                     QStringLiteral("ArrayColumn=11111111011111111")});
    IniFile ini(env.file(QStringLiteral("iching.ini")));
    // Differently cased names still find [Main] and Top, so the existing line is rewritten in
    // place and no second section or key appears.
    ini.writeInteger(QStringLiteral("MAIN"), QStringLiteral("top"), 250);
    // A new key goes after the last key of its section, before the blank line that ends it.
    ini.writeString(QStringLiteral("Main"), QStringLiteral("Version"), QStringLiteral("2.3 31.01.2009"));
    // True is written as 1.
    ini.writeBool(QStringLiteral("Base"), QStringLiteral("Preview"), true);

    const QStringList lines = splitLines(fromCp1251(env.readBytes(QStringLiteral("iching.ini"))));
    // The comment line, the untouched keys and the blank separator all keep their text and order.
    QCOMPARE(lines, QStringList({QStringLiteral("; комментарий"), QStringLiteral("[Main]"), QStringLiteral("Top=250"),
                                 QStringLiteral("Other=keep me"), QStringLiteral("Version=2.3 31.01.2009"), QString(),
                                 QStringLiteral("[Base]"), QStringLiteral("ArrayColumn=11111111011111111"),
                                 QStringLiteral("Preview=1")}));
}

void TestIniFile::writeCreatesFileAndSection()
{
    TestEnv env;
    IniFile ini(env.file(QStringLiteral("iching.ini")));
    // The first write creates the missing file.
    ini.writeString(QStringLiteral("Option"), QStringLiteral("PathBase"), QStringLiteral("/home/u/ibase.db"));
    ini.writeInteger(QStringLiteral("Main"), QStringLiteral("Left"), -5);
    QCOMPARE(ini.readString(QStringLiteral("option"), QStringLiteral("pathbase")), QStringLiteral("/home/u/ibase.db"));
    QCOMPARE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("Left"), 0), -5);
    // The second section follows a blank line, and every line ends in CR LF.
    QCOMPARE(env.readBytes(QStringLiteral("iching.ini")),
             QByteArray("[Option]\r\nPathBase=/home/u/ibase.db\r\n\r\n[Main]\r\nLeft=-5\r\n"));
}

void TestIniFile::writesCp1251WithCrLf()
{
    TestEnv env;
    IniFile ini(env.file(QStringLiteral("iching.ini")));
    ini.writeString(QStringLiteral("UserTown"), QStringLiteral("DTown"), QStringLiteral("Минск"));
    const QByteArray bytes = env.readBytes(QStringLiteral("iching.ini"));
    // The Cyrillic value is written one byte per letter in CP1251, followed by CR LF.
    QVERIFY(bytes.contains("DTown=\xCC\xE8\xED\xF1\xEA\r\n"));
}

void TestIniFile::unwritableFileRaisesItsFullName()
{
    // A folder standing where the file should be cannot be replaced, whoever runs the test.
    TestEnv env;
    const QString path = env.file(QStringLiteral("iching.ini"));
    // A folder at the file's path makes the write fail for any user, whatever their permissions.
    QDir().mkpath(path);
    IniFile ini(path);
    try {
        ini.writeBool(QStringLiteral("Main"), QStringLiteral("SoundEnable"), true);
        QFAIL("no error raised");
    } catch (const Error &e) {
        // The error text carries the full path of the file.
        QCOMPARE(e.text(), QStringLiteral("Unable to write to ") + path);
    }
    // The failed write leaves the folder in place.
    QVERIFY(QFileInfo(path).isDir());
}

void TestIniFile::fontRoundTrip()
{
    TestEnv env;
    IniFile ini(env.file(QStringLiteral("iching.ini")));
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSize(11);
    font.setBold(true);
    font.setItalic(true);
    writeFont(ini, QStringLiteral("Ching"), font, QColor(0x12, 0x34, 0x56));
    // Bold and italic together are stored as style 3.
    QCOMPARE(ini.readInteger(QStringLiteral("Ching"), QStringLiteral("PreviewFontStyle"), -1), 3);
    // The colour is stored with red in the low byte: red 0x12, green 0x34, blue 0x56 become
    // 0x563412.
    QCOMPARE(ini.readInteger(QStringLiteral("Ching"), QStringLiteral("PreviewFontColor"), 0), 0x563412);
    // Reading back restores family, size, bold, italic and colour, and underline stays off.
    const StoredFont back = readFont(ini, QStringLiteral("Ching"));
    QVERIFY(back.font.bold());
    QVERIFY(back.font.italic());
    QVERIFY(!back.font.underline());
    QCOMPARE(back.font.pointSize(), 11);
    QCOMPARE(back.font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(back.color, QColor(0x12, 0x34, 0x56));
}

void TestIniFile::windowTextColourDefault()
{
    TestEnv env;
    IniFile ini(env.file(QStringLiteral("iching.ini")));
    const StoredFont def = readFont(ini, QStringLiteral("Preview"));
    // With no keys in the section, readFont falls back to an 8-point MS Sans Serif.
    QCOMPARE(def.font.pointSize(), 8);
    QCOMPARE(def.font.family(), QStringLiteral("MS Sans Serif"));
    writeFont(ini, QStringLiteral("Preview"), def.font, def.color);
    // The default colour is written as the signed value -2147483640, the same pattern the table
    // above reads from $80000008, and the character set as 1.
    QCOMPARE(ini.readString(QStringLiteral("Preview"), QStringLiteral("PreviewFontColor")),
             QStringLiteral("-2147483640"));
    QCOMPARE(ini.readString(QStringLiteral("Preview"), QStringLiteral("PreviewFontCharSet")), QStringLiteral("1"));
}

// Numbers at the ends of the 32-bit range and texts that only look like numbers.
void TestIniFile::integerEdges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<int>("value");

    QTest::newRow("largest") << QStringLiteral("2147483647") << true << 2147483647;
    QTest::newRow("lowest") << QStringLiteral("-2147483648") << true << -2147483647 - 1;
    // One past the largest decimal is refused rather than wrapped.
    QTest::newRow("one past the largest") << QStringLiteral("2147483648") << false << 0;
    QTest::newRow("one below the lowest") << QStringLiteral("-2147483649") << false << 0;
    // Hex fills all 32 bits, so $FFFFFFFF is -1 as a signed int.
    QTest::newRow("all bits set") << QStringLiteral("$FFFFFFFF") << true << -1;
    // The minus applies after the pattern is read: -(-1) gives 1.
    QTest::newRow("all bits set, negated") << QStringLiteral("-$FFFFFFFF") << true << 1;
    QTest::newRow("top bit, negated") << QStringLiteral("-$80000000") << true << -2147483647 - 1;
    QTest::newRow("top bit after 0x, negated") << QStringLiteral("-0x80000000") << true << -2147483647 - 1;
    // A ninth hex digit goes past 32 bits and is refused.
    QTest::newRow("33 bits") << QStringLiteral("$100000000") << false << 0;
    // A prefix or a sign with no digits after it, or a doubled sign, is not a number.
    QTest::newRow("prefix alone") << QStringLiteral("0x") << false << 0;
    QTest::newRow("sign alone") << QStringLiteral("-") << false << 0;
    QTest::newRow("two signs") << QStringLiteral("--1") << false << 0;
}

void TestIniFile::integerEdges()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(int, value);
    const std::optional<int> parsed = IniFile::parseInteger(text);
    QCOMPARE(parsed.has_value(), number);
    // The value is checked only when a number is expected, since a refused text has none.
    if (number)
        QCOMPARE(*parsed, value);
}

// QTEST_MAIN with QApplication included creates a QApplication, which the QFont objects in the
// font tests need.
QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
