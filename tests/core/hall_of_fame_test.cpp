#include "support/CoreGame.h"

#include "halloffame/ScoreTable.h"
#include "platform/Errors.h"
#include "platform/PlayerFolder.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {
struct Entry {
    QString name;
    int32_t points;
};

// The table a fresh "Reset des Scores" gives.
std::vector<Entry> resetTable()
{
    return {{"Nagix", 50000}, {"Nagix", 40000}, {"Nagix", 30000}, {"Nagix", 20000}, {"Nagix", 10000},
            {"Nagix", 5000},  {"Nagix", 4000},  {"Nagix", 3000},  {"Nagix", 2000},  {"Nagix", 1000}};
}

QStringList fileLines(const std::vector<Entry> &entries)
{
    QStringList lines;
    for (const Entry &entry : entries)
        lines << entry.name + QLatin1Char('=') + QString::number(entry.points);
    return lines;
}

QByteArray crLfFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// The message of the error that loading the scores raises, empty if none.
QString loadError(Game &game)
{
    try {
        game.LoadScores();
    } catch (const PlatformError &error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

void expectSlot(const Score &slot, const QString &name, int32_t points, const QString &line, int k)
{
    EXPECT_EQ(slot.Name, name) << "slot " << k;
    EXPECT_EQ(slot.Points, points) << "slot " << k;
    EXPECT_EQ(slot.Line, line) << "slot " << k;
}

// While one lives, a resource limit makes file writing fail in a given way.
// Limits bind root too, where file permissions would not.
class ResourceLimit {
public:
    ResourceLimit(int resource, rlim_t value) : resource_(resource)
    {
        getrlimit(resource_, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a write past the size limit fails, no signal
        rlimit limit = old_;
        limit.rlim_cur = value;
        setrlimit(resource_, &limit);
    }
    ~ResourceLimit()
    {
        setrlimit(resource_, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    int resource_;
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The desktop's waits for a child process that plays another copy of the
// game: its sleeps take real time, so it gives the other copy time to save.
class RealWaits : public FakeSystem {
public:
    void Sleep(int milliseconds) override { ::usleep(static_cast<useconds_t>(milliseconds) * 1000); }
    void PassTimeTo(uint32_t due) override
    {
        const auto left = static_cast<int32_t>(due - TickCount());
        if (left > 0)
            ::usleep(static_cast<useconds_t>(left) * 1000);
    }
    uint32_t TickCount() override
    {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    }
};

// Runs `change` in another process, as another copy of the game would, and
// waits for it to end; false when it failed.
bool inAnotherCopy(const std::function<void()> &change)
{
    const pid_t copy = ::fork();
    if (copy == 0) {
        try {
            change();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(copy, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ten records of `points` points and more, saved by another copy.
void betterScoresSavedElsewhere(int32_t points)
{
    ASSERT_TRUE(inAnotherCopy([points] {
        HallOfFame other;
        for (int i = 0; i < 10; ++i)
            other.InsertScore(QStringLiteral("Other%1").arg(i), points + i);
    }));
}

// Whether a plain write of a small file goes through under the current limits.
bool canWriteAFile(const QString &path)
{
    bool written = false;
    {
        QFile probe(path);
        if (probe.open(QIODevice::WriteOnly))
            written = probe.write(QByteArray(200, 'x')) == 200 && probe.flush();
    }
    QFile::remove(path);
    return written;
}
} // namespace

// ---- The display line ----

TEST(HallOfFameLine, RankNameAndPointsSitInTheirColumns)
{
    struct Case {
        int rank;
        QString name;
        int32_t points;
        QString line;
    };
    const Case cases[] = {
        {1, "Nagix", 50000, " 1. Nagix............50000"},
        {10, "", 0, "10. .....................0"},
        {3, "Zed", -120, " 3. Zed...............-120"},
        {2, "ABCDEFGHIJ", 2147483647, " 2. ABCDEFGHIJ..2147483647"},
        {4, "ABCDEFGHIJ", -2147483647 - 1, " 4. ABCDEFGHIJ.-2147483648"},
        {9, "ABCDEFGHIJKLM", 7, " 9. ABCDEFGHIJ...........7"}, // only ten letters of a name show
    };
    for (const Case &c : cases) {
        const QString line = ScoreLine(c.rank, c.name, c.points);
        EXPECT_EQ(line, c.line) << c.rank << " " << c.name.toStdString();
        EXPECT_EQ(line.size(), 26);
    }
}

// ---- Sorting ----

TEST(HallOfFameSort, ANewScoreGoesBelowEqualScoresAndTheLowestEndsInTheWorkSlot)
{
    struct Case {
        const char *what;
        std::vector<Entry> table; // slots 0..10, slot 10 the candidate
        std::vector<QString> order;
    };
    const std::vector<Entry> base = {{"p", 100}, {"a", 50}, {"b", 50}, {"c", 40}, {"d", 40},
                                     {"e", 40},  {"t", 30}, {"f", 20}, {"g", 20}, {"z", 10}};
    auto with = [](std::vector<Entry> table, Entry candidate) {
        table.push_back(candidate);
        return table;
    };
    const std::vector<Entry> negative = {{"a", 90}, {"b", 80}, {"c", 70}, {"d", 60}, {"e", 50},
                                         {"f", 40}, {"g", 30}, {"h", 20}, {"i", 10}, {"neg", -5}};
    const Case cases[] = {
        {"60 among equal runs", with(base, {"cand", 60}), {"p", "cand", "b", "a", "d", "e", "c", "t", "g", "f", "z"}},
        {"50 equal to two", with(base, {"cand", 50}), {"p", "a", "b", "cand", "d", "e", "c", "t", "g", "f", "z"}},
        {"zero above a negative", with(negative, {"zero", 0}),
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "zero", "neg"}},
        {"a lower negative stays out", with(negative, {"low", -7}),
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "neg", "low"}},
        {"a new best", with(negative, {"top", 1000}), {"top", "a", "b", "c", "d", "e", "f", "g", "h", "i", "neg"}},
    };
    for (const Case &c : cases) {
        std::array<Score, 11> table{};
        for (std::size_t k = 0; k < 11; ++k)
            table[k] = {c.table[k].name, c.table[k].points, QString()};
        SortScores(table);
        std::vector<QString> names;
        for (const Score &slot : table)
            names.push_back(slot.Name);
        EXPECT_EQ(names, c.order) << c.what;
        for (const Score &slot : table) {
            const auto it = std::find_if(c.table.begin(), c.table.end(), [&](const Entry &e) { return e.name == slot.Name; });
            ASSERT_NE(it, c.table.end());
            EXPECT_EQ(slot.Points, it->points) << "points travel with their name: " << c.what;
        }
    }
}

// ---- Loading, saving, inserting ----

class HallOfFameFile : public GameTest {};

TEST_F(HallOfFameFile, LoadReadsNameAndPointsOfEachOfTheFirstTenLines)
{
    MakeGame();
    const QStringList lines = {
        "Alice=900",
        "a=b=800",          // the points follow the last "="
        "=700",             // a nameless entry
        "Bartholomew=600",  // a long name keeps ten letters
        QString::fromUtf8("Zoë=500"),
        "Big=2147483647",
        "Zero=0",
        "Neg=-5",
        "Min=-2147483648",
        "Last=1",
        "Extra=99999",            // after the tenth line: ignored
        "no equals sign at all",  // ignored as well
    };
    struct Expect {
        QString name;
        int32_t points;
        QString line;
    };
    const Expect expected[] = {
        {"Alice", 900, " 1. Alice..............900"},
        {"a=b", 800, " 2. a=b................800"},
        {"", 700, " 3. ...................700"},
        {"Bartholome", 600, " 4. Bartholome.........600"},
        {QString::fromUtf8("Zoë"), 500, QString::fromUtf8(" 5. Zoë................500")},
        {"Big", 2147483647, " 6. Big.........2147483647"},
        {"Zero", 0, " 7. Zero.................0"},
        {"Neg", -5, " 8. Neg.................-5"},
        {"Min", -2147483647 - 1, " 9. Min........-2147483648"},
        {"Last", 1, "10. Last.................1"},
    };
    const QByteArray separators[] = {"\r\n", "\r", "\n"};
    for (const QByteArray &separator : separators) {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += EncodeWindows1252(line) + separator;
        game->ResetScores(); // every slot known before the load
        dir.Write("scores.txt", bytes);
        Canvas &intro = screen.introPicture.canvas();
        intro.BrushColor = 0x030201;
        intro.FillRect(QRect(0, 0, 576, 464));
        EXPECT_EQ(loadError(*game), QString()) << "line break " << separator.toHex().toStdString();
        EXPECT_EQ(screen.introPicture.Image().pixel(32, 224) | 0xFF000000u, qRgb(0xE4, 0xC0, 0x68))
            << "the page text is drawn again";
        for (int k = 0; k < 10; ++k)
            expectSlot(game->hallOfFame[k], expected[k].name, expected[k].points, expected[k].line, k);
    }
}

// A damaged line costs only its own entry: the others load, the damaged
// one shows empty with 0 points, and the error names the file and each
// damaged line. A file that cannot be read at all changes nothing.
TEST_F(HallOfFameFile, LoadErrorsNameTheFileAndLoseOnlyTheDamagedEntries)
{
    MakeGame();
    std::vector<Entry> fresh;
    for (int k = 0; k < 10; ++k)
        fresh.push_back({QStringLiteral("New%1").arg(k), 900 - 10 * k});
    struct Case {
        const char *what;
        std::function<void()> write;
        bool unreadable;         // nothing is read: every slot keeps its entry
        std::vector<int> damaged; // slots that show empty with 0 points
        std::vector<std::string> said;
    };
    auto writeWithLines = [&](std::map<int, QString> bad) {
        return [&, bad] {
            QStringList lines = fileLines(fresh);
            for (const auto &[k, line] : bad)
                lines[k] = line;
            dir.WriteLines("scores.txt", lines);
        };
    };
    const Case cases[] = {
        {"empty file", [&] { dir.Write("scores.txt", {}); }, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {"0 lignes au lieu de 10"}},
        {"seven lines", [&] { dir.WriteLines("scores.txt", fileLines(fresh).mid(0, 7)); }, false, {7, 8, 9},
         {"7 lignes au lieu de 10"}},
        {"nine lines", [&] { dir.WriteLines("scores.txt", fileLines(fresh).mid(0, 9)); }, false, {9},
         {"9 lignes au lieu de 10"}},
        {"letters in the points", writeWithLines({{3, "Bad=12x"}}), false, {3}, {"ligne 4", "12x"}},
        {"no points", writeWithLines({{3, "Empty="}}), false, {3}, {"ligne 4"}},
        {"points past 32 bits", writeWithLines({{3, "Huge=2147483648"}}), false, {3}, {"ligne 4"}},
        {"no equals sign", writeWithLines({{0, "Bob"}}), false, {0}, {"ligne 1", "Bob"}},
        {"two damaged lines", writeWithLines({{0, "Bob"}, {9, "Al=x"}}), false, {0, 9}, {"ligne 1", "ligne 10"}},
        // Last: no file can be written over it.
        {"a folder in its place", [&] { dir.Remove("scores.txt"); QDir().mkdir(dir.File("scores.txt")); }, true, {}, {}},
    };
    const std::vector<Entry> old = resetTable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.WriteLines("scores.txt", fileLines(old));
        ASSERT_EQ(loadError(*game), QString());
        c.write();
        const QByteArray file = readBytes(dir.File("scores.txt"));
        const QString message = loadError(*game);
        EXPECT_TRUE(message.contains(dir.File("scores.txt"))) << message.toStdString();
        for (const std::string &part : c.said)
            EXPECT_TRUE(message.contains(QString::fromStdString(part))) << message.toStdString();
        EXPECT_EQ(readBytes(dir.File("scores.txt")), file) << "loading never writes the file";
        for (int k = 0; k < 10; ++k) {
            const Score &slot = game->hallOfFame[k];
            if (c.unreadable)
                expectSlot(slot, old[k].name, old[k].points, ScoreLine(k + 1, old[k].name, old[k].points), k);
            else if (std::count(c.damaged.begin(), c.damaged.end(), k))
                expectSlot(slot, "", 0, ScoreLine(k + 1, "", 0), k);
            else
                expectSlot(slot, fresh[k].name, fresh[k].points, ScoreLine(k + 1, fresh[k].name, fresh[k].points), k);
        }
    }
}

// The file keeps a damaged line's neighbours until the next record, which
// saves the table whole, the nine entries that read and the new one, after
// putting the damaged file aside whole.
TEST_F(HallOfFameFile, ADamagedLineCostsNoOtherEntryAtTheNextRecord)
{
    QStringList lines = fileLines(resetTable());
    lines[0] = "Bob";
    lines.insert(1, "Al=77777"); // a name with a line break, as it used to be saved
    lines.removeLast();
    dir.WriteLines("scores.txt", lines);
    MakeGame(); // as the window starts: the error is shown, the game opens
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(dir.File("scores.txt") + " est abîmé : ligne 1 : « Bob »")) << errors[0].toStdString();
    EXPECT_EQ(screen.drawing.PageLines.value(0), " 1. .....................0") << "the damaged entry shows empty";
    EXPECT_EQ(screen.drawing.PageLines.value(1), " 2. Al...............77777");

    const QByteArray damaged = readBytes(dir.File("scores.txt"));
    errors.clear();
    game->InsertScore("Carol", 100);
    std::vector<Entry> expected = {{"Al", 77777}};
    const std::vector<Entry> reset = resetTable();
    expected.insert(expected.end(), reset.begin() + 1, reset.begin() + 9);
    expected.push_back({"Carol", 100});
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
    EXPECT_EQ(readBytes(dir.File("scores.txt.damaged")), damaged) << "the damaged lines are put aside, not lost";
    ASSERT_EQ(errors.size(), 1u) << "said once";
    EXPECT_TRUE(errors[0].contains(dir.File("scores.txt.damaged"))) << errors[0].toStdString();
}

// Whatever a name holds, the saved table reads back the same: a line
// break, a carriage return or another control character becomes a space,
// so a name can neither split its line nor forge another entry.
TEST_F(HallOfFameFile, EveryNameThatIsSavedReadsBack)
{
    struct Case {
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {"Bob\nAl", "Bob Al"},
        {"a=77777\nZ", "a=77777 Z"},
        {"Bob\r\nAl", "Bob  Al"},
        {"Tab\tBed", "Tab Bed"},
        {QString::fromUtf8("Bell\x07\xC2\x85x"), "Bell  x"},
        {"\r\r\r", "   "},
        {QString::fromUtf8("Zoë€"), QString::fromUtf8("Zoë€")},
        {QString::fromUtf8("Łukasz"), "?ukasz"}, // no such letter in the file's code page
    };
    MakeGame();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kept.toStdString());
        game->ResetScores();
        game->InsertScore(c.typed, 60000);
        EXPECT_EQ(game->hallOfFame[0].Name, c.kept);
        EXPECT_EQ(LoadTextLines(dir.File("scores.txt")).size(), 10);
        EXPECT_EQ(loadError(*game), QString());
        EXPECT_EQ(game->hallOfFame[0].Name, c.kept);
        EXPECT_EQ(game->hallOfFame[0].Points, 60000);
        EXPECT_EQ(game->hallOfFame[1].Points, 50000);
    }
    EXPECT_TRUE(errors.empty());
}

// A score that does not rank still saves the file's current table whole,
// in the file's own format: CR LF after every line, names of ten letters.
TEST_F(HallOfFameFile, EveryChangeWritesTenNameEqualsPointsLinesThatReadBack)
{
    MakeGame();
    const QByteArray typed = "Big=2147483647\nAlice=900\na=b=800\n=700\nZo\xEB=500\nABCDEFGHIJKL=3\nZero=0\n"
                             "Neg=-5\nLast=-6\nMin=-2147483648\nExtra=1\n";
    dir.Write("scores.txt", typed);
    game->InsertScore("Work", -2147483647 - 1); // an equal score is no record
    const QByteArray expected = "Big=2147483647\r\nAlice=900\r\na=b=800\r\n=700\r\nZo\xEB=500\r\nABCDEFGHIJ=3\r\n"
                                "Zero=0\r\nNeg=-5\r\nLast=-6\r\nMin=-2147483648\r\n";
    EXPECT_EQ(readBytes(dir.File("scores.txt")), expected);
    EXPECT_EQ(game->hallOfFame[RankedScores].Name, "Work") << "the work slot holds what fell out";
}

TEST_F(HallOfFameFile, AFailedSaveKeepsTheOldFileWhole)
{
    MakeGame();
    struct Case {
        const char *what;
        int resource;
        rlim_t value;
    };
    const Case cases[] = {
        {"no new file can be opened", RLIMIT_NOFILE, 0},
        {"the disk fills while writing", RLIMIT_FSIZE, 16},
    };
    std::vector<Entry> someone;
    for (int k = 0; k < 10; ++k)
        someone.push_back({QStringLiteral("Someone%1").arg(k), 123456 - k});
    dir.WriteLines("scores.txt", fileLines(someone));
    const QByteArray before = readBytes(dir.File("scores.txt"));
    const QStringList filesBefore = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString message;
        bool limited = false;
        // Kept until the limit is lifted: without file descriptors the
        // undefined-behaviour checker cannot look at the error's type.
        std::exception_ptr failure;
        {
            const ResourceLimit limit(c.resource, c.value);
            limited = !canWriteAFile(dir.File("probe.bin"));
            if (limited) {
                try {
                    game->hallOfFame.ResetScores();
                } catch (...) {
                    failure = std::current_exception();
                }
            }
        }
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const PlatformError &error) {
            message = QString::fromStdString(error.what());
        }
        if (!limited) {
            ADD_FAILURE() << "this system does not enforce the limit; the case proves nothing";
            continue;
        }
        EXPECT_TRUE(message.contains(dir.File("scores.txt")))
            << "the save must fail naming the file, got \"" << message.toStdString() << "\"";
        EXPECT_EQ(readBytes(dir.File("scores.txt")), before) << "the old table is kept whole";
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore)
            << "no partial file is left behind";
        dir.Write("scores.txt", before);
    }
}

