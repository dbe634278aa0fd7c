#include "gui/users/userform.h"

#include "calendar/gua.h"
#include "divination/hexagram.h"
#include "gui/journal/databaseform.h"
#include "gui/kit/moonpicture.h"
#include "gui/kit/townfield.h"
#include "gui/platform/platform.h"
#include "gui/shell/appcontext.h"
#include "gui/shell/navigator.h"
#include "gui/users/townform.h"
#include "journal/columns.h"
#include "places/birthplace.h"
#include "places/defaulttown.h"
#include "places/zone.h"
#include "users/birthfields.h"

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace yw {
namespace {

const QString kUser = QStringLiteral("User");
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kMale = QStringLiteral("М");
const QString kFemale = QStringLiteral("Ж");
constexpr int kPseudonym = 4;

// The field of the users table at a grid column.
const columns::Column &gridColumn(int column)
{
    return *columns::atGridPosition(columns::kUsers, column);
}

QString initial(const QString &name)
{
    return name.isEmpty() ? QString() : name.left(1) + QLatin1Char('.');
}

} // namespace

// --- Grid ---------------------------------------------------------------------------------------

void UserTableModel::setUsers(QList<UserRecord> users)
{
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}

int UserTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_users.size());
}

int UserTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant UserTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_users.size())
        return {};
    const UserRecord &u = m_users[index.row()];
    const QString field = gridColumn(index.column()).fieldName();
    if (role == Qt::ForegroundRole && field == QLatin1String("DisplayName"))
        return QColor(Qt::blue);
    if (role != Qt::DisplayRole)
        return {};
    if (field == QLatin1String("SName"))
        return u.sName;
    if (field == QLatin1String("FName"))
        return u.fName;
    if (field == QLatin1String("MName"))
        return u.mName;
    if (field == QLatin1String("DisplayName"))
        return u.displayName;
    if (field == QLatin1String("BornDate"))
        return u.bornDate.toString(users::kDateFormat);
    if (field == QLatin1String("BornTime"))
        return u.bornTime;
    return u.bornTown;
}

QVariant UserTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    return gridColumn(section).title();
}

// --- Window -------------------------------------------------------------------------------------

const QStringList &TUserForm::formatNames()
{
    static const QStringList names = {QStringLiteral("Имя"), QStringLiteral("Имя Фамилия"),
                                      QStringLiteral("Фамилия Имя"), QStringLiteral("Фамилия И. О."),
                                      QStringLiteral("Псевдоним")};
    return names;
}

const QStringList &TUserForm::methodNames()
{
    static const QStringList names = {QStringLiteral("Лунный календарь"), QStringLiteral("Солнечный календарь"),
                                      QStringLiteral("Любая дата")};
    return names;
}

QPixmap TUserForm::guaPicture(int index)
{
    QPixmap pm(38, 23);
    pm.fill(QColor(232, 232, 232));
    const hex::Trigram *t = hex::trigramByGuaIndex(index);
    if (!t)
        return pm;
    QPainter p(&pm);
    const QString bits = QLatin1String(t->bitCode); // top line first
    for (int line = 0; line < 3; ++line) {
        const QRect bar(5, 3 + line * 7, 28, 3);
        if (bits.at(line) == u'1') {
            p.fillRect(bar, Qt::black);
        } else {
            p.fillRect(QRect(bar.left(), bar.top(), 12, bar.height()), Qt::black);
            p.fillRect(QRect(bar.right() - 11, bar.top(), 12, bar.height()), Qt::black);
        }
    }
    return pm;
}

