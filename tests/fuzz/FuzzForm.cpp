/*
 * Builds, on first use, the one window that fuzzing inputs share, and writes those inputs into its
 * data folder. The fakes, the folder and the silent dialogs are installed before the form is made,
 * so its start-up already runs against them.
 */
#include "fuzz/FuzzForm.h"

#include "platform/AppDir.h"
#include "platform/Application.h"

#include <QFile>

namespace {
// Qt wants the program's arguments to outlive the application object.
int argumentCount = 1;
char programName[] = "nagix_fuzz";
char *arguments[] = {programName, nullptr};
} // namespace

FuzzForm &FuzzForm::Get()
{
    static FuzzForm fuzzForm;
    return fuzzForm;
}

FuzzForm::FuzzForm()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static TApplication application(argumentCount, arguments);
    SetSystemForTests(&system_);
    SetSoundOutputForTests(&sound_);
    SetAppDirForTests(dir_.Path());
    SetErrorBoxForTests([](const QString &) {});
    SetAskNameForTests([](const QString &, const QString &, QString &, TColor, TColor) { return false; });
    form_ = std::make_unique<TForm1>();
}

QString FuzzForm::WriteInput(const char *name, const uint8_t *data, size_t size)
{
    const QString path = dir_.File(QString::fromLatin1(name));
    QFile file(path);
    // Truncating keeps the tail of a longer earlier input out of a shorter one.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    return path;
}
