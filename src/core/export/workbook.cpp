#include "export/workbook.h"

#include "journal/columns.h"

#include "base/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace yw::xlsx {
namespace {

// Id and the two hexagram numbers are written as numbers, so that a spreadsheet sorts and sums
// them as such; everything else as text.
constexpr int kColumns = 17;
// What one cell of the format can hold.
constexpr qsizetype kMaxCellText = 32767;
constexpr double kMaxColumnWidth = 255;

int digits(qint64 v)
{
    return static_cast<int>(QString::number(v).size());
}

// The same texts as fieldTexts, without parsing a format for every cell of a large export.
QString dateText(const QDate &d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1.%2.%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(const QTime &t)
{
    if (!t.isValid())
        return {};
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString fail(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Не удается записать файл %1: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// Why the last write to a stream failed, for the message.
QString writeFailure()
{
    return errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("ошибка записи");
}

// The library writes the rows into a temporary file of its own, and at the end packs them into
// the workbook through another one; it never looks whether those writes went through. On a
// full disk the workbook would come out whole-looking and short of rows. So the rows' file is
// watched while they are written (rowsWritten) and the finished workbook read back
// (wholeWorkbook): a complete archive whose sheet is complete, up to its closing tag.
bool rowsWritten(lxw_worksheet *sheet, bool flush)
{
    FILE *rows = sheet->optimize_tmpfile;
    if (!rows)
        return true;
    if (flush) {
        lxw_worksheet_write_single_row(sheet); // the row the library holds back until the next one
        if (std::fflush(rows) != 0)
            return false;
    }
    return !std::ferror(rows);
}

quint32 littleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Empty when the file is a whole workbook; else what is wrong with it.
QString wholeWorkbook(const QString &path)
{
    const QString damaged = QStringLiteral("файл записан не полностью");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // The archive's last record (the library writes no comment after it) gives the directory.
    constexpr int kEnd = 22;
    const qint64 size = file.size();
    if (size < kEnd || !file.seek(size - kEnd))
        return damaged;
    const QByteArray end = file.read(kEnd);
    if (end.size() != kEnd || littleEndian(end, 0, 4) != 0x06054b50)
        return damaged;
    const qint64 directorySize = littleEndian(end, 12, 4), directoryAt = littleEndian(end, 16, 4);
    if (directoryAt + directorySize + kEnd != size || !file.seek(directoryAt))
        return damaged;
    const QByteArray directory = file.read(directorySize);
    if (directory.size() != directorySize)
        return damaged;
    // The sheet's entry.
    const QByteArray sheetName = "xl/worksheets/sheet1.xml";
    qsizetype at = 0;
    while (at + 46 <= directory.size() && littleEndian(directory, at, 4) == 0x02014b50) {
        const int nameLength = int(littleEndian(directory, at + 28, 2));
        const int extra = int(littleEndian(directory, at + 30, 2)), comment = int(littleEndian(directory, at + 32, 2));
        if (directory.mid(at + 46, nameLength) == sheetName)
            break;
        at += 46 + nameLength + extra + comment;
    }
    if (at + 46 > directory.size() || littleEndian(directory, at, 4) != 0x02014b50)
        return damaged;
    const int method = int(littleEndian(directory, at + 10, 2));
    const quint32 crc = littleEndian(directory, at + 16, 4);
    const qint64 packed = littleEndian(directory, at + 20, 4), unpacked = littleEndian(directory, at + 24, 4);
    const qint64 local = littleEndian(directory, at + 42, 4);
    if ((method != 0 && method != Z_DEFLATED) || !file.seek(local))
        return damaged;
    const QByteArray header = file.read(30);
    if (header.size() != 30 || littleEndian(header, 0, 4) != 0x04034b50 ||
        !file.seek(local + 30 + littleEndian(header, 26, 2) + littleEndian(header, 28, 2)))
        return damaged;

    // The sheet unpacked piece by piece: its length, its checksum and its last bytes.
    z_stream z = {};
    if (method == Z_DEFLATED && inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return damaged;
    uLong sum = crc32(0, nullptr, 0);
    qint64 left = packed, total = 0;
    QByteArray tail;
    QByteArray out(1 << 16, Qt::Uninitialized);
    bool ok = true, finished = method == 0;
    while (ok && left > 0) {
        const QByteArray in = file.read(qMin<qint64>(left, 1 << 16));
        if (in.isEmpty()) {
            ok = false;
            break;
        }
        left -= in.size();
        auto take = [&](const char *data, qsizetype n) {
            sum = crc32(sum, reinterpret_cast<const Bytef *>(data), uInt(n));
            total += n;
            tail = (tail + QByteArray(data, n)).right(64);
        };
        if (method == 0) {
            take(in.constData(), in.size());
            continue;
        }
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        z.avail_in = uInt(in.size());
        while (z.avail_in > 0 && !finished) {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                ok = false;
                break;
            }
            take(out.constData(), out.size() - z.avail_out);
            finished = rc == Z_STREAM_END;
        }
    }
    if (method == Z_DEFLATED)
        inflateEnd(&z);
    if (!ok || !finished || total != unpacked || sum != crc || !tail.trimmed().endsWith("</worksheet>"))
        return damaged;
    return {};
}

// Keeps the workbook and its temporary file together so every way out frees both.
class Book {
public:
    explicit Book(const QString &path)
    {
        // Rows go to disk as they are written: a large journal needs neither much memory nor a
        // table of shared strings, and the export runs faster.
        lxw_workbook_options o = {};
        o.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &o);
    }
    ~Book()
    {
        if (m_book)
            lxw_workbook_free(m_book); // only on an error path: drop what was built, write nothing
    }
    lxw_workbook *get() const { return m_book; }
    lxw_error close()
    {
        lxw_workbook *b = m_book;
        m_book = nullptr;
        return workbook_close(b);
    }

private:
    lxw_workbook *m_book = nullptr;
};

class Sheet {
public:
    Sheet(lxw_worksheet *sheet, const QString &fileName) : m_sheet(sheet), m_fileName(fileName) {}

    void text(int row, int column, const QString &value, lxw_format *format = nullptr)
    {
        if (value.isEmpty() && !format)
            return;
        const QString cut = value.left(kMaxCellText);
        note(column, cut.size());
        check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                     cut.toUtf8().constData(), format));
    }
    void number(int row, int column, qint64 value, int shownLength)
    {
        note(column, shownLength);
        check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                     static_cast<double>(value), nullptr));
    }
    void fitColumns()
    {
        for (int c = 0; c < kColumns; ++c) {
            // A little room beyond the longest text, as a spreadsheet's own fitting leaves.
            const double width = qMin(kMaxColumnWidth, m_longest[c] * 1.1 + 2);
            check(worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr));
        }
    }

