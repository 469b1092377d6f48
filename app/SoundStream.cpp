#include "app/SoundStream.h"

#include "platform/Errors.h"

#include <algorithm>
#include <string>

namespace {
// SDL's stream converts piece by piece, where a whole conversion at once
// would work in a buffer sixteen times the sound (0.74 MB for "power").
// Fed in pieces smaller than its own staging buffer it gives the same
// samples, to the byte, as the whole conversion.
constexpr std::size_t PieceBytes = 512;

const SdlFunctions &library()
{
    const SdlFunctions *sdl = Sdl();
    if (!sdl)
        throw PlatformError("Pas de son : " + SdlMissing() + " ; Nagix continue sans le son.");
    return *sdl;
}
} // namespace

SoundStream::SoundStream(const WaveSound &sound, const AudioFormat &device)
    : sdl_(&library()),
      sound_(sound),
      stream_(sdl_->NewAudioStream(sound.format.format, static_cast<Uint8>(sound.format.channels),
                                   sound.format.frequency, device.format, static_cast<Uint8>(device.channels),
                                   device.frequency),
              StreamDeleter{sdl_}),
      // SDL takes and gives whole frames only.
      pieceBytes_(std::max<std::size_t>(1, PieceBytes / std::max(1, sound.format.FrameBytes()))
                  * std::max(1, sound.format.FrameBytes())),
      splitFrame_(static_cast<std::size_t>(std::max(1, device.FrameBytes()))),
      splitRead_(splitFrame_.size())
{
    if (!stream_)
        throw PlatformError(std::string("SDL ne peut pas convertir ce son (") + sdl_->GetError()
                            + ") ; Nagix continue sans ce son.");
    if (sound_.samples.empty())
        sdl_->AudioStreamFlush(stream_.get());
}

int SoundStream::Read(uint8_t *out, int length)
{
    int done = takeSplitFrame(out, length);
    feed(length - done);
    const int frame = static_cast<int>(splitFrame_.size());
    done += take(out + done, (length - done) / frame * frame);
    // A length that ends inside a frame: the rest of it opens the next read.
    if (done < length && take(splitFrame_.data(), frame) == frame) {
        splitRead_ = 0;
        done += takeSplitFrame(out + done, length - done);
    }
    return done;
}

bool SoundStream::Ended() const
{
    return failed_
           || (fed_ == sound_.samples.size() && splitRead_ == splitFrame_.size()
               && sdl_->AudioStreamAvailable(stream_.get()) <= 0);
}

// Puts pieces of the kept samples into SDL's stream until it holds `wanted`
// bytes for the device or the whole sound has gone in; then what SDL still
// holds back for its resampling comes out too.
void SoundStream::feed(int wanted)
{
    const std::size_t size = sound_.samples.size();
    while (!failed_ && fed_ < size && sdl_->AudioStreamAvailable(stream_.get()) < wanted) {
        const std::size_t bytes = std::min(pieceBytes_, size - fed_);
        if (sdl_->AudioStreamPut(stream_.get(), sound_.samples.data() + fed_, static_cast<int>(bytes)) != 0)
            failed_ = true;
        fed_ += bytes;
        if (fed_ == size)
            sdl_->AudioStreamFlush(stream_.get());
    }
}

// Up to `length` converted bytes, a whole number of frames.
int SoundStream::take(uint8_t *out, int length)
{
    if (length <= 0)
        return 0;
    const int got = sdl_->AudioStreamGet(stream_.get(), out, length);
    if (got < 0)
        failed_ = true;
    return std::max(0, got);
}

int SoundStream::takeSplitFrame(uint8_t *out, int length)
{
    const std::size_t bytes = std::min(static_cast<std::size_t>(std::max(0, length)),
                                       splitFrame_.size() - splitRead_);
    std::copy_n(splitFrame_.begin() + static_cast<std::ptrdiff_t>(splitRead_), bytes, out);
    splitRead_ += bytes;
    return static_cast<int>(bytes);
}
