#include "places/gazetteer.h"

#include "base/error.h"
#include "base/installed.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace yw::places {
namespace {

// The index file, all numbers little-endian:
//   header    "YWPLACE1", places, keys, zones, string bytes (four 32-bit counts)
//   places    28 bytes each: name, latin name, region code (string offsets), latitude and
//             longitude in units of 1e-5 degree, population, zone number (16 bits), country
//   keys      8 bytes each, ordered by their text's bytes: search form (string offset), place
//   zones     string offset of each IANA name
//   strings   UTF-8, each ended by a zero byte
constexpr char kMagic[8] = {'Y', 'W', 'P', 'L', 'A', 'C', 'E', '1'};
constexpr int kHeaderBytes = 8 + 4 * 4;
constexpr int kPlaceBytes = 28;
constexpr int kKeyBytes = 8;
constexpr double kUnit = 1e5;

quint32 u32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

void put32(QByteArray &out, quint32 value)
{
    uchar b[4];
    qToLittleEndian(value, b);
    out.append(reinterpret_cast<const char *>(b), 4);
}

void put16(QByteArray &out, quint16 value)
{
    uchar b[2];
    qToLittleEndian(value, b);
    out.append(reinterpret_cast<const char *>(b), 2);
}

bool isLatinAccented(char16_t c)
{
    return c >= 0x00C0 && c <= 0x024F;
}

Error damaged(const QString &why)
{
    return Error(ErrorKind::Damaged, QStringLiteral("Справочник городов поврежден"), QString(), why);
}

// The string pool of the index: each distinct text once.
class Strings {
public:
    quint32 add(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        if (const auto it = m_offsets.constFind(utf8); it != m_offsets.cend())
            return it.value();
        const auto offset = static_cast<quint32>(m_bytes.size());
        m_bytes.append(utf8);
        m_bytes.append('\0');
        m_offsets.insert(utf8, offset);
        return offset;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QHash<QByteArray, quint32> m_offsets;
};

} // namespace

QString searchForm(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool blank = true; // drops leading blanks and runs of them
    for (const QChar ch : text) {
        char16_t c = ch.toLower().unicode();
        if (c == u'ё')
            c = u'е';
        if (isLatinAccented(c)) {
            const QString plain = QString(QChar(c)).normalized(QString::NormalizationForm_D);
            if (!plain.isEmpty() && plain.at(0).unicode() < 0x0250)
                c = plain.at(0).toLower().unicode();
        }
        if (c == u'-' || c == u'\t' || QChar(c).isSpace()) {
            if (!blank)
                out += QLatin1Char(' ');
            blank = true;
            continue;
        }
        out += QChar(c);
        blank = false;
    }
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

QByteArray Gazetteer::buildIndex(const QByteArray &extract)
{
    struct Row {
        quint32 name, latin, admin1;
        qint32 lat, lon;
        quint32 population;
        quint16 zone;
        char country[2];
    };
    std::vector<Row> rows;
    std::vector<std::pair<QByteArray, quint32>> keys;
    Strings strings;
    QHash<QString, quint16> zoneNumbers;
    QList<quint32> zoneOffsets;

    const QList<QByteArray> lines = extract.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray &line = lines[n];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
        bool latOk = false, lonOk = false, popOk = false;
        const double lat = f.size() == 10 ? f[4].toDouble(&latOk) : 0;
        const double lon = f.size() == 10 ? f[5].toDouble(&lonOk) : 0;
        const qint64 population = f.size() == 10 ? f[8].toLongLong(&popOk) : 0;
        // "nan" reads as a number, and fails every comparison: only finite coordinates pass.
        if (f.size() != 10 || !latOk || !lonOk || !popOk || f[0].isEmpty() || f[6].size() != 2 || f[9].isEmpty() ||
            !(std::abs(lat) <= 90) || !(std::abs(lon) <= 180))
            throw Error(ErrorKind::BadInput, QStringLiteral("Неверная строка %1 в таблице городов").arg(n + 1),
                        QString(), QString::fromUtf8(line.left(80)));
        Row r{};
        r.name = strings.add(f[0]);
        r.latin = strings.add(f[1]);
        r.admin1 = strings.add(f[7]);
        r.lat = static_cast<qint32>(std::lround(lat * kUnit));
        r.lon = static_cast<qint32>(std::lround(lon * kUnit));
        r.population = static_cast<quint32>(std::clamp<qint64>(population, 0, 0xFFFFFFFF));
        auto zone = zoneNumbers.constFind(f[9]);
        if (zone == zoneNumbers.cend()) {
            zone = zoneNumbers.insert(f[9], static_cast<quint16>(zoneOffsets.size()));
            zoneOffsets.append(strings.add(f[9]));
        }
        r.zone = zone.value();
        r.country[0] = static_cast<char>(f[6].at(0).toLatin1());
        r.country[1] = static_cast<char>(f[6].at(1).toLatin1());
        const auto place = static_cast<quint32>(rows.size());
        rows.push_back(r);

        QStringList spellings = {f[0], f[1], f[2]};
        spellings += f[3].split(QLatin1Char('|'), Qt::SkipEmptyParts);
        QList<QByteArray> seen;
        for (const QString &s : spellings) {
            const QByteArray key = searchForm(s).toUtf8();
            if (key.isEmpty() || seen.contains(key))
                continue;
            seen.append(key);
            keys.emplace_back(key, place);
        }
    }
    std::sort(keys.begin(), keys.end());

    QByteArray keyTable;
    keyTable.reserve(static_cast<qsizetype>(keys.size()) * kKeyBytes);
    for (const auto &[key, place] : keys) {
        put32(keyTable, strings.add(QString::fromUtf8(key)));
        put32(keyTable, place);
    }

    QByteArray out;
    out.append(kMagic, sizeof kMagic);
    put32(out, static_cast<quint32>(rows.size()));
    put32(out, static_cast<quint32>(keys.size()));
    put32(out, static_cast<quint32>(zoneOffsets.size()));
    put32(out, static_cast<quint32>(strings.bytes().size()));
    for (const Row &r : rows) {
        put32(out, r.name);
        put32(out, r.latin);
        put32(out, r.admin1);
        put32(out, static_cast<quint32>(r.lat));
        put32(out, static_cast<quint32>(r.lon));
        put32(out, r.population);
        put16(out, r.zone);
        out.append(r.country, 2);
    }
    out.append(keyTable);
    for (quint32 offset : zoneOffsets)
        put32(out, offset);
    out.append(strings.bytes());
    return out;
}

Gazetteer Gazetteer::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Io, QStringLiteral("Не удается открыть справочник городов"), path, file.errorString());
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(ErrorKind::Io, QStringLiteral("Не удается прочитать справочник городов"), path, file.errorString());
    try {
        return fromIndex(std::move(data));
    } catch (const Error &e) {
        throw Error(e.kind(), e.message(), path, e.detail());
    }
}

