#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <utility>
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
// colour of what covers them, so that they need nothing under them; so do
// one row and column past them, where a box rounded outward ends.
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
    // The screen pixels a picture of that size covers at that factor.
    static QSize CoveredBy(QSize picture, double factor);
    // Writes the screen pixels of `area` (inside Covered() and at most one
    // row and column past it, which repeat its last ones) showing
    // `picture` (32-bit, opaque, of the size given): screen pixel (x, y)
    // goes to pixel (x, y) + `origin` of the 32-bit rows at `to`, `pitch`
    // bytes each.
    void Scale(const QImage &picture, const QRegion &area, uchar *to, qsizetype pitch, QPoint origin) const;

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
        std::vector<uint32_t> seamTwice; // seam in both halves, as SSE2 lanes take it
        std::vector<int32_t> owner;  // by screen pixel
        std::vector<uint8_t> width;  // by picture pixel: first[i + 1] - first[i]
        // Scales a row's pixels first to last across (lastOfRow: the row's
        // last pixel), written for the widths of this axis.
        void (*scaleRow)(const QRgb *from, int first, int last, int lastOfRow, const uint32_t *seams,
                         const uint8_t *widths, const int *firsts, QRgb *to) = nullptr;
    };

    // The picture rows a band of the screen shows, each scaled across once,
    // from the first screen pixel of picture column `firstColumn` on, as far
    // as the band asks for.
    struct Band {
        int firstRow = 0;
        int firstColumn = 0;
        int rowLength = 0;
        std::vector<QRgb> pixels;
        std::vector<std::pair<int, int>> done; // by row: the picture columns scaled so far
    };
    void scaleBand(const QImage &picture, const QRegion &area, const QRect &band, uchar *to, qsizetype pitch,
                   QPoint origin) const;
    const QRgb *scaledRow(const QImage &picture, int row, int firstColumn, int lastColumn) const;
    void scaleAcross(const QRgb *from, int firstColumn, int lastColumn, QRgb *to) const;

    QSize picture_;
    double factor_;
    Axis across_;
    Axis down_;
    mutable Band band_; // reused from band to band
};
