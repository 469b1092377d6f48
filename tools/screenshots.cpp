// Renders what a player sees, for review and for the README: every level in
// both styles, every intro page in both styles, the window during play and
// the record dialog.
// Usage: QT_QPA_PLATFORM=offscreen screenshots <data-dir> <output-dir>
#include "app/MainWindow.h"
#include "app/AskName.h"
#include "platform/AppDir.h"
#include "app/Application.h"
#include "support/Quiet.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {
void save(const QImage &image, const QString &path)
{
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void setStyle(MainWindow &window, uint8_t style)
{
    style == StyleToons ? window.onToonsStyle() : window.on8BitsStyle();
}
} // namespace

int main(int argc, char **argv)
{
    Application application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots <data-dir> <output-dir>\n");
        return 2;
    }
    QuietSystem quiet;
    Silence silence;
    SetSystemForTests(&quiet);
    SetSoundOutputForTests(&silence);
    SetAppDirForTests(QString::fromLocal8Bit(argv[1]));
    SetErrorBoxForTests([](const QString &message) { std::fprintf(stderr, "error: %s\n", qPrintable(message)); });
    const QString out = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    QDir().mkpath(out);

    MainWindow window;
    window.show();
    for (const uint8_t style : {StyleToons, Style8Bits}) {
        const QString suffix = style == StyleToons ? QStringLiteral("toons") : QStringLiteral("8bits");
        setStyle(window, style);
        for (uint8_t page = 0; page <= 4; ++page) {
            window.game.SetMode(page);
            for (int step = 0; step < 25; ++step)
                window.DemoTick();
            save(window.grab().toImage(), out + QStringLiteral("intro-%1-page%2.png").arg(suffix).arg(page));
        }
        for (int level = 1; level <= 5; ++level) {
            window.game.SetLevelsDone(0, level - 1);
            window.game.LoadLevel();
            window.game.field.InitSnake();
            window.game.field.DrawSnake();
            save(window.drawing.PlayBitmap.Image(), out + QStringLiteral("level%1-%2.png").arg(level).arg(suffix));
        }
        // The window during play: a game started, a few steps taken.
        window.game.SetMode(0);
        window.onNewGame();
        for (int step = 0; step < 6; ++step) {
            quiet.now += 100;
            window.onTimer();
        }
        save(window.grab().toImage(), out + QStringLiteral("playing-%1.png").arg(suffix));
        window.keyDown(VK_ESCAPE);

        // The record dialog of this style, as the game asks it.
        QTimer::singleShot(50, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                save(dialog->grab().toImage(), out + QStringLiteral("record-%1.png").arg(suffix));
                dialog->close();
            }
        });
        QString name = QStringLiteral("Nagix");
        const bool toons = style == StyleToons;
        AskName(QStringLiteral("C'est un nouveau record !"), QStringLiteral("Joueur 1, quel est votre nom ?"), name,
                toons ? ToonsWindowColor : clBlack, toons ? clPurple : RandomColor());
    }
    return 0;
}
