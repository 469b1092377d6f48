#pragma once

#include "game/Game.h"
#include "platform/Colors.h"
#include "render/Drawing.h"
#include "support/CoreFixture.h"

#include <array>
#include <string>
#include <functional>
#include <vector>

// The game's screen without a window: it keeps what a player would see on
// the score panel, the timer and the menus, draws the playfield and the
// intro into real pictures (so tests read their pixels), records sounds
// and answers the record dialog from a script.
class FakeScreen : public Screen {
public:
    explicit FakeScreen(SoundLog &sound) : sound(sound) {}

    const Game *game = nullptr; // set once the game exists
    Drawing drawing;
    Bitmap introPicture;
    SoundLog &sound;

    std::array<QString, 2> points{QStringLiteral("0"), QStringLiteral("0")};
    std::array<QString, 2> lives{QStringLiteral("0"), QStringLiteral("0")};
    QString time = QStringLiteral("0");
    int playerCountShown = 1;
    std::array<bool, 2> nameHidden{};
    bool introShown = true;
    bool menusEnabled = true;
    bool timerOn = true;
    int interval = 200;
    bool quitAsked = false;

    struct AskedName {
        QString caption, prompt, textIn;
    };
    std::vector<AskedName> askedNames;
    std::vector<QString> announced; // what a screen reader was told, in order
    std::vector<QString> namesToGive; // typed into the dialogs in turn
    // Runs while a name dialog is open: what happens meanwhile elsewhere.
    std::function<void()> onAskName;

    void ShowPoints(int player, int32_t value) override { points[player] = QString::number(value); }
    void ShowLives(int player, int32_t value) override { lives[player] = QString::number(value); }
    void ShowTime(int32_t value) override { time = QString::number(value); }
    void ShowPlayerCount(int count) override;
    void SetPlayerNameVisible(int player, bool visible) override { nameHidden[player] = !visible; }
    void ShowIntro() override { introShown = true; }
    void ShowPlayfield() override { introShown = false; }
    void EnableGameMenus(bool enabled) override { menusEnabled = enabled; }
    void SetTimerEnabled(bool enabled) override { timerOn = enabled; }
    bool TimerEnabled() const override { return timerOn; }
    void SetTimerInterval(int milliseconds) override { interval = milliseconds; }
    void DrawCell(int32_t x, int32_t y) override { drawing.DrawCell(game->field, x, y); }
    void WearPlayerColours(int player) override;
    void RepaintField() override {}
    void PrepareCountdownBox(int32_t row, const QString &widestText) override
    {
        drawing.PrepareCountdownBox(row, widestText);
    }
    void ShowCountdownText(const QString &text) override { drawing.DrawCountdownText(text); }
    void RepaintIntro() override { drawing.PaintIntro(introPicture.canvas(), game->Mode); }
    void FillPage() override { drawing.FillPage(game->Mode, game->hallOfFame, introPicture.canvas()); }
    void DrawPageText() override { drawing.DrawPageText(introPicture.canvas(), game->Mode); }
    void StartDemoSnake() override;
    void DemoTick() override { drawing.DemoTick(introPicture.canvas(), game->Mode); }
    void PlayEffect(const QString &name, unsigned flags) override { sound.Note(name, flags); }
    void Announce(const QString &text) override { announced.push_back(text); }
    void AskName(const QString &caption, const QString &prompt, QString &name) override;
    void Quit() override { quitAsked = true; }
};
