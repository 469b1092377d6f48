/*
 * Keeps a page's text as white pictures that can be recoloured by masking, then copies them to a
 * canvas. Make draws each text alone and marks its pixels in one shared map, PageOwners, giving up
 * when two inks meet. A second pass blanks the pixels a text has lost and cuts its rows into
 * spans. Show tints each picture through Piece::In and copies only those spans. Both work on
 * page_, so Make comes before Show; replaced pages wait in kept_.
 */
#include "render/PageInk.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
QRgb channelsOf(Color color)
{
    // Without the alpha byte the value serves as a mask and white is exactly 0xFFFFFF, which In()
    // tests for.
    return ToQColor(color).rgb() & 0xFFFFFFu;
}

bool inked(QRgb pixel)
{
    return (pixel & 0xFFFFFFu) != 0;
}

// Room around a text's box for ink that leaves it.
constexpr int Margin = 4;

// A text drawn alone in white on black, its box at (Margin, Margin).
QImage drawnInWhite(const PageText &text, const std::function<void(Canvas &)> &useFont)
{
    // The margin is added on both sides: a 100 x 16 box gives a 108 x 24 picture.
    QImage drawn(text.box.size() + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32);
    Canvas canvas(drawn);
    useFont(canvas);
    canvas.BrushColor = clBlack;
    canvas.FillRect(drawn.rect());
    canvas.FontColor = clWhite;
    canvas.TextOut(Margin, Margin, text.text);
    return drawn;
}

// What each pixel of the page's area shows once the page is drawn: a
// byte each, a page has far fewer texts than a byte counts.
class PageOwners {
public:
    static constexpr int Background = -2; // the picture under the page
    static constexpr int Black = -1;
    // Text numbers 0..119 fit an int8_t, whose maximum is 127, and stay clear of the two negative
    // markers.
    static constexpr std::size_t MostTexts = 120;

    explicit PageOwners(const QRect &area) : area_(area), owners_(std::size_t(area.width()) * area.height(), Background) {}

    void Fill(const QRect &rect)
    {
        const QRect inside = rect.intersected(area_);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            std::fill_n(owners_.begin() + index(inside.left(), y), inside.width(), Black);
    }
    // False when the ink would fall on other ink or on the picture.
    bool Ink(int x, int y, int text)
    {
        if (!inside(x, y))
            return true; // outside the picture: never drawn
        int8_t &owner = owners_[index(x, y)];
        if (owner != Black)
            return false;
        owner = static_cast<int8_t>(text);
        return true;
    }
    int Owner(int x, int y) const { return inside(x, y) ? owners_[index(x, y)] : Background; }
    // The owners of the columns [left, left + width) of row y, all inside.
    const int8_t *Row(int left, int y, int width) const
    {
        // A row is contiguous, so checking its two ends is enough.
        return inside(left, y) && inside(left + width - 1, y) ? &owners_[index(left, y)] : nullptr;
    }

private:
    bool inside(int x, int y) const
    {
        // One unsigned comparison tests both bounds: a point one pixel left of the area gives -1,
        // which becomes 4294967295 and fails.
        return unsigned(x - area_.left()) < unsigned(area_.width()) && unsigned(y - area_.top()) < unsigned(area_.height());
    }
    std::size_t index(int x, int y) const { return std::size_t(y - area_.top()) * area_.width() + (x - area_.left()); }

    QRect area_;
    std::vector<int8_t> owners_;
};

// True when neither of the two pixels at `pixels` has ink.
bool bothBlack(const QRgb *pixels)
{
    uint64_t pair;
    std::memcpy(&pair, pixels, sizeof pair);
    // The mask ignores both alpha bytes, so opaque black counts as black.
    return (pair & 0x00FFFFFF00FFFFFFu) == 0;
}
// The stretches of each row of `rect` that the text `text` may write:
// its own ink and the black page, the rows' coordinates taken from the
// rectangle's top-left corner.
std::vector<RowSpan> spansOf(const PageOwners &owners, const QRect &rect, int text)
{
    std::vector<RowSpan> spans;
    const int width = rect.width();
    // The extra last entry stays Background and closes a span that reaches the right edge: with
    // width 5 and columns 2 to 4 writable, x = 5 ends the span (start 2, length 3).
    std::vector<int8_t> row(std::size_t(width) + 1, PageOwners::Background);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        if (const int8_t *owned = owners.Row(rect.left(), y, width)) {
            std::copy_n(owned, width, row.begin());
        } else {
            // The row leaves the area somewhere, so each pixel is looked up and those outside
            // count as Background.
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<int8_t>(owners.Owner(rect.left() + x, y));
        }
        int start = -1;
        for (int x = 0; x <= width; ++x) {
            const bool writable = row[x] == text || row[x] == PageOwners::Black;
            if (writable && start < 0)
                start = x;
            if (!writable && start >= 0) {
                spans.push_back(RowSpan{y - rect.top(), start, x - start});
                start = -1;
            }
        }
    }
    return spans;
}
} // namespace

