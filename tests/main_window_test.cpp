#include "support/Fixture.h"

#include "platform/AppDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

class MainWindow : public FormTest {};

TEST_F(MainWindow, OpensOnTheHallOfFameWithItsFixedLayout)
{
    TForm1 &f = MakeForm();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nagix"));
    EXPECT_EQ(f.centralWidget()->size(), QSize(627, 499));
    EXPECT_EQ(f.Color(), TColor(0x17D960));
    EXPECT_EQ(f.PaintBoxJeu->geometry(), QRect(16, 72, 592, 400));
    EXPECT_EQ(f.PanelJeu->geometry(), QRect(0, 0, 627, 49));
    EXPECT_EQ(f.PanelIntro->geometry(), QRect(0, 0, 627, 499));
    EXPECT_EQ(f.PaintBoxIntro->geometry(), QRect(25, 25, 576, 464));
    EXPECT_TRUE(f.PanelIntro->isVisible());
    EXPECT_FALSE(f.PanelJeu->isVisible());
    EXPECT_FALSE(f.PaintBoxJeu->isVisible());
    EXPECT_EQ(f.Mode, 0);
    EXPECT_EQ(f.PageTitle, QStringLiteral("Hall of fames"));
    EXPECT_EQ(f.Timer1->Interval(), 100);
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(f.StartLives[0], 3);
    EXPECT_EQ(f.StartLives[1], 3);
    EXPECT_EQ(f.PlayerCount, 0);
    EXPECT_EQ(f.Style, StyleToons);
    EXPECT_TRUE(errors.empty());
}

// The window opens in the middle of its screen, placed there before it is
// first shown, whatever the window manager would do.
TEST_F(MainWindow, OpensCentredOnItsScreen)
{
    form = std::make_unique<TForm1>();
    const QRect beforeShown = form->geometry();
    const QRect screen = form->screen()->availableGeometry();
    form->show();
    EXPECT_EQ(form->geometry(), beforeShown) << "placed before it was shown";
    EXPECT_EQ(form->centralWidget()->size(), QSize(627, 499));
    EXPECT_TRUE(screen.contains(form->geometry()));
    const QPoint offCentre = form->geometry().center() - screen.center();
    EXPECT_LE(std::abs(offCentre.x()), 1);
    EXPECT_LE(std::abs(offCentre.y()), 1);
}

struct LabelCase {
    TLabel *TForm1::*label;
    const char *caption;
    TColor color;
    bool rightAligned;
    int x; // left edge, or right edge when right-aligned
    int top;
    bool visibleAtStart;
};

TEST_F(MainWindow, ScorePanelLabelsSitAtTheirAnchorsWithTheirColours)
{
    TForm1 &f = MakeForm();
    f.PanelJeu->show();
    const LabelCase labels[] = {
        {&TForm1::lblJ1, "Joueur 1", clRed, false, 16, 8, true},
        {&TForm1::lblV1, "Vies", clRed, false, 200, 8, true},
        {&TForm1::LblT, "TEMPS", clFuchsia, false, 285, 8, true},
        {&TForm1::LblV2, "Vies", clBlue, false, 384, 8, false},
        {&TForm1::LblJ2, "Joueur 2", clBlue, false, 512, 8, false},
        {&TForm1::lblPoints1, "0", clBlack, true, 105, 29, true},
        {&TForm1::LblVies1, "0", clBlack, true, 228, 29, true},
        {&TForm1::LblTemps, "0", clBlack, true, 340, 29, true},
        {&TForm1::LblVies2, "0", clBlack, true, 412, 29, false},
        {&TForm1::lblPoints2, "0", clBlack, true, 601, 29, false},
    };
    for (const LabelCase &c : labels) {
        TLabel *label = f.*c.label;
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(label->Caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(label->FontColor(), c.color);
        EXPECT_EQ(label->y(), c.top);
        EXPECT_EQ(c.rightAligned ? label->geometry().right() + 1 : label->x(), c.x);
        EXPECT_EQ(label->isVisible(), c.visibleAtStart);
        EXPECT_EQ(label->font().pixelSize(), 19);
        EXPECT_TRUE(label->font().bold());
        EXPECT_TRUE(QFontInfo(label->font()).fixedPitch());
    }
}

TEST_F(MainWindow, MenusCarryTheirCaptionsAndMarks)
{
    TForm1 &f = MakeForm();
    const QList<QAction *> top = f.menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&Jeu"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Options"));
    const QList<QAction *> game = top[0]->menu()->actions();
    ASSERT_EQ(game.size(), 3);
    EXPECT_EQ(game[0]->text(), QStringLiteral("&Nouvelle Partie"));
    EXPECT_TRUE(game[1]->isSeparator());
    EXPECT_EQ(game[2]->text(), QStringLiteral("&Quitter"));
    const QList<QAction *> options = top[1]->menu()->actions();
    ASSERT_EQ(options.size(), 5);
    EXPECT_EQ(options[0]->text(), QStringLiteral("Style"));
    EXPECT_EQ(options[1]->text(), QStringLiteral("Joueurs"));
    EXPECT_EQ(options[2]->text(), QStringLiteral("Son"));
    EXPECT_TRUE(options[3]->isSeparator());
    EXPECT_EQ(options[4]->text(), QStringLiteral("Reset des Scores"));
    const QList<QAction *> styles = options[0]->menu()->actions();
    EXPECT_EQ(styles[0]->text(), QStringLiteral("8 bits des années 80"));
    EXPECT_EQ(styles[1]->text(), QStringLiteral("Toons"));

    // Only "Toons", "1 Joueur" and "Son" carry a check mark at start.
    for (QAction *item : {f.Toons1, f.N1Joueur1, f.Son1})
        EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
    for (QAction *item : {f.N8bits1, f.N2Joueurs1})
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    for (QAction *item : {f.NouvellePartie1, f.Quitter1, f.N8bits1, f.Toons1, f.N1Joueur1, f.N2Joueurs1, f.Son1,
                          f.ResetdesScores1}) {
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_TRUE(item->isEnabled());
    }
    // "Son" only toggles its own mark.
    f.Son1->trigger();
    EXPECT_FALSE(f.Son1->isChecked());
    f.Son1->trigger();
    EXPECT_TRUE(f.Son1->isChecked());
    // Player items are a radio group.
    f.N2Joueurs1->trigger();
    EXPECT_FALSE(f.N1Joueur1->isChecked());
    EXPECT_EQ(f.PlayerCount, 2);
    EXPECT_FALSE(f.LblJ2->isHidden()) << "the second player's labels show";
}

