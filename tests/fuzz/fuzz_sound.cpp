// Sounds: any bytes as a ".wav" file, decoded for the usual device and for
// a rich one, and played through the stream the usual one reads.
#include "app/Sound.h"
#include "platform/Errors.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("effect.wav"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    try {
        const AudioFormat usual;
        ConvertForDevice(LoadWave(path, usual), usual);
    } catch (const PlatformError &) {
    }
    // Only loaded: ten seconds converted for it would slow every run.
    try {
        LoadWave(path, AudioFormat{48000, 0x8120, 6});
    } catch (const PlatformError &) {
    }
    return 0;
}
