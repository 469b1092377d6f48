#include "app/MainWindow.h"
#include "app/Sound.h"
#include "app/Application.h"
#include "platform/Errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <SDL.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Each test runs in a process of its own (SDL picks its audio driver once).
namespace {
QString shipped(const char *name)
{
    return QStringLiteral(NAGIX_DATA_DIR "/") + QString::fromLatin1(name);
}

qint64 millisecondsToPlay(const char *name, unsigned flags)
{
    QElapsedTimer clock;
    clock.start();
    PlaySoundFile(shipped(name), flags);
    return clock.elapsed();
}

// Peak of 16-bit samples in a raw recording.
int peakOf(const QByteArray &raw)
{
    int peak = 0;
    const auto *samples = reinterpret_cast<const int16_t *>(raw.constData());
    for (qsizetype i = 0; i < raw.size() / 2; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}
} // namespace

// A synchronous effect holds the game until it has played: SDL's recording
// driver receives the whole sound before the call returns.
TEST(SoundEffects, SyncPlaysTheWholeSoundBeforeReturning)
{
    QTemporaryDir dir;
    const QByteArray recording = (dir.path() + QStringLiteral("/out.raw")).toLocal8Bit();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.constData(), 1);

    const qint64 took = millisecondsToPlay("eat.wav", SND_SYNC);
    EXPECT_GE(took, 170); // "eat" lasts 180 ms
    EXPECT_LT(took, 2000);

    // The recording driver writes through a buffered file: closing the
    // device flushes what it was handed, so the file can be read whole.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    QFile out(QString::fromLocal8Bit(recording));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray raw = out.readAll();
    // 44100 Hz, stereo, 16 bits: 176 bytes per millisecond.
    EXPECT_GE(raw.size(), 170 * 176);
    EXPECT_GT(peakOf(raw), 8000) << "the recording holds the sound, not silence";
}

TEST(SoundEffects, AsyncReturnsWhileTheSoundPlaysOn)
{
    QTemporaryDir dir;
    const QByteArray recording = (dir.path() + QStringLiteral("/out.raw")).toLocal8Bit();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.constData(), 1);
    millisecondsToPlay("move.wav", SND_ASYNC); // opens the device
    EXPECT_LT(millisecondsToPlay("applause.wav", SND_ASYNC), 500) << "applause lasts 2.2 s";
}

// CI machines have no audio device: every request is silent and a
// synchronous one returns at once.
TEST(SoundEffects, WithoutAnyDeviceEveryRequestIsSilentAndImmediate)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_LT(millisecondsToPlay("applause.wav", SND_SYNC), 300);
    EXPECT_LT(millisecondsToPlay("ohno.wav", SND_SYNC), 300);
}

