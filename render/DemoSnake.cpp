/*
 * Moves a nine-segment snake round a fixed rectangle on the intro canvas, one cell for each
 * DemoTick. InitDemoSnake must come first, since a tick starts from the head already in the list.
 * Each tick turns the head if it is on a corner, steps the snake and clears the cell it left, then
 * draws what changed. demoShown_ holds the cells last drawn and demoDrawn_ tells whether the
 * canvas still shows them; both must be kept in step with the canvas.
 */
#include "render/Drawing.h"

#include "model/SnakeCoding.h"
#include "platform/AppDir.h"
#include "render/CellPictures.h"

#include <algorithm>

namespace {
// The demo snake circles the rectangle of columns 3..32 and rows 2..DemoRow.
constexpr int DemoLeft = 3;
constexpr int DemoRight = 32;
constexpr int DemoTop = 2;
constexpr int DemoStartHeadX = 22;
constexpr int DemoLength = 9;
} // namespace

// The bottom row depends on the style, and the corner tests in DemoTick need exact positions, so
// the snake must be laid out under the style it will run in.
int Drawing::DemoRow() const
{
    return Style == StyleToons ? 10 : 12;
}

void Drawing::InitDemoSnake(uint8_t playerCount)
{
    // Any other player count keeps the sheet already loaded and only puts the snake back at its
    // start.
    if (playerCount == 1)
        SnakeSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_s.bmp")), SnakeSheetSize);
    else if (playerCount == 2)
        SnakeSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_s2.bmp")), SnakeSheetSize);
    DemoSnake.Clear();
    DemoSnake.SetCount(DemoLength);
    // Index 0 is the head: the segments run from column 22 back to column 14.
    for (int i = 0; i < DemoLength; ++i)
        DemoSnake.Put(i, Segment{DemoStartHeadX - i, DemoRow(), dirRight});
}

void Drawing::DemoTick(Canvas &intro, uint8_t mode)
{
    // Asked before anything else, because the page text and the clearing of the tail cell both
    // draw on this canvas before drawDemoSnake uses the answer.
    const bool shown = demoDrawn_.StillOn(intro);
    if (Style == Style8Bits)
        DrawPageText(intro, mode);
    // Anticlockwise round the rectangle, turning at its corners.
    Segment head;
    DemoSnake.Head(head);
    const int bottom = DemoRow();
    // The direction is set before the step, so the head leaves the corner the new way: in toons,
    // from (32, 10) to (32, 9).
    if (head.X == DemoRight && head.Y == bottom)
        DemoSnake.SetHeadDirection(dirUp);
    else if (head.X == DemoRight && head.Y == DemoTop)
        DemoSnake.SetHeadDirection(dirLeft);
    else if (head.X == DemoLeft && head.Y == DemoTop)
        DemoSnake.SetHeadDirection(dirDown);
    else if (head.X == DemoLeft && head.Y == bottom)
        DemoSnake.SetHeadDirection(dirRight);
    MoveDemoSnake(intro);
    drawDemoSnake(intro, shown);
}

void Drawing::MoveDemoSnake(Canvas &intro)
{
    Segment head, tail;
    DemoSnake.Head(head);
    DemoSnake.Tail(tail);
    // A new head in front and one segment fewer at the back keep the length at nine. The old tail
    // was read beforehand, since its position is needed after it is deleted.
    DemoSnake.Insert(0, Stepped(head, DemoSnake.HeadDirection()));
    DemoSnake.Delete(DemoSnake.Count() - 1);
    DrawDemoCell(intro, tail.X, tail.Y, CellEmpty);
    // The cleared cell must leave the list, or a later segment with the same place and code would
    // be taken as already drawn.
    std::erase_if(demoShown_, [&](const DemoCell &cell) { return cell.x == tail.X && cell.y == tail.Y; });
}

void Drawing::DrawDemoSnake(Canvas &intro)
{
    drawDemoSnake(intro, demoDrawn_.StillOn(intro));
}

// With the snake `shown` as last drawn (the cell its tail left cleared
// since), only the cells whose picture changed are drawn: the head, the
// segment behind it and the new tail.
void Drawing::drawDemoSnake(Canvas &intro, bool shown)
{
    std::vector<DemoCell> cells;
    cells.reserve(static_cast<std::size_t>(DemoSnake.Count()));
    for (int32_t i = 0; i < DemoSnake.Count(); ++i) {
        Segment segment;
        DemoSnake.Get(i, segment);
        const DemoCell cell{segment.X, segment.Y, SegmentCode(DemoSnake, i)};
        if (!shown || std::find(demoShown_.begin(), demoShown_.end(), cell) == demoShown_.end())
            DrawDemoCell(intro, cell.x, cell.y, cell.code);
        cells.push_back(cell);
    }
    demoShown_ = std::move(cells);
    demoDrawn_.Now(intro);
}

void Drawing::DrawDemoCell(Canvas &intro, int32_t X, int32_t Y, CellCode Code)
{
    Canvas &canvas = intro;
    // The snake's rows lie above the page: the page stays as it was drawn.
    const bool pageWasIntact = pageDrawn_.StillOn(canvas);
    const QRect dest(CellSize * X, CellSize * Y, CellSize, CellSize);
    const bool toons = Style == StyleToons;
    if (toons) {
        canvas.CopyRect(dest, SnakeSheet.Image(), QRect(ToonPitch * ToonBackgroundTile, 0, CellSize, CellSize));
    } else {
        canvas.BrushColor = clBlack;
        canvas.FillRect(dest);
    }
    // CellEmpty stops at the background, which is how the tail's old cell is wiped. In toons the
    // code is the tile number, so code 5 is copied from x = 85.
    if (Code != CellEmpty) {
        if (toons)
            canvas.CopyRect(dest, SnakeSheet.Image(), QRect(ToonPitch * Code, 0, CellSize, CellSize));
        else
            canvas.CopyRect(dest, RetroSheet.Image(),
                            QRect(Code <= 3 ? RetroHeadX : RetroBodyX, RetroIntroRow, CellSize, CellSize));
    }
    // The page is marked again only if it was intact before this cell; otherwise a page already
    // drawn over would pass for current.
    if (pageWasIntact)
        pageDrawn_.Now(canvas);
}