TEST_F(HallOfFameFile, InsertingAfterAResetPutsTheNameBelowTheEqualScoreAndDropsTheLast)
{
    MakeGame();
    dir.WriteLines("scores.txt", {"Other=1", "Other=1", "Other=1", "Other=1", "Other=1", "Other=1", "Other=1",
                                  "Other=1", "Other=1", "Other=1"});
    game->ResetScores();
    game->InsertScore("Bob", 4000);

    std::vector<Entry> expected = resetTable();
    expected[7] = {"Bob", 4000};
    expected[8] = {"Nagix", 3000};
    expected[9] = {"Nagix", 2000};
    for (int k = 0; k < 10; ++k)
        expectSlot(game->hallOfFame[k], expected[k].name, expected[k].points,
                   ScoreLine(k + 1, expected[k].name, expected[k].points), k);
    EXPECT_EQ(game->hallOfFame[6].Line, " 7. Nagix.............4000");
    EXPECT_EQ(game->hallOfFame[7].Line, " 8. Bob...............4000");
    EXPECT_EQ(game->hallOfFame[8].Line, " 9. Nagix.............3000");
    EXPECT_EQ(game->hallOfFame[9].Line, "10. Nagix.............2000");
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
}

TEST_F(HallOfFameFile, InsertingKeepsTenLettersAndLeavesTheTableAloneForALowScore)
{
    MakeGame();
    game->ResetScores();

    game->InsertScore("Zed", 999); // below the whole table
    std::vector<Entry> expected = resetTable();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(game->hallOfFame[k].Name, "Nagix") << k;

    game->InsertScore("Bartholomew the Great", 60000);
    expected.insert(expected.begin(), Entry{"Bartholome", 60000});
    expected.pop_back();
    EXPECT_EQ(game->hallOfFame[0].Name, "Bartholome");
    EXPECT_EQ(game->hallOfFame[0].Line, " 1. Bartholome.......60000");
    EXPECT_EQ(game->hallOfFame[1].Line, " 2. Nagix............50000");
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
}

