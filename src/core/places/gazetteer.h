#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace yw::places {

// A populated place of the gazetteer.
struct Place {
    QString name;         // the Russian name where there is one, otherwise the place's own
    QString latinName;    // the place's own name, in Latin letters
    QString country;      // ISO 3166 two-letter code
    QString admin1;       // the code of the first-level region inside the country
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    qint64 population = 0;
    QString timeZone; // IANA name, "Europe/Minsk"
};

// How a name and a query are compared: lower case, "ё" as "е", a hyphen as a blank, runs of
// blanks as one, accents of Latin letters dropped ("Lòria" is "loria").
QString searchForm(const QString &text);

// The offline table of places: a name or its first letters, Cyrillic or Latin, finds the
// places that bear it, most populous first.
//
// It lives in one file, the index, that the build makes from the extract of the table (one
// place a line, tab-separated: name, latin, ascii, cyrillic spellings joined by "|", latitude,
// longitude, country, region code, population, time zone). The index is read whole and then
// only looked at; finding touches no file.
class Gazetteer {
public:
    Gazetteer() = default;

    // Reads an index file; throws yw::Error when it cannot be read or is not an index.
    static Gazetteer open(const QString &path);
    // The index the program folder comes with ("places.idx"): the same, but a missing or
    // damaged file throws the message that names it and asks to reinstall the program.
    static Gazetteer openInstalled(const QString &path);
    // An index already in memory; throws yw::Error (damaged) when it is not one.
    static Gazetteer fromIndex(QByteArray index);
    // The index of an extract (UTF-8 text as above); throws yw::Error (bad input) naming the
    // first line it cannot read.
    static QByteArray buildIndex(const QByteArray &extract);

    bool isEmpty() const { return m_places == 0; }
    int size() const { return static_cast<int>(m_places); }

    // The places whose name, or any of its spellings, starts with `query` in search form, most
    // populous first (the same population by name), at most `limit` of them. An empty query
    // finds nothing.
    QList<Place> find(const QString &query, int limit) const;

private:
    Place placeAt(quint32 index) const;
    const char *string(quint32 offset) const;

    QByteArray m_data;
    quint32 m_places = 0;
    quint32 m_keys = 0;
    quint32 m_zones = 0;
    const uchar *m_placeTable = nullptr;
    const uchar *m_keyTable = nullptr;
    const uchar *m_zoneTable = nullptr;
    const char *m_strings = nullptr;
    quint32 m_stringBytes = 0;
};

} // namespace yw::places
