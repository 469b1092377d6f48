#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/QuitRequests.h"

int main(int argc, char **argv)
{
    // Answered before the application object exists, so that --help and
    // --version need no display.
    const CommandLineReply reply = ReadCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
    if (!reply.startsGame)
        return PrintReply(reply);

    Application application(argc, argv, {reply.platform, reply.display, reply.fullScreen});
    SetApplicationTitle(QStringLiteral("Nagix"));
    int status = 0;
    {
        MainWindow window;
        // A logout, kill or the session manager ends the game as F10 does,
        // saving what waits.
        const QuitRequests quitRequests([&window] { window.close(); }, [&window] { return window.isVisible(); });
        if (reply.fullScreen)
            window.enterFullScreen();
        else
            window.show();
        status = application.exec();
    } // the window closes, saving what it holds
    return EndOfProgram(status);
}
