// The game enlarged by a fraction (a laptop, a 1440-line television): each
// screen pixel is the area average of the game pixels it covers, crisp
// inside a game pixel, the same whichever part it is painted with, and a
// change reaches exactly the screen pixels `Zoom::Reached` gives.

#include "app/AreaScale.h"
#include "app/Controls.h"
#include "app/Zoom.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct ScaleCase {
    const char *name;
    double factor;
};

// A picture like pixel art: runs of one colour cut by single odd pixels,
// the same for every run of the test.
QImage PixelArt(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    QRgb colour = 0xFF000000;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (next() % 4 == 0)
                colour = 0xFF000000 | (next() >> 8);
            picture.setPixel(x, y, colour);
        }
    return picture;
}

QImage ScaledWhole(const AreaScale &scale, const QImage &picture)
{
    QImage screen(scale.Covered().size(), QImage::Format_RGB32);
    scale.Scale(picture, QRegion(scale.Covered()), screen.bits(), screen.bytesPerLine(), {});
    return screen;
}

// The pixels of `expected` that `shown` (as large or larger) does not show.
int DifferingPixels(const QImage &shown, const QImage &expected)
{
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    return differing;
}

// The share of each game pixel in screen pixel `at` of one direction, as
// the plain integral of the covered part, the covered part making the whole.
std::vector<double> SharesOf(int at, int pixels, double factor)
{
    std::vector<double> shares(pixels, 0.0);
    const double end = std::min<double>(at + 1, pixels * factor);
    for (int i = 0; i < pixels; ++i)
        shares[i] = std::max(0.0, std::min(end, (i + 1) * factor) - std::max<double>(at, i * factor));
    const double covered = end - at;
    for (double &share : shares)
        share /= covered;
    return shares;
}

class AreaScaling : public ::testing::TestWithParam<ScaleCase> {
protected:
    const QImage picture = PixelArt({41, 29});
    const AreaScale scale{picture.size(), GetParam().factor};
};

// Every screen pixel is the area average of what it covers, within the
// rounding of 256ths; inside one game pixel it is that pixel's colour.
TEST_P(AreaScaling, GivesEachScreenPixelTheAreaAverage)
{
    const double factor = GetParam().factor;
    const QImage screen = ScaledWhole(scale, picture);
    ASSERT_EQ(screen.size(), QSize(static_cast<int>(std::ceil(41 * factor)), static_cast<int>(std::ceil(29 * factor))));
    double worst = 0;
    int exact = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const std::vector<double> down = SharesOf(y, picture.height(), factor);
        for (int x = 0; x < screen.width(); ++x) {
            const std::vector<double> across = SharesOf(x, picture.width(), factor);
            double channels[3] = {};
            int covering = 0;
            for (int row = 0; row < picture.height(); ++row)
                for (int column = 0; column < picture.width(); ++column) {
                    const double share = down[row] * across[column];
                    if (share == 0)
                        continue;
                    ++covering;
                    const QRgb pixel = picture.pixel(column, row);
                    channels[0] += share * qRed(pixel);
                    channels[1] += share * qGreen(pixel);
                    channels[2] += share * qBlue(pixel);
                }
            const QRgb shown = screen.pixel(x, y);
            const int got[3] = {qRed(shown), qGreen(shown), qBlue(shown)};
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(got[c] - channels[c]));
            if (covering == 1) {
                ++exact;
                const QPoint game(static_cast<int>(x / factor), static_cast<int>(y / factor));
                EXPECT_EQ(shown, picture.pixel(game)) << x << "," << y;
            }
        }
    }
    // A weight is off by half a 256th at most, each of the two passes
    // rounds once: less than one level each.
    EXPECT_LT(worst, 2);
    // Most screen pixels lie inside one game pixel at the larger scales.
    EXPECT_GT(exact, 0);
}

// Painted in parts of any shape, at any time, the screen shows the same
// pixels as painted whole: parts meet without a seam.
TEST_P(AreaScaling, PaintsInPiecesWhatItPaintsWhole)
{
    const QImage whole = ScaledWhole(scale, picture);
    QImage pieces(whole.size(), QImage::Format_RGB32);
    pieces.fill(Qt::magenta);
    const QRect covered = scale.Covered();
    // Cuts at every seventh and every fifth pixel: across seams and inside
    // game pixels alike, pieces of one pixel too; first a region of many
    // pieces at once, then what it left, a piece at a time.
    QRegion first;
    for (int top = 0; top < covered.height(); top += 5)
        for (int left = 0; left < covered.width(); left += 7)
            first += QRect(left, top, 1 + (left + top) % 7, 1 + left % 5) & covered;
    scale.Scale(picture, first, pieces.bits(), pieces.bytesPerLine(), {});
    for (int top = 0; top < covered.height(); top += 5)
        for (int left = 0; left < covered.width(); left += 7) {
            const QRect rest = QRect(left, top, 7, 5) & covered;
            for (const QRect &piece : QRegion(rest) - QRect(left, top, 1 + (left + top) % 7, 1 + left % 5))
                scale.Scale(picture, QRegion(piece), pieces.bits(), pieces.bytesPerLine(), {});
        }
    EXPECT_EQ(pieces, whole);
}

