#pragma once

#include "journal/hexstats.h"

#include <QWidget>

class QBarSet;
class QValueAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

namespace yw {

struct AppContext;

// The statistics panel's chart: for the journal as the browser filters it, the times each
// hexagram was cast beside the times the casting methods' odds expect, the chi-square test in
// words under it and the line values of each method against their expected shares.
class HexChartPanel : public QWidget {
    Q_OBJECT
public:
    explicit HexChartPanel(const AppContext &ctx, QWidget *parent = nullptr);

    // Draws the counts of the journal as given: old or young hexagrams by the kind list.
    void setTally(const hexstats::Tally &tally);
    // Old (0) or young (1) hexagrams.
    void setYoung(bool young);
    bool young() const;
    const hexstats::Report &report() const { return m_report; }
    // What hovering the bars of a hexagram (index 0..63) shows.
    QString barText(int index) const;
    // The last text hovering showed (empty when the mouse left the bars).
    QString hoverText() const { return m_hoverText; }
    // The chart as a picture at its size on the screen.
    QImage picture() const;
    // Asks for a file and saves the picture there as PNG or SVG.
    void SaveFlatSpeedButtonClick();
    void savePicture(const QString &file) const;

    QComboBox *ChartKindComboBox;
    QToolButton *ChartSaveFlatSpeedButton;
    QChartView *HexChartView;
    QLabel *ChartTestLabel;
    QLabel *ChartNoteLabel;
    QTableWidget *LineOddsTable;

private:
    void redraw();
    static QFont chartFont(int points);
    void barHovered(bool status, int index);

    const AppContext &m_ctx;
    hexstats::Tally m_tally;
    hexstats::Report m_report;
    QChart *m_chart;
    QBarSet *m_cast;
    QBarSet *m_expected;
    QValueAxis *m_y;
    QString m_hoverText;
};

} // namespace yw
