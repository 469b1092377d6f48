#include "app/Form1.h"

#include "platform/System.h"
#include "render/CellPictures.h"

namespace {
constexpr int IntroInterval = 100;   // milliseconds per intro step
constexpr int IntroPageTicks = 100;  // steps per intro page
constexpr int IntroCycleTicks = 500; // five pages
} // namespace

void TForm1::SetMode(uint8_t M)
{
    Mode = M;
    if (M <= 4)
        IntroTicks = IntroPageTicks * M;

    if (M == 0) {
        Timer1->SetEnabled(false);
        for (QAction *item : {NouvellePartie1, N1Joueur1, N2Joueurs1})
            item->setEnabled(true);
        PanelIntro->show();
        PaintBoxJeu->hide();
        PanelJeu->hide();
        Timer1->SetInterval(IntroInterval);
        PaintBoxIntro->Repaint();
        FillPage();
        InitDemoSerpent();
        DrawDemoSerpent();
        Timer1->SetEnabled(true);
    } else if (M <= 4) {
        FillPage();
    } else if (M == ModePlay) {
        AbandonGame(); // a game still winding down inside a pump stops there
        PendingKey = -1;
        Timer1->SetEnabled(false);
        for (QAction *item : {NouvellePartie1, N1Joueur1, N2Joueurs1})
            item->setEnabled(false);
        IntroTicks = -1;
        PanelIntro->hide();
        PaintBoxJeu->show();
        PanelJeu->show();
        CurrentPlayer = 0;
        SetLevelsDone(0, 0);
        SetLevelsDone(1, 0);
        SetPoints(0, 0);
        SetPoints(1, 0);
        SetLives(0, StartLives[0]);
        SetLives(1, PlayerCount == 2 ? StartLives[1] : 0);
        StartLevel();
    }
}

void TForm1::Timer1Timer()
{
    if (closed_)
        return;
    if (Mode < ModePlay) {
        if (++IntroTicks == IntroCycleTicks)
            IntroTicks = 0;
        if (IntroTicks % IntroPageTicks == 0)
            SetMode(static_cast<uint8_t>(IntroTicks / IntroPageTicks));
        DemoTick();
    } else if (Mode == ModePlay) {
        // Ticks never nest: an event that comes while a tick or a level
        // start is running (the pause key may have restarted the timer)
        // is dropped.
        if (BlockingDepth > 0)
            return;
        ++BlockingDepth;
        try {
            GameTick();
        } catch (...) {
            --BlockingDepth;
            throw;
        }
        --BlockingDepth;
    }
}

void TForm1::FormKeyDown(int Key)
{
    switch (Key) {
    case VK_ESCAPE:
        Timer1->SetEnabled(false);
        AbandonGame();
        SetMode(0);
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: PendingKey = Key; break;
    case VK_P:
        if (Mode == ModePlay)
            Timer1->SetEnabled(!Timer1->Enabled());
        break;
    case VK_F1: StartLives[0] = 8 - StartLives[0]; break; // 3 and 5 in turn
    case VK_F12: StartLives[1] = 8 - StartLives[1]; break;
    case VK_F10:
        Timer1->SetEnabled(false);
        close();
        break;
    default: break;
    }
}

void TForm1::AbandonGame()
{
    ++GameNumber;
    // A name label caught in the middle of its blink shows again.
    lblJ1->show();
    LblJ2->setVisible(PlayerCount == 2);
}

void TForm1::NouvellePartie1Click()
{
    SetMode(ModePlay);
}

// The player count also picks the snake sheet the intro's demo snake wears
// and shows or hides the second player's labels.
static void choosePlayers(TForm1 &form, uint8_t count)
{
    const bool two = count == 2;
    form.PlayerCount = count;
    form.SnakeSheet->LoadFromFile(AppDirFile(two ? QStringLiteral("toon_s2.bmp") : QStringLiteral("toon_s.bmp")),
                                 SnakeSheetSize);
    (two ? form.N2Joueurs1 : form.N1Joueur1)->setChecked(true);
    for (QWidget *label : {static_cast<QWidget *>(form.LblJ2), static_cast<QWidget *>(form.LblV2),
                           static_cast<QWidget *>(form.lblPoints2), static_cast<QWidget *>(form.LblVies2)})
        label->setVisible(two);
}

void TForm1::N1Joueur1Click()
{
    choosePlayers(*this, 1);
}

void TForm1::N2Joueurs1Click()
{
    choosePlayers(*this, 2);
}