bool HasFullChannels(Color color)
{
    // Masking with 0xFF keeps a channel and with 0 drops it, so soft glyph edges stay right. A
    // 0x80 channel would turn an edge value of 0x7F into 0.
    for (int shift = 0; shift < 24; shift += 8) {
        const Color channel = (color >> shift) & 0xFF;
        if (channel != 0 && channel != 0xFF)
            return false;
    }
    return true;
}

bool PageInk::IsFor(const QString &title, const QStringList &lines, uint8_t mode) const
{
    return page_ && page_->Is(title, lines, mode);
}

bool PageInk::Make(const QString &title, const QStringList &lines, uint8_t mode, const std::vector<PageText> &texts,
                   const std::function<void(Canvas &)> &useFont, const QRect &pageBox, const QRect &picture)
{
    // Put aside first, so that the search below also covers the page that was current.
    putAside();
    // A page found unusable earlier is taken back too, and answers false without being drawn
    // again.
    if (takeBack(title, lines, mode))
        return page_->usable;
    // Recorded as unusable before the work starts: after an early return IsFor still recognises
    // the page, so the caller need not try it again.
    page_ = Page{title, lines, mode, false, {}};
    std::vector<Piece> &pieces = page_->pieces;
    if (texts.size() > PageOwners::MostTexts)
        return false;

    QRect area = pageBox;
    for (const PageText &text : texts)
        area |= text.box.adjusted(-Margin, -Margin, Margin, Margin);
    // Clipped to the picture, so ink beyond its edge is ignored instead of refused.
    PageOwners owners(area.intersected(picture));
    owners.Fill(pageBox);
    std::vector<QImage> drawn(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PageText &text = texts[i];
        // Before the text's own ink, and even for an empty text: the box wipes earlier ink that
        // reached into it, so only ink outside it can clash.
        owners.Fill(text.box);
        if (text.text.isEmpty() || text.box.isEmpty())
            continue;
        drawn[i] = drawnInWhite(text, useFont);
        const QPoint origin = text.box.topLeft() - QPoint(Margin, Margin);
        const int width = drawn[i].width();
        const int height = drawn[i].height();
        for (int y = 0; y < height; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(drawn[i].constScanLine(y));
            for (int x = 0; x < width; ++x) {
                // Together with the loop's own step this moves two pixels on.
                if (x + 1 < width && bothBlack(row + x)) {
                    ++x;
                    continue;
                }
                if (!inked(row[x]))
                    continue;
                // Ink on the outermost pixels may continue past the margin, where it was cut off,
                // so the page is refused.
                const bool onTheEdge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                if (onTheEdge || !owners.Ink(origin.x() + x, origin.y() + y, static_cast<int>(i))) {
                    pieces.clear();
                    return false;
                }
            }
        }
    }
    // Each text keeps the ink still its own once the whole page is drawn.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Piece piece;
        if (!drawn[i].isNull()) {
            const QPoint origin = texts[i].box.topLeft() - QPoint(Margin, Margin);
            const int width = drawn[i].width();
            const int height = drawn[i].height();
            // The bounds start inside out: if no pixel is kept, right stays -1, below left, and
            // the rectangle is empty.
            int left = width, top = height, right = -1, bottom = -1;
            for (int y = 0; y < height; ++y) {
                auto *row = reinterpret_cast<QRgb *>(drawn[i].scanLine(y));
                for (int x = 0; x < width; ++x) {
                    if (x + 1 < width && bothBlack(row + x)) {
                        row[x] = row[x + 1] = qRgb(0, 0, 0);
                        ++x;
                        continue;
                    }
                    if (inked(row[x]) && owners.Owner(origin.x() + x, origin.y() + y) == static_cast<int>(i)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    } else {
                        row[x] = qRgb(0, 0, 0);
                    }
                }
            }
            const QRect ink(QPoint(left, top), QPoint(right, bottom));
            if (!ink.isEmpty()) {
                // From picture to page coordinates: a box at (100, 50) has its origin at (96, 46),
                // so ink starting at (5, 6) goes to (101, 52).
                piece.at = origin + ink.topLeft();
                piece.white = drawn[i].copy(ink);
                piece.spans = spansOf(owners, QRect(piece.at, ink.size()), static_cast<int>(i));
            }
        }
        // Added even without ink, so that piece i keeps matching colors[i].
        pieces.push_back(std::move(piece));
    }
    page_->usable = true;
    return true;
}

