#pragma once

#include "halloffame/Score.h"
#include "model/CellCodes.h"
#include "model/Probe.h"
#include "model/Serpent.h"
#include "platform/Bitmap.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "render/DrawnCells.h"

#include <QAction>
#include <QMenu>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <cstdint>


// Drawing styles.
inline constexpr uint8_t Style8Bits = 0;
inline constexpr uint8_t StyleToons = 1;

// Colours of the "Toons" style.
inline constexpr TColor ToonsWindowColor = 0x17D960;
inline constexpr TColor ToonsTextBoxColor = 0x68C0E4;

// Playing modes of the sound call.
inline constexpr unsigned SND_SYNC = 0;
inline constexpr unsigned SND_ASYNC = 1;

// Screen modes: 0..4 the intro pages, 5 play.
inline constexpr uint8_t ModePlay = 5;

// The main window holds the whole game: every item of state is a member and
// every game operation an operation of it. Its operations are spread over the
// source folders by subsystem (the playfield in model/, the rules in game/,
// the hall of fame in halloffame/, drawing in render/, the shell in app/).
class TForm1 : public QMainWindow {
public:
    // Builds the window from its layout, then runs FormCreate.
    TForm1();
    ~TForm1() override;

    // ---- Playfield (model/) ----
    TGrid Grid{};         // [X][Y]
    TLevelMap LevelMap{}; // [X][Y], the level file's characters
    int32_t Level = 0;    // 1..5 once a level is loaded
    int32_t StartX = 0, StartY = 0;
    uint8_t FoodTotal = 0, FoodLeft = 0;
    TSerpent *Serpent = nullptr;
    uint8_t GrowPending = 0; // coming moves that keep the tail

    void LoadLevel();
    void InitSerpent();
    TProbe Probe(TDirection Dir);
    void MoveSerpent();
    void DrawSerpent();

    // ---- Player state and clock (game/) ----
    std::array<int32_t, 2> Points{};
    std::array<int32_t, 2> Lives{};
    std::array<int32_t, 2> LevelsDone{};
    uint8_t CurrentPlayer = 0;
    uint8_t PlayerCount = 0;
    std::array<uint8_t, 2> StartLives{};
    int32_t GameTime = 0;  // hundredths of a second
    int32_t TimeBase = 0;  // the clock at level start
    uint32_t StartTick = 0; // milliseconds, when the countdown ended
    int32_t Elapsed = 0;   // hundredths of a second since StartTick

    int32_t GetPoints(int Player) const { return Points[Player]; }
    int32_t GetLives(int Player) const { return Lives[Player]; }
    int32_t GetLevelsDone(int Player) const { return LevelsDone[Player]; }
    void SetPoints(int Player, int32_t Value);
    void SetLives(int Player, int32_t Value);
    void SetTime(int32_t Value);
    void SetLevelsDone(int Player, int32_t Value);
    // One count-up step of the current player's points, with the extra-life
    // rule applied to it.
    void CountUpTo(int32_t Value);

    // ---- Game tick, level start, modes and keys (game/) ----
    uint8_t LifeLost = 0;
    uint8_t Mode = 0;
    int32_t IntroTicks = 0;
    int32_t PendingKey = 0;
    int BlockingDepth = 0; // a game tick or a level start is under way
    // Changes whenever the game under way is abandoned (Escape, a new game,
    // the window closing). A blocking sequence remembers the number of the
    // game it belongs to and stops at its next pump once it has changed, so
    // nothing of an abandoned game leaks into the next one.
    uint32_t GameNumber = 0;

    void GameTick();
    void LifeLostSequence(TProbe R);
    bool EatSequence(); // true when the food eaten completed the level
    void GameOverSequence();
    void StartLevel();
    // Hides the label, then shows it again, pumping after each; false when
    // the game was abandoned meanwhile (the blink then stops).
    bool BlinkLabel(TLabel *Label);
    // Leaves the game under way (Escape, a new game, the window closing).
    void AbandonGame();
    // Lets waiting events run; true while `game` is still the game under way.
    bool PumpAndGoOn(uint32_t game);
    void SetMode(uint8_t M);
    void Timer1Timer();
    void FormKeyDown(int Key);
    void NouvellePartie1Click();
    void N1Joueur1Click();
    void N2Joueurs1Click();

