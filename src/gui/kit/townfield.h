#pragma once

#include "places/gazetteer.h"

#include <QList>
#include <QObject>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace yw {

class Platform;

struct AppContext;

// The program folder's gazetteer ("places.idx"), read the first time a window asks and kept for
// the run; nothing when the folder has none or it cannot be read, and then `fault`, when given,
// gets the message that says which (a missing or damaged file, to be mended by reinstalling).
const places::Gazetteer *programGazetteer(const AppContext &ctx, QString *fault = nullptr);

// Offers places as a town field is typed: from two letters on, Cyrillic or Latin, a list drops
// down with the matching places, most populous first, each with its country and population.
// Choosing one puts its name in the field and says which place it was. Attach one to a field:
//     auto *towns = new TownCompleter(ctx, BornTownFlatEdit);
//     connect(towns, &TownCompleter::placeChosen, this, [this](const places::Place &p) {...});
// Where the program folder has no gazetteer it offers nothing; the first typing in the run then
// shows why (reportInstalledFault).
class TownCompleter : public QObject {
    Q_OBJECT
public:
    static constexpr int kListed = 12;

    TownCompleter(const AppContext &ctx, QLineEdit *field);

    // The places listed now, in the list's order.
    const QList<places::Place> &listed() const { return m_listed; }
    // Lists the places for `text` as typing it would (the list drops down when the field is
    // shown); the number listed.
    int search(const QString &text);
    // Chooses a listed place as a click on its line would.
    void choose(int row);
    QCompleter *completer() const { return m_completer; }

    // One line of the list: "Минск — Беларусь, 1 742 124 чел."
    static QString lineOf(const places::Place &place);

signals:
    void placeChosen(const yw::places::Place &place);

private:
    Platform *m_platform;
    QString m_fault; // why there is no gazetteer; filled before m_gazetteer is
    const places::Gazetteer *m_gazetteer;
    QLineEdit *m_field;
    QCompleter *m_completer;
    QStandardItemModel *m_model;
    QList<places::Place> m_listed;
};

} // namespace yw
