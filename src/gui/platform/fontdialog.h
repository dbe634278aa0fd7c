#pragma once

#include "gui/platform/platform.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

namespace yw {

// The text areas' font dialog: Qt's font chooser with the colour of the text below it, since a
// text area stores its colour with its font. It opens on the text area's own font; a face known
// by a name that another face stands in for ("MS Sans Serif") shows as that other face, and what
// the user leaves alone comes back exactly as it came in.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const TextFont &initial, QWidget *parent = nullptr);

    TextFont choice() const;
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QFontDialog *fontChooser() const { return m_chooser; }
    QPushButton *colorButton() const { return m_colorButton; }

private:
    void pickColor();
    void showColor();

    TextFont m_initial;
    QFontDialog *m_chooser;
    QPushButton *m_colorButton;
    QFont m_untouched; // the chooser's font before the user touches it
    QColor m_color;
    bool m_colorPicked = false;
};

} // namespace yw
