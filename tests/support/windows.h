#pragma once

// Helpers of the window tests: a look at the modal window an action opens, and pictures compared
// pixel by pixel.

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace yw::test {

// Runs `action`, which opens a modal window; `inspect` sees that window, which is then closed.
// Returns false when no modal window appeared.
inline bool withModal(const std::function<void()> &action, const std::function<void(QWidget *)> &inspect)
{
    bool seen = false;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || seen)
            return;
        seen = true;
        inspect(w);
        w->close();
    });
    probe.start();
    action();
    probe.stop();
    return seen;
}

inline bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() &&
           a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace yw::test
