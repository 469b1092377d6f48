/*
 * These are the fake screen's longer answers to the game: snake sheets are reloaded from the data
 * folder, the demo snake is drawn into the intro picture, and name requests are recorded and
 * answered from a script.
 */
#include "support/FakeScreen.h"

#include "platform/AppDir.h"
#include "render/CellPictures.h"

void FakeScreen::ShowPlayerCount(int count)
{
    drawing.SnakeSheet.LoadFromFile(AppDirFile(count == 2 ? QStringLiteral("toon_s2.bmp") : QStringLiteral("toon_s.bmp")),
                                    SnakeSheetSize);
    playerCountShown = count;
}

void FakeScreen::WearPlayerColours(int player)
{
    // Players count from 0 here, whereas ShowPlayerCount takes a number of players.
    drawing.SnakeSheet.LoadFromFile(AppDirFile(player == 0 ? QStringLiteral("toon_s.bmp") : QStringLiteral("toon_s2.bmp")),
                                    SnakeSheetSize);
}

void FakeScreen::StartDemoSnake()
{
    drawing.InitDemoSnake(game->PlayerCount);
    drawing.DrawDemoSnake(introPicture.canvas());
}

void FakeScreen::AskName(const QString &caption, const QString &prompt, QString &name)
{
    // The name is recorded as it came in, before a scripted answer replaces it. The hook runs
    // before the script is consulted, so it can still add an answer; with none left, the name
    // stays unchanged.
    askedNames.push_back({caption, prompt, name});
    if (onAskName)
        onAskName();
    if (namesToGive.empty())
        return;
    name = namesToGive.front();
    namesToGive.erase(namesToGive.begin());
}
