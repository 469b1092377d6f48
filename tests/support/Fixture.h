#pragma once

#include "app/MainWindow.h"
#include "app/Sound.h"
#include "app/AskName.h"
#include "platform/System.h"
#include "support/CoreFixture.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Sound requests as "name sync" / "name async", name without folder or ".wav".
class RecordingSound : public SoundOutput, public SoundLog {
public:
    void Play(const QString &path, unsigned flags) override;
};

// A test with the desktop replaced: fake system, recorded sound, recorded
// error boxes and name dialogs, and a data folder of its own.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    MainWindow &MakeWindow();

    // The colour at the centre of playfield cell (x, y).
    QRgb PlayPixel(int x, int y) const;
    QRgb IntroPixel(int x, int y) const; // centre of intro cell (x, y)

    struct AskedName {
        QString caption, prompt, textIn;
        Color back, font;
    };
    FixtureDir dir;
    FakeSystem system;
    RecordingSound sound;
    std::vector<QString> errors;
    std::vector<AskedName> askedNames;
    std::vector<QString> namesToGive; // typed into the dialogs in turn (OK)
    std::unique_ptr<MainWindow> window;
};