TEST_F(HallOfFameFile, ResetRestoresTheNagixTableSavesItAndShowsIt)
{
    dir.WriteLines("scores.txt", {"Ann=10", "Ben=9", "Cid=8", "Dan=7", "Eve=6", "Fay=5", "Gus=4", "Hal=3",
                                  "Ida=2", "Jo=1"});
    MakeGame();
    ASSERT_EQ(game->Mode, 0);
    ASSERT_EQ(screen.drawing.PageLines.value(0), " 1. Ann.................10");

    game->ResetScores();
    const std::vector<Entry> expected = resetTable();
    QStringList shown;
    for (int k = 0; k < 10; ++k) {
        expectSlot(game->hallOfFame[k], "Nagix", expected[k].points, ScoreLine(k + 1, "Nagix", expected[k].points), k);
        shown << game->hallOfFame[k].Line;
    }
    EXPECT_EQ(game->hallOfFame[0].Line, " 1. Nagix............50000");
    EXPECT_EQ(game->hallOfFame[9].Line, "10. Nagix.............1000");
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
    EXPECT_EQ(screen.drawing.PageTitle, "Hall of fames");
    EXPECT_EQ(screen.drawing.PageLines, shown) << "the hall of fame page shows the new table at once";
}

// A record that cannot be saved at game over still ends the game: back on
// the intro, the hall-of-fame page shows the table that is on disk, and the
// error says why the save failed.
class HallOfFameGameOver : public GameTest {};