TEST(SoundEffects, MissingOrCorruptFilesPlayNothingAndNeverHang)
{
    QTemporaryDir dir;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QFile corrupt(dir.path() + QStringLiteral("/corrupt.wav"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("RIFF\x10\x00\x00\x00WAVEfmt garbage that is not a sound");
    corrupt.close();

    QElapsedTimer clock;
    clock.start();
    PlaySoundFile(dir.path() + QStringLiteral("/missing.wav"), SND_SYNC);
    PlaySoundFile(corrupt.fileName(), SND_SYNC);
    EXPECT_LT(clock.elapsed(), 300);
}

namespace {
// A copy of a shipped sound with its sample-rate field (bytes 24 to 27)
// set to `rate` Hz.
QString withSampleRate(const QTemporaryDir &dir, const char *name, quint32 rate)
{
    QFile shippedFile(shipped(name));
    shippedFile.open(QIODevice::ReadOnly);
    QByteArray bytes = shippedFile.readAll();
    for (int i = 0; i < 4; ++i)
        bytes[24 + i] = static_cast<char>((rate >> (8 * i)) & 0xFF);
    const QString path = dir.filePath(QStringLiteral("%1-%2Hz.wav").arg(QString::fromLatin1(name)).arg(rate));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
}

long peakMemoryKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

// Four bytes of a sound file once crashed the game: at 1 Hz a short effect
// lasts hours and takes gigabytes once converted. Such a sound is refused
// with an error naming it, once; the game goes on without it, at once and
// without growing.
TEST(SoundEffects, ASoundOfAbsurdLengthIsRefusedOnceByNameAndPlaysNothing)
{
    QTemporaryDir dir;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<QString> errors;
    SetErrorBoxForTests([&](const QString &message) { errors.push_back(message); });
    PlaySoundFile(shipped("move.wav"), SND_ASYNC); // opens the device
    const long memoryBefore = peakMemoryKilobytes();

    for (const auto &[name, rate] : {std::pair{"eat.wav", 1u}, {"power.wav", 1u}, {"eat.wav", 100u}}) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(rate) + " Hz");
        const QString path = withSampleRate(dir, name, rate);
        errors.clear();
        QElapsedTimer clock;
        clock.start();
        PlaySoundFile(path, SND_SYNC);
        PlaySoundFile(path, SND_SYNC);
        EXPECT_LT(clock.elapsed(), 1000);
        ASSERT_EQ(errors.size(), 1u) << "said once";
        EXPECT_TRUE(errors[0].contains(path)) << errors[0].toStdString();
    }
    EXPECT_LT(peakMemoryKilobytes() - memoryBefore, 64 * 1024);
    errors.clear();
    PlaySoundFile(withSampleRate(dir, "eat.wav", 22050), SND_ASYNC);
    EXPECT_TRUE(errors.empty()) << "a sound of a sane rate plays";
    SetErrorBoxForTests({});
}

// The shipped effects convert for the device at their own length; sounds
// beyond any effect's reason are refused, unplayable ones are plain errors.
TEST(SoundEffects, WavesConvertForTheDeviceWithinTheirBounds)
{
    QTemporaryDir dir;
    const AudioFormat device; // 44100 Hz, 16 bits, stereo: 176.4 bytes per ms
    struct Shipped {
        const char *name;
        int milliseconds;
    };
    for (const Shipped &sound : {Shipped{"eat.wav", 180}, Shipped{"applause.wav", 2200}}) {
        const auto samples = LoadWave(shipped(sound.name), device);
        EXPECT_NEAR(static_cast<double>(samples.size()) / 176.4, sound.milliseconds, 20) << sound.name;
    }
    const AudioFormat rich{384000, 0x8120 /* 32-bit float */, 8};
    EXPECT_THROW(LoadWave(shipped("applause.wav"), rich), FileRefused) << "too large once converted";
    EXPECT_THROW(LoadWave(withSampleRate(dir, "eat.wav", 1), device), FileRefused);
    QFile junk(dir.filePath(QStringLiteral("junk.wav")));
    junk.open(QIODevice::WriteOnly);
    junk.write("RIFF\x10\x00\x00\x00WAVEfmt garbage");
    junk.close();
    for (const QString &path : {junk.fileName(), dir.filePath(QStringLiteral("missing.wav"))}) {
        try {
            LoadWave(path, device);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const FileRefused &) {
            ADD_FAILURE() << "an unplayable file is not refused but silent: " << path.toStdString();
        } catch (const PlatformError &) {
        }
    }
}

namespace {
// Everything written on the standard error while `action` runs.
QString standardErrorOf(const std::function<void()> &action)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("stderr.txt")).toLocal8Bit();
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int capture = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(capture, STDERR_FILENO);
    close(capture);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(file.readAll());
}
} // namespace

// A machine without sound is normal (servers, CI, some laptops): when a
// sound is wanted the game says so once, in one plain line, and the sound
// libraries' own complaints stay off the terminal.
TEST(SoundEffects, WithoutASoundCardOneLineSaysSoOnce)
{
    QTemporaryDir dir;
    // ALSA's default device is a card that is not there.
    const QString config = dir.filePath(QStringLiteral("asound.conf"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pcm.!default { type hw card 7 }\nctl.!default { type hw card 7 }\n");
    file.close();
    setenv("ALSA_CONFIG_PATH", config.toLocal8Bit().constData(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);

    const QString said = standardErrorOf([] {
        for (const char *name : {"power.wav", "move.wav", "eat.wav"})
            PlaySoundFile(shipped(name), SND_SYNC);
    });
    const QStringList lines = said.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << said.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("aucun périphérique son"))) << said.toStdString();
}
