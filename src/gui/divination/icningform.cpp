#include "gui/divination/icningform.h"

#include "base/error.h"
#include "base/inifile.h"
#include "divination/hexagram.h"
#include "divination/htmlexport.h"
#include "divination/numerology.h"
#include "divination/texts.h"
#include "gui/divination/throwpictures.h"
#include "gui/kit/formkit.h"
#include "gui/kit/installedfiles.h"
#include "gui/kit/pictures.h"
#include "gui/kit/textarea.h"
#include "gui/platform/platform.h"
#include "gui/shell/appcontext.h"
#include "gui/shell/fontsettings.h"
#include "gui/shell/navigator.h"
#include "journal/journal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>

namespace yw {
namespace {

const QString kChing = QStringLiteral("Ching");

} // namespace

TICningForm::TICningForm(const AppContext &ctx, const Session &session, Journal &journal, Navigator &navigator,
                         QWidget *parent)
    : FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(ctx), m_session(session), m_journal(journal), m_navigator(navigator)
{
    buildLayout();
    centreOnScreen(this);

    FormCreate();

    connect(StartFlatButton, &QPushButton::clicked, this, &TICningForm::StartFlatButtonClick);
    connect(StartNumeroFlatSpeedButton, &QPushButton::clicked, this, &TICningForm::StartNumeroFlatSpeedButtonClick);
    connect(ForceSaveGlatSpeedButton, &QToolButton::clicked, this, &TICningForm::ForceSaveGlatSpeedButtonClick);
    connect(IntFlatComboBox, &QComboBox::currentIndexChanged, this, &TICningForm::IntFlatComboBoxChange);
    connect(OldFlatCheckBox, &QCheckBox::clicked, this, &TICningForm::OldFlatCheckBoxClick);
    connect(YouFlatCheckBox, &QCheckBox::clicked, this, &TICningForm::YouFlatCheckBoxClick);
    connect(PositionFlatSpeedButton, &QToolButton::clicked, this, &TICningForm::PositionFlatSpeedButtonClick);
    connect(DescFlatSpeedButton, &QToolButton::clicked, this, &TICningForm::DescFlatSpeedButtonClick);
    connect(HelpFlatSpeedButton, &QToolButton::clicked, this, &TICningForm::HelpFlatSpeedButtonClick);
    connect(CloseFlatButton, &QToolButton::clicked, this, &QDialog::close);
    connect(GraphResultColumnListBox, &QTableWidget::cellClicked, this,
            [this](int row, int) { ResultListBoxClick(row); });
    connect(IntrpretFlatMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { IChingMemoPopupMenu->popup(IntrpretFlatMemo->mapToGlobal(pos)); });
    connect(IChingMemoPopupMenu, &QMenu::aboutToShow, this, &TICningForm::IChingMemoPopupMenuPopup);
    connect(ICPCopy, &QAction::triggered, this, &TICningForm::ICPCopyClick);
    connect(ICPSelectAll, &QAction::triggered, this, &TICningForm::ICPSelectAllClick);
    connect(ICPBrowser, &QAction::triggered, this, &TICningForm::ICPBrowserClick);
    connect(ICPFont, &QAction::triggered, this, &TICningForm::ICPFontClick);
    for (TrigramHotspot *h : {Old.top, Old.bottom, You.top, You.bottom})
        connect(h, &TrigramHotspot::clicked, this, [this](int index) { m_navigator.openGuaSigns(this, index); });
}

TICningForm::~TICningForm() = default;

// ---- creating and closing

void TICningForm::FormCreate()
{
    m_state = DivinationState{};
    applyMenuStyle(IChingMemoPopupMenu);
    playSound(QStringLiteral("start.wav"));
    IntrpretFlatMemo->moveCursor(QTextCursor::Start);
    RegistryChingLoad();
    IntNameFile(IntFlatComboBox->currentText());
    StartFlatButton->setFocus();
}

void TICningForm::RegistryChingLoad()
{
    // The program's rules make this one guarded sequence whose failure is not reported: the
    // first failure (typically a missing users list) ends it, the font keeps its design value
    // and the method falls back to the coins.
    const bool read = ignoringErrors([this] {
        const IniFile ini = m_ctx.settings();
        const int intIndex = ini.readInteger(kChing, QStringLiteral("IntIndex"), 0);
        IntFlatComboBox->setCurrentIndex(intIndex >= 0 && intIndex < IntFlatComboBox->count() ? intIndex : 0);
        PositionFlatSpeedButton->setChecked(ini.readBool(kChing, QStringLiteral("NumEnable"), false));
        OnNumPosition(PositionFlatSpeedButton->isChecked());
        OldFlatCheckBox->setChecked(ini.readBool(kChing, QStringLiteral("CheckOld"), true));
        YouFlatCheckBox->setChecked(ini.readBool(kChing, QStringLiteral("CheckYou"), false));
        // A stored method outside the list would leave none selected; the coins are the sound choice.
        const int method = ini.readInteger(kChing, QStringLiteral("TypeMethod"), 0);
        TypeMethodFlatComboBox->setCurrentIndex(method >= 0 && method < TypeMethodFlatComboBox->count() ? method : 0);

        const QStringList names = Journal::readUserList(m_ctx.configFile(QStringLiteral("userch.dat")));
        UserFlatComboBox->addItems(names);
        UserFlatComboBox->setCurrentIndex(names.isEmpty() ? -1 : 0);

        const StoredFont stored = readFont(ini, kChing);
        IntrpretFlatMemo->setFont(stored.font);
        setTextColor(IntrpretFlatMemo, stored.color);
    });
    if (!read)
        TypeMethodFlatComboBox->setCurrentIndex(0);
}

void TICningForm::RegistryChingSave()
{
    IniFile ini = m_ctx.settings();
    ini.writeInteger(kChing, QStringLiteral("IntIndex"), IntFlatComboBox->currentIndex());
    ini.writeBool(kChing, QStringLiteral("NumEnable"), PositionFlatSpeedButton->isChecked());
    ini.writeBool(kChing, QStringLiteral("CheckOld"), OldFlatCheckBox->isChecked());
    ini.writeBool(kChing, QStringLiteral("CheckYou"), YouFlatCheckBox->isChecked());
    ini.writeInteger(kChing, QStringLiteral("TypeMethod"), TypeMethodFlatComboBox->currentIndex());
}

void TICningForm::FormClose()
{
    if (autoSave())
        SaveResultChing();
    guarded(m_ctx, [this] { RegistryChingSave(); });
}

void TICningForm::keyPressEvent(QKeyEvent *event)
{
    // The window closes only through its close button, which is off while a cast is under way.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TICningForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (edit == QuestFlatEdit || edit == TextNumeroFlatEdit)) {
        const bool click = event->type() == QEvent::MouseButtonPress;
        // Reaching the field with the keyboard counts as a click, or the hint would stay in the text.
        const bool tabbed =
            event->type() == QEvent::FocusIn && (static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason ||
                                                 static_cast<QFocusEvent *>(event)->reason() == Qt::BacktabFocusReason);
        if (click || tabbed)
            questionClicked(edit);
    }
    return QDialog::eventFilter(watched, event);
}

