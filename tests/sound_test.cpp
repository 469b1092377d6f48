#include "app/MainWindow.h"
#include "app/SdlLibrary.h"
#include "app/Sound.h"
#include "app/SoundStream.h"
#include "app/Application.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <SDL.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

// Lets the event loop run until the sound device has closed for the rest
// set by the test: at once after a synchronous sound.
void restTheDevice()
{
    SetSoundDeviceRestForTests(0);
    for (int turn = 0; turn < 100 && SoundDeviceForTests().open; ++turn)
        QCoreApplication::processEvents();
}

// What SDL's recording driver wrote, raw.
QByteArray recordedRaw(const QByteArray &path)
{
    QFile out(QString::fromLocal8Bit(path));
    if (!out.open(QIODevice::ReadOnly))
        return {};
    return out.readAll();
}

// Bytes of silence before the first note.
qsizetype leadingSilence(const QByteArray &raw)
{
    return std::find_if(raw.begin(), raw.end(), [](char byte) { return byte != 0; }) - raw.begin();
}

// `raw` without the silence before its first note and after its last.
QByteArray withoutSilenceAround(QByteArray raw)
{
    raw.remove(0, leadingSilence(raw));
    while (raw.endsWith('\0'))
        raw.chop(1);
    return raw;
}

// What SDL's recording driver wrote, without the silence the device plays
// while it waits for a sound and after it.
QByteArray recorded(const QByteArray &path)
{
    return withoutSilenceAround(recordedRaw(path));
}

// Records what is played into a file of SDL's recording driver.
QByteArray recordTo(const QTemporaryDir &dir)
{
    const QByteArray path = (dir.path() + QStringLiteral("/out.raw")).toLocal8Bit();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.constData(), 1);
    return path;
}

// 44100 Hz, stereo, 16 bits: 176.4 bytes per millisecond.
constexpr double DeviceBytesPerMillisecond = 176.4;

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
    const QByteArray recording = recordTo(dir);

    const qint64 took = millisecondsToPlay("eat.wav", SND_SYNC);
    EXPECT_GE(took, 170); // "eat" lasts 180 ms
    EXPECT_LT(took, 2000);

    restTheDevice(); // the recording driver's file is complete once closed
    const QByteArray raw = recorded(recording);
    EXPECT_NEAR(raw.size() / DeviceBytesPerMillisecond, 180, 15);
    EXPECT_GT(peakOf(raw), 8000) << "the recording holds the sound, not silence";
    const AudioFormat device;
    const std::vector<uint8_t> converted = ConvertForDevice(LoadWave(shipped("eat.wav"), device), device);
    const QByteArray expected = withoutSilenceAround(
        QByteArray(reinterpret_cast<const char *>(converted.data()), static_cast<qsizetype>(converted.size())));
    EXPECT_TRUE(raw == expected) << "the audio callback's reads are the sound converted, to the byte";
}

