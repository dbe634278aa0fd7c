// The interpretation page: its name, its twelve lines and how it is written.
#include "base/cp1251.h"
#include "base/error.h"
#include "divination/htmlexport.h"
#include "divination/texts.h"
#include "support/journalfaults.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace yw;

// Follows the interpretation page from its file name, through the lines it holds, to the bytes on
// disk, including failures that must leave no new page or must keep the page already there.
class TstHtmlExport : public QObject {
    Q_OBJECT
private slots:
    void pageName();
    void exactLines();
    void bodyJoinsSectionLines();
    void emptyNumberHasNoText();
    void missingFileFailsBeforeWriting();
    void writtenAsCp1251WithCrLfAndReplaced();
    void unwritableFolderFails();
    void fullDiskLeavesTheEarlierPage();
};

void TstHtmlExport::pageName()
{
    // The name is "cp-" then the hexagram number, then the two integers joined by underscores, so
    // "03", 0, 1 gives "cp-03_0_1.html".
    QCOMPARE(htmlPageName(u"03"_qs, 0, 1), u"cp-03_0_1.html"_qs);
    // An empty number still keeps the dash and the underscore, giving "cp-_3_2.html".
    QCOMPARE(htmlPageName(QString(), 3, 2), u"cp-_3_2.html"_qs);
}

void TstHtmlExport::exactLines()
{
    const QDateTime now(QDate(2009, 1, 31), QTime(14, 5, 9));
    // The body text goes into the page as given: its <p>, & and <c> come out unchanged in the
    // tenth line.
    const QStringList lines =
        htmlPageLines(u"03"_qs, now, u"Метод 3 монет"_qs, u"Канонический текст"_qs, u"a<p>b & <c><p>"_qs);
    // Twelve lines in a fixed order: head, body start, the stamp line with the cast time, method
    // and interpretation, the number, and the body, with a <p> line between the parts.
    const QStringList expected = {
        u"<html><head><meta charset=\"windows-1251\"><title>Интерпретация гексаграммы 03</title></head>"_qs,
        u"<body>"_qs,
        u"<font size=\"-1\">Гадание <b>31.01.2009 14:05:09</b> <a href=\""_qs + kProductSite +
            u"\">Yarrowind 2.3 31.01.2009</a></font><br>"_qs,
        u"<p>"_qs,
        u"Метод гадания: <b>Метод 3 монет</b><br>"_qs,
        u"Интерпретация: <b>Канонический текст</b><br>"_qs,
        u"<p>"_qs,
        u"Гексаграмма: <b>03</b>"_qs,
        u"<p>"_qs,
        u"a<p>b & <c><p>"_qs,
        u"</body>"_qs,
        u"</html>"_qs,
    };
    QCOMPARE(lines, expected);
    // Two-digit fields stay two digits early in the day and the month.
    QVERIFY(htmlPageLines(u"01"_qs, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), {}, {}, {})[2].contains(
        u"<b>05.03.2024 07:08:09</b>"_qs));
}

void TstHtmlExport::bodyJoinsSectionLines()
{
    TestEnv env;
    // The section for 03 runs from its [%03] header to the next header. Each of its lines,
    // including the empty one, is followed by <p>, and leading blanks are kept, so three lines
    // give the text below. A number with no section gives an empty string.
    env.writeCp1251(u"Text/CCanon.dat"_qs,
                    {u"[%03]"_qs, u"Начало <b>трудность</b>"_qs, u""_qs, u"  конец"_qs, u"[%04]"_qs, u"другое"_qs});
    QCOMPARE(TextToHtml(u"03"_qs, u"CCanon.dat"_qs, textDirOf(env.ctx.programDir)),
             u"Начало <b>трудность</b><p><p>  конец<p>"_qs);
    QCOMPARE(TextToHtml(u"05"_qs, u"CCanon.dat"_qs, textDirOf(env.ctx.programDir)), QString());
}

void TstHtmlExport::emptyNumberHasNoText()
{
    // Neither box ticked: no number, no text, and no file has to be read.
    QCOMPARE(TextToHtml(QString(), u"Missing.dat"_qs, u"/nonexistent"_qs), QString());
}

