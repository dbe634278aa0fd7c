#include "gui/users/townform.h"

#include "places/defaulttown.h"

#include "gui/kit/townfield.h"
#include "gui/platform/platform.h"
#include "gui/shell/appcontext.h"
#include "gui/shell/application.h"
#include "places/atlas.h"
#include "places/birthplace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>

#include <cstdlib>

namespace yw {
namespace {

// The atlas's host as a link: blue and underlined, red under the mouse; a click opens the site.
class LinkLabel : public QLabel {
public:
    LinkLabel(QWidget *parent, std::function<void()> open) : QLabel(parent), m_open(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
        colour(Qt::blue);
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        colour(Qt::red);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        colour(Qt::blue);
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
        QLabel::mouseReleaseEvent(event);
    }

private:
    void colour(const QColor &c)
    {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setTextColor(this, c);
    }
    std::function<void()> m_open;
};

QLineEdit *edit(QWidget *parent, const char *name, const QRect &geometry, const QString &mask = {})
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(geometry);
    if (!mask.isEmpty())
        e->setInputMask(mask);
    return e;
}

QComboBox *sides(QWidget *parent, const char *name, const QRect &geometry, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->addItems(items);
    return box;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// A coordinate field counts as filled once any of its digit places holds a digit.
bool hasDigits(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

QString TUserTownForm::atlasBase(const AppContext &ctx)
{
    const QString base = ctx.settings().readString(places::kTownSection, places::kAtlasBaseKey).trimmed();
    return base.isEmpty() ? places::kDefaultAtlasBase : base;
}

QString TUserTownForm::buttonHint(const AppContext &ctx)
{
    return QStringLiteral("Посмотреть координаты города на сайте ") + places::atlasHost(atlasBase(ctx)) +
           QStringLiteral("...");
}

TUserTownForm::TUserTownForm(const AppContext &ctx, int computerZone, const QString &birthTown, QWidget *parent)
    : FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(ctx), m_computerZone(computerZone), m_base(atlasBase(ctx))
{
    const QString host = places::atlasHost(m_base);
    setObjectName(QStringLiteral("UserTownForm"));
    setWindowTitle(QStringLiteral("Yarrowind v2.3 - Координаты города на сайте ") + host);
    setFont(designFont());
    setFixedSize(572, 163);
    setModal(true);

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("TownToolBar"));
    toolbar->setGeometry(0, 0, 572, 25);
    TownFlatEdit = edit(toolbar, "TownFlatEdit", QRect(4, 3, 220, 19));
    TownFlatEdit->setToolTip(QStringLiteral("Город для поиска на сайте"));
    CountryFlatComboBox = new QComboBox(toolbar);
    CountryFlatComboBox->setObjectName(QStringLiteral("CountryFlatComboBox"));
    CountryFlatComboBox->setGeometry(228, 2, 170, 21);
    CountryFlatComboBox->addItems(places::countryGroups());
    TownExecFlatSpeedButton = flatButton(toolbar, "TownExecFlatSpeedButton", QRect(402, 1, 23, 23), Glyph::Browser,
                                         QStringLiteral("Открыть сайт и выполнить запрос"));
    HelpFlatSpeedButton =
        flatButton(toolbar, "HelpFlatSpeedButton", QRect(524, 1, 23, 23), Glyph::Help, QStringLiteral("Справка"));
    CloseFlatSpeedButton = flatButton(toolbar, "CloseFlatSpeedButton", QRect(548, 1, 23, 23), Glyph::Close,
                                      QStringLiteral("Закрыть базу"));

    label(this, QStringLiteral("Найти:"), QRect(4, 29, 40, 15));
    SearchTownFlatEdit = edit(this, "SearchTownFlatEdit", QRect(46, 27, 522, 19));
    SearchTownFlatEdit->setPlaceholderText(
        QStringLiteral("название города по-русски или латиницей: координаты и пояс заполнятся сами"));
    SearchCompleter = new TownCompleter(ctx, SearchTownFlatEdit);
    if (QString fault; !programGazetteer(ctx, &fault)) {
        // The field says why it is off; its hint gives the whole message with the file's path.
        SearchTownFlatEdit->setEnabled(false);
        SearchTownFlatEdit->setPlaceholderText(
            QFileInfo::exists(ctx.programFile(QStringLiteral("places.idx")))
                ? QStringLiteral("справочник городов поврежден: чтобы искать города, переустановите программу")
                : QStringLiteral("справочник городов не найден: чтобы искать города, переустановите программу"));
        SearchTownFlatEdit->setToolTip(fault);
    }

    StrReqFlatEdit = edit(this, "StrReqFlatEdit", QRect(4, 49, 564, 19));
    StrReqFlatEdit->setFocusPolicy(Qt::ClickFocus);

    agURLLabel = new LinkLabel(this, [this] { m_ctx.platform->openUrl(QUrl(m_base)); });
    agURLLabel->setObjectName(QStringLiteral("agURLLabel"));
    agURLLabel->setText(host);
    agURLLabel->setGeometry(4, 70, 300, 15);

    auto *group = new QGroupBox(QStringLiteral("Текущее местоположение"), this);
    group->setObjectName(QStringLiteral("DefaultTownGroupBox"));
    group->setGeometry(4, 86, 564, 73);
    label(group, QStringLiteral("Город"), QRect(8, 20, 40, 15));
    DTownFlatEdit = edit(group, "DTownFlatEdit", QRect(56, 18, 200, 19));
    label(group, QStringLiteral("GMT"), QRect(268, 20, 30, 15));
    DGMTFlatMaskEdit = edit(group, "DGMTFlatMaskEdit", QRect(300, 18, 36, 19), QStringLiteral("#00"));
    CompGMTFlatCheckBox = new QCheckBox(QStringLiteral("Временная зона компьютера"), group);
    CompGMTFlatCheckBox->setObjectName(QStringLiteral("CompGMTFlatCheckBox"));
    CompGMTFlatCheckBox->setGeometry(350, 18, 200, 19);
    label(group, QStringLiteral("Широта"), QRect(8, 46, 46, 15));
    DLatFlatMaskEdit = edit(group, "DLatFlatMaskEdit", QRect(56, 44, 70, 19), QStringLiteral("00°00'00\""));
    DLatFlatComboBox =
        sides(group, "DLatFlatComboBox", QRect(130, 43, 40, 21), {QStringLiteral("N"), QStringLiteral("S")});
    label(group, QStringLiteral("Долгота"), QRect(188, 46, 50, 15));
    DLonFlatMaskEdit = edit(group, "DLonFlatMaskEdit", QRect(240, 44, 78, 19), QStringLiteral("000°00'00\""));
    DLonFlatComboBox =
        sides(group, "DLonFlatComboBox", QRect(322, 43, 40, 21), {QStringLiteral("E"), QStringLiteral("W")});

    connect(TownFlatEdit, &QLineEdit::textChanged, this, [this] { buildRequest(); });
    connect(CountryFlatComboBox, &QComboBox::currentIndexChanged, this, [this] {
        StrReqFlatEdit->clear();
        buildRequest();
    });
    connect(TownExecFlatSpeedButton, &QToolButton::clicked, this, &TUserTownForm::TownExecFlatSpeedButtonClick);
    connect(HelpFlatSpeedButton, &QToolButton::clicked, this, [this] { m_ctx.platform->showHelp(12); });
    connect(CloseFlatSpeedButton, &QToolButton::clicked, this, &TUserTownForm::CloseFlatSpeedButtonClick);
    connect(CompGMTFlatCheckBox, &QCheckBox::toggled, this, &TUserTownForm::CompGMTFlatCheckBoxClick);
    connect(SearchCompleter, &TownCompleter::placeChosen, this, &TUserTownForm::placeChosen);

    // FormCreate: the default town, the birth town to look up, its request.
    RegistryTownLoad();
    TownFlatEdit->setText(birthTown);
    buildRequest();
    centreOnScreen(this);
}

TUserTownForm::~TUserTownForm() = default;

void TUserTownForm::buildRequest()
{
    StrReqFlatEdit->setText(places::atlasRequest(m_base, CountryFlatComboBox->currentIndex(), TownFlatEdit->text()));
}

void TUserTownForm::TownExecFlatSpeedButtonClick()
{
    if (TownFlatEdit->text().isEmpty()) {
        m_ctx.platform->message(this, MsgIcon::Error, QStringLiteral("Подключение"), QStringLiteral("Не задан город!"));
        return;
    }
    m_ctx.platform->openUrl(QUrl(StrReqFlatEdit->text()));
}

void TUserTownForm::CompGMTFlatCheckBoxClick(bool ticked)
{
    if (!ticked) {
        DGMTFlatMaskEdit->setEnabled(true);
        return;
    }
    DGMTFlatMaskEdit->setText(places::gmtText(m_computerZone * 60));
    DGMTFlatMaskEdit->setEnabled(false);
}

void TUserTownForm::RegistryTownLoad()
{
    ignoringErrors([this] { showTown(places::readDefaultTown(m_ctx.settings())); });
}

void TUserTownForm::RegistryTownSave()
{
    guarded(m_ctx, [this] {
        places::DefaultTown t;
        t.town = DTownFlatEdit->text();
        t.latitude = DLatFlatMaskEdit->text();
        t.longitude = DLonFlatMaskEdit->text();
        t.latSide = DLatFlatComboBox->currentText();
        t.lonSide = DLonFlatComboBox->currentText();
        t.gmt = DGMTFlatMaskEdit->text();
        t.computerZone = CompGMTFlatCheckBox->isChecked();
        IniFile ini = m_ctx.settings();
        places::writeDefaultTown(ini, t);
    });
}

void TUserTownForm::DefaultTown()
{
    showTown(places::DefaultTown{});
}

void TUserTownForm::showTown(const places::DefaultTown &t)
{
    DTownFlatEdit->setText(t.town);
    DLatFlatMaskEdit->setText(t.latitude);
    DLonFlatMaskEdit->setText(t.longitude);
    DLatFlatComboBox->setCurrentIndex(DLatFlatComboBox->findText(t.latSide));
    DLonFlatComboBox->setCurrentIndex(DLonFlatComboBox->findText(t.lonSide));
    DGMTFlatMaskEdit->setText(t.gmt);
    // The box's handler runs only when its state changes.
    CompGMTFlatCheckBox->setChecked(t.computerZone);
}

void TUserTownForm::CloseFlatSpeedButtonClick()
{
    const bool filled = !DTownFlatEdit->text().trimmed().isEmpty() && hasDigits(DGMTFlatMaskEdit->text()) &&
                        hasDigits(DLatFlatMaskEdit->text()) && hasDigits(DLonFlatMaskEdit->text());
    if (filled)
        RegistryTownSave();
    else
        DefaultTown();
    close();
}

void TUserTownForm::FormClose()
{
    RegistryTownSave();
}

void TUserTownForm::placeChosen(const places::Place &place)
{
    guarded(m_ctx, [&] {
        const QDateTime now = m_ctx.platform->now();
        const places::PlaceFields f = places::placeFields(place, now.date(), now.time());
        // The place's own zone replaces the computer's.
        CompGMTFlatCheckBox->setChecked(false);
        DTownFlatEdit->setText(f.town);
        DLatFlatMaskEdit->setText(f.latitude);
        DLonFlatMaskEdit->setText(f.longitude);
        DLatFlatComboBox->setCurrentIndex(DLatFlatComboBox->findText(f.latSide));
        DLonFlatComboBox->setCurrentIndex(DLonFlatComboBox->findText(f.lonSide));
        DGMTFlatMaskEdit->setText(f.offset.gmt);
        DGMTFlatMaskEdit->setToolTip(f.offset.note);
    });
}

} // namespace yw
