#include "app/AreaScale.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr uint32_t Whole = 256; // a weight of the whole pixel

// `b` blended into `a` by `weight` 256ths, each channel rounded: two
// channels at a time, 16 bits each.
QRgb mix(QRgb a, QRgb b, uint32_t weight)
{
    const uint32_t keep = Whole - weight;
    const uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight + 0x800080) >> 8;
    const uint32_t alphaGreen = ((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight + 0x800080;
    return (redBlue & 0xFF00FF) | (alphaGreen & 0xFF00FF00);
}

// A row blended into another by `weight` 256ths, as `mix` does each pixel.
// Pixel art has wide stretches where both rows agree: they are copied.
void mixRows(const QRgb *a, const QRgb *b, uint32_t weight, QRgb *to, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi16(static_cast<short>(Whole - weight));
    const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i half = _mm_set1_epi16(0x80);
    auto blend = [&](__m128i one, __m128i other) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(one, keep), _mm_mullo_epi16(other, take)), half);
        return _mm_srli_epi16(sum, 8);
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
        const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
        __m128i mixed = one;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(one, other)) != 0xFFFF) {
            const __m128i low = blend(_mm_unpacklo_epi8(one, zero), _mm_unpacklo_epi8(other, zero));
            const __m128i high = blend(_mm_unpackhi_epi8(one, zero), _mm_unpackhi_epi8(other, zero));
            mixed = _mm_packus_epi16(low, high);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + x), mixed);
    }
#endif
    for (; x < width; ++x)
        to[x] = a[x] == b[x] ? a[x] : mix(a[x], b[x], weight);
}
} // namespace

// Picture pixel i covers [i * factor, (i + 1) * factor) of the screen, the
// same products `Zoom::ToScreen` rounds outward.
AreaScale::Axis::Axis(int pixels, double factor)
{
    first.reserve(pixels + 1);
    for (int i = 0; i <= pixels; ++i)
        first.push_back(static_cast<int>(std::ceil(i * factor)));
    seam.reserve(pixels);
    owner.reserve(first.back());
    for (int i = 0; i < pixels; ++i) {
        // The last screen pixel of the last picture pixel is only partly
        // covered: it takes that pixel's colour.
        const double next = i + 1 < pixels ? first[i + 1] - (i + 1) * factor : 0;
        seam.push_back(static_cast<uint16_t>(std::lround(next * Whole)));
        longest = std::max(longest, first[i + 1] - first[i]);
        owner.insert(owner.end(), first[i + 1] - first[i], i);
    }
}

AreaScale::AreaScale(QSize picture, double factor)
    : picture_(picture), factor_(factor), across_(picture.width(), factor), down_(picture.height(), factor)
{
}

// Picture pixels firstPixel to lastPixel of a row, from the first screen
// pixel of firstPixel on. Each picture pixel writes its colour over the
// screen pixels it may have, then its last one: the next one's writes
// start after its own (`to` has `longest` pixels of room past the end).
void AreaScale::scaleAcross(const QRgb *from, int firstPixel, int lastPixel, QRgb *to) const
{
    const int lastOfRow = picture_.width() - 1;
    const int repeats = across_.longest - 1;
    for (int i = firstPixel; i <= lastPixel; ++i) {
        const QRgb pixel = from[i];
        const QRgb next = from[std::min(i + 1, lastOfRow)];
        const uint32_t seam = across_.seam[i];
        const int width = across_.first[i + 1] - across_.first[i];
        std::fill_n(to, repeats, pixel);
        to[width - 1] = pixel == next || seam == 0 ? pixel : mix(pixel, next, seam);
        to += width;
    }
}

void AreaScale::Scale(const QImage &picture, const QRect &area, uchar *to, qsizetype pitch) const
{
    if (area.isEmpty())
        return;
    const int firstPixel = across_.PixelAt(area.left());
    const int lastPixel = across_.PixelAt(area.right());
    const int skip = area.left() - across_.first[firstPixel];
    const int rowLength = across_.first[lastPixel + 1] - across_.first[firstPixel] + across_.longest;
    const int firstRow = down_.PixelAt(area.top());
    const int lastBottom = down_.PixelAt(area.bottom());
    const bool blendsBelow = area.bottom() == down_.first[lastBottom + 1] - 1 && down_.seam[lastBottom] != 0;
    const int lastRow = std::min(lastBottom + (blendsBelow ? 1 : 0), picture_.height() - 1);
    scaledAcross_.resize(static_cast<size_t>(rowLength) * (lastRow - firstRow + 1));
    auto scaledRow = [&](int row) { return scaledAcross_.data() + static_cast<size_t>(row - firstRow) * rowLength; };
    for (int row = firstRow; row <= lastRow; ++row)
        scaleAcross(reinterpret_cast<const QRgb *>(picture.constScanLine(row)), firstPixel, lastPixel, scaledRow(row));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int row = down_.PixelAt(y);
        auto *line = reinterpret_cast<QRgb *>(to + (y - area.top()) * pitch);
        const QRgb *scaled = scaledRow(row) + skip;
        const uint32_t seam = y == down_.first[row + 1] - 1 ? down_.seam[row] : 0;
        if (seam == 0)
            std::copy_n(scaled, area.width(), line);
        else
            mixRows(scaled, scaledRow(row + 1) + skip, seam, line, area.width());
    }
}
