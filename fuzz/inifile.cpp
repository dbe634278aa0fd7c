// The settings file reader and the code page it is kept in. The input is the file's bytes; after
// a NUL byte, "section\nkey" (code page 1251) names one more key to read and then to write.

#include "fuzzkit.h"

#include "base/cp1251.h"
#include "base/error.h"
#include "base/inifile.h"

#include <QStringList>

namespace {

// Section and key names a write can be read back by: letters and digits only.
bool plainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

// A value a write keeps as it is: no line ends, no blanks around it, within the length limit,
// every character in the code page.
bool keptValue(const QString &value)
{
    if (value.size() > yw::IniFile::kMaxValueLength || value != value.trimmed())
        return false;
    for (const QChar c : value)
        if (c == u'\n' || c == u'\r' || c.unicode() < 0x20 || !yw::fitsCp1251(c))
            return false;
    return true;
}

void checkCodePage(const QByteArray &bytes)
{
    const QString text = yw::fromCp1251(bytes);
    fuzzkit::require(text.size() == bytes.size(), "one character per byte");
    bool ok = false;
    qsizetype bad = -1;
    const QByteArray back = yw::toCp1251(text, &ok, &bad);
    fuzzkit::require(back.size() == bytes.size(), "one byte per character");
    // Every byte comes back but the one unassigned code, which has no character.
    const qsizetype unassigned = bytes.indexOf('\x98');
    fuzzkit::require(ok == (unassigned < 0), "the encoder's verdict");
    fuzzkit::require(ok || bad == unassigned, "the first character outside the code page");
    for (qsizetype i = 0; i < bytes.size(); ++i)
        fuzzkit::require(back[i] == (bytes[i] == '\x98' ? '?' : bytes[i]), "the code page round trip");
    const QStringList lines = yw::splitLines(text);
    for (const QString &line : lines)
        fuzzkit::require(!line.contains(u'\n'), "a line holds no line feed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzzkit::Halves in = fuzzkit::halves(fuzzkit::bytes(data, size));
    checkCodePage(in.first);
    const QString path = fuzzkit::writeScratch(QStringLiteral("iching.ini"), in.first);
    yw::IniFile ini(path);

    // The keys the program reads, in the sections it keeps.
    static const char *const kKeys[][2] = {{"Main", "Left"},      {"Main", "Version"},     {"Main", "SoundEnable"},
                                           {"Ching", "IntIndex"}, {"Ching", "TypeMethod"}, {"Base", "ArrayColumn"},
                                           {"Base", "Preview"},   {"User", "Method"},      {"UserTown", "DLat"}};
    for (const auto &k : kKeys) {
        const QString section = QLatin1String(k[0]), key = QLatin1String(k[1]);
        const QString value = ini.readString(section, key, QStringLiteral("-"));
        fuzzkit::require(value.size() <= yw::IniFile::kMaxValueLength, "a value is at most 2047 characters");
        fuzzkit::require(ini.hasKey(section, key) || value == QLatin1String("-"), "a missing key gives the default");
        const int n = ini.readInteger(section, key, 7);
        if (const auto parsed = yw::IniFile::parseInteger(value); parsed && ini.hasKey(section, key))
            fuzzkit::require(n == *parsed, "readInteger is parseInteger of the value");
        ini.readBool(section, key, true);
    }

    if (!in.split)
        return 0;
    const QStringList name = yw::fromCp1251(in.second).split(QLatin1Char('\n'));
    const QString section = name.value(0), key = name.value(1);
    const QString value = name.value(2);
    ini.readString(section, key);
    yw::IniFile::parseInteger(section);
    if (!plainName(section) || !plainName(key) || !keptValue(value))
        return 0;
    try {
        ini.writeString(section, key, value);
    } catch (const yw::Error &) {
        return 0;
    }
    fuzzkit::require(ini.readString(section, key) == value, "a written value reads back");
    return 0;
}