TEST_F(HallOfFameGameOver, AFailedSaveReturnsToTheIntroShowingTheTableOnDisk)
{
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    const QByteArray before = readBytes(dir.File("scores.txt"));
    QStringList onDisk;
    for (int k = 0; k < 10; ++k)
        onDisk << f.hallOfFame[k].Line;

    QString message;
    {
        const ResourceLimit limit(RLIMIT_FSIZE, 16);
        if (canWriteAFile(dir.File("probe.bin")))
            FAIL() << "this system does not enforce the limit; the case proves nothing";
        RunOutOfTime();
    }
    ASSERT_EQ(errors.size(), 1u) << "the failure is shown";
    message = errors[0];
    EXPECT_EQ(screen.askedNames.size(), 1u);
    EXPECT_TRUE(message.contains(dir.File("scores.txt"))) << message.toStdString();
    EXPECT_EQ(f.Mode, 0) << "back on the intro";
    EXPECT_TRUE(screen.introShown);
    EXPECT_TRUE(screen.timerOn) << "the intro runs on";
    EXPECT_EQ(screen.drawing.PageLines, onDisk) << "the page shows the table on disk";
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(f.hallOfFame[k].Line, onDisk[k]) << k;
    EXPECT_EQ(readBytes(dir.File("scores.txt")), before);
}

// ---- Two copies of the game, and changes that fail ----

// Two copies started from the same table both make records: every record
// lands in the file, whichever copy saved last, because each change is
// made to the file's current table while holding it.
TEST_F(HallOfFameFile, RecordsMadeInTwoCopiesAtOnceAreAllKept)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> copies;
    for (const char *player : {"A", "B"}) {
        const pid_t copy = ::fork();
        ASSERT_GE(copy, 0);
        if (copy == 0) {
            RealWaits waits;
            SetSystemForTests(&waits);
            HallOfFame table;
            table.LoadScores(); // at start-up, before the other copy's records
            char byte = 0;
            (void)!::read(go[0], &byte, 1);
            const int32_t base = player[0] == 'A' ? 60000 : 60001;
            int failed = 0;
            for (int i = 0; i < 5; ++i) {
                try {
                    table.InsertScore(QString::fromLatin1(player) + QString::number(i), base + 2 * i);
                } catch (...) {
                    ++failed;
                }
            }
            waits.RunLaterCalls([&] { return !table.HasPending(); });
            ::_exit(failed);
        }
        copies.push_back(copy);
    }
    ASSERT_EQ(::write(go[1], "gg", 2), 2); // both copies start inserting at once
    for (const pid_t copy : copies) {
        int status = 0;
        ::waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a record could not be saved";
    }
    ::close(go[0]);
    ::close(go[1]);
    std::vector<Entry> expected;
    for (int i = 4; i >= 0; --i) {
        expected.push_back({QStringLiteral("B%1").arg(i), 60001 + 2 * i});
        expected.push_back({QStringLiteral("A%1").arg(i), 60000 + 2 * i});
    }
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
}

// A reset in one copy is not undone by a record made later in another copy
// that still shows the old table; the table shown is the one saved.
TEST_F(HallOfFameFile, AResetInOneCopyIsNotUndoneByARecordInAnother)
{
    dir.WriteLines("scores.txt", {"Ann=900000", "Ben=800000", "Cid=700000", "Dan=600000", "Eve=500000",
                                  "Fay=400000", "Gus=300000", "Hal=200000", "Ida=100000", "Jo=90000"});
    HallOfFame first, second;
    first.LoadScores();
    second.LoadScores();
    first.ResetScores();
    second.InsertScore("Zed", 45000);
    std::vector<Entry> expected = resetTable();
    expected.insert(expected.begin() + 1, Entry{"Zed", 45000});
    expected.pop_back();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
    for (int k = 0; k < 10; ++k)
        expectSlot(second[k], expected[k].name, expected[k].points,
                   ScoreLine(k + 1, expected[k].name, expected[k].points), k);
}

