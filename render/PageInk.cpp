#include "render/PageInk.h"

namespace {
QRgb channelsOf(Color color)
{
    return ToQColor(color).rgb() & 0xFFFFFFu;
}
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
                   const std::function<void(Canvas &)> &useFont)
{
    Clear();
    made_ = true;
    title_ = title;
    lines_ = lines;
    mode_ = mode;
    // Room around the box for ink that would leave it.
    constexpr int Margin = 4;
    for (const PageText &text : texts) {
        Piece piece;
        if (!text.text.isEmpty() && !text.box.isEmpty()) {
            QImage drawn(text.box.size() + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32);
            Canvas canvas(drawn);
            useFont(canvas);
            canvas.BrushColor = clBlack;
            canvas.FillRect(drawn.rect());
            canvas.FontColor = clWhite;
            canvas.TextOut(Margin, Margin, text.text);
            const QRect box(QPoint(Margin, Margin), text.box.size());
            QRect ink;
            for (int y = 0; y < drawn.height(); ++y) {
                const auto *row = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
                for (int x = 0; x < drawn.width(); ++x) {
                    if ((row[x] & 0xFFFFFFu) == 0)
                        continue;
                    if (!box.contains(x, y)) {
                        pieces_.clear();
                        return false;
                    }
                    ink |= QRect(x, y, 1, 1);
                }
            }
            if (!ink.isEmpty()) {
                piece.at = text.box.topLeft() + (ink.topLeft() - box.topLeft());
                piece.white = drawn.copy(ink);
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
        canvas.CopyChannels(piece.at, piece.white, channelsOf(colors[i]));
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
