// Sounds: any bytes as a ".wav" file, decoded and converted for the usual
// device and for a rich one.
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
    for (const AudioFormat &device : {AudioFormat{}, AudioFormat{48000, 0x8120, 6}}) {
        try {
            LoadWave(path, device);
        } catch (const PlatformError &) {
        }
    }
    return 0;
}
