#include "halloffame/ScoresLocation.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

const QByteArray ShippedTable = "Nagix=50000\r\nNagix=40000\r\n";

// A game folder holding the shipped table, and a player's home beside it.
class ScoresLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(gameDir));
        writeBytes(gameDir + "scores.txt", ShippedTable);
    }

    QString errorOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const PlatformError &error) {
            return QString::fromStdString(error.what());
        }
        return QString();
    }

    QTemporaryDir root;
    const QString gameDir = root.path() + "/usr/lib/nagix/";
    const QString playerDir = root.path() + "/home/.local/share/nagix/";
};
} // namespace

TEST(PlayerDataFolder, FollowsXdgDataHomeAndFallsBackToLocalShare)
{
    struct Case {
        const char *xdgDataHome;
        const char *home;
        const char *expected;
    };
    const Case cases[] = {
        {"/data/ann", "/home/ann", "/data/ann/nagix/"},
        {"/data/ann/", "/home/ann", "/data/ann/nagix/"},
        {"", "/home/ann", "/home/ann/.local/share/nagix/"},
        {"", "/home/ann/", "/home/ann/.local/share/nagix/"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"data/ann", "/home/ann", "/home/ann/.local/share/nagix/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + c.xdgDataHome + " HOME=" + c.home);
        EXPECT_EQ(PlayerDataDir(c.xdgDataHome, c.home).toStdString(), c.expected);
    }
}

// The user-prefix install and ./play.sh keep their scores where they were.
TEST_F(ScoresLocation, AWritableGameFolderKeepsTheScoresBesideTheProgram)
{
    EXPECT_EQ(ScoresFileFor(gameDir, true, playerDir), gameDir + "scores.txt");
    EXPECT_FALSE(QFileInfo::exists(playerDir)) << "nothing is created in the player's folder";
}

// Under /usr the first record would otherwise be lost: the player's own copy
// starts as the shipped table.
TEST_F(ScoresLocation, AReadOnlyGameFolderMovesTheScoresToThePlayersFolderSeededFromTheShippedTable)
{
    const QString file = ScoresFileFor(gameDir, false, playerDir);
    EXPECT_EQ(file, playerDir + "scores.txt");
    EXPECT_EQ(readBytes(file), ShippedTable);
    EXPECT_EQ(readBytes(gameDir + "scores.txt"), ShippedTable) << "the shipped table is left as it was";
}

TEST_F(ScoresLocation, ThePlayersOwnTableIsNeverReplacedByTheShippedOne)
{
    ASSERT_TRUE(QDir().mkpath(playerDir));
    writeBytes(playerDir + "scores.txt", "Ann=99999\r\n");
    EXPECT_EQ(ScoresFileFor(gameDir, false, playerDir), playerDir + "scores.txt");
    EXPECT_EQ(readBytes(playerDir + "scores.txt"), QByteArray("Ann=99999\r\n"));
}

TEST_F(ScoresLocation, ACopyThatCannotBeMadeIsAnErrorNamingWhatFailed)
{
    struct Case {
        const char *what;
        std::function<void()> spoil;
        QString playerFolder;
        QString named;
    };
    const QString blockedDir = root.path() + "/blocked/nagix/";
    const Case cases[] = {
        {"the shipped table is missing", [this] { QFile::remove(gameDir + "scores.txt"); }, playerDir,
         gameDir + "scores.txt"},
        // A file where the player's folder should be: no folder can be made.
        {"the player's folder cannot be made", [this] { writeBytes(root.path() + "/blocked", "x"); }, blockedDir,
         blockedDir},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.spoil();
        const QString message = errorOf([&] { ScoresFileFor(gameDir, false, c.playerFolder); });
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.playerFolder + "scores.txt")) << "no half-made table is left";
    }
}

TEST_F(ScoresLocation, AFolderIsWritableOnlyWhenFilesCanBeCreatedInIt)
{
    EXPECT_TRUE(FolderIsWritable(gameDir));
    EXPECT_FALSE(FolderIsWritable(root.path() + "/missing/"));
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder; the read-only case needs an ordinary user";
    ASSERT_EQ(chmod(QFile::encodeName(gameDir).constData(), 0555), 0);
    EXPECT_FALSE(FolderIsWritable(gameDir));
    chmod(QFile::encodeName(gameDir).constData(), 0755);
}