TUserForm::TUserForm(const AppContext &ctx, Navigator &navigator, const QString &path, QWidget *parent)
    : FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(ctx), m_navigator(navigator)
{
    m_model = new UserTableModel(this);
    buildLayout();

    connect(AddUserFlatSpeedButton, &QToolButton::clicked, this, &TUserForm::AddUserFlatSpeedButtonClick);
    connect(DelUserFlatSpeedButton, &QToolButton::clicked, this, &TUserForm::DelUserFlatSpeedButtonClick);
    connect(ReadOnlySpeedButton, &QToolButton::clicked, this, &TUserForm::ReadOnlySpeedButtonClick);
    connect(HelpFlatSpeedButton, &QToolButton::clicked, this, [this] { m_ctx.platform->showHelp(6); });
    connect(CloseFlatSpeedButton, &QToolButton::clicked, this, &QDialog::close);
    connect(SaveUserFlatButton, &QPushButton::clicked, this, &TUserForm::SaveUserFlatButtonClick);
    connect(CalcNowFlatSpeedButton, &QToolButton::clicked, this, &TUserForm::CalcNowFlatSpeedButtonClick);
    connect(FlatSpeedButton12, &QToolButton::clicked, this, &TUserForm::NowFlatSpeedButtonClick);
    connect(UserDBGridEh, &QTableView::clicked, this, &TUserForm::UserDBGridEhCellClick);
    UserDBGridEh->installEventFilter(this);
    connect(FormatDisplayFlatComboBox, &QComboBox::currentIndexChanged, this,
            &TUserForm::FormatDisplayFlatComboBoxChange);
    for (QLineEdit *name : {FNameFlatEdit, SNameFlatEdit, MNameFlatEdit})
        connect(name, &QLineEdit::textChanged, this, &TUserForm::FormatDisplayFlatComboBoxChange);
    connect(GuaMethodFlatComboBox, &QComboBox::currentIndexChanged, this, &TUserForm::GuaMethodFlatComboBoxChange);
    connect(UserGuaImage, &TrigramHotspot::clicked, this, &TUserForm::UserGuaImageClick);
    connect(ZooFlatSpeedButton, &QToolButton::clicked, this, &TUserForm::ChStemLabelClick);
    connect(CalFlatSpeedButton, &QToolButton::clicked, this, [this] { m_navigator.openSeasonalCalendar(this); });
    connect(SeasonFlatSpeedButton, &QToolButton::clicked, this, [this] { SeasonPopupMenu->popup(QCursor::pos()); });
    connect(SeasonPopupMenu, &QMenu::aboutToShow, this, &TUserForm::SeasonPopupMenuPopup);
    connect(PSpring, &QAction::triggered, this, [this] { seasonChosen(astro::Season::Spring); });
    connect(PSummer, &QAction::triggered, this, [this] { seasonChosen(astro::Season::Summer); });
    connect(PAutumn, &QAction::triggered, this, [this] { seasonChosen(astro::Season::Autumn); });
    connect(PWinter, &QAction::triggered, this, [this] { seasonChosen(astro::Season::Winter); });
    connect(UserglGroupBox, &QGroupBox::toggled, this, &TUserForm::UserglGroupBoxToggle);
    // The chart follows the birth date, the sex and the year-start date as they change.
    connect(BornDateEdit, &QDateEdit::dateChanged, this, &TUserForm::followEdits);
    connect(BornDateEdit, &QDateEdit::dateChanged, this, &TUserForm::offerBirthOffset);
    connect(BornTimeFlatMaskEdit, &QLineEdit::textEdited, this, &TUserForm::offerBirthOffset);
    BornTownCompleter = new TownCompleter(m_ctx, BornTownFlatEdit);
    connect(BornTownCompleter, &TownCompleter::placeChosen, this, &TUserForm::birthPlaceChosen);
    // A town typed by hand is no longer the place chosen from the list.
    connect(BornTownFlatEdit, &QLineEdit::textEdited, this, [this] {
        m_birthPlace.reset();
        TownNoteLabel->hide();
    });
    connect(TownNoteLabel, &QLabel::linkActivated, this, [this] {
        if (m_birthPlace)
            birthPlaceChosen(*m_birthPlace);
    });
    connect(UserTownFlatSpeedButton, &QToolButton::clicked, this,
            [this] { m_navigator.openTown(this, BornTownFlatEdit->text()); });
    connect(GuaDateEdit, &QDateEdit::dateChanged, this, &TUserForm::followEdits);
    connect(MaleUserFlatRadioButton, &QRadioButton::toggled, this, &TUserForm::followEdits);

    FormCreate(path);
    centreOnScreen(this);
}

TUserForm::~TUserForm() = default;

void TUserForm::FormCreate(const QString &path)
{
    {
        const FillingFields filling(this);
        const QDate today = m_ctx.platform->now().date();
        BornDateEdit->setDate(today);
        GuaDateEdit->setDate(today);
    }
    UserDBGridEhFooter->setText(QString::number(m_model->rowCount()));
    if (openUsers(path)) {
        guarded(m_ctx, [this] { reloadUsers(0); }, {.over = this});
        RegistryUserLoad();
    } else {
        GuaMethodFlatComboBoxChange();
    }
    InitControl(2);
    m_adding = false;
    DataRecord();
    SNameFlatEdit->setFocus();
}

