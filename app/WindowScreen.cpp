// What the game shows through the main window: the score panel, the
// playfield and intro pictures, the timer, the sounds and the record dialog.

#include "app/MainWindow.h"

#include "app/Accessible.h"
#include "app/AskName.h"
#include "app/Sound.h"
#include "halloffame/ScoreTable.h"
#include "platform/AppDir.h"
#include "render/CellPictures.h"

#include <utility>

void MainWindow::ShowPoints(int player, int32_t points)
{
    pointsLabel[player]->SetCaption(QString::number(points));
}

void MainWindow::ShowLives(int player, int32_t lives)
{
    livesLabel[player]->SetCaption(QString::number(lives));
}

// A running game step sets the clock before its message pump and repaints
// the playfield at its end. The clock's label is held back until that
// repaint, so both reach the screen in one paint of the window instead of
// two: at 15 ms a step, each paint of the window costs more than the step.
void MainWindow::ShowTime(int32_t time)
{
    const QString caption = QString::number(time);
    if (inTimerEvent_ && timer.Enabled())
        heldClock_ = caption;
    else
        timeLabel->SetCaption(caption);
}

void MainWindow::releaseClock()
{
    if (heldClock_)
        timeLabel->SetCaption(*std::exchange(heldClock_, std::nullopt));
}

void MainWindow::ShowPlayerCount(int count)
{
    const bool two = count == 2;
    drawing.SnakeSheet.LoadFromFile(AppDirFile(two ? QStringLiteral("toon_s2.bmp") : QStringLiteral("toon_s.bmp")),
                                    SnakeSheetSize);
    (two ? twoPlayersAction : onePlayerAction)->setChecked(true);
    for (QWidget *label : {static_cast<QWidget *>(nameLabel[1]), static_cast<QWidget *>(livesCaption[1]),
                           static_cast<QWidget *>(pointsLabel[1]), static_cast<QWidget *>(livesLabel[1])}) {
        label->setVisible(two);
        TellShowing(*label);
    }
}

// The countdown sleeps right after each blink, and a paint Qt schedules
// would come only once the countdown is over: the name's place is painted
// at once, so the screen shows each blink while the game waits.
void MainWindow::SetPlayerNameVisible(int player, bool visible)
{
    Label *name = nameLabel[player];
    name->setVisible(visible);
    scorePanel->repaint(name->geometry());
}

// Only the picture on show is kept: the intro box lets its own go while it
// is hidden, and the playfield's picture is made again, white, when the
// playfield shows, before a level start draws every cell. One goes before
// the other is made.
void MainWindow::ShowIntro()
{
    // The intro coming round to its first page again repaints only itself.
    const bool fromPlay = !introPanel->isVisible();
    stage->setAccessibleName(introPanel->accessibleName());
    introPanel->show();
    fieldView->hide();
    scorePanel->hide();
    drawing.PlayBitmap.Free();
    if (fromPlay)
        ShowChangedArea(*this, rect(), false); // the whole window: see there
    showPointer();
    tellPanelsShowing();
}

void MainWindow::ShowPlayfield()
{
    introPanel->hide();
    drawing.IntroHidden();
    if (drawing.PlayBitmap.IsEmpty())
        drawing.PlayBitmap.SetSize(FieldPictureSize.width(), FieldPictureSize.height());
    fieldView->show();
    scorePanel->show();
    ShowChangedArea(*this, rect(), false);
    hidePointerInGame();
    tellPanelsShowing();
}

void MainWindow::tellPanelsShowing()
{
    for (QWidget *panel : {static_cast<QWidget *>(introPanel), static_cast<QWidget *>(scorePanel),
                           static_cast<QWidget *>(fieldView)})
        TellShowing(*panel);
}

void MainWindow::EnableGameMenus(bool enabled)
{
    for (QAction *item : {newGameAction, onePlayerAction, twoPlayersAction})
        item->setEnabled(enabled);
}

void MainWindow::SetTimerEnabled(bool enabled)
{
    releaseClock(); // a sequence that stops the timer shows the clock at once
    timer.SetEnabled(enabled);
}

bool MainWindow::TimerEnabled() const
{
    return timer.Enabled();
}

void MainWindow::SetTimerInterval(int milliseconds)
{
    timer.SetInterval(milliseconds);
}

void MainWindow::DrawCell(int32_t x, int32_t y)
{
    drawing.DrawCell(game.field, x, y);
}

void MainWindow::WearPlayerColours(int player)
{
    showTurn(player);
    drawing.SnakeSheet.LoadFromFile(AppDirFile(player == 0 ? QStringLiteral("toon_s.bmp") : QStringLiteral("toon_s2.bmp")),
                                    SnakeSheetSize);
}

