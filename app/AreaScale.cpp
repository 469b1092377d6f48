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

#if defined(__SSE2__)
// Channels widened to 16 bits: `other` blended into `one` by `take` 256ths
// in each lane, rounded as `mix` does.
__m128i mixLanes(__m128i one, __m128i other, __m128i take)
{
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(Whole), take);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(one, keep), _mm_mullo_epi16(other, take)),
                                      _mm_set1_epi16(0x80));
    return _mm_srli_epi16(sum, 8);
}

// Four pixels of `other` blended into `one` by `take` 256ths.
__m128i mixPixels(__m128i one, __m128i other, __m128i take)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = mixLanes(_mm_unpacklo_epi8(one, zero), _mm_unpacklo_epi8(other, zero), take);
    const __m128i high = mixLanes(_mm_unpackhi_epi8(one, zero), _mm_unpackhi_epi8(other, zero), take);
    return _mm_packus_epi16(low, high);
}

// One pixel of `b` blended into `a` by `weight` 256ths, as `mix` does.
QRgb mixOne(QRgb a, QRgb b, uint32_t weight)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero);
    const __m128i other = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero);
    const __m128i take = _mm_shufflelo_epi16(_mm_cvtsi32_si128(static_cast<int>(weight)), 0);
    return static_cast<QRgb>(_mm_cvtsi128_si32(_mm_packus_epi16(mixLanes(one, other, take), zero)));
}
#else
QRgb mixOne(QRgb a, QRgb b, uint32_t weight)
{
    return mix(a, b, weight);
}
#endif

// A row blended into another by `weight` 256ths, as `mix` does each pixel.
// Pixel art has wide stretches where both rows agree: they are copied.
void mixRows(const QRgb *a, const QRgb *b, uint32_t weight, QRgb *to, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i take = _mm_set1_epi16(static_cast<short>(weight));
#pragma GCC unroll 2
    for (; x + 4 <= width; x += 4) {
        const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
        const __m128i other = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
        const bool same = _mm_movemask_epi8(_mm_cmpeq_epi32(one, other)) == 0xFFFF;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + x), same ? one : mixPixels(one, other, take));
    }
#endif
    for (; x < width; ++x)
        to[x] = a[x] == b[x] ? a[x] : mix(a[x], b[x], weight);
}

// Picture pixels `first` to `last` of a row, each `widths` screen pixels
// wide, from the first screen pixel of `first` on: all but the last screen
// pixel of each its colour, the last blended with the next pixel's by
// `seams` (in 16 bits twice; 0 for the row's last pixel). A pixel is
// `Widest` or one less wide, so `Widest` - 1 writes of its colour (0: as
// many as it is wide) and the seam, which may overwrite the last of them,
// give it whole. Neighbours of one colour, most of pixel art, need no
// blend; four alike in a row are one run of stores.
template <int Widest>
void scaleRowAcross(const QRgb *from, int first, int last, int lastOfRow, const uint32_t *seams, const uint8_t *widths,
                    const int *firsts, QRgb *to)
{
    auto spread = [&to](QRgb pixel, int width) {
        if constexpr (Widest > 0) {
            for (int k = 0; k < Widest - 1; ++k)
                to[k] = pixel;
        } else {
            std::fill_n(to, width - 1, pixel);
        }
    };
    int i = first;
#if defined(__SSE2__)
    // Four pixels at a time while the next one of each is in the row: their
    // seams blended together, then spread one by one.
    const __m128i zero = _mm_setzero_si128();
    alignas(16) QRgb blended[4];
    for (const int end = std::min(last - 3, lastOfRow - 4); i <= end; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 1));
        const __m128i same = _mm_cmpeq_epi32(pixels, next);
        if (_mm_movemask_epi8(same) == 0xFFFF) {
            // Five pixels of one colour: their screen pixels, at least
            // 4 x (Widest - 1) of them, in as many stores as it takes.
            const int length = firsts[i + 4] - firsts[i];
            if constexpr (Widest > 0) {
                for (int k = 0; k < Widest - 1; ++k)
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 4 * k), pixels);
            } else {
                for (int k = 0; k + 4 < length; k += 4)
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + k), pixels);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + length - 4), pixels);
            to += length;
            continue;
        }
        const __m128i take = _mm_loadu_si128(reinterpret_cast<const __m128i *>(seams + i));
        const __m128i low = mixLanes(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(next, zero),
                                     _mm_unpacklo_epi32(take, take));
        const __m128i high = mixLanes(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(next, zero),
                                      _mm_unpackhi_epi32(take, take));
        _mm_store_si128(reinterpret_cast<__m128i *>(blended), _mm_packus_epi16(low, high));
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            const int width = widths[i + k];
            spread(from[i + k], width);
            to[width - 1] = blended[k];
            to += width;
        }
    }