bool TUserForm::openUsers(const QString &path)
{
    // The very first start names no file yet: nothing to say, the grid stays empty.
    if (path.trimmed().isEmpty())
        return false;
    for (;;) {
        try {
            m_journal.open(path);
            return true;
        } catch (const JournalError &e) {
            if (e.failure() != JournalFailure::Busy) {
                m_ctx.platform->message(this, MsgIcon::Warning, QStringLiteral("Пользователи"),
                                        QStringLiteral("Справочник пользователей недоступен.\r\n") + e.text());
                return false;
            }
            // Held by another program: the user may try again once it lets go.
            const int answer = m_ctx.platform->message(this, MsgIcon::Warning, QStringLiteral("Журнал занят"), e.text(),
                                                       MsgButton::Retry | MsgButton::Cancel, MsgButton::Retry);
            if (answer != MsgButton::Retry)
                return false;
        }
    }
}

void TUserForm::reloadUsers(qint64 currentRowId)
{
    m_model->setUsers(m_journal.users());
    int row = 0;
    for (qsizetype i = 0; i < m_model->users().size(); ++i)
        if (m_model->users()[i].rowId == currentRowId)
            row = int(i);
    if (m_model->rowCount() > 0)
        UserDBGridEh->setCurrentIndex(m_model->index(row, 0));
    UserDBGridEhFooter->setText(QString::number(m_model->rowCount()));
}

int TUserForm::currentRow() const
{
    if (m_model->rowCount() == 0)
        return -1;
    const QModelIndex current = UserDBGridEh->currentIndex();
    // Like a data set, the grid always has a current record when it has any.
    return current.isValid() ? current.row() : 0;
}

QString TUserForm::footerText() const
{
    return UserDBGridEhFooter->text();
}

void TUserForm::RegistryUserLoad()
{
    const IniFile ini = m_ctx.settings();
    m_readOnlySetting = ini.readBool(kUser, QStringLiteral("ReadOnly"), ReadOnlySpeedButton->isChecked());
    ReadOnlySpeedButton->setChecked(m_readOnlySetting);
    ReadOnlySpeedButtonClick();
    int method = ini.readInteger(kUser, QStringLiteral("Method"), GuaMethodFlatComboBox->currentIndex());
    // A method the list does not have counts as the solar calendar.
    if (method < 0 || method >= GuaMethodFlatComboBox->count())
        method = 1;
    {
        const QSignalBlocker b(GuaMethodFlatComboBox);
        GuaMethodFlatComboBox->setCurrentIndex(method);
    }
    GuaMethodFlatComboBoxChange();
    m_settingsRead = true;
}

void TUserForm::RegistryUserSave()
{
    IniFile ini = m_ctx.settings();
    // A file that cannot be written holds the toggle down; the user's own choice is kept.
    const bool readOnly = fileReadOnly() ? m_readOnlySetting : ReadOnlySpeedButton->isChecked();
    ini.writeBool(kUser, QStringLiteral("ReadOnly"), readOnly);
    // "Любая дата" lasts only while the window is open.
    const int method = GuaMethodFlatComboBox->currentIndex();
    ini.writeInteger(kUser, QStringLiteral("Method"), method == 2 ? 1 : method);
}

void TUserForm::RegistryDefaultTownLoad()
{
    const places::DefaultTown t = places::readDefaultTown(m_ctx.settings());
    BornTownFlatEdit->setText(t.town);
    TownLatFlatMaskEdit->setText(t.latitude);
    TownLonFlatMaskEdit->setText(t.longitude);
    if (const int lat = SLatFlatComboBox->findText(t.latSide); lat >= 0)
        SLatFlatComboBox->setCurrentIndex(lat);
    if (const int lon = SLonFlatComboBox->findText(t.lonSide); lon >= 0)
        SLonFlatComboBox->setCurrentIndex(lon);
    TownGMTFlatMaskEdit->setText(t.gmt);
}

void TUserForm::FormClose()
{
    // The users list file is rewritten from the window's own connection; it and the settings
    // are a convenience, and failing to write them must not keep the user from closing. A
    // window that had no connection leaves both as they were.
    if (connected()) {
        const bool listed = ignoringErrors(
            [this] { Journal::writeUserList(m_ctx.configFile(QStringLiteral("userch.dat")), m_journal.userNames()); });
        if (listed && m_settingsRead)
            ignoringErrors([this] { RegistryUserSave(); });
    }
    m_journal.close();
}