// A reset that cannot be saved changes nothing: the table in memory, the
// page and the file still agree on the old table.
TEST_F(HallOfFameFile, AFailedResetLeavesMemoryPageAndFileAgreeing)
{
    const std::vector<Entry> old = {{"Ann", 10}, {"Ben", 9}, {"Cid", 8}, {"Dan", 7}, {"Eve", 6},
                                    {"Fay", 5},  {"Gus", 4}, {"Hal", 3}, {"Ida", 2}, {"Jo", 1}};
    dir.WriteLines("scores.txt", fileLines(old));
    MakeGame();
    const QByteArray before = readBytes(dir.File("scores.txt"));
    const QStringList shown = screen.drawing.PageLines;
    QString message;
    {
        const ResourceLimit limit(RLIMIT_FSIZE, 16);
        if (canWriteAFile(dir.File("probe.bin")))
            FAIL() << "this system does not enforce the limit; the case proves nothing";
        try {
            game->ResetScores();
        } catch (const PlatformError &error) {
            message = QString::fromStdString(error.what());
        }
    }
    EXPECT_TRUE(message.contains(dir.File("scores.txt"))) << message.toStdString();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), before);
    EXPECT_EQ(screen.drawing.PageLines, shown);
    for (int k = 0; k < 10; ++k)
        expectSlot(game->hallOfFame[k], old[k].name, old[k].points, shown.value(k), k);
}

// A game installed where the player cannot keep a table, with a data folder
// that cannot be made: one error box names the folder, the shipped table
// shows, and a record says once that it cannot be kept.
TEST_F(HallOfFameGameOver, WithoutAPlayersFolderTheShippedTableShowsAndARecordSaysItCannotBeKept)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    dir.Write("blocked", "a file where the data folder should be");
    // Everyone may add files to the game's folder: it is not the player's own.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 01777), 0);
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.File("blocked")));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    const std::vector<QString> startErrors = errors;
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    RunOutOfTime();
    const QString message = errors.size() == 2 ? errors[1] : QString();
    qputenv("XDG_DATA_HOME", oldXdg);
    ::chmod(QFile::encodeName(dir.Path()).constData(), 0700);

    const QString folder = dir.File("blocked/");
    ASSERT_EQ(startErrors.size(), 1u) << "said once";
    EXPECT_TRUE(startErrors[0].contains(folder)) << startErrors[0].toStdString();
    EXPECT_EQ(f.hallOfFame[0].Line, " 1. Nagix............50000") << "the shipped table shows";
    EXPECT_EQ(screen.askedNames.size(), 1u);
    EXPECT_TRUE(message.contains("ne peut pas être gardé")) << message.toStdString();
    EXPECT_EQ(errors.size(), startErrors.size() + 1) << "nothing else was said";
    EXPECT_EQ(f.Mode, 0) << "back on the intro";
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(resetTable())));
}

// ---- The game over meets the file as it is at that moment ----

// Another copy changed the table since this one started: the points are
// compared with the file's table at the game over, not with the one read at
// start-up. Better scores saved meanwhile mean no applause and no name; a
// reset meanwhile lets a score that now ranks be offered and kept.
TEST_F(HallOfFameGameOver, TheRecordCheckReadsTheFileAsItIsAtTheGameOver)
{
    struct Case {
        const char *what;
        std::vector<Entry> atStart;
        std::function<void()> meanwhile;
        int32_t points;
        bool offered;
    };
    std::vector<Entry> high;
    for (int k = 0; k < 10; ++k)
        high.push_back({QStringLiteral("High%1").arg(k), 900000 - 1000 * k});
    const Case cases[] = {
        {"better scores saved elsewhere", resetTable(), [] { betterScoresSavedElsewhere(70000); }, 5000, false},
        {"a reset elsewhere", high, [] { ASSERT_TRUE(inAnotherCopy([] { HallOfFame().ResetScores(); })); }, 45000,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.WriteLines("scores.txt", fileLines(c.atStart));
        Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
        c.meanwhile();
        f.SetPoints(0, c.points);
        f.SetLives(0, 1);
        screen.askedNames.clear();
        screen.namesToGive = {"Alice"};
        RunOutOfTime();
        EXPECT_EQ(screen.askedNames.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(sound.Count("applause sync"), c.offered ? 1 : 0);
        const QStringList file = LoadTextLines(dir.File("scores.txt"));
        EXPECT_EQ(file.contains(QStringLiteral("Alice=%1").arg(c.points)), c.offered) << file.join(' ').toStdString();
        EXPECT_EQ(f.Mode, 0);
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        std::array<Score, 11> onDisk{};
        ReadTable(file, onDisk);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(screen.drawing.PageLines.value(k), onDisk[k].Line) << "the page shows the table the check read";
    }
}

// Better scores saved elsewhere while the name is typed: the record is not
// there, one line says so, and the page shows the table that was saved.
TEST_F(HallOfFameGameOver, ARecordThatNoLongerRanksWhenTheNameIsTypedIsSaid)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    f.SetPoints(0, 5000);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    screen.onAskName = [] { betterScoresSavedElsewhere(70000); };
    RunOutOfTime();
    ASSERT_EQ(screen.askedNames.size(), 1u);
    ASSERT_EQ(errors.size(), 1u) << "one line says so";
    EXPECT_TRUE(errors[0].contains("5000 points de « Alice » n'entrent plus")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(dir.File("scores.txt"))) << errors[0].toStdString();
    EXPECT_FALSE(LoadTextLines(dir.File("scores.txt")).join(' ').contains("Alice"));
    EXPECT_EQ(f.hallOfFame[9].Points, 70000);
    EXPECT_EQ(screen.drawing.PageLines.value(9), f.hallOfFame[9].Line) << "the page shows the table saved";
}

// With no scores file at all, nothing blocks: start-up shows the default
// table without a box, a record creates the file from it, and the reset
// writes the default table.
TEST_F(HallOfFameGameOver, WithoutAScoresFileARecordAndTheResetMakeIt)
{
    dir.Remove("scores.txt");
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(f.hallOfFame[0].Line, " 1. Nagix............50000");
    f.SetPoints(0, 4500);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    RunOutOfTime();
    std::vector<Entry> expected = resetTable();
    expected.insert(expected.begin() + 6, Entry{"Alice", 4500});
    expected.pop_back();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));

    dir.Remove("scores.txt");
    f.ResetScores();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(resetTable())));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// A scores file that is there but cannot be read is never destroyed: the
