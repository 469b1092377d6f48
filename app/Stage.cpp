#include "app/Stage.h"

#include <QPaintEvent>
#include <QPainter>

Stage::Stage(QWidget *parent, QSize picture) : QWidget(parent), picture_(picture)
{
    setAutoFillBackground(true);
}

// The window's colour fills the stage; the border around a scaled picture
// is painted black over it.
void Stage::paintEvent(QPaintEvent *event)
{
    if (!bordered_)
        return;
    // Most paints lie inside the picture: no painter is begun for them.
    const QRegion border = event->region() - PictureRect();
    if (border.isEmpty())
        return;
    QPainter painter(this);
    for (const QRect &part : border)
        painter.fillRect(part, Qt::black);
}

void Stage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Zoom zoom = ZoomToShow(picture_, size(), devicePixelRatioF());
    bordered_ = QRect(zoom.offset, zoom.ToScreen(picture_)) != rect();
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    if (OnZoom)
        OnZoom(zoom_);
}
