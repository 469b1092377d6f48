/*
 * Replaces the system, the sounds and the game's data folder for tests with scripted, recorded or
 * generated ones. Waiting is simulated: Sleep moves a counter forward and RunLaterCalls passes
 * time up to the next deferred call, while both kinds of delay are written to a text log that the
 * totals parse back. The data folder is filled with picture sheets whose tile colours are computed
 * from the tile's number or position, so a pixel's colour tells which tile was drawn. A stopped
 * child process plays the part of a second running copy that holds the player's folder.
 */
#include "support/CoreFixture.h"

#include "game/Screen.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>

#include "platform/PlayerFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>

void FakeSystem::Sleep(int milliseconds)
{
    log.push_back("sleep " + std::to_string(milliseconds));
    // The hook runs before the clock moves, so it finds `now` as it was when the sleep began.
    if (onSleep)
        onSleep(milliseconds);
    now += static_cast<uint32_t>(milliseconds);
}

void FakeSystem::ProcessMessages()
{
    log.push_back("pump");
    if (onPump) {
        const auto scripted = onPump; // may replace itself
        scripted();
    }
}

bool FakeSystem::KeyIsDown(int virtualKey)
{
    // Once a desktop keyboard is attached it alone answers, and keysDown is ignored.
    return desktopKeyboard ? desktopKeyboard->KeyStateDown(virtualKey) : keysDown.count(virtualKey) > 0;
}

void FakeSystem::DiscardQueuedKeys()
{
    log.push_back("flush");
    if (desktopKeyboard)
        desktopKeyboard->MarkKeyFlush();
}

void FakeSystem::CallLater(int milliseconds, std::function<void()> call)
{
    log.push_back("later " + std::to_string(milliseconds));
    later_.emplace_back(TickCount() + static_cast<uint32_t>(milliseconds), std::move(call));
}

// Runs deferred calls in order of due time and returns how many ran. `until` is tested before each
// call, so none runs if it already holds. `limit` ends the loop for a call that keeps queuing
// itself again.
int FakeSystem::RunLaterCalls(const std::function<bool()> &until, int limit)
{
    int run = 0;
    while (!later_.empty() && run < limit && !(until && until())) {
        // Among calls due at the same tick, min_element picks the one queued first.
        const auto next = std::min_element(later_.begin(), later_.end(),
                                           [](const auto &a, const auto &b) { return a.first < b.first; });
        // The signed difference keeps time from going back for an overdue call: due at 100 with
        // the clock at 130 gives -30, and the call runs at 130.
        if (static_cast<int32_t>(next->first - TickCount()) > 0)
            PassTimeTo(next->first);
        // Taken out of the queue before it runs, since the call may itself use CallLater and
        // change later_ under the iterator.
        const std::function<void()> call = std::move(next->second);
        later_.erase(next);
        call();
        ++run;
    }
    return run;
}

int FakeSystem::TotalLater() const
{
    int total = 0;
    for (const std::string &entry : log) {
        // Matches only at the start of an entry; "later 250" adds 250. Delays count as requested,
        // whether or not their call has run.
        if (entry.rfind("later ", 0) == 0)
            total += std::stoi(entry.substr(6));
    }
    return total;
}

int FakeSystem::Count(const std::string &entry) const
{
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

int FakeSystem::TotalSleep() const
{
    int total = 0;
    for (const std::string &entry : log) {
        if (entry.rfind("sleep ", 0) == 0)
            total += std::stoi(entry.substr(6));
    }
    return total;
}

void SoundLog::Note(const QString &name, unsigned flags)
{
    // Any flags other than exactly SND_SYNC are noted as async.
    played.push_back(name.toStdString() + (flags == SND_SYNC ? " sync" : " async"));
}

int SoundLog::Count(const std::string &entry) const
{
    return static_cast<int>(std::count(played.begin(), played.end(), entry));
}

// Steps of 12 keep twenty tiles distinct within a byte: tile 0 has red 8, tile 19 has 236. The
// blue of 200 sets the second snake sheet apart from the first.
QRgb SnakeTileColor(int tile) { return qRgb(8 + 12 * tile, 0, 0); }
QRgb Snake2TileColor(int tile) { return qRgb(8 + 12 * tile, 0, 200); }
QRgb TerrainTileColor(int tile) { return qRgb(0, 8 + 12 * tile, 0); }
QRgb RetroTileColor(int x, int y) { return qRgb(0, 100 + y, 50 + x); }

namespace {
QImage tileRow(int tiles, const std::function<QRgb(int)> &color)
{
    // Tiles of 16 pixels stand 17 apart with no gap after the last: 20 tiles make 339 pixels. The
    // gaps stay white, so a copy that is off by one column shows.
    QImage sheet(17 * tiles - 1, 16, QImage::Format_RGB32);
    sheet.fill(qRgb(255, 255, 255));
    QPainter painter(&sheet);
    for (int n = 0; n < tiles; ++n)
        painter.fillRect(17 * n, 0, 16, 16, QColor(color(n)));
    return sheet;
}

QImage retroSheet()
{
    QImage sheet(64, 80, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int y = 0; y < 80; y += 16) {
        for (int x = 0; x < 64; x += 16)
            painter.fillRect(x, y, 16, 16, QColor(RetroTileColor(x, y)));
    }
    return sheet;
}

} // namespace

QStringList InstructionLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("ligne %1").arg(i);
    return lines;
}

