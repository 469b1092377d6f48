/*
 * Levels are written before the window opens, then two players chosen if asked.
 */
#include "support/GameDriver.h"

MainWindow &WindowGameFixture::Open(const QStringList &field, int players)
{
    for (int n = 1; n <= 5; ++n)
        dir.WriteLevel(n, field);
    MainWindow &f = MakeWindow();
    if (players == 2)
        f.onTwoPlayers();
    return f;
}
