#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Plays a wave file by path: SND_SYNC returns when the sound has ended
// (dispatching no event meanwhile), SND_ASYNC at once. A new request cuts
// the sound still playing. A missing or unplayable file plays nothing and
// says nothing. A sound longer or larger than any effect is refused with
// an error box naming it, once, and then plays nothing. A machine without
// an audio device plays nothing and says so in one line on the terminal.
void PlaySoundFile(const QString &Path, unsigned Flags);

// No effect lasts longer, or takes more memory once converted for the
// device.
inline constexpr int MaxEffectMilliseconds = 10'000;
inline constexpr int64_t MaxEffectBytes = 16 * 1024 * 1024;

// How samples are laid out: frequency in Hz, SDL's sample format code,
// channels.
struct AudioFormat {
    int frequency = 44100;
    uint16_t format = 0x8010; // signed 16 bits, little-endian
    int channels = 2;

    int FrameBytes() const { return (format & 0xFF) / 8 * channels; }
};

// A wave file's sound, kept as small as it plays the same: in the device's
// sample format but at the file's own frequency and channels. It is
// converted to the device's frequency and channels as it plays, a device
// buffer at a time (app/SoundStream.h).
struct WaveSound {
    AudioFormat format;
    std::vector<uint8_t> samples;
};

// The sound of a wave file, for `device`. Raises FileRefused naming the
// file when it is not a regular file, or its sound lasts longer than
// MaxEffectMilliseconds or would take more than MaxEffectBytes converted
// for the device, and PlatformError when it cannot be read or decoded.
WaveSound LoadWave(const QString &path, const AudioFormat &device);
// The samples of `sound` converted for `device`, as they play, read from
// the same stream as the device reads them: none without SDL. Raises
// PlatformError when SDL cannot convert them.
std::vector<uint8_t> ConvertForDevice(const WaveSound &sound, const AudioFormat &device);

// The sound device is opened at a sound and closed again once no sound has
// played for this long (sounds follow each other closely in play, a "move"
// at every step), so that no thread of the sound library runs while the
// game is silent.
inline constexpr int SoundDeviceRestMilliseconds = 5000;

// What the real sound output is doing, for tests.
struct SoundDeviceState {
    bool open = false; // a device is open now
    int opens = 0;     // devices opened since the program started
};
SoundDeviceState SoundDeviceForTests();
// How long the device stays open after the last sound; tests shorten it.
void SetSoundDeviceRestForTests(int milliseconds);

// Where sound requests go; tests install a recorder.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(const QString &path, unsigned flags) = 0;
};
void SetSoundOutputForTests(SoundOutput *output); // nullptr: the real device
