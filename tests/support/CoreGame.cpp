#include "support/CoreGame.h"

#include "platform/AppDir.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

void GameFixture::SetUp()
{
    SetSystemForTests(&system);
    SetAppDirForTests(dir.Path());
}

void GameFixture::TearDown()
{
    game.reset();
    SetAppDirForTests(QString());
    SetSystemForTests(nullptr);
}

Game &GameFixture::Open(const QStringList &field, int players)
{
    for (int n = 1; n <= 5; ++n)
        dir.WriteLevel(n, field);
    Game &opened = MakeGame();
    if (players == 2)
        opened.ChoosePlayers(2);
    return opened;
}

Game &GameFixture::MakeGame()
{
    game = std::make_unique<Game>(screen);
    screen.game = game.get();
    // What the window does at start-up.
    Drawing &drawing = screen.drawing;
    drawing.SnakeSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_s.bmp")));
    drawing.TerrainSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_t.bmp")));
    drawing.RetroSheet.LoadFromFile(AppDirFile(QStringLiteral("8bits.bmp")));
    drawing.Instructions = LoadTextLines(AppDirFile(QStringLiteral("instructions.txt")));
    drawing.PlayBitmap.SetSize(592, 400);
    drawing.IntroBitmap.SetSize(576, 464);
    screen.introPicture.SetSize(576, 464);
    drawing.SetStyle(StyleToons);
    drawing.DrawIntroBackground();
    game->LoadScores();
    game->IntroTicks = -1;
    game->SetMode(0);
    RandSeed(7);
    return *game;
}

QRgb GameFixture::PlayPixel(int x, int y) const
{
    return screen.drawing.PlayBitmap.Image().pixel(16 * x + 8, 16 * y + 8) | 0xFF000000u;
}
