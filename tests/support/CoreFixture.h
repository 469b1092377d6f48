#pragma once

#include "model/Playfield.h"
#include "model/Snake.h"
#include "platform/Keyboard.h"
#include "platform/System.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <set>
#include <string>
#include <vector>

// A clock that moves only when told (and by every sleep), a pump that runs
// what the test scripts into it, and a record of what was asked.
class FakeSystem : public System {
public:
    uint32_t now = 1000;
    std::vector<std::string> log; // "sleep 300", "pump", "flush"
    std::set<int> keysDown;
    // When set, keys are held as this keyboard (the window's) was left by
    // Qt's key and focus events, instead of by `keysDown`, and a flush marks
    // it as the desktop's does.
    Keyboard *desktopKeyboard = nullptr;
    std::function<void()> onPump;
    // Runs at the start of every sleep, with its length: what shows while
    // the game waits.
    std::function<void(int)> onSleep;

    uint32_t TickCount() override { return now; }
    void Sleep(int milliseconds) override;
    void ProcessMessages() override;
    bool KeyIsDown(int virtualKey) override;
    void DiscardQueuedKeys() override;
    // Records "later 20" and keeps the call for RunLaterCalls.
    void CallLater(int milliseconds, std::function<void()> call) override;
    // Moves the clock to each call asked for later, in turn, and runs it,
    // until none is left or `until` holds; the number run. At most `limit`.
    int RunLaterCalls(const std::function<bool()> &until = {}, int limit = 10000);
    std::size_t LaterCallsWaiting() const { return later_.size(); }
    // How RunLaterCalls lets time pass until a call is due: the fake clock
    // jumps there.
    virtual void PassTimeTo(uint32_t due) { now = due; }

    int Count(const std::string &entry) const;
    int TotalSleep() const;
    // The time the game asked to wait through later calls, in milliseconds.
    int TotalLater() const;

private:
    std::vector<std::pair<uint32_t, std::function<void()>>> later_; // due time, call
};

// Sounds asked for, as "name sync" / "name async", name without folder or
// ".wav".
class SoundLog {
public:
    std::vector<std::string> played;
    void Note(const QString &name, unsigned flags);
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

// Another copy of the game that took the scores folder and was stopped
// (Ctrl+Z, a debugger) before it let go: a real process, killed when
// released or at the end.
class StoppedCopy {
public:
    explicit StoppedCopy(const QString &folder);
    ~StoppedCopy() { Release(); }
    StoppedCopy(const StoppedCopy &) = delete;
    StoppedCopy &operator=(const StoppedCopy &) = delete;
    void Release();

private:
    int pid_ = -1;
};

// "nobody": a user other than root, for folders of another user's.
inline constexpr unsigned AnotherUser = 65534;
// Gives `folder` and everything in it to AnotherUser; false when the tests
// do not run as root, who alone can.
bool GiveToAnotherUser(const QString &folder);

// `count` copies of one line.
QStringList RepeatedLines(int count, const QString &line);
// "ligne 1" to "ligne <count>": instructions whose lines tell where they are.
QStringList InstructionLines(int count);
// Every segment of a snake, head first.
std::vector<Segment> SegmentsOf(const Snake &snake);
// Level 1 cleared to bare floor, and a straight snake of `length` heading
// right with its head at (headX, row); every cell is reported changed, so
// whoever shows the field draws it all.
void LayStraightSnake(Playfield &field, int length, int headX, int row);

// The colour of each synthetic tile.
QRgb SnakeTileColor(int tile);
QRgb Snake2TileColor(int tile);
QRgb TerrainTileColor(int tile);
QRgb RetroTileColor(int x, int y);