void TICningForm::questionClicked(QLineEdit *edit)
{
    setTextColor(edit, Qt::black);
    if (edit->text() == kQuestionPlaceholder)
        edit->clear();
}

// ---- casting with coins, dice and stalks

void TICningForm::StartFlatButtonClick()
{
    if (m_state.ended() || m_state.complete())
        return;
    m_random.setSeed(cast::seedAt(m_ctx.platform->now()));
    const auto method = cast::Method(TypeMethodFlatComboBox->currentIndex());
    const CastVariant variant = programState().castVariant;

    if (method == cast::Method::Xiantian || method == cast::Method::Numerology) {
        GraphNumero();
        for (QWidget *w :
             std::initializer_list<QWidget *>{DescFlatSpeedButton, CloseFlatButton, QuestFlatEdit, UserFlatComboBox,
                                              PositionFlatSpeedButton, TypeMethodFlatComboBox, StartFlatButton})
            w->setEnabled(false);
        return;
    }

    const cast::Throw t = method == cast::Method::Coins    ? cast::throwCoins(m_random, variant)
                          : method == cast::Method::Yarrow ? cast::throwYarrow(m_random, variant)
                                                           : cast::throwDice(m_random, variant);
    m_state.addLine(t.value);
    const int n = m_state.linesCast();
    showThrow(t, n);
    m_lastThrowMethod = method;
    m_lastThrowVariant = variant;

    for (QWidget *w :
         std::initializer_list<QWidget *>{DescFlatSpeedButton, CloseFlatButton, QuestFlatEdit, UserFlatComboBox,
                                          PositionFlatSpeedButton, TypeMethodFlatComboBox})
        w->setEnabled(false);
    playSound(QStringLiteral("iter.wav"));

    Old.lines[std::size_t(n - 1)]->setPixmap(linePicture(hex::linePictureIndex(t.value)));
    if (n < 6)
        StartFlatButton->setToolTip(castHint(n + 1));
    if (m_state.complete())
        endCast(variant);
}

