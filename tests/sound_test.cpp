#include "app/MainWindow.h"
#include "app/Sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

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
