#pragma once

#include "app/SdlLibrary.h"
#include "app/Sound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A sound converted for the device as the device asks for it: the audio
// callback takes each buffer from here, so that no whole converted copy of
// a sound is ever made (four times the kept samples for the shipped
// effects, at the device's 44100 Hz in stereo). Made on the game thread,
// read on the audio thread; it reads the kept samples, which outlive it.
class SoundStream {
public:
    // Raises PlatformError when SDL is missing or cannot convert `sound`
    // for `device`.
    SoundStream(const WaveSound &sound, const AudioFormat &device);

    // Writes the next bytes of the converted sound to `out`: `length`
    // bytes, or all that is left when fewer are; returns how many. Any
    // length is served, not only whole frames. Allocates nothing of its own.
    int Read(uint8_t *out, int length);
    // Every byte of the sound has been read.
    bool Ended() const;

private:
    struct StreamDeleter {
        const SdlFunctions *sdl;
        void operator()(SDL_AudioStream *stream) const { sdl->FreeAudioStream(stream); }
    };

    void feed(int wanted);
    int take(uint8_t *out, int length);
    int takeSplitFrame(uint8_t *out, int length);

    const SdlFunctions *sdl_;
    const WaveSound &sound_;
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream_;
    std::size_t pieceBytes_; // what is put into SDL's stream at a time: whole frames
    std::size_t fed_ = 0;    // bytes of the kept samples put into the stream
    bool failed_ = false;    // SDL refused a piece: the sound ends there
    // The frame a read ended in the middle of, and how much of it was read.
    std::vector<uint8_t> splitFrame_;
    std::size_t splitRead_ = 0;
};