void TUserForm::InitControl(int kind)
{
    const FillingFields filling(this);
    m_adding = kind == 1;
    DisplayNameFlatEdit->clear();
    FNameFlatEdit->clear();
    SNameFlatEdit->clear();
    MNameFlatEdit->clear();
    const QDateTime now = m_ctx.platform->now();
    BornDateEdit->setDate(now.date());
    BornTimeFlatMaskEdit->setText(now.time().toString(kTimeFormat));
    if (kind == 3) {
        RegistryDefaultTownLoad();
    } else {
        BornTownFlatEdit->clear();
        TownLatFlatMaskEdit->setText(QStringLiteral("00°00'00\""));
        SLatFlatComboBox->setCurrentIndex(0);
        TownLonFlatMaskEdit->setText(QStringLiteral("000°00'00\""));
        SLonFlatComboBox->setCurrentIndex(0);
        TownGMTFlatMaskEdit->setText(QStringLiteral("+00"));
    }
    FormatDisplayFlatComboBox->setCurrentIndex(0);
    DisplayNameFlatEdit->clear();
    DisplayNameFlatEdit->setEnabled(false);
    GuaDateEdit->setDate(now.date());
}

void TUserForm::DataRecord()
{
    setChartVisible(true);
    const int row = currentRow();
    // An empty directory has no record to show: its fields would all be null.
    if (row < 0 || !m_model->users()[row].bornDate.isValid()) {
        setChartVisible(false);
        return;
    }
    const UserRecord &u = m_model->users()[row];
    {
        const FillingFields filling(this);
        FNameFlatEdit->setText(u.fName);
        SNameFlatEdit->setText(u.sName);
        MNameFlatEdit->setText(u.mName);
        BornDateEdit->setDate(u.bornDate);
        BornTimeFlatMaskEdit->setText(u.bornTime);
        BornTownFlatEdit->setText(u.bornTown);
        TownLatFlatMaskEdit->setText(u.townLat);
        SLatFlatComboBox->setCurrentIndex(SLatFlatComboBox->findText(u.sLat));
        TownLonFlatMaskEdit->setText(u.townLon);
        SLonFlatComboBox->setCurrentIndex(SLonFlatComboBox->findText(u.sLon));
        TownGMTFlatMaskEdit->setText(u.townGmt);
        FormatDisplayFlatComboBox->setCurrentIndex(
            u.formatDisplay >= 0 && u.formatDisplay <= kPseudonym ? u.formatDisplay : 0);
        (u.sexName == kMale ? MaleUserFlatRadioButton : FemaleUserFlatRadioButton)->setChecked(true);
    }
    // The display name field always matches the record's format.
    FormatDisplayFlatComboBoxChange();
    CalcDate();
}

QString TUserForm::displayNameByFormat(int format) const
{
    const QString f = FNameFlatEdit->text();
    const QString s = SNameFlatEdit->text();
    const QString m = MNameFlatEdit->text();
    QString joined;
    switch (format) {
    case 0: joined = f; break;
    case 1: joined = f + QLatin1Char(' ') + s; break;
    case 2: joined = s + QLatin1Char(' ') + f; break;
    case 3: joined = s + QLatin1Char(' ') + initial(f) + QLatin1Char(' ') + initial(m); break;
    default: return {};
    }
    // Only the ends: inner double blanks stay as the names give them.
    qsizetype first = 0, last = joined.size();
    while (first < last && joined.at(first) == u' ')
        ++first;
    while (last > first && joined.at(last - 1) == u' ')
        --last;
    return joined.mid(first, last - first);
}

void TUserForm::FormatDisplayFlatComboBoxChange()
{
    const int format = FormatDisplayFlatComboBox->currentIndex();
    if (format == kPseudonym) {
        const int row = currentRow();
        DisplayNameFlatEdit->setText(row >= 0 ? m_model->users()[row].displayName : QString());
        DisplayNameFlatEdit->setEnabled(true);
        return;
    }
    DisplayNameFlatEdit->setText(displayNameByFormat(format));
    DisplayNameFlatEdit->setEnabled(false);
}

void TUserForm::UserDBGridEhCellClick()
{
    DataRecord();
}

