/*
 * Converts sizes, rectangles and regions between the game's pixels and the window's, and chooses
 * the scale that fits a picture into an area. ZoomToShow builds the Zoom, whose mappings then
 * apply only its factor; the offset is left to Place or the caller. At factor 1 the mappings
 * return their argument unchanged.
 */
#include "app/Zoom.h"

#include <algorithm>
#include <cmath>

QSize Zoom::ToScreen(QSize game) const
{
    if (IsIdentity())
        return game;
    return {static_cast<int>(std::lround(game.width() * factor)), static_cast<int>(std::lround(game.height() * factor))};
}

QRect Zoom::ToScreen(const QRect &game) const
{
    if (IsIdentity() || game.isEmpty())
        return game;
    const int left = static_cast<int>(std::floor(game.left() * factor));
    const int top = static_cast<int>(std::floor(game.top() * factor));
    // QRect's right() is the last column inside, so + 1 gives the outer edge: at factor 1.5, game
    // column 1 covers screen columns 1 and 2.
    const int right = static_cast<int>(std::ceil((game.right() + 1) * factor));
    const int bottom = static_cast<int>(std::ceil((game.bottom() + 1) * factor));
    return {left, top, right - left, bottom - top};
}

QRegion Zoom::ToScreen(const QRegion &game) const
{
    if (IsIdentity())
        return game;
    QRegion screen;
    for (const QRect &area : game)
        screen += ToScreen(area);
    return screen;
}

QRegion Zoom::Reached(const QRegion &game) const
{
    if (!smooth || factor > 1)
        return ToScreen(game);
    QRegion screen;
    // The extra pixel on each side may reach past the picture's edge, even to negative
    // coordinates.
    for (const QRect &area : game)
        screen += ToScreen(area.adjusted(-1, -1, 1, 1));
    return screen;
}

QRect Zoom::ToGame(const QRect &screen) const
{
    if (IsIdentity() || screen.isEmpty())
        return screen;
    const int left = static_cast<int>(std::floor(screen.left() / factor));
    const int top = static_cast<int>(std::floor(screen.top() / factor));
    const int right = static_cast<int>(std::ceil((screen.right() + 1) / factor));
    const int bottom = static_cast<int>(std::ceil((screen.bottom() + 1) / factor));
    return {left, top, right - left, bottom - top};
}

Zoom ZoomToShow(QSize picture, QSize area, double devicePixelRatio)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // Worked out in physical pixels, where crisp means a whole number.
    const double width = area.width() * devicePixelRatio;
    const double height = area.height() * devicePixelRatio;
    const double fill = std::min(width / picture.width(), height / picture.height());
    const double whole = std::floor(fill);
    const double wholeCover = whole * whole * picture.width() * picture.height();
    // A 627x499 picture in 1920x1080 at ratio 1 has fill 2.16 and whole 2; twice its 1254x998
    // pixels exceeds the area, so it stays crisp, at offset (333, 41). In 1200x900, whole is 1 and
    // covers too little, so fill is used.
    const bool crisp = whole >= 1 && 2 * wholeCover >= width * height;
    Zoom zoom;
    zoom.smooth = !crisp;
    zoom.factor = (crisp ? whole : fill) / devicePixelRatio;
    const QSize shown = zoom.ToScreen(picture);
    zoom.offset = {(area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2};
    return zoom;
}