void TICningForm::showThrow(const cast::Throw &t, int line)
{
    NumeroFlatGroupBox->hide();
    GraphFlatGroupBox->show();
    GraphFlatGroupBox->raise();
    m_reshowMethod = t.method;
    drawThrow(t.method, t.elements);
    const int row = 6 - line;
    for (int c = 0; c < 3; ++c) {
        auto *item = new QTableWidgetItem(t.columns[std::size_t(c)]);
        item->setTextAlignment(Qt::AlignCenter);
        GraphResultColumnListBox->setItem(row, c + 1, item);
    }
    auto *result = new QTableWidgetItem(t.result);
    result->setForeground(QColor(128, 0, 0));
    GraphResultColumnListBox->setItem(row, 4, result);
}

void TICningForm::drawThrow(cast::Method method, const std::array<int, 3> &elements)
{
    const cast::Throw shown = cast::describe(method, CastVariant::Weighted, elements);
    for (std::size_t i = 0; i < 3; ++i) {
        ElementImages[i]->setPixmap(throwPicture(cast::throwPictureIndex(method, elements[i])));
        ElementEdits[i]->setText(shown.columns[i]);
    }
}

void TICningForm::ResultListBoxClick(int row)
{
    if (row < 0 || row > 5)
        return;
    const QTableWidgetItem *first = GraphResultColumnListBox->item(row, 1);
    if (!first || first->text().isEmpty())
        return;
    std::array<QString, 3> columns;
    for (int c = 0; c < 3; ++c) {
        const QTableWidgetItem *item = GraphResultColumnListBox->item(row, c + 1);
        columns[std::size_t(c)] = item ? item->text() : QString();
    }
    drawThrow(m_reshowMethod, cast::elementsFromColumns(m_reshowMethod, columns));
}

void TICningForm::endCast(CastVariant variant)
{
    StartFlatButton->setEnabled(false);
    StartFlatButton->setToolTip(kCastOverHint);
    IntrpretFlatMemo->clear();
    giveWindowBack();
    PositionFlatSpeedButton->setEnabled(true);

    m_state.oldNumber = m_state.lookup(m_state.bitCode, variant);
    GraphFlatGroupBox->setTitle(cast::endedTableCaption(m_state.oldNumber, m_lastThrowMethod, m_lastThrowVariant));
    showResult(variant);
    playSound(m_state.endSound());
    tickOldWhenNoYoung();
    showTickedInterpretation();
}

void TICningForm::giveWindowBack()
{
    CloseFlatButton->setEnabled(true);
    if (!autoSave())
        ForceSaveGlatSpeedButton->setEnabled(true);
}