TEST_F(MainWindow, RefusesEveryChangeOfSize)
{
    TForm1 &f = MakeForm();
    const QSize before = f.size();
    f.resize(before + QSize(100, 80));
    EXPECT_EQ(f.size(), before);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.showMaximized();
    EXPECT_EQ(f.centralWidget()->size(), QSize(627, 499));
}

TEST_F(MainWindow, SoundSwitchedOffPlaysNothing)
{
    TForm1 &f = MakeForm();
    f.PlayEffect(QStringLiteral("eat"), SND_ASYNC);
    f.Son1->setChecked(false);
    f.PlayEffect(QStringLiteral("power"), SND_SYNC);
    EXPECT_EQ(sound.played, std::vector<std::string>{"eat async"});
}

// Each start-up file missing in turn: the error box comes first and names
// the file; the window still opens on its intro with what could be loaded.
TEST_F(MainWindow, AMissingStartUpFileIsReportedByNameAndTheWindowStillOpens)
{
    for (const char *name : {"toon_s.bmp", "toon_t.bmp", "8bits.bmp", "instructions.txt", "intro.txt", "scores.txt"}) {
        FixtureDir own;
        SetAppDirForTests(own.Path());
        own.Remove(QString::fromLatin1(name));
        errors.clear();
        form = std::make_unique<TForm1>();
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_TRUE(errors[0].contains(own.File(QString::fromLatin1(name)))) << errors[0].toStdString();
        EXPECT_EQ(form->Mode, 0) << name;
        EXPECT_TRUE(form->Timer1->Enabled()) << name;
        form->close();
        form.reset();
    }
}

// A tile sheet smaller than its layout, or one that is not whole, is
// reported by name like a missing one, and start-up goes on the same way.
TEST_F(MainWindow, ATileSheetTooSmallOrCutShortIsReportedByNameAndTheWindowStillOpens)
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    for (const char *name : {"toon_s.bmp", "toon_t.bmp", "8bits.bmp"}) {
        for (const bool cutShort : {false, true}) {
            SCOPED_TRACE(std::string(name) + (cutShort ? " cut short" : " of 1 x 1"));
            FixtureDir own;
            SetAppDirForTests(own.Path());
            const QString path = own.File(QString::fromLatin1(name));
            if (cutShort) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                file.resize(file.size() - 100);
            } else {
                dot.save(path, "BMP");
            }
            errors.clear();
            form = std::make_unique<TForm1>();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors[0].contains(path)) << errors[0].toStdString();
            EXPECT_EQ(form->Mode, 0);
            EXPECT_TRUE(form->Timer1->Enabled());
            form->close();
            form.reset();
        }
    }
}

TEST_F(MainWindow, AScoresFileWithABadNumberIsReportedWithItsLine)
{
    dir.WriteLines(QStringLiteral("scores.txt"), {QStringLiteral("Ann=10"), QStringLiteral("Bob=ten")});
    MakeForm();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(dir.File(QStringLiteral("scores.txt"))));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("'ten'")));
    EXPECT_EQ(form->HallOfFame[0].Points, 10);
}

TEST_F(MainWindow, ClosingStopsTheTimerAndNoTickRunsAfterwards)
{
    TForm1 &f = MakeForm();
    f.NouvellePartie1Click();
    ASSERT_EQ(f.Mode, ModePlay);
    f.close();
    EXPECT_FALSE(f.Timer1->Enabled());
    TSegment before;
    f.Serpent->Head(before);
    f.Timer1Timer();
    TSegment after;
    f.Serpent->Head(after);
    EXPECT_EQ(after.X, before.X);
    EXPECT_EQ(sound.Count("move async"), 0);
}

// Closing during the countdown: the countdown stops at its next pump, and
// the level's timer and ticks never start.
TEST_F(MainWindow, ClosingDuringTheCountdownStartsNoTick)
{
    TForm1 &f = MakeForm();
    int pumps = 0;
    system.onPump = [&] {
        if (++pumps == 2)
            f.close();
    };
    f.NouvellePartie1Click();
    system.onPump = {};
    EXPECT_EQ(pumps, 2) << "no pump after the one that closed the window";
    EXPECT_EQ(system.Count("sleep 200"), 0) << "the countdown stopped there";
    EXPECT_FALSE(f.Timer1->Enabled());
    f.Timer1Timer();
    EXPECT_EQ(sound.Count("move async"), 0);
}

TEST_F(MainWindow, QuitAndF10CloseTheWindow)
{
    TForm1 &f = MakeForm();
    f.Quitter1Click();
    EXPECT_FALSE(f.isVisible());
    MakeForm();
    form->FormKeyDown(VK_F10);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer1->Enabled());
}
