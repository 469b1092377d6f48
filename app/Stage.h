#pragma once

#include "app/Zoom.h"

#include <QWidget>

#include <functional>

// Where the game's picture sits in the window: at its own size in a window
// that fits the screen, and scaled and centred on a plain black border in
// fullscreen or in a window too large for the screen. Whoever shows the
// picture learns the zoom each time the stage's size makes a new one.
class Stage : public QWidget {
public:
    Stage(QWidget *parent, QSize picture);

    std::function<void(const Zoom &)> OnZoom;
    const Zoom &CurrentZoom() const { return zoom_; }
    QSize PictureSize() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize picture_; // in the game's pixels
    Zoom zoom_;
};
