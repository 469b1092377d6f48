// Fullscreen read from a sofa: the menus, the error box and the record
// dialog at the game's scale, and F11 or the pad's Y working while a box
// waits for its answer.

#include "app/Application.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FullScreenShell : public WindowTest {
protected:
    // The window in fullscreen on the 3840 x 2160 television: the game four
    // times as large.
    MainWindow &OnTheTelevision()
    {
        MainWindow &f = MakeWindow();
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String("Television4K"))
                f.move(screen->geometry().topLeft() + QPoint(50, 50));
        QCoreApplication::processEvents();
        f.enterFullScreen();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.stage->CurrentZoom().factor, 4);
        return f;
    }
    static int PixelSize(const QWidget &widget) { return QFontInfo(widget.font()).pixelSize(); }
    static void SetProgramInFront()
    {
        QApplicationStateChangeEvent change(Qt::ApplicationActive);
        QApplication::sendEvent(qApp, &change);
    }
    // Runs `look` on the box in front once it shows, then answers it.
    static void WhenTheBoxShows(std::function<void(QWidget &)> look)
    {
        QTimer::singleShot(0, qApp, [look] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            look(*box);
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
    }
    static void PressF11On(QWidget &box)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        QCoreApplication::sendEvent(box.windowHandle(), &press);
        QCoreApplication::processEvents();
    }
};

// The menu bar and its menus take the game's scale in fullscreen, and their
// own size again in the window.
TEST_F(FullScreenShell, TheMenusTakeTheGamesScale)
{
    MainWindow &f = MakeWindow();
    const int own = PixelSize(*f.menuBar());
    const int ownHeight = f.menuBar()->height();
    f.close();
    window.reset();
    MainWindow &g = OnTheTelevision();
    EXPECT_EQ(PixelSize(*g.menuBar()), 4 * own);
    EXPECT_GE(g.menuBar()->height(), 3 * ownHeight);
    for (QMenu *menu : g.menuBar()->findChildren<QMenu *>())
        EXPECT_EQ(PixelSize(*menu), 4 * own) << menu->title().toStdString();
    g.leaveFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(PixelSize(*g.menuBar()), own);
    EXPECT_EQ(g.centralWidget()->size(), QSize(627, 499));
}

// The record dialog, asked in fullscreen, is four times its size; F11 there
// gives back the window, the pad's Y the fullscreen again, the dialog still
// waiting and taking each new scale at once.
TEST_F(FullScreenShell, TheRecordDialogIsReadableAndF11AndYWorkMeanwhile)
{
    MainWindow &f = OnTheTelevision();
    SetProgramInFront();
    SetAskNameForTests({});
    QString name = QStringLiteral("Canapé");
    int own = 0;
    f.leaveFullScreen();
    WhenTheBoxShows([&](QWidget &box) { own = PixelSize(box); });
    f.AskName(QStringLiteral("C'est un nouveau record !"), QStringLiteral("Votre nom :"), name);
    f.enterFullScreen();
    QCoreApplication::processEvents();

    bool windowedMeanwhile = false, fullScreenAgain = false;
    int fontPixels = 0, width = 0, widthAfterF11 = 0, widthAfterY = 0, fontAfterF11 = 0;
    WhenTheBoxShows([&](QWidget &box) {
        fontPixels = PixelSize(box);
        width = box.width();
        PressF11On(box);
        windowedMeanwhile = !f.isFullScreen();
        widthAfterF11 = box.width();
        fontAfterF11 = PixelSize(box);
        f.padPressed(PadPress::Y, 0);
        QCoreApplication::processEvents();
        fullScreenAgain = f.isFullScreen() && QApplication::activeModalWidget() == &box;
        widthAfterY = box.width();
    });
    f.AskName(QStringLiteral("C'est un nouveau record !"), QStringLiteral("Votre nom :"), name);
    EXPECT_EQ(width, 4 * NameDialogWidth);
    // The font's own size is the largest of its face that fits the height.
    EXPECT_GE(fontPixels, 3.5 * own) << "the dialog's text at the game's scale";
    EXPECT_TRUE(windowedMeanwhile) << "F11 while the dialog waits";
    EXPECT_TRUE(fullScreenAgain) << "the pad's Y while the dialog waits";
    EXPECT_EQ(widthAfterF11, NameDialogWidth) << "the dialog at its own size in the window";
    EXPECT_EQ(fontAfterF11, own);
    EXPECT_EQ(widthAfterY, 4 * NameDialogWidth) << "the dialog at the game's scale again";
    EXPECT_EQ(name, QStringLiteral("Canapé"));
}