bool TUserForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == UserDBGridEh && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: DataRecord(); break;
        default: break;
        }
    }
    // The animal label is a link to the calendar animals window.
    if (watched == ChStemLabel) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ChStemLabelClick();
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = ChStemLabel->font();
            font.setBold(event->type() == QEvent::Enter);
            font.setUnderline(event->type() == QEvent::Enter);
            ChStemLabel->setFont(font);
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void TUserForm::birthPlaceChosen(const places::Place &place)
{
    guarded(m_ctx, [&] {
        const places::PlaceFields f =
            places::placeFields(place, BornDateEdit->date(), users::bornTime(BornTimeFlatMaskEdit->displayText()));
        m_birthPlace = place;
        {
            const FillingFields filling(this);
            TownLatFlatMaskEdit->setText(f.latitude);
            SLatFlatComboBox->setCurrentText(f.latSide);
            TownLonFlatMaskEdit->setText(f.longitude);
            SLonFlatComboBox->setCurrentText(f.lonSide);
            TownGMTFlatMaskEdit->setText(f.offset.gmt);
        }
        TownNoteLabel->setText(f.offset.note.toHtmlEscaped());
        TownNoteLabel->setToolTip(f.offset.note);
        TownNoteLabel->setVisible(!f.offset.note.isEmpty());
        CalcNowFlatSpeedButtonClick();
    });
}

void TUserForm::offerBirthOffset()
{
    if (!m_birthPlace || m_filling)
        return;
    const QTime time = users::bornTime(BornTimeFlatMaskEdit->displayText());
    if (!time.isValid() || !BornDateEdit->date().isValid())
        return;
    places::ZoneOffset offset;
    if (!ignoringErrors([&] { offset = places::zoneOffsetAt(m_birthPlace->timeZone, BornDateEdit->date(), time); }))
        return;
    if (offset.gmt == TownGMTFlatMaskEdit->displayText())
        return;
    TownNoteLabel->setText(QStringLiteral("В это время там действовало GMT %1. <a href=\"update\">Исправить</a>")
                               .arg(offset.gmt.toHtmlEscaped()));
    TownNoteLabel->setToolTip(QString());
    TownNoteLabel->show();
}

void TUserForm::ChStemLabelClick()
{
    // The window opens on the animal, element and colour of the last calculation.
    m_navigator.openCalendarAnimals(this, m_year.animal, m_year.element, m_year.colour);
}

void TUserForm::setChartVisible(bool visible)
{
    UserAdvPageControl->setVisible(visible);
}

bool TUserForm::dateInRange(const QDate &date)
{
    return users::dateInRange(date);
}

bool TUserForm::CheckPeriodDate()
{
    if (dateInRange(BornDateEdit->date()))
        return true;
    m_ctx.platform->message(this, MsgIcon::Information, kCaption,
                            QStringLiteral("Введена неверная дата!\rДата расчета не может быть меньше %1 и больше %2!")
                                .arg(cal::firstChartDate().toString(users::kDateFormat),
                                     cal::lastChartDate().toString(users::kDateFormat)));
    return false;
}

void TUserForm::CalcDate()
{
    try {
        ChinaCalculate();
        const astro::Birth birth = birthFromFields();
        const astro::Sky sky = astro::sky(birth);
        MoonCalc(birth, sky);
        CalcZodiak(sky);
        CalcSunPoint(birth, sky);
        m_gua = GuaCalculate();
        showGua(m_gua);
        DrawOrient(m_gua);
    } catch (const Error &) {
        // The chart of a date it cannot work out is not shown; the range check has spoken.
        setChartVisible(false);
    }
}

void TUserForm::CalcNowFlatSpeedButtonClick()
{
    if (!CheckPeriodDate()) {
        setChartVisible(false);
        return;
    }
    setChartVisible(true);
    CalcDate();
}

void TUserForm::followEdits()
{
    if (m_filling)
        return;
    // Typing a date passes through dates out of range: the chart only hides, without a word.
    if (!dateInRange(BornDateEdit->date())) {
        setChartVisible(false);
        return;
    }
    setChartVisible(true);
    CalcDate();
}

void TUserForm::NowFlatSpeedButtonClick()
{
    InitControl(3);
    CalcNowFlatSpeedButtonClick();
}

