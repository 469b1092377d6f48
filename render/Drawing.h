#pragma once

#include "model/Playfield.h"
#include "model/Snake.h"
#include "platform/Bitmap.h"
#include "render/DrawnCells.h"
#include "render/Style.h"

#include <QRect>
#include <QStringList>

class HallOfFame;

// The game's pictures and how they are drawn: the tile sheets, the
// off-screen picture of the playfield (cells are drawn there, the screen
// only copies it), the intro background, its pages and the demo snake.
// The intro's own canvas belongs to whoever shows it and is passed in.
class Drawing {
public:
    uint8_t Style = 0;
    Bitmap PlayBitmap;
    Bitmap SnakeSheet;
    Bitmap TerrainSheet;
    Bitmap RetroSheet;
    Bitmap IntroBitmap;
    QStringList Instructions;
    QStringList PageLines;
    QString PageTitle;
    Snake DemoSnake;

    void SetStyle(uint8_t Value);

    // ---- The playfield ----
    void DrawCell(const Playfield &field, int32_t X, int32_t Y);
    void PaintField(Canvas &screen) const;
    // Sets up the countdown's text box on a row of the field: its colours,
    // its font, and its width, that of the widest text.
    void PrepareCountdownBox(int32_t row, const QString &widestText);
    void DrawCountdownText(const QString &text);
    // Every cell again, after a style change.
    void RedrawField(const Playfield &field);

    // ---- The intro ----
    void DrawIntroBackground();
    // The page of an intro mode (0 the hall of fame, 1..4 the instructions).
    void FillPage(uint8_t mode, const HallOfFame &hallOfFame, Canvas &intro);
    void DrawPageText(Canvas &intro, uint8_t mode);
    void PaintIntro(Canvas &intro, uint8_t mode);
    void InitDemoSnake(uint8_t playerCount);
    void DemoTick(Canvas &intro, uint8_t mode);
    void MoveDemoSnake(Canvas &intro);
    void DrawDemoSnake(Canvas &intro);
    void DrawDemoCell(Canvas &intro, int32_t X, int32_t Y, CellCode Code);
    int DemoRow() const;

private:
    QRect countdownBox_;
    DrawnCells drawnCells_; // what PlayBitmap's cells show
};

// The part of an intro page line that can show when it starts at `left` in
// characters `charWidth` pixels wide: a line longer than the page is cut
// where it leaves the picture, so that a huge line costs no more than a
// full one.
QString VisiblePart(const QString &line, int left, int charWidth);
