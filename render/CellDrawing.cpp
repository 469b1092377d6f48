#include "app/Form1.h"

#include "platform/Random.h"
#include "render/CellPictures.h"

#include <array>

namespace {
QRect cellRect(int32_t x, int32_t y)
{
    return QRect(CellSize * x, CellSize * y, CellSize, CellSize);
}

constexpr std::array<TColor, 5> BrightColors = {clRed, clAqua, clLime, clYellow, clWhite};
} // namespace

void TForm1::SetStyle(uint8_t Value)
{
    Style = Value;
}

void TForm1::DrawCell(int32_t X, int32_t Y)
{
    if (!OnField(X, Y))
        return;
    const TilePlace tile = CellPicture(Style, Grid[X][Y], Level);
    const TBitmap *sheet = tile.sheet == TileSheet::Snake     ? SnakeSheet
                           : tile.sheet == TileSheet::Terrain ? TerrainSheet
                           : tile.sheet == TileSheet::Retro   ? RetroSheet
                                                              : nullptr;
    const TDrawnCells::Look look{tile, sheet ? sheet->Canvas().Version() : 0};
    TCanvas &canvas = PlayBitmap->Canvas();
    if (DrawnCells.Shows(X, Y, look, canvas.Version()))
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
    DrawnCells.Drawn(X, Y, look, canvas.Version());
}

void TForm1::PaintBoxJeuPaint()
{
    PaintBoxJeu->Canvas().Draw(0, 0, PlayBitmap->Image());
}

TColor RandomColor()
{
    return BrightColors[Random(static_cast<int>(BrightColors.size()))];
}