private:
    void note(int column, qsizetype length)
    {
        if (column < kColumns && length > m_longest[column])
            m_longest[column] = length;
    }
    void check(lxw_error error) const
    {
        if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
            throw Error(fail(m_fileName, QStringLiteral("на листе не помещается столько строк")));
        if (error != LXW_NO_ERROR)
            throw Error(fail(m_fileName, QString::fromUtf8(lxw_strerror(error))));
    }

    lxw_worksheet *m_sheet;
    QString m_fileName;
    qsizetype m_longest[kColumns] = {};
};

const QHash<QChar, QString> &latinOf()
{
    // Lower-case letters only; capitals follow from them.
    static const QHash<QChar, QString> map = [] {
        const struct {
            char16_t cyr;
            const char *lat;
        } table[] = {
            {u'а', "a"},
            {u'б', "b"},
            {u'в', "v"},
            {u'г', "g"},
            {u'д', "d"},
            {u'е', "e"},
            {u'ё', "e"},
            {u'ж', "zh"},
            {u'з', "z"},
            {u'и', "i"},
            {u'й', "i"},
            {u'к', "k"},
            {u'л', "l"},
            {u'м', "m"},
            {u'н', "n"},
            {u'о', "o"},
            {u'п', "p"},
            {u'р', "r"},
            {u'с', "s"},
            {u'т', "t"},
            {u'у', "u"},
            {u'ф', "f"},
            {u'х', "kh"},
            {u'ц', "ts"},
            {u'ч', "ch"},
            {u'ш', "sh"},
            {u'щ', "shch"},
            {u'ъ', "ie"},
            {u'ы', "y"},
            {u'ь', ""},
            {u'э', "e"},
            {u'ю', "iu"},
            {u'я', "ia"},
            // The other Cyrillic letters of code page 1251 (Ukrainian, Belarusian, Serbian, Macedonian).
            {u'і', "i"},
            {u'ї', "i"},
            {u'є', "ie"},
            {u'ґ', "g"},
            {u'ў', "u"},
            {u'ђ', "dj"},
            {u'ј', "j"},
            {u'љ', "lj"},
            {u'њ', "nj"},
            {u'ћ', "c"},
            {u'џ', "dz"},
            {u'ѓ', "gj"},
            {u'ќ', "kj"},
            {u'ѕ', "dz"},
        };
        QHash<QChar, QString> m;
        for (const auto &row : table)
            m.insert(QChar(row.cyr), QString::fromLatin1(row.lat));
        return m;
    }();
    return map;
}

} // namespace

