#pragma once

#include "journal/journal.h"

#include <QAbstractTableModel>
#include <QCache>

#include <memory>

namespace yw {

// The journal grid's rows, fetched a page at a time as the view asks for them: only the Ids
// of the shown records (or, for an unfiltered journal without gaps, just its Id range) are
// kept, so a million records cost a few megabytes.
//
// Counting a large journal reads a whole index, which takes longer than opening it. An
// unfiltered journal file of at least deferredCountFrom() bytes is shown at once as its Id
// range, as if it had no gaps, and counted on a connection of its own in the background;
// when the count finds gaps, the rows are corrected (rowsCorrecting / rowsCorrected around
// the model's reset).
class JournalGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColId,
        ColUserName,
        ColQuestion,
        ColDateVar,
        ColTimeVar,
        ColGeksagrammaOld,
        ColGeksagrammaYou,
        ColInterpretation,
        ColAttention,
        ColGO1,
        ColGO6 = ColGO1 + 5,
        ColMethod,
        ColPrinciple,
        ColumnCount
    };
    static constexpr int kPageSize = 200;
    // The question's words the search found, as a list of QPoint(start, length).
    static constexpr int SearchSpansRole = Qt::UserRole + 1;

    explicit JournalGridModel(const Journal *journal, QObject *parent = nullptr);
    ~JournalGridModel() override;

    static void setDeferredCountFrom(qint64 bytes);
    static qint64 deferredCountFrom();
    // The rows are known to be exact (no background count running or to come).
    bool rowsConfirmed() const { return !m_counting; }

    void setFilter(const JournalFilter &filter);
    const JournalFilter &filter() const { return m_filter; }
    // Reads the Ids again (after the journal changed).
    void reload();
    // A read failed since the last reload (told once by readFailed).
    bool hasFailedRead() const { return m_failureReported; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    qint64 idAt(int row) const;
    // -1 when the record is not shown.
    int rowOfId(qint64 id) const;
    std::optional<JournalRecord> recordAt(int row) const;

    static QString fieldName(int column);
    static QString title(int column);
    static QString displayText(const JournalRecord &record, int column);

signals:
    // A read of the journal failed (a damaged page, an I/O error): the rows it should have
    // given are shown empty, and the text says why. Sent once per reload.
    void readFailed(const QString &text) const;
    // The background count found other rows than the Id range: the model is about to be reset
    // with them, and has been.
    void rowsCorrecting();
    void rowsCorrected();
    // The background count has finished (whether or not it changed the rows).
    void rowsCounted();

private:
    struct Counting;
    void failed(const Error &e) const;
    void startCounting();
    void stopCounting();
    void counted(quint64 generation, const Journal::IdRange &range, QVector<qint64> ids, const QString &error);

    const QList<JournalRecord> *page(int row) const;

    const Journal *m_journal;
    JournalFilter m_filter;
    qint64 m_count = 0;
    qint64 m_firstId = 0;  // when the Ids are contiguous
    QVector<qint64> m_ids; // otherwise
    bool m_contiguous = true;
    mutable QCache<int, QList<JournalRecord>> m_pages{64};
    mutable bool m_failureReported = false;
    std::shared_ptr<Counting> m_counting;
    quint64 m_generation = 0; // of the running count
};

// A statistics result (or the filter's list of values) for the query grid.
class JournalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(JournalTable table);
    void clear() { setTable({}); }
    const JournalTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    JournalTable m_table;
};

} // namespace yw