// A game at rest runs nothing of the sound library: the device and SDL's
// sound layer close once the last sound has played, and the next sound
// opens them again and plays whole, from its first note.
TEST(SoundEffects, TheDeviceClosesWhenSilentAndTheNextSoundPlaysWhole)
{
    QTemporaryDir dir;
    const QByteArray recording = recordTo(dir);
    SetSoundDeviceRestForTests(60'000);
    const int opened = SoundDeviceForTests().opens;
    PlaySoundFile(shipped("eat.wav"), SND_SYNC);
    QCoreApplication::processEvents();
    EXPECT_TRUE(SoundDeviceForTests().open) << "kept open for the sounds that follow closely";

    restTheDevice();
    EXPECT_FALSE(SoundDeviceForTests().open);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's sound layer is shut with its threads";
    // SDL's device plays one buffer (512 frames, 2048 bytes) of silence as
    // it opens; the sound comes at the next.
    EXPECT_LE(leadingSilence(recordedRaw(recording)), 2048 + 64) << "the first note comes at the device's first call";
    const QByteArray first = recorded(recording);

    PlaySoundFile(shipped("eat.wav"), SND_SYNC);
    EXPECT_EQ(SoundDeviceForTests().opens, opened + 2);
    restTheDevice();
    const QByteArray again = recorded(recording);
    EXPECT_NEAR(again.size() / DeviceBytesPerMillisecond, 180, 15);
    EXPECT_TRUE(again == first) << "played again from its first sample to its last";

    // A new sound cuts the one playing, which stops where it was; the new
    // one plays whole.
    PlaySoundFile(shipped("applause.wav"), SND_ASYNC);
    PlaySoundFile(shipped("eat.wav"), SND_SYNC);
    restTheDevice();
    const QByteArray cut = recorded(recording);
    EXPECT_TRUE(cut.endsWith(first));
    EXPECT_LT(cut.size() / DeviceBytesPerMillisecond, 2000) << "applause lasts 2.2 s";
}

TEST(SoundEffects, AsyncReturnsWhileTheSoundPlaysOn)
{
    QTemporaryDir dir;
    recordTo(dir);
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

// The effects are kept as small as they play the same: at the file's own
// frequency and channels (the shipped ones at 22050 Hz, mono), a quarter of
// their size at the device's 44100 Hz in stereo. Sounds beyond any
// effect's reason are refused, unplayable ones are plain errors.
TEST(SoundEffects, WavesKeepTheirOwnRateAndChannelsWithinTheirBounds)
{
    QTemporaryDir dir;
    const AudioFormat device; // 44100 Hz, 16 bits, stereo
    struct Shipped {
        const char *name;
        int milliseconds;
    };
    for (const Shipped &sound : {Shipped{"eat.wav", 180}, Shipped{"applause.wav", 2200}}) {
        SCOPED_TRACE(sound.name);
        const WaveSound wave = LoadWave(shipped(sound.name), device);
        EXPECT_EQ(wave.format.frequency, 22050);
        EXPECT_EQ(wave.format.channels, 1);
        EXPECT_EQ(wave.format.format, device.format);
        EXPECT_NEAR(wave.samples.size() / 44.1, sound.milliseconds, 20);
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
// The file's samples converted for `device` at once, as SDL converts a
// whole sound.
std::vector<uint8_t> convertedWhole(const QString &path, const AudioFormat &device)
{
    SDL_AudioSpec wave{};
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.toLocal8Bit().constData(), &wave, &samples, &length))
        return {};
    SDL_AudioCVT convert{};
    SDL_BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq, device.format,
                      static_cast<Uint8>(device.channels), device.frequency);
    std::vector<uint8_t> out(static_cast<std::size_t>(length) * convert.len_mult);
    std::copy(samples, samples + length, out.begin());
    SDL_FreeWAV(samples);
    convert.buf = out.data();
    convert.len = static_cast<int>(length);
    SDL_ConvertAudio(&convert);
    out.resize(static_cast<std::size_t>(convert.len_cvt));
    return out;
}
} // namespace

namespace {
// The sound read from the stream the audio callback reads, `asked` bytes
// at a time as a device asks for it. Every read but the last is served
// whole: a short one would be a gap of silence in the middle of the sound.
std::vector<uint8_t> readAsAsked(const WaveSound &sound, const AudioFormat &device, int asked)
{
    SoundStream stream(sound, device);
    std::vector<uint8_t> out;
    std::vector<uint8_t> piece(static_cast<std::size_t>(asked));
    while (!stream.Ended()) {
        const int got = stream.Read(piece.data(), asked);
        EXPECT_TRUE(got == asked || stream.Ended()) << got << " bytes of " << asked << " after " << out.size();
        if (got <= 0)
            break;
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    return out;
}

// A wave file of 16-bit samples at 22050 Hz with `channels` channels, each
// its own saw tooth, lasting 200 ms.
QString waveOfChannels(const QTemporaryDir &dir, int channels)
{
    constexpr int Rate = 22050;
    const int frames = Rate / 5;
    QByteArray samples;
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const auto value = static_cast<int16_t>((frame * 97 * (channel + 1)) % 20000 - 10000);
            samples.append(static_cast<char>(value & 0xFF)).append(static_cast<char>((value >> 8) & 0xFF));
        }
    }
    QByteArray bytes;
    const auto add32 = [&bytes](quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto add16 = [&bytes](quint16 value) {
        bytes.append(static_cast<char>(value & 0xFF)).append(static_cast<char>(value >> 8));
    };
    bytes.append("RIFF");
    add32(static_cast<quint32>(36 + samples.size()));
    bytes.append("WAVEfmt ");
    add32(16);
    add16(1); // integer samples
    add16(static_cast<quint16>(channels));
    add32(Rate);
    add32(static_cast<quint32>(Rate * channels * 2));
    add16(static_cast<quint16>(channels * 2));
    add16(16);
    bytes.append("data");
    add32(static_cast<quint32>(samples.size()));
    bytes.append(samples);
    const QString path = dir.filePath(QStringLiteral("channels-%1.wav").arg(channels));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
}
} // namespace

