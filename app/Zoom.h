#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

// How the game's picture (the client area, in the game's own pixels) is
// shown in an area of the window: scaled by `factor` and placed at
// `offset`. Rectangles map outward, so a mapped area always covers every
// screen pixel its game pixels touch.
struct Zoom {
    double factor = 1.0; // window pixels per game pixel
    QPoint offset;       // the picture's top-left corner in the area
    bool smooth = false; // filtered scaling, where whole pixels cannot do

    bool IsIdentity() const { return factor == 1.0; }
    // A rectangle of the picture, scaled and moved to its place in the area.
    QRect Place(const QRect &game) const { return ToScreen(game).translated(offset); }
    QSize ToScreen(QSize game) const;
    QRect ToScreen(const QRect &game) const;
    QRegion ToScreen(const QRegion &game) const;
    // The screen pixels whose colour a change of `game` reaches. Enlarged,
    // a screen pixel is averaged from the game pixels it overlaps
    // (AreaScale), which are those the outward mapping gives; made smaller,
    // Qt's filtered scaling blends the game pixels around its own too.
    QRegion Reached(const QRegion &game) const;
    // The game pixels that a rectangle of the screen shows.
    QRect ToGame(const QRect &screen) const;
    friend bool operator==(const Zoom &, const Zoom &) = default;
};

// The zoom that shows `picture` in `area` (both in window pixels), on a
// screen of `devicePixelRatio` physical pixels per window pixel.
// Pixels stay crisp: the picture takes the largest whole number of
// physical pixels per game pixel that fits. Only where that is none (the
// area is smaller than the picture), or where the whole-number picture
// would cover less than half of the area, it is scaled smoothly to fill as
// much of the area as its proportions allow. It is centred either way.
Zoom ZoomToShow(QSize picture, QSize area, double devicePixelRatio = 1.0);
