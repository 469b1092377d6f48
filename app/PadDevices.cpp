#include "app/PadDevices.h"

#include "platform/Errors.h"
#include "platform/FileDescriptor.h"
#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace {
constexpr std::string_view JoystickMark = "E:ID_INPUT_JOYSTICK=1";
// A device's entry in udev's database is a few hundred bytes.
constexpr qint64 MaxEntryBytes = 64 * 1024;
// A folder changed within this many seconds may change again under the
// same time stamp: its answer is not kept.
constexpr time_t SettleSeconds = 2;

std::optional<timespec> changeTime(const std::string &folder)
{
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return status.st_mtim;
}

bool settled(const std::optional<timespec> &changed)
{
    return !changed || changed->tv_sec + SettleSeconds < time(nullptr);
}

struct FolderCloser {
    void operator()(DIR *folder) const { closedir(folder); }
};

// Whether any entry of `folder` satisfies `test`, given its name.
bool anyEntry(const std::string &folder, const std::function<bool(std::string_view)> &test)
{
    const std::unique_ptr<DIR, FolderCloser> entries(opendir(folder.c_str()));
    if (!entries)
        return false;
    while (const dirent *entry = readdir(entries.get())) {
        if (test(entry->d_name))
            return true;
    }
    return false;
}

bool numbered(std::string_view name, std::string_view prefix)
{
    return name.size() > prefix.size() && name.starts_with(prefix)
           && name.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos;
}

// Whether the file at `path` has a line that is exactly `line`.
bool hasLine(const std::string &path, std::string_view line)
{
    QByteArray text;
    try {
        text = ReadDataFile(QString::fromStdString(path), MaxEntryBytes);
    } catch (const PlatformError &) {
        return false; // gone meanwhile, or not a plain file
    }
    const QList<QByteArray> lines = text.split('\n');
    return std::any_of(lines.begin(), lines.end(),
                       [line](const QByteArray &each) { return std::string_view(each.constData(), each.size()) == line; });
}
} // namespace

bool PadDevices::Stamp::operator==(const Stamp &other) const
{
    const auto same = [](const std::optional<timespec> &a, const std::optional<timespec> &b) {
        return a.has_value() == b.has_value() && (!a || (a->tv_sec == b->tv_sec && a->tv_nsec == b->tv_nsec));
    };
    return same(input, other.input) && same(udev, other.udev);
}

PadDevices::PadDevices(std::string inputFolder, std::string udevFolder)
    : inputFolder_(std::move(inputFolder)), udevFolder_(std::move(udevFolder))
{
}

bool PadDevices::MayHavePad()
{
    const Stamp now = stamp();
    if (seen_ && *seen_ == now)
        return answer_;
    answer_ = read();
    seen_.reset();
    if (settled(now.input) && settled(now.udev))
        seen_ = now;
    return answer_;
}

PadDevices::Stamp PadDevices::stamp() const
{
    return {changeTime(inputFolder_), changeTime(udevFolder_)};
}

bool PadDevices::read() const
{
    if (!changeTime(inputFolder_))
        return false; // no input device at all
    if (joystickInterface())
        return true;
    if (changeTime(udevFolder_))
        return markedAsJoystick();
    return openableEventNode();
}

namespace {
// Only a character device can be a pad's node. Anything else under a
// node's name (a FIFO, which blocks whoever opens it until a writer comes)
// is no pad: SDL would open it without O_NONBLOCK on the window's thread.
bool characterDevice(const std::string &path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}
} // namespace

bool PadDevices::joystickInterface() const
{
    return anyEntry(inputFolder_, [this](std::string_view name) {
        return numbered(name, "js") && characterDevice(inputFolder_ + '/' + std::string(name));
    });
}

// Input device nodes have the character major 13: their entries are c13:N.
bool PadDevices::markedAsJoystick() const
{
    return anyEntry(udevFolder_, [this](std::string_view name) {
        return name.starts_with("c13:") && hasLine(udevFolder_ + '/' + std::string(name), JoystickMark);
    });
}

bool PadDevices::openableEventNode() const
{
    return anyEntry(inputFolder_, [this](std::string_view name) {
        if (!numbered(name, "event"))
            return false;
        const std::string path = inputFolder_ + '/' + std::string(name);
        if (!characterDevice(path))
            return false; // never opened: a FIFO would hold whoever opens it
        const FileDescriptor node(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        struct stat status {};
        return node.get() >= 0 && fstat(node.get(), &status) == 0 && S_ISCHR(status.st_mode);
    });
}
