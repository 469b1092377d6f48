/*
 * A game is set up here on a fake screen, without a window. The fixture first installs the fake
 * system, data folder and error recorder, then builds the game and takes it through the start-up
 * steps, and at the end removes the fakes. Level files are written before the game is made.
 */
#include "support/CoreGame.h"

#include "platform/AppDir.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "render/CellPictures.h"

void GameFixture::SetUp()
{
    SetSystemForTests(&system);
    SetAppDirForTests(dir.Path());
    previousReport_ = SetErrorReport(
        [this](const std::exception &error) { errors.push_back(QString::fromStdString(error.what())); });
}

void GameFixture::TearDown()
{
    // The game goes first, while the fakes it may still call are in place.
    game.reset();
    SetErrorReport(std::move(previousReport_));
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

void OpenAsTheWindowDoes(Game &game, FakeScreen &screen)
{
    // The screen reads the game's mode and field when it draws, so this pointer must be set before
    // any step that can cause drawing.
    screen.game = &game;
    Drawing &drawing = screen.drawing;
    drawing.SnakeSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_s.bmp")), SnakeSheetSize);
    drawing.TerrainSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_t.bmp")), TerrainSheetSize);
    drawing.RetroSheet.LoadFromFile(AppDirFile(QStringLiteral("8bits.bmp")), RetroSheetSize);
    drawing.Instructions = LoadTextLines(AppDirFile(QStringLiteral("instructions.txt")));
    // At 16 pixels a cell this holds 37 by 25 cells; the intro picture below holds 36 by 29.
    drawing.PlayBitmap.SetSize(592, 400);
    screen.introPicture.SetSize(576, 464);
    drawing.SetStyle(StyleToons);
    drawing.LoadIntroBackground();
    // Each step has its own try block, so a failure in the first is reported and the second still
    // runs. Exceptions other than PlatformError pass through.
    try {
        game.hallOfFame.OpenScores();
    } catch (const PlatformError &error) {
        ReportError(error);
    }
    try {
        game.LoadScores();
    } catch (const PlatformError &error) {
        ReportError(error);
    }
    game.IntroTicks = -1;
    game.SetMode(0);
}

Game &GameFixture::MakeGame()
{
    game = std::make_unique<Game>(screen);
    OpenAsTheWindowDoes(*game, screen);
    // Seeding after the opening gives later random draws the same sequence, whatever the opening
    // consumed.
    RandSeed(7);
    return *game;
}

QRgb GameFixture::PlayPixel(int x, int y) const
{
    return screen.drawing.PlayBitmap.Image().pixel(16 * x + 8, 16 * y + 8) | 0xFF000000u;
}