void TICningForm::showResult(CastVariant variant)
{
    showOldBox();
    if (variant != CastVariant::Weighted) {
        OldFlatGroupBox->setTitle(hex::symmetryText(m_state.oldNumber.toInt()));
        return;
    }
    pointHotspots(Old, m_state.bitCode);
    for (int k = 1; k <= 6; ++k) {
        Old.values[std::size_t(k - 1)]->setText(QString(m_state.lineValue(k)));
        Old.values[std::size_t(k - 1)]->show();
    }
    OldFlatGroupBox->setTitle(QStringLiteral("Старость"));
    OldFlatCheckBox->show();
    GeksagrammYoung(PositionFlatSpeedButton->isChecked());
}

void TICningForm::showOldBox()
{
    NumOLabel->setText(m_state.oldNumber);
    setBoxBorder(OldFlatGroupBox, kBoxBorder);
    NumOLabel->show();
    Old.title->show();
}

void TICningForm::pointHotspots(HexagramBox &box, const QString &bits)
{
    box.top->setGuaIndex(hex::guaSignIndex(bits.left(3), box.top->guaIndex()));
    box.bottom->setGuaIndex(hex::guaSignIndex(bits.mid(3, 3), box.bottom->guaIndex()));
    box.top->setEnabled(true);
    box.bottom->setEnabled(true);
}

void TICningForm::GeksagrammYoung(bool withNumbers)
{
    for (int k = 1; k <= 6; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const QChar value = m_state.lineValue(k);
        const QChar young = hex::youngValue(value);
        You.lines[i]->setPixmap(linePicture(hex::linePictureIndex(young)));
        You.lines[i]->show();
        You.values[i]->setText(QString(young));
        You.values[i]->show();
        if (hex::isMoving(value)) {
            QPalette pal = Old.values[i]->palette();
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                pal.setColor(group, QPalette::Base, kMovingLine);
            Old.values[i]->setPalette(pal);
            Old.values[i]->setStyleSheet(QStringLiteral(
                "QLineEdit { padding: 0px; border: 1px solid #b4aa96; background: rgb(255, 212, 96); }"));
        }
    }
    m_state.formYoung();
    NumYLabel->setText(m_state.youngNumber);
    pointHotspots(You, m_state.youngBitCode);
    YouFlatGroupBox->setTitle(QStringLiteral("Молодость"));
    setBoxBorder(YouFlatGroupBox, kBoxBorder);
    YouFlatCheckBox->show();
    NumYLabel->show();
    You.title->show();
    OnNumPosition(withNumbers);
}

void TICningForm::OnNumPosition(bool show)
{
    for (QLabel *l : Old.lineNumbers)
        l->setVisible(show);
    if (!m_state.youngNumber.isEmpty())
        for (QLabel *l : You.lineNumbers)
            l->setVisible(show);
}

void TICningForm::PositionFlatSpeedButtonClick()
{
    OnNumPosition(PositionFlatSpeedButton->isChecked());
}

// ---- the Xiantian and numerological methods

void TICningForm::GraphNumero()
{
    HtValtLabel->clear();
    LtValLabel->clear();
    iXValLabel->clear();
    const auto method = cast::Method(TypeMethodFlatComboBox->currentIndex());
    NumeroFlatGroupBox->setTitle(method == cast::Method::Xiantian
                                     ? QStringLiteral("Сяньтянь - получение гексаграммы")
                                     : QStringLiteral("Нумерологический метод - получение гексаграммы"));
    NumeroFlatGroupBox->show();
    NumeroFlatGroupBox->raise();
    if (method == cast::Method::Numerology) {
        TextNumeroFlatEdit->show();
        const QString q = QuestFlatEdit->text();
        TextNumeroFlatEdit->setText(q == kQuestionPlaceholder || q.trimmed().isEmpty() ? kQuestionPlaceholder : q);
    } else {
        TextNumeroFlatEdit->hide();
    }
    const QDateTime now = m_ctx.platform->now();
    HourNumeroFlatComboBox->setCurrentIndex(numero::periodIndexForHour(now.time().hour()));
    DayNumeroFlatComboBox->setCurrentIndex(now.date().day() - 1);
    MonthNumeroFlatComboBox->setCurrentIndex(numero::monthIndexFor(now.date().month()));
    YearNumeroFlatComboBox->setCurrentIndex(numero::yearIndexFor(now.date().year()));
}

