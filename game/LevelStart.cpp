#include "app/Form1.h"

#include "game/Scoring.h"
#include "platform/System.h"
#include "render/CellPictures.h"

#include <array>

namespace {
constexpr std::array<const char *, 3> CountdownTexts = {"A vos marques...", "Prêt ?", "Partez !!!"};
constexpr int BlinkPause = 200; // milliseconds, twice per blink

// Keeps the game's timer events from running a tick inside a level start or
// another tick (the pause key can switch the timer on in the middle).
struct BlockingSequence {
    explicit BlockingSequence(int &depth) : depth_(depth) { ++depth_; }
    ~BlockingSequence() { --depth_; }
    int &depth_;
};
} // namespace

bool TForm1::BlinkLabel(TLabel *Label)
{
    const uint32_t game = GameNumber;
    Label->setVisible(false);
    if (!PumpAndGoOn(game))
        return false;
    Sleep(BlinkPause);
    Label->setVisible(true);
    if (!PumpAndGoOn(game))
        return false;
    Sleep(BlinkPause);
    return true;
}

void TForm1::StartLevel()
{
    BlockingSequence sequence(BlockingDepth);
    const uint32_t game = GameNumber;
    LoadLevel();
    SnakeSheet->LoadFromFile(AppDirFile(CurrentPlayer == 0 ? QStringLiteral("toon_s.bmp") : QStringLiteral("toon_s2.bmp")),
                             SnakeSheetSize);
    InitSerpent();
    TimeBase = TimeBaseFor(GetLevelsDone(CurrentPlayer));
    SetTime(TimeBase);
    TLabel *playerName = CurrentPlayer == 0 ? lblJ1 : LblJ2;
    PaintBoxJeu->Repaint(); // the new level, without its snake

    TCanvas &canvas = PlayBitmap->Canvas();
    canvas.BrushColor = ToonsTextBoxColor;
    canvas.FontColor = clPurple;
    canvas.SetFont(QStringLiteral("Lucida Console"), 16, true);
    if (Style == Style8Bits) {
        canvas.BrushColor = clBlack;
        canvas.FontColor = RandomColor();
    }
    // The box lies on the start row, centred, as wide as the longest text.
    const int boxWidth = canvas.TextWidth(QString::fromUtf8(CountdownTexts[0]));
    TSegment tail;
    Serpent->Tail(tail);
    const QRect box((PlayBitmap->Width() - boxWidth) / 2, tail.Y * CellSize, boxWidth, CellSize);

    PlayEffect(QStringLiteral("power"), SND_SYNC);
    for (const char *text : CountdownTexts) {
        const QString words = QString::fromUtf8(text);
        canvas.FillRect(box);
        canvas.TextOut((PlayBitmap->Width() - canvas.TextWidth(words)) / 2, box.top(), words);
        PaintBoxJeu->Repaint();
        // An abandoned game never gets its timer back.
        if (!PumpAndGoOn(game) || !BlinkLabel(playerName))
            return;
    }
    // "Partez !!!" stays until cells are drawn over it.
    Timer1->SetInterval(IntervalFor(TimeBase));
    DrawSerpent();
    StartTick = GetTickCount();
    Timer1->SetEnabled(true);
}
