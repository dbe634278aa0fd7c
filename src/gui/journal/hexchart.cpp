#include "gui/journal/hexchart.h"

#include "base/error.h"
#include "gui/kit/formkit.h"
#include "gui/platform/platform.h"
#include "gui/shell/appcontext.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace yw {

namespace {

QString number(double value, int decimals)
{
    return QLocale(QLocale::Russian).toString(value, 'f', decimals);
}

} // namespace

HexChartPanel::HexChartPanel(const AppContext &ctx, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("HexChartPanel"));
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(2, 1, 2, 1);
    tools->setSpacing(4);
    ChartKindComboBox = new QComboBox(this);
    ChartKindComboBox->setObjectName(QStringLiteral("ChartKindComboBox"));
    ChartKindComboBox->addItems({QStringLiteral("Старые гексаграммы"), QStringLiteral("Молодые гексаграммы")});
    ChartKindComboBox->setCurrentIndex(0);
    ChartSaveFlatSpeedButton = flatButton(this, "ChartSaveFlatSpeedButton", QRect(), Glyph::Save,
                                          QStringLiteral("Сохранить диаграмму как рисунок..."), FlatTabStop);
    ChartSaveFlatSpeedButton->setFixedSize(23, 23);
    tools->addWidget(ChartKindComboBox);
    tools->addWidget(ChartSaveFlatSpeedButton);
    tools->addStretch(1);

    m_chart = new QChart;
    m_chart->setTitle(QStringLiteral("Выпало и ожидалось по вероятностям метода"));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    HexChartView = new QChartView(m_chart, this);
    HexChartView->setObjectName(QStringLiteral("HexChartView"));
    HexChartView->setRenderHint(QPainter::Antialiasing);
    HexChartView->setMinimumSize(360, 220);

    // The series and axes are made once; a new tally only changes the bars' values and the
    // scale. Axes taken off a chart and made anew leave their labels drawn over each other.
    m_cast = new QBarSet(QStringLiteral("Выпало"));
    m_expected = new QBarSet(QStringLiteral("Ожидалось"));
    for (int i = 0; i < 64; ++i) {
        *m_cast << 0.0;
        *m_expected << 0.0;
    }
    connect(m_cast, &QBarSet::hovered, this, &HexChartPanel::barHovered);
    connect(m_expected, &QBarSet::hovered, this, &HexChartPanel::barHovered);
    auto *series = new QBarSeries;
    series->append(m_cast);
    series->append(m_expected);
    m_chart->addSeries(series);
    // Every eighth number under the bars: all 64 would not fit at a readable size.
    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.5, 63.5);
    x->setLabelsFont(chartFont(8));
    x->setGridLineVisible(false);
    for (int n : {1, 8, 16, 24, 32, 40, 48, 56, 64})
        x->append(QString::number(n), n - 1);
    m_y = new QValueAxis;
    // A scalable font of its own: the chart draws text as graphics items, and a bitmap-like
    // substitute of the window's design font squeezes the digits together there.
    m_y->setLabelsFont(chartFont(8));
    m_y->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(m_y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(m_y);

    ChartTestLabel = new QLabel(this);
    ChartTestLabel->setObjectName(QStringLiteral("ChartTestLabel"));
    ChartTestLabel->setWordWrap(true);
    ChartNoteLabel = new QLabel(this);
    ChartNoteLabel->setObjectName(QStringLiteral("ChartNoteLabel"));
    ChartNoteLabel->setWordWrap(true);

    LineOddsTable = new QTableWidget(0, 5, this);
    LineOddsTable->setObjectName(QStringLiteral("LineOddsTable"));
    LineOddsTable->setHorizontalHeaderLabels(
        {QStringLiteral("Метод"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    LineOddsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LineOddsTable->verticalHeader()->hide();
    LineOddsTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= 4; ++column)
        LineOddsTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    LineOddsTable->setWordWrap(false);
    LineOddsTable->verticalHeader()->setDefaultSectionSize(LineOddsTable->fontMetrics().height() + 6);
    LineOddsTable->setMaximumHeight(110);
    LineOddsTable->setToolTip(QStringLiteral("Черты каждого значения: выпало (ожидалось)"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(tools);
    layout->addWidget(HexChartView, 1);
    layout->addWidget(ChartTestLabel);
    layout->addWidget(ChartNoteLabel);
    layout->addWidget(LineOddsTable);

    connect(ChartKindComboBox, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(ChartSaveFlatSpeedButton, &QToolButton::clicked, this, [this] { SaveFlatSpeedButtonClick(); });
    redraw();
}

void HexChartPanel::setTally(const hexstats::Tally &tally)
{
    m_tally = tally;
    redraw();
}

void HexChartPanel::setYoung(bool young)
{
    ChartKindComboBox->setCurrentIndex(young ? 1 : 0);
}

bool HexChartPanel::young() const
{
    return ChartKindComboBox->currentIndex() == 1;
}

QString HexChartPanel::barText(int index) const
{
    if (index < 0 || index >= 64)
        return {};
    return QStringLiteral("Гексаграмма %1, %2 (%3): выпала %4 раз, ожидалось %5")
        .arg(index + 1)
        .arg(hexstats::hexagramName(index + 1), hexstats::hexagramTrigrams(index + 1))
        .arg(m_report.observed[size_t(index)])
        .arg(number(m_report.expected[size_t(index)], 2));
}

void HexChartPanel::barHovered(bool status, int index)
{
    m_hoverText = status ? barText(index) : QString();
    if (status)
        QToolTip::showText(QCursor::pos(), m_hoverText, HexChartView);
    else
        QToolTip::hideText();
}

QFont HexChartPanel::chartFont(int points)
{
    QFont f(QStringLiteral("Liberation Sans"), points);
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void HexChartPanel::redraw()
{
    m_report = hexstats::makeReport(m_tally, young());
    double top = 1;
    for (int i = 0; i < 64; ++i) {
        m_cast->replace(i, double(m_report.observed[size_t(i)]));
        m_expected->replace(i, m_report.expected[size_t(i)]);
        top = std::max({top, double(m_report.observed[size_t(i)]), m_report.expected[size_t(i)]});
    }
    m_y->setRange(0, top * 1.05);
    m_y->applyNiceNumbers();

    ChartTestLabel->setText(hexstats::testLine(m_report));
    const QString note = hexstats::leftOutNote(m_report);
    ChartNoteLabel->setText(note);
    ChartNoteLabel->setVisible(!note.isEmpty());

    LineOddsTable->setRowCount(int(m_report.groups.size()));
    for (int r = 0; r < int(m_report.groups.size()); ++r) {
        const hexstats::Group &g = m_report.groups[size_t(r)];
        const hexstats::LineOdds odds = hexstats::lineOdds(g.method, g.variant);
        auto *title = new QTableWidgetItem(hexstats::groupTitle(g.method, g.variant));
        title->setToolTip(title->text());
        LineOddsTable->setItem(r, 0, title);
        const double lines = double(g.records) * 6;
        for (size_t v = 0; v < 4; ++v) {
            const double share = lines > 0 ? double(g.lines[v]) / lines : 0;
            LineOddsTable->setItem(
                r, int(v) + 1,
                new QTableWidgetItem(QStringLiteral("%1 (%2)").arg(number(share * 100, 1) + QLatin1Char('%'),
                                                                   number(odds[v] * 100, 1) + QLatin1Char('%'))));
        }
    }
}

QImage HexChartPanel::picture() const
{
    return HexChartView->grab().toImage();
}

void HexChartPanel::SaveFlatSpeedButtonClick()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::homePath();
    QString file = m_ctx.platform->saveFileName(this, QStringLiteral("Сохранить диаграмму"),
                                                dir + QStringLiteral("/Выпадения гексаграмм.png"),
                                                QStringLiteral("Рисунок PNG (*.png);;Рисунок SVG (*.svg)"));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".png");
    guarded(m_ctx, [&] { savePicture(file); }, {.over = this});
}

// A name ending in .svg gets a drawing that scales without losing sharpness, any other one a PNG
// picture of the chart as shown. The file is written beside the target and put in its place
// only when whole, so a full disk leaves an older picture as it was.
void HexChartPanel::savePicture(const QString &file) const
{
    auto failed = [&] {
        return Error(ErrorKind::Io, QStringLiteral("Не удалось сохранить рисунок диаграммы."),
                     QDir::toNativeSeparators(file));
    };
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw failed();
    if (QFileInfo(file).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(HexChartView->size());
        svg.setViewBox(QRect(QPoint(0, 0), HexChartView->size()));
        svg.setTitle(QStringLiteral("Выпадения гексаграмм"));
        svg.setDescription(ChartTestLabel->text());
        QPainter painter;
        if (!painter.begin(&svg))
            throw failed();
        HexChartView->render(&painter);
        painter.end();
    } else if (!picture().save(&out, "PNG")) {
        throw failed();
    }
    if (!out.commit())
        throw failed();
}

} // namespace yw