#endif
    for (; i <= last; ++i) {
        const QRgb pixel = from[i];
        const int width = widths[i];
        const uint32_t seam = seams[i] & 0xFFFF;
        spread(pixel, width);
        to[width - 1] = seam == 0 || pixel == from[i + 1] ? pixel : mixOne(pixel, from[i + 1], seam);
        to += width;
    }
}

using ScaleRowAcross = void (*)(const QRgb *, int, int, int, const uint32_t *, const uint8_t *, const int *, QRgb *);

ScaleRowAcross scaleRowFor(int widest, int narrowest)
{
    if (narrowest + 1 < widest)
        return scaleRowAcross<0>;
    switch (widest) {
    case 2: return scaleRowAcross<2>;
    case 3: return scaleRowAcross<3>;
    case 4: return scaleRowAcross<4>;
    default: return scaleRowAcross<0>;
    }
}

// Grows `buffer` to `size` if it is smaller, never shrinking: what it held
// need not be kept.
template <typename T> T *atLeast(std::vector<T> &buffer, size_t size)
{
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer.data();
}

// The first screen pixel of picture pixel i, or the end of the screen
// pixels covered for the pixel past the last.
int firstShowing(int i, double factor)
{
    return static_cast<int>(std::ceil(i * factor));
}
} // namespace

QSize AreaScale::CoveredBy(QSize picture, double factor)
{
    return {firstShowing(picture.width(), factor), firstShowing(picture.height(), factor)};
}

// Picture pixel i covers [i * factor, (i + 1) * factor) of the screen, the
// same products `Zoom::ToScreen` rounds outward.
AreaScale::Axis::Axis(int pixels, double factor)
{
    first.reserve(pixels + 1);
    for (int i = 0; i <= pixels; ++i)
        first.push_back(firstShowing(i, factor));
    seam.reserve(pixels);
    owner.reserve(first.back());
    for (int i = 0; i < pixels; ++i) {
        // The last screen pixel of the last picture pixel is only partly
        // covered: it takes that pixel's colour.
        const double next = i + 1 < pixels ? first[i + 1] - (i + 1) * factor : 0;
        seam.push_back(static_cast<uint16_t>(std::lround(next * Whole)));
        seamTwice.push_back(seam.back() * 0x10001u);
        owner.insert(owner.end(), first[i + 1] - first[i], i);
        width.push_back(static_cast<uint8_t>(first[i + 1] - first[i]));
    }
    const auto [narrowest, widest] = std::minmax_element(width.begin(), width.end());
    scaleRow = scaleRowFor(widest == width.end() ? 1 : *widest, narrowest == width.end() ? 1 : *narrowest);
}

AreaScale::AreaScale(QSize picture, double factor)
    : picture_(picture), factor_(factor), across_(picture.width(), factor), down_(picture.height(), factor)
{
}

// Picture pixels firstColumn to lastColumn of a row, from the first screen
// pixel of firstColumn on.
void AreaScale::scaleAcross(const QRgb *from, int firstColumn, int lastColumn, QRgb *to) const
{
    across_.scaleRow(from, firstColumn, lastColumn, picture_.width() - 1, across_.seamTwice.data(), across_.width.data(),
                     across_.first.data(), to);
}

