#pragma once

#include "app/Form1.h"
#include "app/Sound.h"
#include "halloffame/AskName.h"
#include "platform/System.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A clock that moves only when told (and by every sleep), a pump that runs
// what the test scripts into it, and a record of what was asked.
class FakeSystem : public TSystem {
public:
    uint32_t now = 1000;
    std::vector<std::string> log; // "sleep 300", "pump", "flush"
    std::set<int> keysDown;
    bool desktopKeyboard = false; // keys held as Qt's key and focus events left them
    std::function<void()> onPump;

    uint32_t TickCount() override { return now; }
    void Sleep(int milliseconds) override;
    void ProcessMessages() override;
    bool KeyIsDown(int virtualKey) override;
    void DiscardQueuedKeys() override { log.push_back("flush"); }

    int Count(const std::string &entry) const;
    int TotalSleep() const;
};

// Sound requests as "name sync" / "name async", name without folder or ".wav".
class RecordingSound : public TSoundOutput {
public:
    std::vector<std::string> played;
    void Play(const QString &path, unsigned flags) override;
    int Count(const std::string &entry) const;
};

// A folder of data files: plain synthetic tile sheets (every tile one solid
// colour, so a pixel tells which tile was copied), small texts and levels.
class FixtureDir {
public:
    FixtureDir();
    QString Path() const { return dir_.path() + QLatin1Char('/'); }
    QString File(const QString &name) const { return Path() + name; }
    void Write(const QString &name, const QByteArray &bytes) const;
    void WriteLines(const QString &name, const QStringList &lines) const; // CR LF
    void Remove(const QString &name) const;
    // A level of floor with the given rows laid over its top-left corner.
    void WriteLevel(int number, const QStringList &rows) const;

private:
    QTemporaryDir dir_;
};

// `count` copies of one line.
QStringList RepeatedLines(int count, const QString &line);
// Every segment of a snake, head first.
std::vector<TSegment> SegmentsOf(const TSerpent &snake);

// The colour of each synthetic tile.
QRgb SnakeTileColor(int tile);
QRgb Snake2TileColor(int tile);
QRgb TerrainTileColor(int tile);
QRgb RetroTileColor(int x, int y);

// A test with the desktop replaced: fake system, recorded sound, recorded
// error boxes and name dialogs, and a data folder of its own.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TForm1 &MakeForm();

    // The colour at the centre of playfield cell (x, y).
    QRgb PlayPixel(int x, int y) const;
    QRgb IntroPixel(int x, int y) const; // centre of intro cell (x, y)

    struct AskedName {
        QString caption, prompt, textIn;
        TColor back, font;
    };
    FixtureDir dir;
    FakeSystem system;
    RecordingSound sound;
    std::vector<QString> errors;
    std::vector<AskedName> askedNames;
    std::vector<QString> namesToGive; // typed into the dialogs in turn (OK)
    std::unique_ptr<TForm1> form;
};