void TICningForm::StartNumeroFlatSpeedButtonClick()
{
    if (m_state.ended())
        return;
    const auto method = cast::Method(TypeMethodFlatComboBox->currentIndex());
    const bool numerological = method == cast::Method::Numerology;
    if (numerological) {
        const QString q = TextNumeroFlatEdit->text();
        if (q == kQuestionPlaceholder || q.trimmed().isEmpty()) {
            m_ctx.platform->message(
                this, MsgIcon::Warning, QStringLiteral("Нумерологический метод"),
                QStringLiteral("Внимание!\r\n\r\nВ нумерологическом методе вопрос обязателен!\r\n"));
            return;
        }
    }
    playSound(QStringLiteral("iter.wav"));

    const CastVariant variant = programState().castVariant;
    numero::Input in;
    in.method = method;
    in.variant = variant;
    in.periodIndex = HourNumeroFlatComboBox->currentIndex();
    in.dayIndex = DayNumeroFlatComboBox->currentIndex();
    in.monthIndex = MonthNumeroFlatComboBox->currentIndex();
    in.year = YearNumeroFlatComboBox->currentIndex() < 0 ? 0 : YearNumeroFlatComboBox->currentText().toInt();
    in.question = TextNumeroFlatEdit->text();
    numero::Result r;
    // No date, no calculation: the panel stays as it is for another try.
    if (!guarded(m_ctx, [&] { r = numero::calculate(in); }))
        return;

    LtValLabel->setText(r.lowerText);
    HtValtLabel->setText(r.upperText);
    numero::apply(r, variant, m_state);
    for (int k = 1; k <= 6; ++k)
        Old.lines[std::size_t(k - 1)]->setPixmap(linePicture(r.pictureCode.at(6 - k).digitValue()));
    if (variant == CastVariant::Weighted) {
        iXValLabel->setText(r.movingText);
        iXTextLabel->show();
        iXValLabel->show();
        m_state.youngNumber.clear(); // formed again from the old lines, as the window shows it
    }
    showResult(variant);
    tickOldWhenNoYoung();
    showInterpretation(m_state.oldNumber);

    if (numerological)
        QuestFlatEdit->setText(numero::questionWithDate(
            TextNumeroFlatEdit->text(), HourNumeroFlatComboBox->currentText(), DayNumeroFlatComboBox->currentText(),
            MonthNumeroFlatComboBox->currentText(), YearNumeroFlatComboBox->currentText()));
    numeroDone();
}

void TICningForm::numeroDone()
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{StartNumeroFlatSpeedButton, HourNumeroFlatComboBox, DayNumeroFlatComboBox,
                                          MonthNumeroFlatComboBox, YearNumeroFlatComboBox, TextNumeroFlatEdit})
        w->setEnabled(false);
    giveWindowBack();
    playSound(m_state.endSound());
}

// ---- interpretation

void TICningForm::tickOldWhenNoYoung()
{
    if (m_state.youngNumber.isEmpty()) {
        OldFlatCheckBox->setChecked(true);
        YouFlatCheckBox->setChecked(false);
    }
}

void TICningForm::showTickedInterpretation()
{
    if (OldFlatCheckBox->isChecked())
        showInterpretation(m_state.oldNumber);
    else if (YouFlatCheckBox->isChecked())
        showInterpretation(m_state.youngNumber);
}

void TICningForm::showInterpretation(const QString &number)
{
    guarded(m_ctx, [&] { LoadInterp(number, programState().interpretationFile, IntrpretFlatMemo, textDir()); });
}

void TICningForm::IntFlatComboBoxChange()
{
    IntNameFile(IntFlatComboBox->currentText());
    tickOldWhenNoYoung();
    showTickedInterpretation();
}