// A box rounded outward ends one row and one column past the pixels the
// picture covers: they repeat its last ones, so that an opaque box shows
// nothing stale there, painted whole or a pixel at a time.
TEST_P(AreaScaling, RepeatsTheLastRowAndColumnOnePast)
{
    const QImage whole = ScaledWhole(scale, picture);
    const QRect covered = scale.Covered();
    const QRect box = covered.adjusted(0, 0, 1, 1);
    QImage painted(box.size(), QImage::Format_RGB32);
    painted.fill(Qt::magenta);
    scale.Scale(picture, QRegion(box), painted.bits(), painted.bytesPerLine(), {});
    QImage pixelByPixel(box.size(), QImage::Format_RGB32);
    pixelByPixel.fill(Qt::magenta);
    for (const QRect &strip : {QRect(covered.width(), 0, 1, box.height()), QRect(0, covered.height(), box.width(), 1)})
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                scale.Scale(picture, QRegion(x, y, 1, 1), pixelByPixel.bits(), pixelByPixel.bytesPerLine(), {});
    int differing = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QRgb expected = whole.pixel(std::min(x, covered.right()), std::min(y, covered.bottom()));
            differing += painted.pixel(x, y) != expected;
            const bool inStrip = x > covered.right() || y > covered.bottom();
            differing += inStrip && pixelByPixel.pixel(x, y) != expected;
        }
    EXPECT_EQ(differing, 0);
}

// A change of a block of game pixels changes the screen pixels that
// `Reached` gives for it, every one of them and no other: a change painted
// only there leaves no stale pixel, and costs no pixel more.
TEST_P(AreaScaling, ChangesExactlyTheScreenPixelsReached)
{
    const Zoom zoom{GetParam().factor, {}, true};
    const QImage before = ScaledWhole(scale, picture);
    for (const QRect &change : {QRect(0, 0, 1, 1), QRect(7, 3, 5, 2), QRect(17, 11, 1, 9), QRect(38, 26, 3, 3)}) {
        QImage changed = picture;
        for (int y = change.top(); y <= change.bottom(); ++y)
            for (int x = change.left(); x <= change.right(); ++x)
                changed.setPixel(x, y, ~picture.pixel(x, y) | 0xFF000000);
        const QImage after = ScaledWhole(scale, changed);
        QRegion differs;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    differs += QRect(x, y, 1, 1);
        EXPECT_EQ(differs, zoom.Reached(QRegion(change)) & scale.Covered()) << change.x() << "," << change.y();
    }
}

// On a desktop scaled by 2 (a fullscreen television of 2560 x 1440 pixels
// at 1280 x 720 window pixels) the box shows the area scale at the
// device's own pixels, whichever part of it is painted: a change painted
// only where it reaches leaves no stale pixel there either.
TEST(AreaScaledBox, PaintsAHighDensityDeviceAtItsOwnPixels)
{
    QWidget parent;
    PaintBox box(&parent, QRect(QPoint(), PixelArt({41, 29}).size()));
    const double factor = 1.415;
    box.SetZoom(Zoom{factor, {}, true});
    parent.resize(box.size());
    parent.show();
    const QImage picture = PixelArt({41, 29});
    box.canvas().CopyRect(picture.rect(), picture, picture.rect());
    const AreaScale scale(picture.size(), 2 * factor);
    const QImage expected = ScaledWhole(scale, picture);
    auto render = [&](const QRegion &part, QImage &device) {
        device.setDevicePixelRatio(2);
        box.render(&device, part.boundingRect().topLeft(), part, QWidget::RenderFlags());
    };
    QImage whole(box.size() * 2, QImage::Format_RGB32);
    whole.fill(Qt::magenta);
    render(QRegion(box.rect()), whole);
    QImage pieces(box.size() * 2, QImage::Format_RGB32);
    pieces.fill(Qt::magenta);
    for (int top = 0; top < box.height(); top += 7)
        render(QRegion(0, top, box.width(), 7), pieces);
    EXPECT_EQ(DifferingPixels(whole, expected), 0);
    EXPECT_EQ(DifferingPixels(pieces, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, AreaScaling,
                         ::testing::Values(ScaleCase{"Laptop", 781.0 / 499}, ScaleCase{"Handheld", 1.49},
                                           ScaleCase{"HalfAgain", 1.5}, ScaleCase{"QuadHd", 2.79},
                                           ScaleCase{"Twice", 2.0}, ScaleCase{"NearlyFour", 3.97}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
