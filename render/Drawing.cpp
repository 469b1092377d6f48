#include "render/Drawing.h"

#include "platform/Random.h"
#include "render/CellPictures.h"

#include <array>

namespace {
QRect cellRect(int32_t x, int32_t y)
{
    return QRect(CellSize * x, CellSize * y, CellSize, CellSize);
}

constexpr std::array<Color, 5> BrightColors = {clRed, clAqua, clLime, clYellow, clWhite};
} // namespace

void Drawing::SetStyle(uint8_t Value)
{
    Style = Value;
}

void Drawing::DrawCell(const Playfield &field, int32_t X, int32_t Y)
{
    if (!OnField(X, Y))
        return;
    Canvas &canvas = PlayBitmap.canvas();
    const QRect dest = cellRect(X, Y);
    const auto copy = [&](const TilePlace &tile) {
        const Bitmap *sheet = tile.sheet == TileSheet::Snake     ? &SnakeSheet
                              : tile.sheet == TileSheet::Terrain ? &TerrainSheet
                                                                 : &RetroSheet;
        if (tile.sheet == TileSheet::Black) {
            canvas.BrushColor = clBlack;
            canvas.FillRect(dest);
        } else {
            canvas.CopyRect(dest, sheet->Image(), QRect(tile.x, tile.y, CellSize, CellSize));
        }
    };
    copy(CellBackground(Style, field.Level));
    copy(CellPicture(Style, field.Grid[X][Y], field.Level));
}

void Drawing::PaintField(Canvas &screen) const
{
    screen.Draw(0, 0, PlayBitmap.Image());
}

void Drawing::PrepareCountdownBox(int32_t row, const QString &widestText)
{
    Canvas &canvas = PlayBitmap.canvas();
    canvas.BrushColor = ToonsTextBoxColor;
    canvas.FontColor = clPurple;
    canvas.SetFont(QStringLiteral("Lucida Console"), 16, true);
    if (Style == Style8Bits) {
        canvas.BrushColor = clBlack;
        canvas.FontColor = RandomColor();
    }
    const int boxWidth = canvas.TextWidth(widestText);
    countdownBox_ = QRect((PlayBitmap.Width() - boxWidth) / 2, row * CellSize, boxWidth, CellSize);
}

void Drawing::DrawCountdownText(const QString &words)
{
    Canvas &canvas = PlayBitmap.canvas();
    canvas.FillRect(countdownBox_);
    canvas.TextOut((PlayBitmap.Width() - canvas.TextWidth(words)) / 2, countdownBox_.top(), words);
}

Color RandomColor()
{
    return BrightColors[Random(static_cast<int>(BrightColors.size()))];
}