// An error box shown in fullscreen has its text at the game's scale; in the
// window, its own. A box up while F11 or the pad's Y switches takes the new
// scale at once, centred where the window goes.
TEST_F(FullScreenShell, AnErrorBoxIsReadableAndFollowsTheSwitch)
{
    MainWindow &f = OnTheTelevision();
    SetProgramInFront();
    SetErrorBoxForTests({});
    int own = 0, scaled = 0, afterF11 = 0, afterY = 0;
    bool windowedMeanwhile = false, centredOnTheWindow = false, centredOnTheScreen = false;
    const auto centredOn = [](const QWidget &box, const QRect &area) {
        return (box.frameGeometry().center() - area.center()).manhattanLength() <= 2;
    };
    WhenTheBoxShows([&](QWidget &box) {
        scaled = PixelSize(box);
        PressF11On(box);
        windowedMeanwhile = !f.isFullScreen();
        afterF11 = PixelSize(box);
        centredOnTheWindow = centredOn(box, f.geometry());
        f.padPressed(PadPress::Y, 0);
        QCoreApplication::processEvents();
        afterY = PixelSize(box);
        centredOnTheScreen = centredOn(box, f.screen()->geometry());
    });
    ShowErrorBox(QStringLiteral("Le fichier « /tmp/L1.txt » est illisible."));
    f.leaveFullScreen();
    QCoreApplication::processEvents();
    WhenTheBoxShows([&](QWidget &box) { own = PixelSize(box); });
    ShowErrorBox(QStringLiteral("Le fichier « /tmp/L1.txt » est illisible."));
    EXPECT_EQ(scaled, 4 * own);
    EXPECT_TRUE(windowedMeanwhile) << "F11 while the box waits";
    EXPECT_EQ(afterF11, own) << "the box in the window again";
    EXPECT_TRUE(centredOnTheWindow);
    EXPECT_EQ(afterY, 4 * own) << "the box in fullscreen again";
    EXPECT_TRUE(centredOnTheScreen);
}

// At x4 the score panel's glyphs are past the size Qt keeps drawn: each
// caption shows whole, in its colour, as Qt draws it at that scale.
TEST_F(FullScreenShell, TheScorePanelShowsItsCaptionsAtFourTimes)
{
    MainWindow &f = OnTheTelevision();
    f.onNewGame();
    QCoreApplication::processEvents();
    const QImage screen =
        f.screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    for (Label *label : {f.livesCaption[0], f.timeCaption, f.livesLabel[0], f.timeLabel}) {
        const QRect place(label->mapTo(&f, QPoint()), label->size());
        const QColor ink = ToQColor(label->FontColor());
        QImage drawn(label->size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.scale(4, 4);
            painter.setFont(label->font());
            painter.setPen(ink);
            painter.drawText(QPointF(0, QFontMetricsF(label->font()).ascent()), label->Caption());
        }
        int shown = 0, expected = 0;
        for (int y = 0; y < place.height(); ++y)
            for (int x = 0; x < place.width(); ++x) {
                shown += QColor(screen.pixel(place.topLeft() + QPoint(x, y))) == ink;
                expected += QColor(drawn.pixel(x, y)) == ink;
            }
        EXPECT_GT(expected, 100) << label->Caption().toStdString();
        EXPECT_NEAR(shown, expected, expected / 10) << label->Caption().toStdString();
    }
}

} // namespace