void TICningForm::OldFlatCheckBoxClick()
{
    YouFlatCheckBox->setChecked(!OldFlatCheckBox->isChecked());
    showTickedInterpretation();
}

void TICningForm::YouFlatCheckBoxClick()
{
    OldFlatCheckBox->setChecked(!YouFlatCheckBox->isChecked());
    showTickedInterpretation();
}

void TICningForm::DescFlatSpeedButtonClick()
{
    guarded(m_ctx, [this] {
        const QStringList desc = InterKey(QStringLiteral("[%Desc]"), programState().interpretationFile, textDir());
        setMemoLines(IntrpretFlatMemo, QStringList{QStringLiteral("Описание интерпретации:"), QString()} + desc);
    });
}

void TICningForm::HelpFlatSpeedButtonClick()
{
    m_ctx.platform->showHelp(7);
}

// ---- popup menu

void TICningForm::IChingMemoPopupMenuPopup()
{
    IntrpretFlatMemo->setFocus();
    ICPCopy->setEnabled(IntrpretFlatMemo->textCursor().hasSelection());
    ICPBrowser->setEnabled(m_state.ended());
}

void TICningForm::ICPCopyClick()
{
    IntrpretFlatMemo->copy();
}
void TICningForm::ICPSelectAllClick()
{
    IntrpretFlatMemo->selectAll();
}

void TICningForm::ICPBrowserClick()
{
    if (!m_state.ended())
        return;
    const QString number = OldFlatCheckBox->isChecked()   ? m_state.oldNumber
                           : YouFlatCheckBox->isChecked() ? m_state.youngNumber
                                                          : QString();
    guarded(m_ctx, [&] {
        // The text first: a file that cannot be read leaves no page behind.
        const QString body = TextToHtml(number, programState().interpretationFile, textDir());
        const QStringList lines = htmlPageLines(number, m_ctx.platform->now(), TypeMethodFlatComboBox->currentText(),
                                                IntFlatComboBox->currentText(), body);
        const QString path = writeHtmlPage(
            hex::tempFolder(),
            htmlPageName(number, TypeMethodFlatComboBox->currentIndex(), IntFlatComboBox->currentIndex()), lines);
        m_ctx.platform->openUrl(QUrl::fromLocalFile(path));
    });
}

void TICningForm::ICPFontClick()
{
    changeMemoFont(m_ctx, this, IntrpretFlatMemo, kChing);
}

// ---- saving

void TICningForm::ForceSaveGlatSpeedButtonClick()
{
    // A failed save keeps the button, so the user can try again once the journal is back.
    if (SaveResultChing())
        ForceSaveGlatSpeedButton->setEnabled(false);
}

bool TICningForm::SaveResultChing()
{
    if (m_saved)
        return true;
    const std::optional<JournalRecord> record =
        resultRecord(m_state, QuestFlatEdit->text(), UserFlatComboBox->currentText(), IntFlatComboBox->currentText(),
                     TypeMethodFlatComboBox->currentText(), m_ctx.platform->now());
    if (!record)
        return false;
    QString error;
    if (!m_journal.isOpen()) {
        error = QStringLiteral("База данных не открыта.");
    } else {
        try {
            m_journal.append(*record);
            m_saved = true;
        } catch (const Error &e) {
            error = e.text();
        }
    }
    if (!m_saved) {
        // Losing a result in silence would be worse than a message.
        m_ctx.platform->message(this, MsgIcon::Warning, QStringLiteral("Сохранение результата"),
                                QStringLiteral("Внимание!\r\n\r\nРезультат гадания не сохранен в базе данных.\r\n") +
                                    error);
    }
    return m_saved;
}

// ---- helpers

void TICningForm::playSound(const QString &name) const
{
    if (m_session.sound)
        playProgramSound(m_ctx, name);
}

bool TICningForm::autoSave() const
{
    return m_session.autoSave;
}

QString TICningForm::textDir() const
{
    return textDirOf(m_ctx.programDir);
}

} // namespace yw