bool GiveToAnotherUser(const QString &folder)
{
    if (::geteuid() != 0)
        return false;
    QDirIterator files(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    bool given = true;
    // lchown comes before `given` in the condition, so one failure doesn't stop the remaining
    // files from being tried.
    while (files.hasNext())
        given = ::lchown(QFile::encodeName(files.next()).constData(), AnotherUser, AnotherUser) == 0 && given;
    return ::lchown(QFile::encodeName(folder).constData(), AnotherUser, AnotherUser) == 0 && given;
}

QStringList RepeatedLines(int count, const QString &line)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    return lines;
}

std::vector<Segment> SegmentsOf(const Snake &snake)
{
    std::vector<Segment> all;
    for (int i = 0; i < snake.Count(); ++i) {
        Segment segment;
        snake.Get(i, segment);
        all.push_back(segment);
    }
    return all;
}

void LayStraightSnake(Playfield &field, int length, int headX, int row)
{
    field.Level = 1;
    for (auto &column : field.Grid)
        column.fill(CellEmpty);
    // The grid was cleared directly, so each cell's change is announced here.
    for (int x = 0; x < FieldWidth; ++x) {
        for (int y = 0; y < FieldHeight; ++y)
            field.OnCellChanged(x, y);
    }
    field.GrowPending = 0;
    field.snake.Clear();
    field.snake.SetCount(length);
    // The head is segment 0 and the body trails to its left: length 3 with headX 10 fills columns
    // 10, 9 and 8. headX must be at least length - 1.
    for (int i = 0; i < length; ++i)
        field.snake.Put(i, Segment{headX - i, row, dirRight});
    field.DrawSnake();
}

FixtureDir::FixtureDir()
{
    tileRow(20, SnakeTileColor).save(File(QStringLiteral("toon_s.bmp")), "BMP");
    tileRow(20, Snake2TileColor).save(File(QStringLiteral("toon_s2.bmp")), "BMP");
    tileRow(18, TerrainTileColor).save(File(QStringLiteral("toon_t.bmp")), "BMP");
    retroSheet().save(File(QStringLiteral("8bits.bmp")), "BMP");
    QStringList instructions;
    for (int i = 1; i <= 35; ++i)
        instructions << QStringLiteral("ligne %1").arg(i);
    WriteLines(QStringLiteral("instructions.txt"), instructions);
    WriteLines(QStringLiteral("intro.txt"), RepeatedLines(29, QString(36, QLatin1Char('M'))));
    WriteLines(QStringLiteral("intro8.txt"), RepeatedLines(29, QString(36, QLatin1Char(' '))));
    QStringList scores;
    // Ten descending scores: 50000 down to 10000, then 5000 down to 1000.
    for (int k = 0; k < 10; ++k)
        scores << QStringLiteral("Nagix=%1").arg(k < 5 ? (5 - k) * 10000 : (10 - k) * 1000);
    WriteLines(QStringLiteral("scores.txt"), scores);
    QString start(37, QLatin1Char(' '));
    start[10] = QLatin1Char('S');
    start[20] = QLatin1Char('P');
    start[25] = QLatin1Char('P');
    for (int n = 1; n <= 5; ++n)
        WriteLevel(n, {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                       QString(), QString(), QString(), QString(), start});
}

void FixtureDir::Write(const QString &name, const QByteArray &bytes) const
{
    QFile file(File(name));
    // Lets a file that a test made read-only be written again; for a new file this fails
    // harmlessly and open creates it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write fixture " + name.toStdString());
    file.write(bytes);
}

void FixtureDir::WriteLines(const QString &name, const QStringList &lines) const
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += EncodeWindows1252(line) + "\r\n";
    Write(name, bytes);
}

void FixtureDir::Remove(const QString &name) const
{
    QFile::remove(File(name));
}

void FixtureDir::WriteLevel(int number, const QStringList &rows) const
{
    QStringList lines;
    for (int y = 0; y < 25; ++y) {
        QString line(37, QLatin1Char(' '));
        // Short rows keep their trailing spaces and absent rows stay blank. A longer row stretches
        // the line, which is then cut back to 37.
        if (y < rows.size())
            line.replace(0, rows[y].size(), rows[y]);
        lines << line.left(37);
    }
    WriteLines(QStringLiteral("L%1.txt").arg(number), lines);
}


StoppedCopy::StoppedCopy(const QString &folder)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    pid_ = ::fork();
    // The child stops itself while `hold` is still in scope, so the folder stays held by a process
    // that can't respond.
    if (pid_ == 0) {
        PlayerFolder held(folder);
        const std::optional<PlayerFolder::Hold> hold = held.TryHold();
        (void)!::write(ready[1], hold ? "y" : "n", 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char byte = 0;
    const bool holds = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
    // WUNTRACED makes the wait end when the child stops, not only when it exits, so the test
    // continues with the copy already frozen.
    int status = 0;
    ::waitpid(pid_, &status, WUNTRACED);
    EXPECT_TRUE(holds) << "the other copy could not take the folder";
}

void StoppedCopy::Release()
{
    // Makes a second Release harmless, and keeps kill from receiving -1, which would signal every
    // process it may reach.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}