// next record puts it aside under a free name (an older copy put aside,
// even a folder that is not empty, never blocks it), says so once in
// French, and the new table takes its place.
TEST_F(HallOfFameGameOver, AnUnreadableScoresFileIsPutAsideBeforeARecordIsSaved)
{
    struct Case {
        const char *what;
        std::function<void()> make;
        const char *aside;
    };
    const Case cases[] = {
        {"a folder that is not empty",
         [&] {
             ASSERT_TRUE(QDir().mkdir(dir.File("scores.txt")));
             dir.Write("scores.txt/kept.txt", "x");
         },
         "scores.txt.damaged"},
        {"too large", [&] { dir.Write("scores.txt", QByteArray(MaxTextFileBytes + 1, 'x')); }, "scores.txt.damaged-2"},
        {"too large again", [&] { dir.Write("scores.txt", QByteArray(MaxTextFileBytes + 2, 'y')); },
         "scores.txt.damaged-3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.Remove("scores.txt");
        c.make();
        errors.clear();
        Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
        EXPECT_EQ(errors.size(), 1u) << "start-up says the file cannot be read";
        errors.clear();
        f.SetPoints(0, 99999);
        f.SetLives(0, 1);
        screen.namesToGive = {"Alice"};
        RunOutOfTime();
        const QString aside = dir.File(QString::fromLatin1(c.aside));
        ASSERT_EQ(errors.size(), 1u) << "told once";
        EXPECT_TRUE(errors[0].contains(aside + " ;")) << errors[0].toStdString();
        EXPECT_FALSE(errors[0].contains("erreur")) << "in French: " << errors[0].toStdString();
        EXPECT_TRUE(QFileInfo::exists(aside));
        std::vector<Entry> expected = resetTable();
        expected.insert(expected.begin(), Entry{"Alice", 99999});
        expected.pop_back();
        EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
    }
    EXPECT_TRUE(QFileInfo::exists(dir.File("scores.txt.damaged/kept.txt"))) << "no copy put aside is destroyed";
    EXPECT_EQ(readBytes(dir.File("scores.txt.damaged-2")), QByteArray(MaxTextFileBytes + 1, 'x'));
}

// One failed save does not end the game over: player 1's failure is shown,
// then player 2 is still offered theirs, which is saved.
TEST_F(HallOfFameGameOver, EachPlayersRecordIsOfferedAndSavedOnItsOwn)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), 2);
    f.SetPoints(0, 99999);
    f.SetPoints(1, 88888);
    f.SetLives(0, 1);
    f.SetLives(1, 0);
    screen.namesToGive = {"Alice", "Bob"};
    std::unique_ptr<ResourceLimit> diskFull;
    screen.onAskName = [&] {
        // Player 1's save finds the disk full; player 2's does not.
        if (diskFull)
            diskFull.reset();
        else
            diskFull = std::make_unique<ResourceLimit>(RLIMIT_FSIZE, 16);
    };
    RunOutOfTime();
    diskFull.reset();
    ASSERT_EQ(screen.askedNames.size(), 2u) << "player 2 is still asked";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(dir.File("scores.txt"))) << errors[0].toStdString();
    std::vector<Entry> expected = resetTable();
    expected.insert(expected.begin(), Entry{"Bob", 88888});
    expected.pop_back();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(expected)));
    EXPECT_EQ(f.Mode, 0);
}

// A copy stopped while it holds the folder (Ctrl+Z, a debugger): start-up
// does not wait for it; a record neither waits nor lets events run inside
// the game over: it is shown and kept in this copy at once, retried from
// the event loop, said once when the folder has stayed held for seconds,
// and saved once the folder is free. Quitting waits a bounded time from
// the event loop too, and says once what could not be saved.
TEST_F(HallOfFameGameOver, ARecordMadeWhileAStoppedCopyHoldsTheFolderIsSavedWhenItIsFree)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    StoppedCopy stopped(dir.Path());

    Game &f = Open(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    EXPECT_EQ(system.TotalSleep(), 0) << "start-up never waits";
    EXPECT_TRUE(errors.empty());
    StartNewGame();
    Forget();
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    RunOutOfTime();
    const QByteArray before = crLfFile(fileLines(resetTable()));
    EXPECT_EQ(readBytes(dir.File("scores.txt")), before);
    EXPECT_EQ(system.TotalSleep(), 0) << "the game over does not wait for the folder";
    EXPECT_EQ(system.Count("pump"), 1) << "nor lets events run inside the save: the step's own pump only";
    EXPECT_TRUE(errors.empty()) << "a moment's wait is not worth a box";
    EXPECT_EQ(f.hallOfFame[0].Line, " 1. Alice............99999") << "shown while it waits";
    EXPECT_EQ(screen.drawing.PageLines.value(0), f.hallOfFame[0].Line);
    EXPECT_EQ(f.Mode, 0);
    EXPECT_TRUE(f.hallOfFame.HasPending());

    system.RunLaterCalls([&] { return !errors.empty(); });
    ASSERT_EQ(errors.size(), 1u) << "said once the folder stays held";
    EXPECT_TRUE(errors[0].contains(dir.Path())) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("occupé")) << errors[0].toStdString();
    EXPECT_GE(system.TotalLater(), 2000) << "only after seconds";
    EXPECT_LE(system.TotalLater(), 2300);

    Forget();
    bool quit = false;
    f.hallOfFame.SaveBeforeQuitting([&] { quit = true; });
    EXPECT_FALSE(quit) << "never from inside the call";
    system.RunLaterCalls([&] { return quit; });
    EXPECT_TRUE(quit);
    EXPECT_LE(system.TotalLater(), 3100) << "quitting does not hang on a stopped copy";
    EXPECT_EQ(system.TotalSleep(), 0);
    ASSERT_EQ(errors.size(), 2u) << "one box";
    EXPECT_TRUE(errors[1].contains("n'ont pas pu")) << errors[1].toStdString();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), before) << "still busy";

    // The game did not end after all (a test's window lives on): the change
    // still waits, and is saved once the folder is free.
    f.hallOfFame.ResetScores();
    stopped.Release();
    system.RunLaterCalls([&] { return !f.hallOfFame.HasPending(); });
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(resetTable()))) << "saved once the folder is free";
    EXPECT_EQ(errors.size(), 2u) << "nothing more is said";
    EXPECT_FALSE(f.hallOfFame.HasPending());
}

// Root run with another user's home (sudo -E, su -m) on an account with no
// ~/.local yet: nothing is made in that home, one box says so, the shipped
// table shows, and a record says that it cannot be kept.
TEST_F(HallOfFameGameOver, RunWithAnotherUsersHomeTheGameMakesNothingThere)
{
    QTemporaryDir home;
    if (!GiveToAnotherUser(home.path()))
        GTEST_SKIP() << "only root can give a folder to another user";
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    // A game installed for everyone: its folder is not the player's own.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 0777), 0);
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    const std::vector<QString> startErrors = errors;
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    RunOutOfTime();
    qputenv("XDG_DATA_HOME", oldXdg);
    qputenv("HOME", oldHome);
    ::chmod(QFile::encodeName(dir.Path()).constData(), 0700);

    ASSERT_EQ(startErrors.size(), 1u) << "said once";
    EXPECT_TRUE(startErrors[0].contains("appartient à un autre utilisateur")) << startErrors[0].toStdString();
    EXPECT_TRUE(startErrors[0].contains(home.path() + "/")) << startErrors[0].toStdString();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "nothing is made in the other user's home";
    EXPECT_EQ(f.hallOfFame[0].Line, " 1. Nagix............50000") << "the shipped table shows";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1].contains("ne peut pas être gardé")) << errors[1].toStdString();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(resetTable()))) << "saving nothing";
}

