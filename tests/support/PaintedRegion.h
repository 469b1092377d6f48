#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// The parts of a widget painted, as its paint events asked: install it as
// the widget's event filter.
class PaintedRegion final : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    // The pixels painted, a pixel painted twice counted once.
    long long Pixels() const
    {
        long long pixels = 0;
        for (const QRect &area : painted)
            pixels += static_cast<long long>(area.width()) * area.height();
        return pixels;
    }
};
