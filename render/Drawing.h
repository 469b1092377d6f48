#pragma once

#include "model/Playfield.h"
#include "model/Snake.h"
#include "platform/Bitmap.h"
#include "render/DrawnCells.h"
#include "render/PageInk.h"
#include "render/Style.h"

#include <QRect>
#include <QStringList>

#include <vector>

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
    // Reads the intro background of the style ("intro.txt", "intro8.txt")
    // and picks each cell's picture; PaintIntro draws it. A file too short
    // leaves the rows it lacks as they were.
    void LoadIntroBackground();
    // The page of an intro mode (0 the hall of fame, 1..4 the instructions).
    // Text for a canvas that is not `shown` is not drawn: whoever shows it
    // paints the whole intro when it shows it again.
    void FillPage(uint8_t mode, const HallOfFame &hallOfFame, Canvas &intro, bool shown = true);
    void DrawPageText(Canvas &intro, uint8_t mode, bool shown = true);
    // The background, then the page.
    void PaintIntro(Canvas &intro, uint8_t mode);
    // The intro is hidden (a game is on): the 8 bits pages kept for it are
    // let go, and made again when it shows.
    void IntroHidden();
    void InitDemoSnake(uint8_t playerCount);
    void DemoTick(Canvas &intro, uint8_t mode);
    void MoveDemoSnake(Canvas &intro);
    void DrawDemoSnake(Canvas &intro);
    void DrawDemoCell(Canvas &intro, int32_t X, int32_t Y, CellCode Code);
    int DemoRow() const;

private:
    // One cell of the intro background: a tile of a sheet, or a colour.
    struct IntroCell {
        const Bitmap *sheet = nullptr; // null: the colour
        QPoint tile;
        Color color = clWhite; // as a new picture
    };
    std::vector<PageText> pageTexts(Canvas &intro, uint8_t mode) const;
    std::vector<Color> pageColors(int texts) const;
    void drawPageSlowly(Canvas &intro, uint8_t mode, const std::vector<Color> &colors);
    void draw8BitsPage(Canvas &intro, uint8_t mode, const std::vector<Color> &colors);

    // A cell of the demo snake as drawn: where, and which picture.
    struct DemoCell {
        int32_t x = 0;
        int32_t y = 0;
        CellCode code = CellEmpty;
        bool operator==(const DemoCell &) const = default;
    };
    void drawDemoSnake(Canvas &intro, bool shown);

    QRect countdownBox_;
    DrawnCells drawnCells_; // what PlayBitmap's cells show
    std::vector<IntroCell> introCells_;
    PageInk pageInk_; // the 8 bits page's text, kept to take new colours
    // A canvas as a drawing left it: the drawing still shows while it is
    // the same canvas and nothing has been drawn there since.
    struct DrawnOn {
        const Canvas *canvas = nullptr;
        uint64_t version = 0;

        bool StillOn(const Canvas &other) const { return &other == canvas && other.Version() == version; }
        void Now(const Canvas &on)
        {
            canvas = &on;
            version = on.Version();
        }
    };
    // Where the page was last drawn: still there while nothing but the demo
    // snake, which never reaches the page, has drawn there since.
    DrawnOn pageDrawn_;
    // The demo snake's cells as last drawn, and where: while nothing else
    // has drawn there, a step draws only what moved.
    std::vector<DemoCell> demoShown_;
    DrawnOn demoDrawn_;
};

// The part of an intro page line that can show when it starts at `left` in
// characters `charWidth` pixels wide: a line longer than the page is cut
// where it leaves the picture, so that a huge line costs no more than a
// full one.
QString VisiblePart(const QString &line, int left, int charWidth);