void PageInk::Show(Canvas &canvas, const std::vector<Color> &colors, bool all)
{
    if (!page_)
        return;
    std::vector<Piece> &pieces = page_->pieces;
    for (std::size_t i = 0; i < pieces.size() && i < colors.size(); ++i) {
        Piece &piece = pieces[i];
        // An empty `shown` equals no colour, so a piece not yet written is written even when `all`
        // is false.
        if (piece.white.isNull() || (!all && piece.shown == colors[i]))
            continue;
        canvas.CopySpans(piece.at, piece.In(channelsOf(colors[i])), piece.spans);
        piece.shown = colors[i];
    }
}

// Masks the white picture: an edge pixel 0xFF808080 in red, 0xFF0000, becomes 0xFF800000. The
// reference may point into `tinted`, where adding a colour can move the pictures, so use it before
// the next call.
const QImage &PageInk::Piece::In(QRgb channels)
{
    if (channels == 0xFFFFFFu)
        return white;
    for (const auto &[kept, picture] : tinted) {
        if (kept == channels)
            return picture;
    }
    QImage picture(white.size(), QImage::Format_RGB32);
    const int width = white.width();
    const uchar *fromBits = white.constBits();
    uchar *toBits = picture.bits();
    const qsizetype fromPitch = white.bytesPerLine();
    const qsizetype toPitch = picture.bytesPerLine();
    // Four pixels at a time, or two.
    const uint64_t keep = (uint64_t(channels) << 32) | channels;
    constexpr uint64_t opaque = 0xFF000000FF000000u;
    for (int y = 0; y < white.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(fromBits + y * fromPitch);
        auto *to = reinterpret_cast<QRgb *>(toBits + y * toPitch);
        int x = 0;
#ifdef __SSE2__
        const __m128i keep4 = _mm_set1_epi32(static_cast<int>(channels | 0xFF000000u));
        const __m128i opaque4 = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        // For a width of 11, this loop does pixels 0 to 7, the pair loop 8 and 9, and the last
        // loop 10.
        for (; x + 4 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + x));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + x), _mm_or_si128(_mm_and_si128(pixels, keep4), opaque4));
        }
#endif
        for (; x + 2 <= width; x += 2) {
            uint64_t pair;
            std::memcpy(&pair, from + x, sizeof pair);
            pair = (pair & keep) | opaque;
            std::memcpy(to + x, &pair, sizeof pair);
        }
        for (; x < width; ++x)
            to[x] = (from[x] & channels) | 0xFF000000u;
    }
    tinted.emplace_back(channels, std::move(picture));
    return tinted.back().second;
}

// The page shown goes among those kept, in white only.
void PageInk::putAside()
{
    if (!page_)
        return;
    for (Piece &piece : page_->pieces) {
        piece.tinted.clear();
        // Other pages may cover the canvas before this one returns; a remembered colour would make
        // Show skip text that is no longer there.
        piece.shown.reset();
    }
    // The oldest page makes room, so at most MostKeptPages wait here besides page_.
    if (kept_.size() == MostKeptPages)
        kept_.erase(kept_.begin());
    kept_.push_back(std::move(*page_));
    // A moved-from optional still holds a value, so it must be emptied explicitly.
    page_.reset();
}

bool PageInk::takeBack(const QString &title, const QStringList &lines, uint8_t mode)
{
    const auto page = std::find_if(kept_.begin(), kept_.end(),
                                   [&](const Page &kept) { return kept.Is(title, lines, mode); });
    if (page == kept_.end())
        return false;
    page_ = std::move(*page);
    // The entry is only a moved-from shell now; page_ alone holds the page.
    kept_.erase(page);
    return true;
}

void PageInk::Clear()
{
    // From here IsFor and Usable are false and Show draws nothing until the next Make.
    page_.reset();
    kept_.clear();
}