// Kept small and converted as the device asks for it, every effect still
// reaches the device as the same samples, to the byte, as the whole file
// converted at once, whatever the size of the device's requests: nothing
// heard changes, not its last note either.
TEST(SoundEffects, EachEffectReachesTheDeviceAsTheWholeFileConverted)
{
    const AudioFormat device;
    for (const char *name : {"move.wav", "eat.wav", "power.wav", "ohno.wav", "applause.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = convertedWhole(shipped(name), device);
        ASSERT_FALSE(whole.empty());
        const WaveSound kept = LoadWave(shipped(name), device);
        const std::vector<uint8_t> played = ConvertForDevice(kept, device);
        EXPECT_EQ(played.size(), whole.size());
        EXPECT_TRUE(played == whole);
        // As the device asks (512 frames), in lengths that split a frame,
        // and all at once.
        for (const int asked : {2048, 4094, 3, static_cast<int>(whole.size()) + 4094}) {
            SCOPED_TRACE(asked);
            const std::vector<uint8_t> read = readAsAsked(kept, device, asked);
            EXPECT_EQ(read.size(), whole.size());
            EXPECT_TRUE(read == whole);
        }
    }
}

// SDL's stream takes whole frames only: a sound of three or six channels
// (six bytes, twelve bytes a frame) is fed in whole frames and plays whole
// too, not as silence.
TEST(SoundEffects, ASoundOfAnyChannelCountReachesTheDeviceWhole)
{
    QTemporaryDir dir;
    const AudioFormat device;
    for (const int channels : {1, 3, 6}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        const QString path = waveOfChannels(dir, channels);
        const std::vector<uint8_t> whole = convertedWhole(path, device);
        ASSERT_NEAR(whole.size() / DeviceBytesPerMillisecond, 200, 5);
        const std::vector<uint8_t> played = ConvertForDevice(LoadWave(path, device), device);
        EXPECT_EQ(played.size(), whole.size());
        EXPECT_TRUE(played == whole);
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
    // Left running, its search for a card would wake ten times a second.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's sound layer is shut";
    EXPECT_EQ(SoundDeviceForTests().opens, 0);
}

namespace {
struct LibraryCase {
    const char *name;
    const char *fileName;
    std::vector<std::string> said; // all in the reason; none: the library is taken
};

class SdlLibraryLoad : public ::testing::TestWithParam<LibraryCase> {};
} // namespace

// A player without sound is told the cause: no SDL at all, or an SDL too
// old for the game (a stray copy on LD_LIBRARY_PATH), naming the file.
TEST_P(SdlLibraryLoad, SaysWhyItIsNotUsed)
{
    SdlFunctions functions{};
    const std::string reason = LoadSdl(GetParam().fileName, functions);
    if (GetParam().said.empty()) {
        EXPECT_EQ(reason, "");
        EXPECT_NE(functions.GameControllerGetAxis, nullptr);
    }
    for (const std::string &part : GetParam().said)
        EXPECT_NE(reason.find(part), std::string::npos) << part << " missing from: " << reason;
}

INSTANTIATE_TEST_SUITE_P(
    SoundEffects, SdlLibraryLoad,
    ::testing::Values(LibraryCase{"Installed", "libSDL2-2.0.so.0", {}},
                      LibraryCase{"Missing",
                                  "libNagixNoSuchSdl-2.0.so.0",
                                  {"la bibliothèque SDL2 (libNagixNoSuchSdl-2.0.so.0) n'a pas pu être chargée (",
                                   "No such file"}},
                      LibraryCase{"TooOld",
                                  NAGIX_OLD_SDL,
                                  {"la bibliothèque SDL2 chargée (" NAGIX_OLD_SDL ")",
                                   "n'a pas la fonction SDL_NewAudioStream : il faut SDL 2.0.12 ou plus récent"}}),
    [](const auto &info) { return std::string(info.param.name); });
