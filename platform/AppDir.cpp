#include "platform/AppDir.h"

#include "platform/FileName.h"

#include <filesystem>
#include <system_error>

namespace {
QString &testOverride()
{
    static QString dir;
    return dir;
}

QString withTrailingSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

QString AppDir()
{
    if (!testOverride().isEmpty())
        return testOverride();
    // Read from the kernel's link to the running image, with every symbolic
    // link resolved: neither the working directory nor argv[0] matters.
    static const QString dir = [] {
        std::error_code error;
        const auto exe = std::filesystem::canonical("/proc/self/exe", error);
        if (error)
            return QStringLiteral("./");
        return withTrailingSlash(FileNameFromBytes(QByteArray::fromStdString(exe.parent_path().native())));
    }();
    return dir;
}

QString AppDirFile(const QString &name)
{
    return AppDir() + name;
}

void SetAppDirForTests(const QString &dir)
{
    testOverride() = dir.isEmpty() ? QString() : withTrailingSlash(dir);
}
