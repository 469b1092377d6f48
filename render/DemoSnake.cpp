#include "app/Form1.h"

#include "model/SnakeCoding.h"
#include "render/CellPictures.h"

namespace {
// The demo snake circles the rectangle of columns 3..32 and rows 2..DemoRow.
constexpr int DemoLeft = 3;
constexpr int DemoRight = 32;
constexpr int DemoTop = 2;
constexpr int DemoStartHeadX = 22;
constexpr int DemoLength = 9;
} // namespace

int TForm1::DemoRow() const
{
    return Style == StyleToons ? 10 : 12;
}

void TForm1::InitDemoSerpent()
{
    if (PlayerCount == 1)
        SnakeSheet->LoadFromFile(AppDirFile(QStringLiteral("toon_s.bmp")), SnakeSheetSize);
    else if (PlayerCount == 2)
        SnakeSheet->LoadFromFile(AppDirFile(QStringLiteral("toon_s2.bmp")), SnakeSheetSize);
    DemoSerpent->Clear();
    DemoSerpent->SetCount(DemoLength);
    for (int i = 0; i < DemoLength; ++i)
        DemoSerpent->Put(i, TSegment{DemoStartHeadX - i, DemoRow(), dirRight});
}

void TForm1::DemoTick()
{
    if (Style == Style8Bits)
        DrawPageText();
    // Anticlockwise round the rectangle, turning at its corners.
    TSegment head;
    DemoSerpent->Head(head);
    const int bottom = DemoRow();
    if (head.X == DemoRight && head.Y == bottom)
        DemoSerpent->SetHeadDirection(dirUp);
    else if (head.X == DemoRight && head.Y == DemoTop)
        DemoSerpent->SetHeadDirection(dirLeft);
    else if (head.X == DemoLeft && head.Y == DemoTop)
        DemoSerpent->SetHeadDirection(dirDown);
    else if (head.X == DemoLeft && head.Y == bottom)
        DemoSerpent->SetHeadDirection(dirRight);
    MoveDemoSerpent();
    DrawDemoSerpent();
}

void TForm1::MoveDemoSerpent()
{
    TSegment head, tail;
    DemoSerpent->Head(head);
    DemoSerpent->Tail(tail);
    DemoSerpent->Insert(0, Stepped(head, DemoSerpent->HeadDirection()));
    DemoSerpent->Delete(DemoSerpent->Count() - 1);
    DrawDemoCell(tail.X, tail.Y, CellEmpty);
}

void TForm1::DrawDemoSerpent()
{
    for (int32_t i = 0; i < DemoSerpent->Count(); ++i) {
        TSegment segment;
        DemoSerpent->Get(i, segment);
        DrawDemoCell(segment.X, segment.Y, SegmentCode(*DemoSerpent, i));
    }
}

void TForm1::DrawDemoCell(int32_t X, int32_t Y, TCellCode Code)
{
    TCanvas &canvas = PaintBoxIntro->Canvas();
    const QRect dest(CellSize * X, CellSize * Y, CellSize, CellSize);
    const bool toons = Style == StyleToons;
    // In the retro style the brush is the black that the page text left.
    if (toons)
        canvas.CopyRect(dest, SnakeSheet->Image(), QRect(ToonPitch * ToonBackgroundTile, 0, CellSize, CellSize));
    else
        canvas.FillRect(dest);
    if (Code == CellEmpty)
        return;
    if (toons)
        canvas.CopyRect(dest, SnakeSheet->Image(), QRect(ToonPitch * Code, 0, CellSize, CellSize));
    else
        canvas.CopyRect(dest, RetroSheet->Image(),
                        QRect(Code <= 3 ? RetroHeadX : RetroBodyX, RetroIntroRow, CellSize, CellSize));
}