void TUserForm::ChinaCalculate()
{
    const int index = GuaMethodFlatComboBox->currentIndex();
    const auto method = index >= 0 && index <= 2 ? cal::YearStartMethod(index) : cal::YearStartMethod::Solar;
    m_year = cal::chineseYear(BornDateEdit->date(), method, GuaDateEdit->date());
    ChMoonLabel->setText(m_year.lunarStart + QStringLiteral(" - ") + m_year.lunarEnd);
    ChStemLabel->setText(m_year.animal + QLatin1Char(' ') + m_year.stemText);
    ChSunLabel->setText(m_year.solarStart + QStringLiteral(" - ") + m_year.solarEnd);
    ChYearLabel->setText(QStringLiteral("Год: ") + m_year.yearNumber);
    ChMonthLabel->setText(QStringLiteral("Месяц: ") + m_year.lunarMonth);
    ChDayLabel->setText(QStringLiteral("День: ") + m_year.lunarDay);
}

astro::Birth TUserForm::birthFromFields() const
{
    astro::Birth birth;
    birth.date = BornDateEdit->date();
    birth.time = users::bornTime(BornTimeFlatMaskEdit->displayText());
    birth.gmtHours = users::gmtHours(TownGMTFlatMaskEdit->displayText());
    if (!birth.time.isValid() || birth.gmtHours == users::kBadGmt)
        throw Error(ErrorKind::BadInput, QStringLiteral("Время рождения или часовой пояс заданы неверно."));
    birth.place.latitude = astro::latitudeDegrees(TownLatFlatMaskEdit->displayText(), SLatFlatComboBox->currentText());
    birth.place.longitude =
        astro::longitudeDegrees(TownLonFlatMaskEdit->displayText(), SLonFlatComboBox->currentText());
    return birth;
}

void TUserForm::MoonCalc(const astro::Birth &birth, const astro::Sky &sky)
{
    // Every moment is searched from the birth moment in Universal Time and shown in the birth
    // place's civil time.
    const int gmt = birth.gmtHours;
    MoonGraphic->setPixmap(moonPicture(sky.litFraction, sky.waxing, birth.place.latitude < 0));
    MoonGraphic->setToolTip(QStringLiteral("Видимость %1%").arg(std::lround(sky.litFraction * 100)));
    const std::array<std::pair<QLabel *, QLabel *>, 4> labels = {{{LNewMoonDataLabel, NNewMoonDataLabel},
                                                                  {LFirstMoonDataLabel, NFirstMoonDataLabel},
                                                                  {LFullMoonDataLabel, NFullMoonDataLabel},
                                                                  {LLastMoonDataLabel, NLastMoonDataLabel}}};
    for (size_t k = 0; k < labels.size(); ++k) {
        labels[k].first->setText(astro::civilText(sky.phases[k].last, gmt));
        labels[k].second->setText(astro::civilText(sky.phases[k].next, gmt));
    }
    MoonEclipseLabel->setText(astro::civilText(sky.lunarEclipse.moment, gmt));
    if (const QString hint = astro::lunarEclipseHint(sky.lunarEclipse.kind); !hint.isEmpty())
        MoonEclipseLabel->setToolTip(hint);
    SunEclipseLabel->setText(astro::civilText(sky.solarEclipse.moment, gmt));
    if (const QString hint = astro::solarEclipseHint(sky.solarEclipse.kind); !hint.isEmpty())
        SunEclipseLabel->setToolTip(hint);
}

void TUserForm::CalcZodiak(const astro::Sky &sky)
{
    SunZodiakLabel->setText(astro::ZodiakNames().value(sky.sunSign - 1));
    MoonZodiakLabel->setText(astro::ZodiakNames().value(sky.moonSign - 1));
}

void TUserForm::CalcSunPoint(const astro::Birth &birth, const astro::Sky &sky)
{
    auto show = [&](QLabel *label, const std::optional<QDateTime> &moment) {
        label->setText(moment ? astro::civilText(*moment, birth.gmtHours) : astro::polarText(sky.sun.polar));
    };
    show(SRiseDataLabel, sky.sun.rise);
    show(SNoonDataLabel, sky.sun.noon);
    show(SSetDataLabel, sky.sun.set);
}