Gazetteer Gazetteer::openInstalled(const QString &path)
{
    const QString what = QStringLiteral("справочник городов");
    QByteArray data = readInstalledFile(path, what);
    try {
        return fromIndex(std::move(data));
    } catch (const Error &) {
        throw installedFileError(InstalledFault::Damaged, path, what);
    }
}

Gazetteer Gazetteer::fromIndex(QByteArray index)
{
    Gazetteer g;
    g.m_data = std::move(index);
    const auto *p = reinterpret_cast<const uchar *>(g.m_data.constData());
    const auto size = static_cast<quint64>(g.m_data.size());
    if (size < kHeaderBytes || std::memcmp(p, kMagic, sizeof kMagic) != 0)
        throw damaged(QStringLiteral("это не справочник"));
    g.m_places = u32(p + 8);
    g.m_keys = u32(p + 12);
    g.m_zones = u32(p + 16);
    g.m_stringBytes = u32(p + 20);
    const quint64 need = kHeaderBytes + quint64(g.m_places) * kPlaceBytes + quint64(g.m_keys) * kKeyBytes +
                         quint64(g.m_zones) * 4 + g.m_stringBytes;
    if (need != size || (g.m_stringBytes > 0 && g.m_data.at(static_cast<qsizetype>(size - 1)) != '\0'))
        throw damaged(QStringLiteral("длина не сходится"));
    g.m_placeTable = p + kHeaderBytes;
    g.m_keyTable = g.m_placeTable + quint64(g.m_places) * kPlaceBytes;
    g.m_zoneTable = g.m_keyTable + quint64(g.m_keys) * kKeyBytes;
    g.m_strings = reinterpret_cast<const char *>(g.m_zoneTable + quint64(g.m_zones) * 4);
    // Every offset and number is checked once here, so looking never reads outside the data.
    auto stringOk = [&g](quint32 offset) { return offset < g.m_stringBytes; };
    for (quint32 i = 0; i < g.m_places; ++i) {
        const uchar *r = g.m_placeTable + quint64(i) * kPlaceBytes;
        if (!stringOk(u32(r)) || !stringOk(u32(r + 4)) || !stringOk(u32(r + 8)) ||
            qFromLittleEndian<quint16>(r + 24) >= g.m_zones)
            throw damaged(QStringLiteral("место %1").arg(i));
    }
    for (quint32 i = 0; i < g.m_keys; ++i) {
        const uchar *k = g.m_keyTable + quint64(i) * kKeyBytes;
        if (!stringOk(u32(k)) || u32(k + 4) >= g.m_places)
            throw damaged(QStringLiteral("ключ %1").arg(i));
    }
    for (quint32 i = 0; i < g.m_zones; ++i)
        if (!stringOk(u32(g.m_zoneTable + quint64(i) * 4)))
            throw damaged(QStringLiteral("зона %1").arg(i));
    return g;
}