// The playfield's changed cells and the clock's held value reach the screen
// in one synchronous paint of their common parent: asking the clock's label
// for a paint of its own would wake the event loop once more at every step.
void MainWindow::RepaintField()
{
    QRegion area = fieldView->PrepareRepaint().translated(fieldView->pos());
    if (heldClock_)
        area += timeLabel->SetCaptionForRepaint(*std::exchange(heldClock_, std::nullopt)).translated(scorePanel->pos());
    ShowChangedArea(*stage, area, true);
}

void MainWindow::PaintField()
{
    drawing.PaintField(fieldView->canvas());
}

void MainWindow::PrepareCountdownBox(int32_t row, const QString &widestText)
{
    drawing.PrepareCountdownBox(row, widestText);
}

void MainWindow::ShowCountdownText(const QString &text)
{
    drawing.DrawCountdownText(text);
}

void MainWindow::RepaintIntro()
{
    introView->Repaint();
}

void MainWindow::PaintIntro()
{
    drawing.PaintIntro(introView->canvas(), game.Mode);
}

void MainWindow::DrawIntroBackground()
{
    drawing.LoadIntroBackground();
    introView->Repaint();
}

// A hidden intro box is not drawn on: it paints its whole picture, page
// included, when it shows again (and first of all at start-up).
void MainWindow::FillPage()
{
    introView->DrawTogether(
        [this] { drawing.FillPage(game.Mode, game.hallOfFame, introView->canvas(), introView->isVisible()); });
    namePage();
}

void MainWindow::DrawPageText()
{
    introView->DrawTogether([this] { drawing.DrawPageText(introView->canvas(), game.Mode, introView->isVisible()); });
    namePage();
}

// A screen reader reads the page on show as the name of its picture, which
// flat review and "read status bar" say: the hall of fame as spoken lines.
void MainWindow::namePage()
{
    QStringList page;
    if (!drawing.PageTitle.isEmpty())
        page << drawing.PageTitle;
    if (game.Mode == 0) {
        for (int k = 0; k < RankedScores; ++k)
            page << SpokenScoreLine(k + 1, game.hallOfFame[k]);
    } else {
        page << drawing.PageLines;
    }
    introView->setAccessibleName(page.join(QLatin1Char('\n')));
}

void MainWindow::StartDemoSnake()
{
    drawing.InitDemoSnake(game.PlayerCount);
    introView->DrawTogether([this] { drawing.DrawDemoSnake(introView->canvas()); });
}

void MainWindow::DemoTick()
{
    introView->DrawTogether([this] { drawing.DemoTick(introView->canvas(), game.Mode); });
}

void MainWindow::PlayEffect(const QString &name, unsigned flags)
{
    if (!soundAction->isChecked())
        return;
    PlaySoundFile(AppDirFile(name + QStringLiteral(".wav")), flags);
}

// The panel on show says it: a notice of a hidden one would not be read.
void MainWindow::Announce(const QString &text)
{
    ::Announce(scorePanel->isVisible() ? *scorePanel : *introPanel, text);
}

void MainWindow::AskName(const QString &caption, const QString &prompt, QString &name)
{
    const bool toons = drawing.Style == StyleToons;
    const Color back = toons ? ToonsWindowColor : clBlack;
    const Color font = toons ? clPurple : RandomColor();
    ::AskName(caption, prompt, name, back, font);
}

void MainWindow::Quit()
{
    close();
}

// Whose turn it is: the score panel's colours tell the eye, its name tells
// a screen reader.
void MainWindow::showTurn(int player)
{
    scorePanel->setAccessibleName(QStringLiteral("Au tour du joueur %1").arg(player + 1));
    stage->setAccessibleName(QStringLiteral("Partie, au tour du joueur %1").arg(player + 1));
}

// ---- Switching the drawing style ----

void MainWindow::RedrawAll()
{
    DrawIntroBackground();
    drawing.RedrawField(game.field);
}

void MainWindow::applyStyle(uint8_t style, Color window, Color values, QAction *item)
{
    drawing.SetStyle(style);
    setWindowColor(window);
    RedrawAll();
    drawing.InitDemoSnake(game.PlayerCount);
    item->setChecked(true);
    for (Label *label : {pointsLabel[0], livesLabel[0], pointsLabel[1], livesLabel[1], timeLabel})
        label->SetFontColor(values);
    repaint();
}

void MainWindow::onToonsStyle()
{
    applyStyle(StyleToons, ToonsWindowColor, clBlack, toonsStyleAction);
}

void MainWindow::on8BitsStyle()
{
    applyStyle(Style8Bits, clBlack, clWhite, retroStyleAction);
}