void TUserForm::SeasonPopupMenuPopup()
{
    const int year = BornDateEdit->date().year();
    auto caption = [year](const QString &name, astro::Season season) {
        return name + QLatin1Char(' ') + astro::civilText(astro::seasonMoment(year, season), 0) +
               QStringLiteral(" UTC");
    };
    PSpring->setText(caption(QStringLiteral("Весеннее равноденствие"), astro::Season::Spring));
    PSummer->setText(caption(QStringLiteral("Летнее солнцестояние"), astro::Season::Summer));
    PAutumn->setText(caption(QStringLiteral("Осеннее равноденствие"), astro::Season::Autumn));
    PWinter->setText(caption(QStringLiteral("Зимнее солнцестояние"), astro::Season::Winter));
}

void TUserForm::seasonChosen(astro::Season season)
{
    // The season's day (in Universal Time, as the menu shows it) becomes the year-start date.
    GuaDateEdit->setDate(astro::seasonMoment(BornDateEdit->date().year(), season).date());
    CalcNowFlatSpeedButtonClick();
}

int TUserForm::GuaCalculate() const
{
    const int year = BornDateEdit->date().year() - (m_year.previousYear == QLatin1String("1") ? 1 : 0);
    return cal::guaNumber(year, MaleUserFlatRadioButton->isChecked() ? cal::Sex::Male : cal::Sex::Female);
}

void TUserForm::showGua(int gua)
{
    UserGuaImage->clear();
    const int picture = cal::guaTrigramIndex(gua);
    if (gua == 0 || picture < 0) {
        TrigramLabel->hide();
        GuaLabel->clear();
        GuaNameLabel->clear();
        UserGuaImage->setGuaIndex(-1);
        UserGuaImage->setEnabled(false);
        return;
    }
    TrigramLabel->show();
    GuaLabel->setText(QStringLiteral("Гуа: %1").arg(gua));
    UserGuaImage->setEnabled(true);
    UserGuaImage->setGuaIndex(picture);
    UserGuaImage->setPixmap(guaPicture(picture));
    GuaNameLabel->setText(cal::GuaNames().value(gua));
}

void TUserForm::DrawOrient(int gua)
{
    auto paint = [](QLabel *cell, const QColor &color, const QString &hint) {
        QPalette pal = cell->palette();
        pal.setColor(QPalette::Window, color);
        cell->setPalette(pal);
        cell->setToolTip(hint);
    };
    for (QLabel *cell : Orient)
        paint(cell, kNeutral, QString());
    if (gua == 0)
        return;
    const std::array<int, 8> cells = cal::guaDirections(gua);
    for (int kind = 0; kind < 8; ++kind) {
        const int cell = cells[size_t(kind)];
        if (cell >= 1 && cell <= 8)
            paint(Orient[size_t(cell - 1)], kind < 4 ? kFavourable : kUnfavourable, cal::OrientNames().value(kind));
    }
}

void TUserForm::UserGuaImageClick(int guaIndex)
{
    m_navigator.openGuaSigns(this, guaIndex);
}