const char *Gazetteer::string(quint32 offset) const
{
    return m_strings + offset;
}

Place Gazetteer::placeAt(quint32 index) const
{
    const uchar *r = m_placeTable + quint64(index) * kPlaceBytes;
    Place p;
    p.name = QString::fromUtf8(string(u32(r)));
    p.latinName = QString::fromUtf8(string(u32(r + 4)));
    p.admin1 = QString::fromUtf8(string(u32(r + 8)));
    p.latitude = static_cast<qint32>(u32(r + 12)) / kUnit;
    p.longitude = static_cast<qint32>(u32(r + 16)) / kUnit;
    p.population = u32(r + 20);
    p.timeZone = QString::fromUtf8(string(u32(m_zoneTable + quint64(qFromLittleEndian<quint16>(r + 24)) * 4)));
    p.country = QString::fromLatin1(reinterpret_cast<const char *>(r + 26), 2);
    return p;
}

QList<Place> Gazetteer::find(const QString &query, int limit) const
{
    const QByteArray q = searchForm(query).toUtf8();
    if (q.isEmpty() || limit <= 0 || m_keys == 0)
        return {};
    const auto qn = static_cast<size_t>(q.size());
    // The keys are ordered by their bytes, so those that start with the query are one run.
    auto keyText = [this](quint32 i) { return string(u32(m_keyTable + quint64(i) * kKeyBytes)); };
    quint32 lo = 0, hi = m_keys;
    while (lo < hi) {
        const quint32 mid = lo + (hi - lo) / 2;
        if (std::strcmp(keyText(mid), q.constData()) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    std::vector<quint32> found;
    for (quint32 i = lo; i < m_keys && std::strncmp(keyText(i), q.constData(), qn) == 0; ++i)
        found.push_back(u32(m_keyTable + quint64(i) * kKeyBytes + 4));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());

    auto population = [this](quint32 i) { return u32(m_placeTable + quint64(i) * kPlaceBytes + 20); };
    auto before = [&](quint32 a, quint32 b) {
        const quint32 pa = population(a), pb = population(b);
        if (pa != pb)
            return pa > pb;
        const int byName = std::strcmp(string(u32(m_placeTable + quint64(a) * kPlaceBytes)),
                                       string(u32(m_placeTable + quint64(b) * kPlaceBytes)));
        return byName != 0 ? byName < 0 : a < b;
    };
    const size_t take = std::min(found.size(), static_cast<size_t>(limit));
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(take), found.end(), before);
    QList<Place> out;
    out.reserve(static_cast<qsizetype>(take));
    for (size_t i = 0; i < take; ++i)
        out.append(placeAt(found[i]));
    return out;
}

} // namespace yw::places
