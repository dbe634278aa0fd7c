#include "gui/platform/fontdialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace yw {

FontDialog::FontDialog(const TextFont &initial, QWidget *parent)
    : QDialog(parent), m_initial(initial), m_chooser(new QFontDialog(this)), m_colorButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Шрифт"));

    // The chooser is a part of this window, not a window of its own.
    m_chooser->setObjectName(QStringLiteral("FontChooser"));
    m_chooser->setWindowFlags(Qt::Widget);
    m_chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_chooser->setSizeGripEnabled(false);
    // The chooser lists only real faces: a name that is matched through a substitute would
    // leave it on whatever face comes first, so it is shown the face that is really used.
    const QFontInfo used(initial.font);
    QFont shown = initial.font;
    shown.setFamily(used.family());
    shown.setStyleName(used.styleName());
    if (shown.pointSize() <= 0)
        shown.setPointSize(used.pointSize());
    m_chooser->setCurrentFont(shown);
    m_untouched = m_chooser->currentFont();

    auto *colorLabel = new QLabel(QStringLiteral("Цвет текста:"), this);
    m_colorButton->setObjectName(QStringLiteral("FontColorButton"));
    m_colorButton->setText(QStringLiteral("Выбрать..."));
    colorLabel->setBuddy(m_colorButton);
    m_color = initial.color.isValid() ? initial.color : palette().color(QPalette::Text);
    showColor();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(colorLabel);
    bottom->addWidget(m_colorButton);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chooser, 1);
    layout->addLayout(bottom);

    connect(m_colorButton, &QPushButton::clicked, this, &FontDialog::pickColor);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FontDialog::setColor(const QColor &color)
{
    m_color = color;
    m_colorPicked = true;
    showColor();
}

void FontDialog::showColor()
{
    QPixmap swatch(16, 16);
    swatch.fill(m_color);
    m_colorButton->setIcon(QIcon(swatch));
    // The chooser's sample, its one centred line, shows the text in its colour too.
    for (QLineEdit *edit : m_chooser->findChildren<QLineEdit *>()) {
        if (!(edit->alignment() & Qt::AlignHCenter))
            continue;
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, m_color);
        edit->setPalette(pal);
    }
}

void FontDialog::pickColor()
{
    const QColor picked = QColorDialog::getColor(m_color, this, QStringLiteral("Цвет текста"));
    if (picked.isValid())
        setColor(picked);
}

TextFont FontDialog::choice() const
{
    // Only what the user changed is taken over; the rest, the face's name included, stays.
    const QFont now = m_chooser->currentFont();
    QFont font = m_initial.font;
    if (now.family() != m_untouched.family())
        font.setFamily(now.family());
    if (now.pointSize() != m_untouched.pointSize())
        font.setPointSize(now.pointSize());
    if (now.bold() != m_untouched.bold())
        font.setBold(now.bold());
    if (now.italic() != m_untouched.italic())
        font.setItalic(now.italic());
    if (now.underline() != m_untouched.underline())
        font.setUnderline(now.underline());
    if (now.strikeOut() != m_untouched.strikeOut())
        font.setStrikeOut(now.strikeOut());
    return {font, m_colorPicked ? m_color : m_initial.color};
}

} // namespace yw