const QStringList &fieldNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const columns::Column &c : columns::kJournal)
            out << c.fieldName();
        return out;
    }();
    return names;
}

QStringList fieldTexts(const JournalRecord &r)
{
    QStringList t;
    t.reserve(kColumns);
    t << QString::number(r.id) << r.date.toString(QStringLiteral("dd.MM.yyyy"))
      << r.time.toString(QStringLiteral("hh:mm:ss")) << r.userName << r.question << QString::number(r.geksagrammaOld)
      << QString::number(r.geksagrammaYou);
    for (const QString &v : r.go)
        t << v;
    t << r.interpretation << r.attention << r.method << r.principle;
    return t;
}

QString transliterate(const QString &text)
{
    const QHash<QChar, QString> &map = latinOf();
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            out.append(ch);
            continue;
        }
        const bool upper = ch.isUpper();
        const auto it = map.constFind(upper ? ch.toLower() : ch);
        if (it == map.constEnd()) {
            out.append(ch);
            continue;
        }
        if (!upper || it->isEmpty()) {
            out.append(*it);
            continue;
        }
        // "Щука" gives "Shchuka", but "ЩУКА" gives "SHCHUKA": a capital inside a capitalised word
        // stays all capitals.
        const bool nextUpper = i + 1 < text.size() && text.at(i + 1).isUpper();
        const bool prevUpper = i > 0 && text.at(i - 1).isUpper();
        out.append(nextUpper || (prevUpper && !(i + 1 < text.size() && text.at(i + 1).isLower()))
                       ? it->toUpper()
                       : it->left(1).toUpper() + it->mid(1));
    }
    return out;
}

QString exportFileName(const QString &folder, const QString &filterFieldName, const QDate &today)
{
    QString name = folder + QStringLiteral("ExportBase_");
    if (!filterFieldName.isEmpty())
        name += filterFieldName + QLatin1Char('_');
    return name + today.toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".xlsx");
}

