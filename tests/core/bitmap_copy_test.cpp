/*
 * Checks a rectangle copy against a reference image built one pixel at a time, for a 32-bit source
 * and its 24-bit conversion. The target starts out fuchsia: pixels outside the destination must
 * keep that colour, while destination pixels whose source lies off the sheet must turn black.
 */
#include "platform/Bitmap.h"

#include <QImage>

#include <gtest/gtest.h>

// Tiles are copied whole rows at a time: every pixel must still land where
// a pixel-by-pixel copy puts it, whichever edges the copy crosses and
// whatever the source's pixel format.
TEST(Bitmaps, CopyRectMatchesAPixelByPixelCopyAtEveryEdge)
{
    // Red peaks at 234, green at 230 and blue never drops below 193, so no channel wraps, no two
    // pixels match and none can pass for the fuchsia fill or for black.
    QImage sheet(40, 24, QImage::Format_RGB32);
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x)
            sheet.setPixel(x, y, qRgb(x * 6, y * 10, 255 - x - y));
    }
    struct Copy {
        QRect dest;
        QPoint from;
    };
    const Copy copies[] = {
        {{4, 4, 16, 16}, {0, 0}},     {{4, 4, 16, 16}, {30, 2}},   {{4, 4, 16, 16}, {-5, -3}},
        {{-6, 20, 16, 16}, {10, 12}}, {{40, -9, 16, 16}, {2, 2}},  {{0, 0, 16, 16}, {100, 100}},
        {{10, 10, 16, 16}, {-20, 0}}, {{50, 50, 16, 16}, {0, 0}},
    };
    for (const QImage &source : {sheet, sheet.convertToFormat(QImage::Format_RGB888)}) {
        for (const Copy &copy : copies) {
            Bitmap target;
            target.SetSize(48, 40);
            target.canvas().BrushColor = clFuchsia;
            target.canvas().FillRect(QRect(0, 0, 48, 40));
            QImage expected = target.Image();
            // Maps target to source: {4, 4} from {-5, -3} gives (-9, -7), so target (4, 4) falls
            // off the sheet and (9, 7) reads (0, 0).
            const QPoint shift = copy.from - copy.dest.topLeft();
            for (int y = copy.dest.top(); y <= copy.dest.bottom(); ++y) {
                for (int x = copy.dest.left(); x <= copy.dest.right(); ++x) {
                    if (!expected.rect().contains(x, y))
                        continue;
                    const QPoint at = QPoint(x, y) + shift;
                    expected.setPixel(x, y, sheet.rect().contains(at) ? sheet.pixel(at) : qRgb(0, 0, 0));
                }
            }
            target.canvas().CopyRect(copy.dest, source, QRect(copy.from, QSize(16, 16)));
            EXPECT_EQ(target.Image(), expected) << copy.dest.x() << "," << copy.dest.y() << " from "
                                                << copy.from.x() << "," << copy.from.y();
        }
    }
}
