/*
 * The real main window is run here against a replaced desktop. Set-up installs the fakes before a
 * test makes the window, and their callbacks record errors and name requests in the fixture.
 */
#include "support/Fixture.h"

#include "platform/AppDir.h"
#include "app/Application.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

void RecordingSound::Play(const QString &path, unsigned flags)
{
    Note(QFileInfo(path).completeBaseName(), flags);
}

void WindowTest::SetUp()
{
    SetSystemForTests(&system);
    SetSoundOutputForTests(&sound);
    SetAppDirForTests(dir.Path());
    SetErrorBoxForTests([this](const QString &message) { errors.push_back(message); });
    SetAskNameForTests([this](const QString &caption, const QString &prompt, QString &text, Color back, Color font) {
        askedNames.push_back({caption, prompt, text, back, font});
        // Each scripted name serves one dialog. When none are left the text stays as it was and
        // the answer is false.
        if (namesToGive.empty())
            return false;
        text = namesToGive.front();
        namesToGive.erase(namesToGive.begin());
        return true;
    });
}

void WindowTest::TearDown()
{
    // The window is destroyed before the fakes are removed, since the callbacks it may still reach
    // point into this fixture.
    window.reset();
    SetAskNameForTests({});
    SetErrorBoxForTests({});
    SetAppDirForTests(QString());
    SetSoundOutputForTests(nullptr);
    SetSystemForTests(nullptr);
}

MainWindow &WindowTest::MakeWindow()
{
    window = std::make_unique<MainWindow>();
    window->show();
    RandSeed(7);
    return *window;
}

QRgb WindowTest::PlayPixel(int x, int y) const
{
    // Cell (2, 1) is read at pixel (40, 24). The alpha byte is forced to opaque so the result
    // compares equal to a qRgb colour.
    return window->drawing.PlayBitmap.Image().pixel(16 * x + 8, 16 * y + 8) | 0xFF000000u;
}

QRgb WindowTest::IntroPixel(int x, int y) const
{
    return window->introView->Picture().pixel(16 * x + 8, 16 * y + 8) | 0xFF000000u;
}