qint64 writeWorkbook(const WorkbookOptions &options, const RecordSource &source, const Progress &progress)
{
    const QString target = QFileInfo(options.fileName).absoluteFilePath();
    // Write beside the target and move it into place at the end, so a failed export never
    // leaves half a workbook where a good one was.
    QTemporaryFile partial(target + QStringLiteral(".XXXXXX"));
    if (!partial.open())
        throw Error(fail(target, partial.errorString()));
    partial.close();

    Book book(partial.fileName());
    if (!book.get())
        throw Error(fail(target, QStringLiteral("не хватает памяти")));
    lxw_worksheet *ws = workbook_add_worksheet(book.get(), "Report");
    if (!ws)
        throw Error(fail(target, QStringLiteral("не удается добавить лист")));

    lxw_format *heading = workbook_add_format(book.get());
    format_set_bold(heading);
    format_set_font_name(heading, "MS Sans Serif");
    format_set_font_size(heading, 12); // 16 pixels at 96 dots per inch
    lxw_format *caption = workbook_add_format(book.get());
    format_set_bold(caption);
    format_set_font_size(caption, 10);

    auto conv = [&](const QString &s) { return options.translit ? transliterate(s) : s; };
    Sheet sheet(ws, target);
    int row = 0;
    for (const QString &line : options.headingLines) {
        if (!line.isEmpty()) {
            // A heading runs across the columns; it must not widen the first one.
            worksheet_write_string(ws, static_cast<lxw_row_t>(row), 0,
                                   conv(line).left(kMaxCellText).toUtf8().constData(), heading);
        }
        ++row;
    }
    for (int c = 0; c < kColumns; ++c)
        sheet.text(row, c, fieldNames().at(c), caption);
    ++row;

    qint64 written = 0;
    // A walk that stops early (a damaged page, a read error) fails the whole export: the
    // partial file is dropped and the message says how far it got.
    try {
        source([&](const JournalRecord &r) {
            sheet.number(row, 0, r.id, digits(r.id));
            sheet.text(row, 1, dateText(r.date));
            sheet.text(row, 2, timeText(r.time));
            sheet.text(row, 3, conv(r.userName));
            sheet.text(row, 4, conv(r.question));
            sheet.number(row, 5, r.geksagrammaOld, digits(r.geksagrammaOld));
            sheet.number(row, 6, r.geksagrammaYou, digits(r.geksagrammaYou));
            for (int i = 0; i < 6; ++i)
                sheet.text(row, 7 + i, r.go[static_cast<size_t>(i)]);
            sheet.text(row, 13, conv(r.interpretation));
            sheet.text(row, 14, conv(r.attention));
            sheet.text(row, 15, conv(r.method));
            sheet.text(row, 16, conv(r.principle));
            ++row;
            ++written;
            if (!rowsWritten(ws, false))
                throw Error(fail(target, writeFailure()));
            if (progress)
                progress(written);
            return true;
        });
    } catch (const Error &e) {
        throw Error(e.kind(),
                    QStringLiteral("Выгрузка прервана: до сбоя выгружено записей — %1; файл %2 не создан. %3")
                        .arg(written)
                        .arg(QDir::toNativeSeparators(target), e.message()),
                    e.path(), e.detail());
    }

    ++row; // one empty row before the signature
    for (const QString &line : options.signatureLines) {
        if (!line.isEmpty())
            worksheet_write_string(ws, static_cast<lxw_row_t>(row), 0,
                                   conv(line).left(kMaxCellText).toUtf8().constData(), nullptr);
        ++row;
    }
    if (options.autoFit)
        sheet.fitColumns();
    errno = 0;
    if (!rowsWritten(ws, true))
        throw Error(fail(target, writeFailure()));

    const lxw_error closed = book.close();
    if (closed != LXW_NO_ERROR)
        throw Error(fail(target, QString::fromUtf8(lxw_strerror(closed))));
    if (const QString why = wholeWorkbook(partial.fileName()); !why.isEmpty())
        throw Error(fail(target, why));
    // rename() replaces an existing workbook in one step.
    if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw Error(fail(target, QString::fromLocal8Bit(std::strerror(errno))));
    partial.setAutoRemove(false);
    // QTemporaryFile creates its file readable by the owner only; a workbook is an ordinary document.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return written;
}

} // namespace yw::xlsx