void TUserForm::GuaMethodFlatComboBoxChange()
{
    const bool anyDate = GuaMethodFlatComboBox->currentIndex() == 2;
    GuaDateEdit->setEnabled(anyDate);
    QPalette pal = GuaDateFlatPanel->palette();
    pal.setColor(QPalette::Window, anyDate ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    GuaDateFlatPanel->setPalette(pal);
    SeasonFlatSpeedButton->setEnabled(anyDate);
    CalcNowFlatSpeedButtonClick();
}

void TUserForm::UserglGroupBoxToggle(bool open)
{
    for (QWidget *w : UserglGroupBox->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setVisible(open);
}

void TUserForm::ReadOnlySpeedButtonClick()
{
    // A file that cannot be written keeps the window read-only whatever the toggle says.
    if (fileReadOnly())
        ReadOnlySpeedButton->setChecked(true);
    ReadOnlySpeedButton->setEnabled(!fileReadOnly());
    const bool editable = !ReadOnlySpeedButton->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{UserFlatPanel, SaveUserFlatButton, AddUserFlatSpeedButton,
                                                       DelUserFlatSpeedButton, CalcNowFlatSpeedButton})
        w->setEnabled(editable);
}

void TUserForm::AddUserFlatSpeedButtonClick()
{
    UserglGroupBox->setChecked(true);
    InitControl(1);
    CalcNowFlatSpeedButtonClick();
}

QString TUserForm::malformedField() const
{
    const QString time = BornTimeFlatMaskEdit->displayText();
    if (!users::bornTime(time).isValid())
        return QStringLiteral("Неверное время рождения «%1»!\rУкажите часы (0-23), минуты и секунды (0-59): чч:мм:сс.")
            .arg(time);
    if (!users::validLatitude(TownLatFlatMaskEdit->displayText()))
        return QStringLiteral("Неверная широта «%1»!\rУкажите градусы (0-90), минуты и секунды (0-59).")
            .arg(TownLatFlatMaskEdit->displayText());
    if (!users::validLongitude(TownLonFlatMaskEdit->displayText()))
        return QStringLiteral("Неверная долгота «%1»!\rУкажите градусы (0-180), минуты и секунды (0-59).")
            .arg(TownLonFlatMaskEdit->displayText());
    const QString gmt = TownGMTFlatMaskEdit->displayText();
    if (users::gmtHours(gmt) == users::kBadGmt)
        return QStringLiteral("Неверный часовой пояс GMT «%1»!\rУкажите знак и две цифры часов: от -12 до +14.")
            .arg(gmt);
    return {};
}

UserRecord TUserForm::recordFromFields() const
{
    auto orBlank = [](const QString &text) { return text.isEmpty() ? QStringLiteral(" ") : text; };
    UserRecord u;
    u.displayName = DisplayNameFlatEdit->text();
    u.fName = orBlank(FNameFlatEdit->text());
    u.sName = orBlank(SNameFlatEdit->text());
    u.mName = orBlank(MNameFlatEdit->text());
    u.bornDate = BornDateEdit->date();
    u.bornTime = BornTimeFlatMaskEdit->displayText();
    u.bornTown = BornTownFlatEdit->text().trimmed().isEmpty() ? QStringLiteral(" ") : BornTownFlatEdit->text();
    u.townLat = TownLatFlatMaskEdit->displayText();
    u.sLat = SLatFlatComboBox->currentText();
    u.townLon = TownLonFlatMaskEdit->displayText();
    u.sLon = SLonFlatComboBox->currentText();
    u.townGmt = TownGMTFlatMaskEdit->displayText();
    u.formatDisplay = FormatDisplayFlatComboBox->currentIndex();
    u.sexName = MaleUserFlatRadioButton->isChecked() ? kMale : kFemale;
    return u;
}

void TUserForm::SaveUserFlatButtonClick()
{
    if (!CheckPeriodDate())
        return;
    const bool pseudonym = FormatDisplayFlatComboBox->currentIndex() == kPseudonym;
    auto refuse = [this](const QString &text) { m_ctx.platform->message(this, MsgIcon::Information, kCaption, text); };
    if (!pseudonym && (FNameFlatEdit->text().trimmed().isEmpty() || SNameFlatEdit->text().trimmed().isEmpty()))
        return refuse(QStringLiteral("Не задано имя или фамилия пользователя!"));
    if (pseudonym && DisplayNameFlatEdit->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Не задан псевдоним пользователя!"));
    if (const QString why = malformedField(); !why.isEmpty())
        return refuse(why);

    const UserRecord user = recordFromFields();
    const int row = currentRow();
    const qint64 currentRowId = row >= 0 ? m_model->users()[row].rowId : 0;
    // A user that did not reach the table is said so, and the fields stay as typed.
    const bool stored = guarded(m_ctx,
                                [&] {
                                    const qint64 rowId =
                                        m_adding ? m_journal.addUser(user) : m_journal.updateUser(currentRowId, user);
                                    reloadUsers(rowId);
                                },
                                {.over = this});
    if (!stored)
        return;
    m_adding = false;
    DataRecord();
}

void TUserForm::DelUserFlatSpeedButtonClick()
{
    const int row = currentRow();
    if (row >= 0) {
        const int answer =
            m_ctx.platform->message(this, MsgIcon::Information, QStringLiteral("Удаление Пользователей"),
                                    QStringLiteral("Внимание!\r\n\r\nВы действительно хотите удалить пользователя"),
                                    MsgButton::Yes | MsgButton::No, MsgButton::No);
        if (answer == MsgButton::Yes) {
            // The record after the deleted one becomes current, or the one before at the end.
            const QList<UserRecord> &users = m_model->users();
            const qint64 next = row + 1 < users.size() ? users[row + 1].rowId : row > 0 ? users[row - 1].rowId : 0;
            guarded(m_ctx,
                    [&] {
                        m_journal.removeUser(users[row].rowId);
                        reloadUsers(next);
                    },
                    {.over = this});
        }
    }
    InitControl(2);
    DataRecord();
}

} // namespace yw
