// The floor for the game's start-up: a Qt main window with a menu and a
// label, nothing else, built with the same compiler, flags and Qt as the
// game. startup.sh times both.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()->addMenu(QStringLiteral("&Jeu"))->addAction(QStringLiteral("&Quitter"), &window,
                                                                &QMainWindow::close);
    auto *label = new QLabel(QStringLiteral("Bare Qt window"), &window);
    label->setFixedSize(627, 499);
    window.setCentralWidget(label);
    window.show();
    return application.exec();
}
