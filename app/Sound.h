#pragma once

#include <QString>

// Plays a wave file by path: SND_SYNC returns when the sound has ended
// (dispatching no event meanwhile), SND_ASYNC at once. A new request cuts
// the sound still playing. A missing or unplayable file, or a machine
// without an audio device, plays nothing and says nothing.
void PlaySoundFile(const QString &Path, unsigned Flags);

// Where sound requests go; tests install a recorder.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(const QString &path, unsigned flags) = 0;
};
void SetSoundOutputForTests(SoundOutput *output); // nullptr: the real device