void TstHtmlExport::missingFileFailsBeforeWriting()
{
    // An unreadable text file raises Error instead of returning empty text, so the failure comes
    // before any page is written.
    QVERIFY_THROWS_EXCEPTION(Error, TextToHtml(u"03"_qs, u"Missing.dat"_qs, u"/nonexistent"_qs));
}

void TstHtmlExport::writtenAsCp1251WithCrLfAndReplaced()
{
    QTemporaryDir dir;
    const QStringList first =
        htmlPageLines(u"03"_qs, QDateTime(QDate(2009, 1, 31), QTime(14, 5, 9)), u"М"_qs, u"И"_qs, u"первый"_qs);
    const QString path = writeHtmlPage(dir.path(), htmlPageName(u"03"_qs, 0, 1), first);
    QCOMPARE(path, dir.filePath(u"cp-03_0_1.html"_qs));
    const QStringList second =
        htmlPageLines(u"03"_qs, QDateTime(QDate(2009, 1, 31), QTime(14, 5, 10)), u"М"_qs, u"И"_qs, u"второй"_qs);
    // Writing to the same name again replaces the first page completely: the bytes equal the
    // second page's lines alone.
    writeHtmlPage(dir.path(), htmlPageName(u"03"_qs, 0, 1), second);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes, joinCrLf(second));
    // Every one of the twelve lines ends in CR LF, and since the count of '\n' is also 12, no bare
    // LF appears.
    QCOMPARE(bytes.count("\r\n"), 12);
    QCOMPARE(bytes.count('\n'), 12);
    QVERIFY(bytes.contains("\xC8\xED\xF2\xE5\xF0\xEF\xF0\xE5\xF2\xE0\xF6\xE8\xFF")); // "Интерпретация" in 1251
    // Decoded back and split at CR LF, the body text is at index 9.
    QCOMPARE(fromCp1251(bytes).split(u"\r\n"_qs)[9], u"второй"_qs);
}

void TstHtmlExport::unwritableFolderFails()
{
    // A folder that does not exist raises Error; it is not created.
    QVERIFY_THROWS_EXCEPTION(Error, writeHtmlPage(u"/nonexistent/folder"_qs, u"cp-01_0_0.html"_qs, {u"x"_qs}));
}

void TstHtmlExport::fullDiskLeavesTheEarlierPage()
{
    QTemporaryDir dir;
    const QStringList earlier =
        htmlPageLines(u"03"_qs, QDateTime(QDate(2009, 1, 31), QTime(14, 5, 9)), u"М"_qs, u"И"_qs, u"первый"_qs);
    const QString path = writeHtmlPage(dir.path(), htmlPageName(u"03"_qs, 0, 1), earlier);
    // A page far larger than the room left on the disk.
    const QStringList large = htmlPageLines(u"03"_qs, QDateTime(QDate(2009, 1, 31), QTime(14, 5, 10)), u"М"_qs, u"И"_qs,
                                            u"Длинное толкование. "_qs.repeated(5000));
    {
        // The limit applies only inside this block, and the page below is larger than it, so the
        // write must fail.
        faults::FileSizeLimit full(16 * 1024);
        // If the limit could not be set, the checks below would prove nothing.
        QVERIFY(full.isSet());
        try {
            writeHtmlPage(dir.path(), htmlPageName(u"03"_qs, 0, 1), large);
            QFAIL("a page was written on a full disk");
        } catch (const Error &e) {
            // The error names the target file in native separators.
            QVERIFY2(e.text().startsWith(u"Не удается создать файл «%1»"_qs.arg(QDir::toNativeSeparators(path))),
                     e.what());
        }
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // After the failure, the earlier page is still there byte for byte.
    QCOMPARE(f.readAll(), joinCrLf(earlier));
    // No other file, such as a partly written one, is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"cp-03_0_1.html"_qs});
}

QTEST_GUILESS_MAIN(TstHtmlExport)
#include "tst_htmlexport.moc"
