#include "gui/kit/townfield.h"

#include "base/error.h"
#include "gui/kit/installedfiles.h"
#include "gui/shell/appcontext.h"
#include "places/countries.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QStandardItemModel>

#include <memory>

namespace yw {
namespace {

constexpr int kNameRole = Qt::UserRole + 1;

} // namespace

const places::Gazetteer *programGazetteer(const AppContext &ctx, QString *fault)
{
    // One per folder: tests run windows on folders of their own. A file that failed is tried
    // again the next time: it may have been put right meanwhile.
    static QHash<QString, std::shared_ptr<const places::Gazetteer>> loaded;
    const QString path = ctx.programFile(QStringLiteral("places.idx"));
    if (const auto it = loaded.constFind(path); it != loaded.cend())
        return it.value().get();
    std::shared_ptr<const places::Gazetteer> g;
    try {
        g = std::make_shared<const places::Gazetteer>(places::Gazetteer::openInstalled(path));
    } catch (const Error &e) {
        // A town field without offers is still a town field.
        if (fault)
            *fault = e.text();
        return nullptr;
    }
    loaded.insert(path, g);
    return g.get();
}

TownCompleter::TownCompleter(const AppContext &ctx, QLineEdit *field)
    : QObject(field), m_platform(ctx.platform), m_gazetteer(programGazetteer(ctx, &m_fault)), m_field(field),
      m_completer(new QCompleter(this)), m_model(new QStandardItemModel(this))
{
    m_completer->setModel(m_model);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCompletionRole(kNameRole);
    m_completer->setMaxVisibleItems(kListed);
    m_completer->setWidget(field);
    connect(field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (search(text) > 0 && m_field->isVisible())
            m_completer->complete();
        else if (!m_gazetteer && places::searchForm(text).size() >= 2)
            reportInstalledFault(m_platform, m_fault);
    });
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { choose(index.row()); });
}

QString TownCompleter::lineOf(const places::Place &place)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QString line = place.name + QStringLiteral(" — ") + places::countryName(place.country);
    if (place.latinName != place.name)
        line += QStringLiteral(" (%1)").arg(place.latinName);
    if (place.population > 0)
        line += QStringLiteral(", %1 чел.").arg(russian.toString(place.population));
    return line;
}

int TownCompleter::search(const QString &text)
{
    m_model->clear();
    m_listed.clear();
    // One letter would list half the world.
    if (!m_gazetteer || places::searchForm(text).size() < 2)
        return 0;
    m_listed = m_gazetteer->find(text, kListed);
    for (const places::Place &p : std::as_const(m_listed)) {
        auto *item = new QStandardItem(lineOf(p));
        item->setData(p.name, kNameRole);
        m_model->appendRow(item);
    }
    return static_cast<int>(m_listed.size());
}

void TownCompleter::choose(int row)
{
    if (row < 0 || row >= m_listed.size())
        return;
    const places::Place place = m_listed.at(row);
    m_completer->popup()->hide();
    m_field->setText(place.name);
    emit placeChosen(place);
}

} // namespace yw
