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
    TCanvas &canvas = PlayBitmap->Canvas();
    const QRect dest = cellRect(X, Y);
    const auto copy = [&](const TilePlace &tile) {
        const TBitmap *sheet = tile.sheet == TileSheet::Snake     ? SnakeSheet
                               : tile.sheet == TileSheet::Terrain ? TerrainSheet
                                                                  : RetroSheet;
        if (tile.sheet == TileSheet::Black) {
            canvas.BrushColor = clBlack;
            canvas.FillRect(dest);
        } else {
            canvas.CopyRect(dest, sheet->Image(), QRect(tile.x, tile.y, CellSize, CellSize));
        }
    };
    copy(CellBackground(Style, Level));
    copy(CellPicture(Style, Grid[X][Y], Level));
}

void TForm1::PaintBoxJeuPaint()
{
    PaintBoxJeu->Canvas().Draw(0, 0, PlayBitmap->Image());
}

TColor RandomColor()
{
    return BrightColors[Random(static_cast<int>(BrightColors.size()))];
}