// Row `row` of the band scaled across columns firstColumn to lastColumn at
// least, scaling only what it had not yet; from the band's first screen
// column on.
const QRgb *AreaScale::scaledRow(const QImage &picture, int row, int firstColumn, int lastColumn) const
{
    const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(row));
    QRgb *scaled = band_.pixels.data() + static_cast<size_t>(row - band_.firstRow) * band_.rowLength;
    auto scale = [&](int first, int last) {
        scaleAcross(from, first, last, scaled + (across_.first[first] - across_.first[band_.firstColumn]));
    };
    auto &[done, last] = band_.done[row - band_.firstRow];
    if (done > last) {
        scale(firstColumn, lastColumn);
        done = firstColumn;
        last = lastColumn;
    }
    if (firstColumn < done) {
        scale(firstColumn, done - 1);
        done = firstColumn;
    }
    if (lastColumn > last) {
        scale(last + 1, lastColumn);
        last = lastColumn;
    }
    return scaled;
}

// The screen is painted in bands of rows, so that the rows scaled across
// stay few whatever the area.
void AreaScale::Scale(const QImage &picture, const QRegion &area, uchar *to, qsizetype pitch, QPoint origin) const
{
    constexpr int BandRows = 64;
    const QRect covered = Covered();
    const QRect bounds = area.boundingRect() & covered;
    for (int top = bounds.top(); top <= bounds.bottom(); top += BandRows)
        scaleBand(picture, area, QRect(bounds.left(), top, bounds.width(), std::min(BandRows, bounds.bottom() + 1 - top)),
                  to, pitch, origin);
    // A box rounded outward may reach one row and one column past the
    // pixels covered: they repeat the last ones, which cover them in part.
    if (covered.contains(area.boundingRect()))
        return;
    const int right = covered.right() + 1;
    const int below = covered.bottom() + 1;
    for (const QPoint past : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        const QRect strip(past.x() ? right : 0, past.y() ? below : 0, past.x() ? 1 : right, past.y() ? 1 : below);
        const QRegion beyond = area & strip;
        if (!beyond.isEmpty())
            Scale(picture, beyond.translated(-past), to, pitch, origin + past);
    }
}

void AreaScale::scaleBand(const QImage &picture, const QRegion &area, const QRect &band, uchar *to, qsizetype pitch,
                          QPoint origin) const
{
    const QRegion inBand = area & band;
    if (inBand.isEmpty())
        return;
    const QRect bounds = inBand.boundingRect();
    band_.firstRow = down_.PixelAt(bounds.top());
    const int lastRow = std::min(down_.PixelAt(bounds.bottom()) + 1, picture_.height() - 1);
    band_.firstColumn = across_.PixelAt(bounds.left());
    const int lastColumn = across_.PixelAt(bounds.right());
    band_.rowLength = across_.first[lastColumn + 1] - across_.first[band_.firstColumn];
    atLeast(band_.pixels, static_cast<size_t>(band_.rowLength) * (lastRow - band_.firstRow + 1));
    band_.done.assign(lastRow - band_.firstRow + 1, {1, 0});
    for (const QRect &rect : inBand) {
        const int firstColumn = across_.PixelAt(rect.left());
        const int lastColumn = across_.PixelAt(rect.right());
        const int skip = rect.left() - across_.first[band_.firstColumn];
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const int row = down_.PixelAt(y);
            auto *line = reinterpret_cast<QRgb *>(to + (y + origin.y()) * pitch) + rect.left() + origin.x();
            const QRgb *scaled = scaledRow(picture, row, firstColumn, lastColumn) + skip;
            const uint32_t seam = y == down_.first[row + 1] - 1 ? down_.seam[row] : 0;
            if (seam == 0)
                std::copy_n(scaled, rect.width(), line);
            else
                mixRows(scaled, scaledRow(picture, row + 1, firstColumn, lastColumn) + skip, seam, line,
                        rect.width());
        }
    }
}
