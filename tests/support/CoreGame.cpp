#include "support/CoreGame.h"

#include "platform/AppDir.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

void GameTest::SetUp()
{
    SetSystemForTests(&system);
    SetAppDirForTests(dir.Path());
}

void GameTest::TearDown()
{
    game.reset();
    SetAppDirForTests(QString());
    SetSystemForTests(nullptr);
}

Game &GameTest::Open(const QStringList &field, int players)
{
    for (int n = 1; n <= 5; ++n)
        dir.WriteLevel(n, field);
    Game &opened = MakeGame();
    if (players == 2)
        opened.ChoosePlayers(2);
    return opened;
}

Game &GameTest::MakeGame()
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

Game &GameTest::StartGame(const QStringList &field, int players)
{
    Game &g = Open(field, players);
    g.NewGame();
    Forget();
    return g;
}

void GameTest::Forget()
{
    system.log.clear();
    sound.played.clear();
}

void GameTest::Step()
{
    system.now += static_cast<uint32_t>(screen.interval);
    game->OnTimer();
}

void GameTest::TickAtClock(int32_t clock)
{
    system.now = game->StartTick + static_cast<uint32_t>(clock - game->TimeBase) * 10u;
    game->OnTimer();
}

Cell GameTest::Head() const
{
    Segment head;
    game->field.snake.Head(head);
    return {head.X, head.Y};
}

QRgb GameTest::PlayPixel(int x, int y) const
{
    return screen.drawing.PlayBitmap.Image().pixel(16 * x + 8, 16 * y + 8) | 0xFF000000u;
}
