#include "render/PageInk.h"

#include <algorithm>

namespace {
QRgb channelsOf(Color color)
{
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
    QImage drawn(text.box.size() + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32);
    Canvas canvas(drawn);
    useFont(canvas);
    canvas.BrushColor = clBlack;
    canvas.FillRect(drawn.rect());
    canvas.FontColor = clWhite;
    canvas.TextOut(Margin, Margin, text.text);
    return drawn;
}

// What each pixel of the page's area shows once the page is drawn.
class PageOwners {
public:
    static constexpr int Background = -2; // the picture under the page
    static constexpr int Black = -1;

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
        if (!area_.contains(x, y))
            return true; // outside the picture: never drawn
        int &owner = owners_[index(x, y)];
        if (owner != Black)
            return false;
        owner = text;
        return true;
    }
    int Owner(int x, int y) const { return area_.contains(x, y) ? owners_[index(x, y)] : Background; }

private:
    std::size_t index(int x, int y) const { return std::size_t(y - area_.top()) * area_.width() + (x - area_.left()); }

    QRect area_;
    std::vector<int> owners_;
};
} // namespace

bool HasFullChannels(Color color)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const Color channel = (color >> shift) & 0xFF;
        if (channel != 0 && channel != 0xFF)
            return false;
    }
    return true;
}

bool PageInk::IsFor(const QString &title, const QStringList &lines, uint8_t mode) const
{
    return made_ && mode == mode_ && title == title_ && lines == lines_;
}

bool PageInk::Make(const QString &title, const QStringList &lines, uint8_t mode, const std::vector<PageText> &texts,
                   const std::function<void(Canvas &)> &useFont, const QRect &pageBox, const QRect &picture)
{
    Clear();
    made_ = true;
    title_ = title;
    lines_ = lines;
    mode_ = mode;

    QRect area = pageBox;
    for (const PageText &text : texts)
        area |= text.box.adjusted(-Margin, -Margin, Margin, Margin);
    PageOwners owners(area.intersected(picture));
    owners.Fill(pageBox);
    std::vector<QImage> drawn(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PageText &text = texts[i];
        owners.Fill(text.box);
        if (text.text.isEmpty() || text.box.isEmpty())
            continue;
        drawn[i] = drawnInWhite(text, useFont);
        const QPoint origin = text.box.topLeft() - QPoint(Margin, Margin);
        for (int y = 0; y < drawn[i].height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(drawn[i].constScanLine(y));
            for (int x = 0; x < drawn[i].width(); ++x) {
                if (!inked(row[x]))
                    continue;
                const bool onTheEdge = x == 0 || y == 0 || x == drawn[i].width() - 1 || y == drawn[i].height() - 1;
                if (onTheEdge || !owners.Ink(origin.x() + x, origin.y() + y, static_cast<int>(i))) {
                    pieces_.clear();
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
            QRect ink;
            for (int y = 0; y < drawn[i].height(); ++y) {
                auto *row = reinterpret_cast<QRgb *>(drawn[i].scanLine(y));
                for (int x = 0; x < drawn[i].width(); ++x) {
                    if (inked(row[x]) && owners.Owner(origin.x() + x, origin.y() + y) == static_cast<int>(i))
                        ink |= QRect(x, y, 1, 1);
                    else
                        row[x] = qRgb(0, 0, 0);
                }
            }
            if (!ink.isEmpty()) {
                piece.at = origin + ink.topLeft();
                piece.white = drawn[i].copy(ink);
            }
        }
        pieces_.push_back(std::move(piece));
    }
    usable_ = true;
    return true;
}

void PageInk::Show(Canvas &canvas, const std::vector<Color> &colors, bool all)
{
    for (std::size_t i = 0; i < pieces_.size() && i < colors.size(); ++i) {
        Piece &piece = pieces_[i];
        if (piece.white.isNull() || (!all && piece.shown == colors[i]))
            continue;
        canvas.CopyInk(piece.at, piece.white, channelsOf(colors[i]));
        piece.shown = colors[i];
    }
}

void PageInk::Clear()
{
    made_ = false;
    usable_ = false;
    title_.clear();
    lines_.clear();
    pieces_.clear();
}
