#pragma once

#include "app/Zoom.h"

#include <QWidget>

#include <functional>

// The window's client area, in the window's colour. It shows the game's
// picture at its own size in a window that fits the screen, and scaled and
// centred on a plain black border in fullscreen or in a window too large
// for the screen. Whoever lays the picture out learns the zoom each time
// the stage's size makes a new one. One widget, not a frame around the
// client area: a game step's repaint then goes through no more widgets
// than it did before the game could be scaled.
class Stage : public QWidget {
public:
    Stage(QWidget *parent, QSize picture);

    std::function<void(const Zoom &)> OnZoom;
    const Zoom &CurrentZoom() const { return zoom_; }
    QSize PictureSize() const { return picture_; }
    // Where the picture lies on the stage.
    QRect PictureRect() const { return {zoom_.offset, zoom_.ToScreen(picture_)}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize picture_; // in the game's pixels
    Zoom zoom_;
    bool bordered_ = false; // the picture leaves a border around it
};
