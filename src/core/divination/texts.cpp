#include "divination/texts.h"

#include "base/cp1251.h"
#include "base/error.h"
#include "base/installed.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace yw {

const QList<InterpretationVariant> &interpretationVariants()
{
    static const QList<InterpretationVariant> list = {
        {QStringLiteral("Западный вариант Ирмы Кольден"), QStringLiteral("IKolde.dat"), CastVariant::Majority, true},
        {QStringLiteral("Канонический текст"), QStringLiteral("CCanon.dat"), CastVariant::Weighted, false},
        {QStringLiteral("Адаптированный китайский вариант (Л.М. Вернов)"), QStringLiteral("CVernov.dat"),
         CastVariant::Weighted, false},
        {QStringLiteral("Павел Ронин \"Книга сказочных перемен\""), QStringLiteral("PRonin.dat"), CastVariant::Majority,
         true},
    };
    return list;
}

const InterpretationVariant *interpretationAt(int index)
{
    const QList<InterpretationVariant> &list = interpretationVariants();
    return index >= 0 && index < list.size() ? &list[index] : nullptr;
}

QStringList interpretationNames()
{
    QStringList names;
    for (const InterpretationVariant &v : interpretationVariants())
        names.append(v.displayName);
    return names;
}

QString IntNameFile(const QString &displayName)
{
    for (const InterpretationVariant &v : interpretationVariants()) {
        if (v.displayName == displayName) {
            programState().interpretationFile = v.fileName;
            programState().castVariant = v.castVariant;
            break;
        }
    }
    return programState().interpretationFile;
}

// Blanks and control characters come off both ends; other characters, such as the no-break
// space of code page 1251, belong to the text.
QString trimBlanks(const QString &line)
{
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && line.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && line.at(to - 1).unicode() <= 0x20)
        --to;
    return line.mid(from, to - from);
}

QStringList sectionOf(const QStringList &lines, const QString &key)
{
    QStringList out;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (trimBlanks(lines[i]) != key) {
            ++i;
            continue;
        }
        // Body runs to the next marker line; the marker itself is not compared with the key.
        ++i;
        while (i < lines.size() && !lines[i].startsWith(QLatin1String("[%")))
            out.append(lines[i++]);
        if (i < lines.size())
            ++i;
    }
    return out;
}

bool isSectionedText(const QByteArray &bytes)
{
    // Every text of the program has sections, and code page 1251 has no use for a zero byte.
    if (!bytes.contains("[%") || bytes.contains('\0'))
        return false;
    // Russian letters in code page 1251 almost never form valid UTF-8: a file that does is the
    // same text saved in the wrong code page.
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (plain)
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError();
}

QStringList InterKey(const QString &key, const QString &fileName, const QString &textDir)
{
    const QString path = textDir + QLatin1Char('/') + fileName;
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("Файл не найден: %1").arg(QDir::toNativeSeparators(path)));
    const QByteArray bytes = readInstalledFile(path);
    if (!isSectionedText(bytes))
        throw installedFileError(InstalledFault::Damaged, path);
    return sectionOf(splitLines(fromCp1251(bytes)), key);
}

QString textDirOf(const QString &programDir)
{
    return programDir + QStringLiteral("/Text");
}

} // namespace yw