    // ---- Hall of fame (halloffame/) ----
    std::array<TScore, 11> HallOfFame{};
    void LoadScores();
    void SaveScores();
    // Removes what saves killed in an earlier run left beside the scores.
    void RemoveStaleScoreSaves();
    void SortScores();
    void InsertScore(const QString &Name, int32_t Points);
    void ResetdesScores1Click();

    // ---- Presentation (render/) ----
    uint8_t Style = 0;
    TBitmap *PlayBitmap = nullptr;
    TBitmap *SnakeSheet = nullptr;
    TBitmap *TerrainSheet = nullptr;
    TBitmap *RetroSheet = nullptr;
    TBitmap *IntroBitmap = nullptr;
    QStringList *Instructions = nullptr;
    QStringList *PageLines = nullptr;
    QString PageTitle;
    TSerpent *DemoSerpent = nullptr;
    TDrawnCells DrawnCells; // what PlayBitmap's cells show

    void SetStyle(uint8_t Value);
    void DrawCell(int32_t X, int32_t Y);
    void PaintBoxJeuPaint();
    void DrawIntroBackground();
    void FillPage();
    void DrawPageText();
    void PaintBoxIntroPaint();
    void InitDemoSerpent();
    void DemoTick();
    void MoveDemoSerpent();
    void DrawDemoSerpent();
    void DrawDemoCell(int32_t X, int32_t Y, TCellCode Code);
    int DemoRow() const;
    void RedrawAll();
    void Toons1Click();
    void N8bits1Click();

    // ---- Shell (app/) ----
    void FormCreate();
    void FormDestroy();
    // Every change of the window's size is refused, maximising included.
    static bool FormCanResize(int /*NewWidth*/, int /*NewHeight*/) { return false; }
    void Quitter1Click();
    // Closing is always allowed; it stops the timer first.
    void FormCloseQuery(bool &CanClose);
    void PlayEffect(const QString &Name, unsigned Flags);

    // Controls, named as in the window's layout.
    TPaintBox *PaintBoxJeu = nullptr;
    TPanel *PanelJeu = nullptr;
    TPanel *PanelIntro = nullptr;
    TPaintBox *PaintBoxIntro = nullptr;
    TTimer *Timer1 = nullptr;
    TLabel *lblJ1 = nullptr, *lblV1 = nullptr, *LblT = nullptr, *LblV2 = nullptr, *LblJ2 = nullptr;
    TLabel *lblPoints1 = nullptr, *LblVies1 = nullptr, *LblTemps = nullptr, *LblVies2 = nullptr,
           *lblPoints2 = nullptr;
    QAction *Jeu1 = nullptr, *NouvellePartie1 = nullptr, *Quitter1 = nullptr;
    QAction *Options1 = nullptr, *Style1 = nullptr, *N8bits1 = nullptr, *Toons1 = nullptr;
    QAction *Joueurs1 = nullptr, *N1Joueur1 = nullptr, *N2Joueurs1 = nullptr;
    QAction *Son1 = nullptr, *ResetdesScores1 = nullptr;

    // The window colour (the panels show it).
    void SetColor(TColor color);
    TColor Color() const { return color_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildMenu();
    void centreOnScreen();
    void addRadioItems(QMenu *menu, std::initializer_list<QAction *> items, QAction *checked);
    TLabel *valueLabel(int rightEdge);

    TColor color_ = ToonsWindowColor;
    bool destroyed_ = false;
    bool closed_ = false;
    bool iconDue_ = true;
};

// Stand-alone helpers of the game.
TColor RandomColor();
void FlushKeys();
QString AppDirFile(const QString &name);
