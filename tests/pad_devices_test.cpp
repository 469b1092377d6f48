// Whether SDL's controller layer is worth opening is told from the system's
// device folders: a pad on the system must always be found, and a machine
// with only a keyboard and a mouse must not load SDL for nothing.

#include "app/PadDevices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, QByteArray>>; // file name, contents

const QByteArray Fifo = "<fifo>";

// A fake /dev/input and /run/udev/data, either of which may be missing.
class DeviceFolders {
public:
    std::string Input() const { return (root_.path() + QStringLiteral("/input")).toStdString(); }
    std::string Udev() const { return (root_.path() + QStringLiteral("/udev")).toStdString(); }

    // In the input folder, an empty entry named as a device node stands for
    // a character device (a link to /dev/null: only root may make device
    // nodes), `Fifo` for a FIFO under that name; anything else is a plain
    // file.
    void Add(const std::string &folder, const QString &name, const QByteArray &contents = {}) const
    {
        QDir().mkpath(QString::fromStdString(folder));
        const std::string path = folder + '/' + name.toStdString();
        if (folder == Input() && contents == Fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
            return;
        }
        if (folder == Input() && contents.isEmpty()
            && (name.startsWith(QStringLiteral("event")) || name.startsWith(QStringLiteral("js")))) {
            ASSERT_EQ(symlink("/dev/null", path.c_str()), 0) << path;
            return;
        }
        QFile file(QString::fromStdString(folder) + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void Remove(const std::string &folder, const QString &name) const
    {
        ASSERT_TRUE(QFile::remove(QString::fromStdString(folder) + QLatin1Char('/') + name));
    }
    // Both folders last changed an hour ago, as on a machine long running.
    void Age() const
    {
        const timespec hourAgo{time(nullptr) - 3600, 0};
        const timespec times[2] = {hourAgo, hourAgo};
        for (const std::string &folder : {Input(), Udev()})
            ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
    }

private:
    QTemporaryDir root_;
};

const QByteArray Keyboard = "E:ID_INPUT=1\nE:ID_INPUT_KEY=1\nE:ID_INPUT_KEYBOARD=1\nG:seat\n";
const QByteArray Mouse = "E:ID_INPUT=1\nE:ID_INPUT_MOUSE=1\n";
const QByteArray Pad = "E:ID_INPUT=1\nE:ID_INPUT_JOYSTICK=1\nG:uaccess\n";

struct FoldersCase {
    const char *name;
    bool inputFolder;
    Entries input;
    bool udevFolder;
    Entries udev;
    bool mayHavePad;
};

void PrintTo(const FoldersCase &c, std::ostream *out)
{
    *out << c.name;
}

class PadDevicesFolders : public ::testing::TestWithParam<FoldersCase> {};

TEST_P(PadDevicesFolders, TellWhetherAPadMayBeThere)
{
    const FoldersCase &c = GetParam();
    DeviceFolders folders;
    if (c.inputFolder)
        QDir().mkpath(QString::fromStdString(folders.Input()));
    if (c.udevFolder)
        QDir().mkpath(QString::fromStdString(folders.Udev()));
    for (const auto &[name, contents] : c.input)
        folders.Add(folders.Input(), name, contents);
    for (const auto &[name, contents] : c.udev)
        folders.Add(folders.Udev(), name, contents);

    PadDevices devices(folders.Input(), folders.Udev());
    EXPECT_EQ(devices.MayHavePad(), c.mayHavePad);
    EXPECT_EQ(devices.MayHavePad(), c.mayHavePad) << "asked again";
}

INSTANTIATE_TEST_SUITE_P(
    PadDevices, PadDevicesFolders,
    ::testing::Values(
        FoldersCase{"NoInputDeviceAtAll", false, {}, true, {{"c13:70", Pad}}, false},
        FoldersCase{"KeyboardAndMouseOnly", true, {{"event0", {}}, {"event1", {}}, {"mice", {}}}, true,
                    {{"c13:64", Keyboard}, {"c13:65", Mouse}, {"+input:input3", Keyboard}}, false},
        FoldersCase{"APadMarkedByUdev", true, {{"event0", {}}, {"event5", {}}}, true,
                    {{"c13:64", Keyboard}, {"c13:69", Pad}}, true},
        FoldersCase{"AJoystickInterfaceUdevDidNotMark", true, {{"event0", {}}, {"js0", {}}}, true,
                    {{"c13:64", Keyboard}}, true},
        FoldersCase{"AMarkOnWhatIsNoInputNode", true, {{"event0", {}}}, true,
                    {{"c13:64", Keyboard}, {"c189:5", Pad}, {"n3", Pad}}, false},
        FoldersCase{"AMarkThatSaysNo", true, {{"event0", {}}}, true,
                    {{"c13:64", "E:ID_INPUT_JOYSTICK=0\nE:ID_INPUT_JOYSTICK=1x\n"}}, false},
        FoldersCase{"NoUdevDatabaseButAnEventNodeToOpen", true, {{"event7", {}}}, false, {}, true},
        FoldersCase{"NoUdevDatabaseAndNoEventNode", true, {{"by-id", {}}, {"mice", {}}}, false, {}, false},
        // A FIFO blocks whoever opens it: SDL would freeze the window.
        FoldersCase{"AFifoNamedLikeAJoystick", true, {{"js0", Fifo}}, true, {{"c13:64", Keyboard}}, false},
        FoldersCase{"AFifoNamedLikeAnEventNodeWithoutUdev", true, {{"event0", Fifo}}, false, {}, false},
        FoldersCase{"APlainFileNamedLikeAnEventNodeWithoutUdev", true, {{"event3", "x"}}, false, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A pad plugged in is seen at the next look, and no more once unplugged,
// though the answer of folders that have not changed is kept: the
// answer follows the folders as the kernel and udev write them.
TEST(PadDevices, APadPluggedInAndOutIsSeenAtTheNextLook)
{
    DeviceFolders folders;
    folders.Add(folders.Input(), QStringLiteral("event0"));
    folders.Add(folders.Udev(), QStringLiteral("c13:64"), Keyboard);
    folders.Age();
    PadDevices devices(folders.Input(), folders.Udev());
    EXPECT_FALSE(devices.MayHavePad());

    folders.Add(folders.Input(), QStringLiteral("event9"));
    EXPECT_FALSE(devices.MayHavePad()) << "the node is there before udev has marked it";
    folders.Add(folders.Udev(), QStringLiteral("c13:73"), Pad);
    EXPECT_TRUE(devices.MayHavePad());
    folders.Age();
    EXPECT_TRUE(devices.MayHavePad());

    folders.Remove(folders.Udev(), QStringLiteral("c13:73"));
    folders.Remove(folders.Input(), QStringLiteral("event9"));
    EXPECT_FALSE(devices.MayHavePad());
}

} // namespace
