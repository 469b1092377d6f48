#include "game/Game.h"

#include "game/Announcements.h"
#include "platform/System.h"

namespace {
constexpr int IntroInterval = 100;   // milliseconds per intro step
constexpr int IntroPageTicks = 100;  // steps per intro page
constexpr int IntroCycleTicks = 500; // five pages
} // namespace

void Game::SetMode(uint8_t M)
{
    Mode = M;
    if (M <= 4)
        IntroTicks = IntroPageTicks * M;

    if (M == 0) {
        screen.SetTimerEnabled(false);
        screen.EnableGameMenus(true);
        screen.ShowIntro();
        screen.SetTimerInterval(IntroInterval);
        screen.RepaintIntro();
        screen.FillPage();
        screen.StartDemoSnake();
        screen.SetTimerEnabled(true);
    } else if (M <= 4) {
        screen.FillPage();
    } else if (M == ModePlay) {
        AbandonGame(); // a game still winding down inside a pump stops there
        PendingKey = -1;
        screen.SetTimerEnabled(false);
        screen.EnableGameMenus(false);
        IntroTicks = -1;
        screen.ShowPlayfield();
        CurrentPlayer = 0;
        SetLevelsDone(0, 0);
        SetLevelsDone(1, 0);
        SetPoints(0, 0);
        SetPoints(1, 0);
        SetLives(0, StartLives[0]);
        SetLives(1, PlayerCount == 2 ? StartLives[1] : 0);
        if (PlayerCount == 2)
            screen.Announce(TurnText(CurrentPlayer));
        StartLevel();
    }
}

void Game::OnTimer()
{
    if (Mode < ModePlay) {
        if (++IntroTicks == IntroCycleTicks)
            IntroTicks = 0;
        if (IntroTicks % IntroPageTicks == 0)
            SetMode(static_cast<uint8_t>(IntroTicks / IntroPageTicks));
        screen.DemoTick();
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

void Game::KeyDown(int Key)
{
    switch (Key) {
    case VK_ESCAPE:
        screen.SetTimerEnabled(false);
        AbandonGame();
        SetMode(0);
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: PendingKey = Key; break;
    case VK_P:
        if (Mode == ModePlay)
            screen.SetTimerEnabled(!screen.TimerEnabled());
        break;
    case VK_F1: StartLives[0] = 8 - StartLives[0]; break; // 3 and 5 in turn
    case VK_F12: StartLives[1] = 8 - StartLives[1]; break;
    case VK_F10:
        screen.SetTimerEnabled(false);
        screen.Quit();
        break;
    default: break;
    }
}

void Game::AbandonGame()
{
    ++GameNumber;
    // A name caught in the middle of its blink shows again.
    screen.SetPlayerNameVisible(0, true);
    screen.SetPlayerNameVisible(1, PlayerCount == 2);
}

void Game::NewGame()
{
    SetMode(ModePlay);
}

// The player count also picks the snake sheet the intro's demo snake wears
// and shows or hides the second player's labels.
void Game::ChoosePlayers(uint8_t count)
{
    PlayerCount = count;
    screen.ShowPlayerCount(count);
}
