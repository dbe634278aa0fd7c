// The gazetteer's index reader, and the builder that makes an index of an extract. An input that
// starts with the index's signature is an index (places.idx) searched for a few fixed queries.
// Otherwise a query may come first, ended by a NUL byte; what follows is an index when it starts
// with the signature, or else an extract (one place a line, tab-separated).

#include "fuzzkit.h"

#include "base/error.h"
#include "places/gazetteer.h"
#include "places/zone.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

void look(const yw::places::Gazetteer &g, const QString &query)
{
    const QList<yw::places::Place> found = g.find(query, 20);
    fuzzkit::require(found.size() <= 20 && found.size() <= g.size(), "at most the limit, at most every place");
    for (qsizetype i = 0; i < found.size(); ++i) {
        const yw::places::Place &p = found[i];
        fuzzkit::require(i == 0 || found[i - 1].population >= p.population, "most populous first");
        fuzzkit::require(std::isfinite(p.latitude) && std::isfinite(p.longitude), "finite coordinates");
        // The zone a place names is looked up as the users window looks it up.
        try {
            yw::places::zoneOffsetAt(p.timeZone, QDate(1984, 6, 15), QTime(12, 0));
        } catch (const yw::Error &e) {
            fuzzkit::require(e.kind() == yw::ErrorKind::BadInput, "an unknown zone is bad input");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzkit::bytes(data, size);
    QString query = QStringLiteral("Мин");
    QByteArray body = input;
    if (!input.startsWith("YWPLACE1")) {
        const fuzzkit::Halves in = fuzzkit::halves(input);
        if (in.split) {
            query = QString::fromUtf8(in.first);
            body = in.second;
        }
    }
    const QString form = yw::places::searchForm(query);
    fuzzkit::require(yw::places::searchForm(form) == form, "the search form of a search form is itself");

    if (body.startsWith("YWPLACE1")) {
        yw::places::Gazetteer g;
        try {
            g = yw::places::Gazetteer::fromIndex(body);
        } catch (const yw::Error &e) {
            fuzzkit::require(e.kind() == yw::ErrorKind::Damaged, "a bad index is a damaged file");
            return 0;
        }
        look(g, query);
        look(g, QStringLiteral("a"));
        return 0;
    }

    QByteArray index;
    try {
        index = yw::places::Gazetteer::buildIndex(body);
    } catch (const yw::Error &e) {
        fuzzkit::require(e.kind() == yw::ErrorKind::BadInput, "a bad extract is bad input");
        return 0;
    }
    yw::places::Gazetteer g;
    try {
        g = yw::places::Gazetteer::fromIndex(index);
    } catch (const yw::Error &) {
        fuzzkit::require(false, "the builder's index reads");
    }
    for (const yw::places::Place &p : g.find(query, g.size() + 1)) {
        fuzzkit::require(std::abs(p.latitude) <= 90 && std::abs(p.longitude) <= 180, "coordinates on the Earth");
        fuzzkit::require(p.country.size() == 2, "a two-letter country");
    }
    look(g, query);
    return 0;
}
