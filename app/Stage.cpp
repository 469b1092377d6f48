#include "app/Stage.h"

#include <QPalette>

Stage::Stage(QWidget *parent, QSize picture) : QWidget(parent), picture_(picture)
{
    setAutoFillBackground(true);
    QPalette border = palette();
    border.setColor(QPalette::Window, Qt::black);
    setPalette(border);
}

void Stage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Zoom zoom = ZoomToShow(picture_, size(), devicePixelRatioF());
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    if (OnZoom)
        OnZoom(zoom_);
}