// A data folder named by bytes that are not UTF-8 (XDG_DATA_HOME set on a
// Latin-1 system) keeps the record in that very folder, not in a look-alike.
TEST_F(HallOfFameGameOver, ARecordIsKeptInAnXdgDataHomeNamedInLatin1)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    const QByteArray dataHome = QFile::encodeName(dir.Path()) + "/donn\xE9" "es";
    ASSERT_EQ(::mkdir(dataHome.constData(), 0700), 0);
    // Qt cannot name this folder to remove it.
    const std::unique_ptr<const char, void (*)(const char *)> removed(dataHome.constData(), [](const char *path) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    });
    // Everyone may add files to the game's folder: it is not the player's own.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 01777), 0);
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome);
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    QString message;
    try {
        RunOutOfTime();
    } catch (const PlatformError &error) {
        message = QString::fromStdString(error.what());
    }
    qputenv("XDG_DATA_HOME", oldXdg);
    ::chmod(QFile::encodeName(dir.Path()).constData(), 0700);

    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    QByteArray kept(256, '\0');
    const int fd = ::open((dataHome + "/nagix/scores.txt").constData(), O_RDONLY);
    ASSERT_GE(fd, 0) << "no table in the folder XDG_DATA_HOME names";
    kept.truncate(std::max<ssize_t>(0, ::read(fd, kept.data(), static_cast<size_t>(kept.size()))));
    ::close(fd);
    EXPECT_TRUE(kept.startsWith("Alice=99999\r\n")) << kept.toStdString();
}

// ---- What a desktop session does to the table ----

namespace {
// The table of a game in which both players made records.
std::vector<Entry> withRecords(std::vector<Entry> table, const std::vector<Entry> &records)
{
    for (const Entry &record : records) {
        auto at = std::find_if(table.begin(), table.end(), [&](const Entry &e) { return e.points < record.points; });
        table.insert(at, record);
        table.pop_back();
    }
    return table;
}
} // namespace

// Both players make records while another copy holds the folder: the game
// over neither waits nor lets events run, each player is asked in turn and
// each record waits under its own name; the game then ends (the window is
// closed) and both are saved once the folder is free.
TEST_F(HallOfFameGameOver, TwoRecordsMadeWhileTheFolderIsHeldKeepTheirOwnNames)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    StoppedCopy stopped(dir.Path());
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), 2);
    f.SetPoints(0, 99999);
    f.SetPoints(1, 88888);
    f.SetLives(0, 1);
    f.SetLives(1, 0);
    screen.namesToGive = {"Alice", "Bob"};
    // Player 2 takes seconds to type: the retries go on meanwhile, but no
    // box comes over the dialog.
    std::size_t saidDuringTheDialog = 0;
    screen.onAskName = [&] {
        if (screen.askedNames.size() != 2)
            return;
        const uint32_t opened = system.now;
        system.RunLaterCalls([&] { return system.now - opened >= 3000; });
        saidDuringTheDialog = errors.size();
    };
    RunOutOfTime();
    ASSERT_EQ(screen.askedNames.size(), 2u) << "player 2 is asked too";
    EXPECT_EQ(system.TotalSleep(), 0);
    EXPECT_EQ(saidDuringTheDialog, 0u);
    EXPECT_EQ(f.hallOfFame[0].Line, " 1. Alice............99999");
    EXPECT_EQ(f.hallOfFame[1].Line, " 2. Bob..............88888");
    system.RunLaterCalls([&] { return !errors.empty(); }, 20);
    ASSERT_EQ(errors.size(), 1u) << "said once the game over is done";
    EXPECT_TRUE(errors[0].contains("occupé")) << errors[0].toStdString();
    errors.clear();

    f.AbandonGame(); // the window closes
    bool quit = false;
    f.hallOfFame.SaveBeforeQuitting([&] { quit = true; });
    system.RunLaterCalls({}, 10);
    stopped.Release();
    system.RunLaterCalls([&] { return quit; });
    ASSERT_TRUE(quit);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(readBytes(dir.File("scores.txt")),
              crLfFile(fileLines(withRecords(resetTable(), {{"Alice", 99999}, {"Bob", 88888}}))));
}

// The game ends during player 1's dialog (a logout, kill): the dialog
// closes without OK and no other is asked that would not show; every record
// is kept, none under another player's name.
TEST_F(HallOfFameGameOver, AGameEndedDuringTheRecordDialogAsksNoOtherAndKeepsEveryRecord)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), 2);
    f.SetPoints(0, 99999);
    f.SetPoints(1, 88888);
    f.SetLives(0, 1);
    f.SetLives(1, 0);
    screen.onAskName = [&] { f.AbandonGame(); };
    RunOutOfTime();
    EXPECT_EQ(screen.askedNames.size(), 1u) << "no dialog after the game ended";
    EXPECT_EQ(sound.Count("applause sync"), 1);
    EXPECT_EQ(readBytes(dir.File("scores.txt")),
              crLfFile(fileLines(withRecords(resetTable(), {{"", 99999}, {"", 88888}}))));
}

