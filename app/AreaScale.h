#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

// A picture enlarged by a fraction (more than one screen pixel per picture
// pixel) the way pixel art wants it: each screen pixel is the average of
// the picture pixels its square covers, weighted by the area of each. A
// screen pixel inside a picture pixel takes its colour exactly; only those
// on a seam between two blend them. So a screen pixel depends on the
// picture pixels it overlaps and on nothing else (no pixel around them, no
// part or band it is painted with): a change reaches exactly the screen
// pixels that the outward mapping of `Zoom::ToScreen` gives, and parts
// painted at different times meet without a seam.
//
// The screen pixels start at the picture's top-left corner. The last
// column and row of screen pixels may be partly covered: they take the
// colour of what covers them, so that they need nothing under them.
//
// Weights are in 256ths, the same arithmetic on every path: the picture is
// first scaled across, each picture row once, then down, each screen row
// being one row scaled across or a blend of two.
class AreaScale {
public:
    // `factor`: screen pixels per picture pixel, 1 or more.
    AreaScale(QSize picture, double factor);

    QSize Picture() const { return picture_; }
    double Factor() const { return factor_; }
    // The screen pixels the picture covers, wholly or in part.
    QRect Covered() const { return {0, 0, across_.Covered(), down_.Covered()}; }
    // Writes the screen pixels of `area` (inside Covered()) showing
    // `picture` (32-bit, opaque, of the size given) from `to` on, `pitch`
    // bytes a row.
    void Scale(const QImage &picture, const QRect &area, uchar *to, qsizetype pitch) const;

private:
    // One direction of the scale. Picture pixel i shows on screen pixels
    // first[i] to first[i + 1] - 1: all but the last wholly its colour, the
    // last blended with pixel i + 1 by `seam[i]` 256ths of it (0 where the
    // edge falls between two screen pixels).
    struct Axis {
        Axis(int pixels, double factor);
        int Covered() const { return first.back(); }
        // The picture pixel that screen pixel `at` shows.
        int PixelAt(int at) const { return static_cast<int>(owner[at]); }
        std::vector<int> first;
        std::vector<uint16_t> seam;
        std::vector<int32_t> owner; // by screen pixel
        int longest = 1;            // screen pixels of the widest picture pixel
    };

    void scaleAcross(const QRgb *from, int firstPixel, int lastPixel, QRgb *to) const;

    QSize picture_;
    double factor_;
    Axis across_;
    Axis down_;
    mutable std::vector<QRgb> scaledAcross_; // the picture rows of a call, scaled across
};
