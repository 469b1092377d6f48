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

// How a device takes its samples: frequency in Hz, SDL's sample format
// code, channels.
struct AudioFormat {
    int frequency = 44100;
    uint16_t format = 0x8010; // signed 16 bits, little-endian
    int channels = 2;
};

// The samples of a wave file converted for `device`. Raises FileRefused
// naming the file when it is not a regular file, or its sound lasts longer
// than MaxEffectMilliseconds or takes more than MaxEffectBytes converted,
// and PlatformError when it cannot be read or decoded.
std::vector<uint8_t> LoadWave(const QString &path, const AudioFormat &device);

// Where sound requests go; tests install a recorder.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(const QString &path, unsigned flags) = 0;
};
void SetSoundOutputForTests(SoundOutput *output); // nullptr: the real device