// A lock file removed or replaced while copies run (a clean-up of hidden
// files, a sync tool, a backup restored): a copy started afterwards locks a
// new file, and this copy takes turns with it on that one.
TEST_F(HallOfFameGameOver, ALockFileRemovedOrReplacedWhileCopiesRunStillMakesThemTakeTurns)
{
    struct Case {
        const char *what;
        std::function<void(const QString &lock)> change;
    };
    const Case cases[] = {
        {"removed", [](const QString &lock) { ASSERT_TRUE(QFile::remove(lock)); }},
        {"replaced by a copy", [](const QString &lock) {
             ASSERT_TRUE(QFile::copy(lock, lock + ".old"));
             ASSERT_EQ(::rename(QFile::encodeName(lock + ".old").constData(), QFile::encodeName(lock).constData()), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.WriteLines("scores.txt", fileLines(resetTable()));
        errors.clear();
        Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
        c.change(dir.File(".nagix-lock"));
        StoppedCopy other(dir.Path()); // started afterwards, in the middle of its save
        f.SetPoints(0, 99999);
        f.SetLives(0, 1);
        screen.namesToGive = {"Alice"};
        RunOutOfTime();
        EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(resetTable()))) << "not while the other saves";
        EXPECT_TRUE(f.hallOfFame.HasPending());
        other.Release();
        system.RunLaterCalls([&] { return !f.hallOfFame.HasPending(); });
        EXPECT_EQ(readBytes(dir.File("scores.txt")),
                  crLfFile(fileLines(withRecords(resetTable(), {{"Alice", 99999}}))));
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

// Another program's lease on the file (a network share's oplock, a sync
// tool): the open fails at once; the record waits and is saved once the
// lease is given up, never thrown away.
TEST_F(HallOfFameGameOver, ALeaseOfAnotherProgramMakesTheRecordWaitNotFail)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::signal(SIGIO, SIG_IGN); // asked to give the lease up: it does not
        const int fd = ::open(QFile::encodeName(dir.File("scores.txt")).constData(), O_RDWR);
        const bool leased = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
        (void)!::write(ready[1], leased ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (byte != 'y') {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        GTEST_SKIP() << "this file system gives no leases";
    }
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    RunOutOfTime();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_TRUE(f.hallOfFame.HasPending()) << "the record waits";
    EXPECT_EQ(f.hallOfFame[0].Line, " 1. Alice............99999");
    system.RunLaterCalls([&] { return !errors.empty(); });
    ASSERT_EQ(errors.size(), 1u) << "said once it stays held";
    EXPECT_TRUE(errors[0].contains("autre programme")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(dir.File("scores.txt"))) << errors[0].toStdString();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    system.RunLaterCalls([&] { return !f.hallOfFame.HasPending(); });
    EXPECT_EQ(readBytes(dir.File("scores.txt")), crLfFile(fileLines(withRecords(resetTable(), {{"Alice", 99999}}))));
    EXPECT_EQ(errors.size(), 1u);
}

// An unreadable table: the record is decided against the table the save
// starts from (the default one), which the page shows; a score that does
// not enter it is not offered, and no other copy is blamed.
TEST_F(HallOfFameGameOver, AnUnreadableTableDecidesTheRecordAgainstTheTableTheSaveStartsFrom)
{
    dir.Write("scores.txt", QByteArray(MaxTextFileBytes + 1, 'x'));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    errors.clear();
    f.SetPoints(0, 500); // more than an empty table's, less than the default's
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    RunOutOfTime();
    EXPECT_TRUE(screen.askedNames.empty());
    EXPECT_EQ(sound.Count("applause sync"), 0);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(screen.drawing.PageLines.value(9), "10. Nagix.............1000") << "the table it was measured against";
}

// A full disk while a damaged file is replaced: the save fails with one
// message, and scores.txt stays where and as it was; nothing is put aside.
TEST_F(HallOfFameGameOver, AFullDiskLeavesADamagedFileWhereAndAsItWas)
{
    QStringList lines = fileLines(resetTable());
    lines[2] = "garbage without an equals sign";
    dir.WriteLines("scores.txt", lines);
    const QByteArray before = readBytes(dir.File("scores.txt"));
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    errors.clear();
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    {
        const ResourceLimit limit(RLIMIT_FSIZE, 16);
        if (canWriteAFile(dir.File("probe.bin")))
            FAIL() << "this system does not enforce the limit; the case proves nothing";
        RunOutOfTime();
    }
    ASSERT_EQ(errors.size(), 1u) << "one message";
    EXPECT_TRUE(errors[0].contains("plein")) << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains("mis de côté")) << errors[0].toStdString();
    EXPECT_EQ(readBytes(dir.File("scores.txt")), before);
    EXPECT_FALSE(QFileInfo::exists(dir.File("scores.txt.damaged")));
}

// Copies saving in turn are not a stopped copy: while the folder is busy
// but saved into every few hundred milliseconds, a record waits its turn
// without a word for as long as the saves ahead of it take; only a holder
// that keeps the folder for seconds without saving is said.
TEST_F(HallOfFameGameOver, CopiesSavingInTurnAreNotTakenForAStoppedOne)
{
    dir.WriteLines("scores.txt", fileLines(resetTable()));
    RealWaits waits;
    SetSystemForTests(&waits);
    Game &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    constexpr int Ahead = 6;
    constexpr int HeldFor = 450; // milliseconds each copy ahead holds the folder
    int lined[2];
    ASSERT_EQ(::pipe(lined), 0);
    std::vector<pid_t> copies;
    for (int i = 0; i < Ahead; ++i) {
        const pid_t copy = ::fork();
        ASSERT_GE(copy, 0);
        if (copy == 0) {
            PlayerFolder folder(dir.Path());
            bool told = false;
            for (;;) {
                std::optional<PlayerFolder::Hold> hold = folder.TryHold();
                if (!told)
                    (void)!::write(lined[1], "l", 1); // holding or in line now
                told = true;
                if (hold) {
                    ::usleep(HeldFor * 1000);
                    QStringList table = LoadTextLines(dir.File("scores.txt"));
                    table[9] = QStringLiteral("Copy%1=%2").arg(i).arg(1000 + i);
                    folder.Replace("scores.txt", EncodeTextLines(table));
                    ::_exit(0);
                }
                ::usleep(2000);
            }
        }
        copies.push_back(copy);
        char byte = 0;
        ASSERT_EQ(::read(lined[0], &byte, 1), 1) << "copy " << i << " lined up";
    }
    f.SetPoints(0, 99999);
    f.SetLives(0, 1);
    screen.namesToGive = {"Alice"};
    const uint32_t start = waits.TickCount();
    f.StartTick = start - 10000 * 10u; // the clock past its limit
    FireTimer();
    waits.RunLaterCalls([&] { return !f.hallOfFame.HasPending(); });
    const uint32_t waited = waits.TickCount() - start;
    for (const pid_t copy : copies)
        ::waitpid(copy, nullptr, 0);
    ::close(lined[0]);
    ::close(lined[1]);
    SetSystemForTests(&system);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_GE(waited, static_cast<uint32_t>((Ahead - 1) * HeldFor)) << "the copies ahead went first";
    EXPECT_LE(waited, static_cast<uint32_t>(Ahead * HeldFor + 1500)) << "no longer than the saves ahead of it";
    const QStringList file = LoadTextLines(dir.File("scores.txt"));
    EXPECT_EQ(file.value(0), "Alice=99999");
}
