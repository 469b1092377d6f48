/*
 * Draws the playfield into an off-screen bitmap cell by cell, and PaintField copies that bitmap to
 * the screen. DrawCell skips a cell whose look is recorded as already there. The countdown uses
 * the same bitmap and goes in two steps, PrepareCountdownBox once and then DrawCountdownText for
 * each text.
 */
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
    if (Style != Style8Bits)
        pageInk_.Clear(); // only the 8 bits page keeps its ink
}

void Drawing::DrawCell(const Playfield &field, int32_t X, int32_t Y)
{
    if (!OnField(X, Y))
        return;
    const TilePlace tile = CellPicture(Style, field.Grid[X][Y], field.Level);
    const Bitmap *sheet = tile.sheet == TileSheet::Snake     ? &SnakeSheet
                          : tile.sheet == TileSheet::Terrain ? &TerrainSheet
                          : tile.sheet == TileSheet::Retro   ? &RetroSheet
                                                             : nullptr;
    // The sheet's version is part of the look, so a cell is not taken as up to date when its sheet
    // has changed under the same tile position.
    const DrawnCells::Look look{tile, sheet ? sheet->canvas().Version() : 0};
    Canvas &canvas = PlayBitmap.canvas();
    if (drawnCells_.Shows(X, Y, look, canvas.Version()))
        return;
    // The cell's own picture covers the whole cell (a copy from outside a
    // sheet comes out black), so the style's background tile under it never
    // shows and is not copied.
    const QRect dest = cellRect(X, Y);
    if (sheet) {
        canvas.CopyRect(dest, sheet->Image(), QRect(tile.x, tile.y, CellSize, CellSize));
    } else {
        canvas.BrushColor = clBlack;
        canvas.FillRect(dest);
    }
    // The version is read again here because the drawing above may have changed it; the one
    // compared earlier would be out of date.
    drawnCells_.Drawn(X, Y, look, canvas.Version());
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
        // This takes a number from the shared generator, so under a fixed seed the 8 bits style
        // shifts the later draws.
        canvas.FontColor = RandomColor();
    }
    // Measured after SetFont, since the width depends on the font in force.
    const int boxWidth = canvas.TextWidth(widestText);
    countdownBox_ = QRect((PlayBitmap.Width() - boxWidth) / 2, row * CellSize, boxWidth, CellSize);
}

// Relies on the brush, font and font colour that PrepareCountdownBox left on the canvas. Filling
// the whole box, sized for the widest text, wipes a longer text before a shorter one is centred in
// its place.
void Drawing::DrawCountdownText(const QString &words)
{
    Canvas &canvas = PlayBitmap.canvas();
    canvas.FillRect(countdownBox_);
    canvas.TextOut((PlayBitmap.Width() - canvas.TextWidth(words)) / 2, countdownBox_.top(), words);
}

Color RandomColor()
{
    // Random(5) gives 0 to 4, which are just the valid indexes.
    return BrightColors[Random(static_cast<int>(BrightColors.size()))];
}
