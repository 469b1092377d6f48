// makesounds: synthesizes Nagix's sound effects as WAV files.
//
//   usage: makesounds <output-dir>
//
// Writes move.wav, eat.wav, ohno.wav, applause.wav and power.wav as
// RIFF/WAVE, 16-bit signed little-endian PCM, mono, 22050 Hz.
// Only the standard library is used, and the noise comes from a fixed seed,
// so the output is the same byte for byte on every run.
//
// Conventions: times are in seconds, frequencies in Hz, levels are linear
// amplitudes (1.0 = full scale) unless a name says "dB".

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;                  // samples per second
constexpr double kPi = std::numbers::pi;
using Sound = std::vector<double>;            // one double per sample, ~[-1, 1]

int samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// ---------------------------------------------------------------- oscillators
// Waveforms take a phase p in cycles [0, 1) and dt = frequency / kRate (the
// phase step per sample). Saw and square are band-limited with PolyBLEP so
// high notes do not alias into whistles at 22050 Hz.
double blep(double t, double dt) {
    if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
    return 0.0;
}
double sine(double p) { return std::sin(2.0 * kPi * p); }
double triangle(double p) { return 1.0 - 4.0 * std::abs(p - 0.5); }
double saw(double p, double dt) { return 2.0 * p - 1.0 - blep(p, dt); }
double square(double p, double dt) {
    double q = p + 0.5 - std::floor(p + 0.5);
    return (p < 0.5 ? 1.0 : -1.0) + blep(p, dt) - blep(q, dt);
}
// The house timbre: a triangle with some square mixed in for bite.
double retro(double p, double dt, double squareAmount) {
    return squareAmount * square(p, dt) + (1.0 - squareAmount) * triangle(p);
}

// Phase accumulator: step(hz) returns this sample's phase and advances it.
struct Osc {
    double phase = 0.0;
    double step(double hz) {
        double p = phase;
        phase += hz / kRate;
        phase -= std::floor(phase);
        return p;
    }
};

// One-pole low-pass filter; cutoff in Hz (may change every sample).
struct LowPass {
    double y = 0.0;
    double operator()(double x, double cutoffHz) {
        double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
        return y += a * (x - y);
    }
};

// Resonant state-variable filter (Chamberlin); q around 0.5 (soft) .. 5 (peaky).
struct Svf {
    double low = 0.0, band = 0.0;
    void run(double x, double cutoffHz, double q) {
        double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate / 6.0) / kRate);
        low += f * band;
        band += f * (x - low - band / q);
    }
    double lowpass(double x, double hz, double q) { run(x, hz, q); return low; }
    double bandpass(double x, double hz, double q) { run(x, hz, q); return band; }
};

// Reproducible noise in [-1, 1): mt19937 output is fully defined by the
// standard, and we do the scaling ourselves rather than rely on a distribution.
struct Noise {
    std::mt19937 rng{20240611u};
    double operator()() { return rng() / 2147483648.0 - 1.0; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); }
};

// ------------------------------------------------------------------ envelopes
// Raised-cosine rise from 0 to 1 over `len` seconds; t in seconds.
double rise(double t, double len) {
    if (t <= 0.0) return 0.0;
    if (t >= len) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / len);
}

// Percussive note: smooth attack, then exponential decay with time constant
// `decay` (seconds), then a raised-cosine fade to exact zero at `length`.
double pluck(double t, double attack, double decay, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    double fadeLen = std::min(0.02, length / 4.0);
    return rise(t, attack) * std::exp(-std::max(0.0, t - attack) / decay) *
           rise(length - t, fadeLen);
}

// Exponential glide from f0 to f1 (Hz) as x goes 0..1.
double glide(double f0, double f1, double x) {
    return f0 * std::pow(f1 / f0, std::clamp(x, 0.0, 1.0));
}

// Equal-tempered note frequency; 0 = A4 = 440 Hz, in semitones.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
constexpr int E3 = -17, F3 = -16, Fs3 = -15, G3 = -14, C4 = -9, C5 = 3, E5 = 7, G5 = 10, C6 = 15;

// --------------------------------------------------------------- finishing
// Fades both ends with 1 ms raised cosines, removes any DC offset
// (subtracting a Hann-shaped bump with the same sum, which is zero at both
// ends), pins the first and last samples to exactly zero, then scales the
// sound so its RMS over the active part is `rmsDb` dBFS, never letting the
// peak exceed `peakDb` dBFS.
void finish(Sound& s, double rmsDb, double peakDb) {
    const int n = static_cast<int>(s.size()), edge = samples(0.001);
    for (int i = 0; i < edge && i < n; ++i) {
        double g = rise(i / double(kRate), edge / double(kRate));
        s[i] *= g;
        s[n - 1 - i] *= g;
    }
    Sound hann(n);
    for (int i = 0; i < n; ++i) hann[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / (n - 1));
    double dc = 0.0, weight = 0.0;
    for (int i = 0; i < n; ++i) { dc += s[i]; weight += hann[i]; }
    for (int i = 0; i < n; ++i) s[i] -= dc / weight * hann[i];
    s.front() = s.back() = 0.0;

    // Active part: from the first to the last sample above -40 dB of the peak.
    double peak = 0.0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    auto loud = [&](double x) { return std::abs(x) > peak * 0.01; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    double sum = 0.0;
    for (auto it = first; it != last; ++it) sum += *it * *it;
    double rms = std::sqrt(sum / std::max<std::ptrdiff_t>(1, last - first));

    double gain = std::pow(10.0, rmsDb / 20.0) / rms;
    gain = std::min(gain, std::pow(10.0, peakDb / 20.0) / peak);
    for (double& x : s) x *= gain;
}

// Writes a 16-bit mono PCM WAV, bytes assembled explicitly as little-endian.
bool writeWav(const std::filesystem::path& path, const Sound& s) {
    std::vector<unsigned char> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    tag("RIFF"); put(36 + dataBytes, 4); tag("WAVE");
    tag("fmt "); put(16, 4); put(1, 2) /* PCM */; put(1, 2) /* mono */;
    put(kRate, 4); put(kRate * 2, 4) /* bytes per second */; put(2, 2) /* block align */; put(16, 2);
    tag("data"); put(dataBytes, 4);
    for (double x : s) {
        long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// ------------------------------------------------------------------- effects
// Loudness targets: all effects share one RMS level; "move" sits 8 dB lower
// because it plays at every step of the snake.
constexpr double kRmsDb = -15.0, kPeakDb = -3.0, kMoveDb = -8.0;

// A soft low "tock": 34 ms of sine with a hint of triangle, pitch dropping
// 190 -> 120 Hz, 1.5 ms attack and a 9 ms exponential decay. Short and
// smooth enough to be cut and restarted every 15 ms without clicking.
Sound makeMove() {
    const double length = 0.034;
    Sound s(samples(length));
    // Starting the sine at 0.15 cycles balances the burst's lobes, so it has
    // (almost) no DC offset, even when cut off after 10-20 ms.
    Osc osc{0.15};
    LowPass lp;
    for (int i = 0; i < int(s.size()); ++i) {
        double t = i / double(kRate);
        double p = osc.step(glide(190.0, 120.0, t / length));
        s[i] = lp(sine(p) + 0.15 * triangle(p), 1200.0) * pluck(t, 0.0015, 0.009, length);
    }
    finish(s, kRmsDb + kMoveDb, kPeakDb + kMoveDb);
    return s;
}

// A cheerful "gulp": two quick rising chirps (350 -> 700 Hz, then
// 520 -> 1050 Hz) in the house timbre through a soft low-pass.
Sound makeEat() {
    const double length = 0.18;
    Sound s(samples(length));
    struct Chirp { double start, len, f0, f1; };
    for (const Chirp& c : {Chirp{0.0, 0.075, 350.0, 700.0}, Chirp{0.07, 0.11, 520.0, 1050.0}}) {
        Osc osc;
        LowPass lp;
        for (int i = samples(c.start); i < samples(c.start + c.len); ++i) {
            double t = i / double(kRate) - c.start;
            double hz = glide(c.f0, c.f1, std::sqrt(t / c.len));   // fast at first, then settles
            s[i] += lp(retro(osc.step(hz), hz / kRate, 0.35), 2500.0) * pluck(t, 0.003, 0.05, c.len);
        }
    }
    finish(s, kRmsDb, kPeakDb);
    return s;
}

// "Oh no": the sad trombone. Four descending semitones G3, F#3, F3, E3, each
// a sawtooth through a resonant low-pass whose cutoff opens and closes
// ("wah"); the last note is held, sags in pitch and wobbles "wah-wah-wah".
Sound makeOhno() {
    const double length = 1.1, step = 0.19;          // seconds
    Sound s(samples(length));
    const int notes[] = {G3, Fs3, F3, E3};
    Osc osc;
    Svf filter;
    for (int k = 0; k < 4; ++k) {
        const bool held = (k == 3);
        const double start = step * k, len = held ? length - start : step - 0.01;
        for (int i = samples(start); i < samples(start + len); ++i) {
            double t = i / double(kRate) - start;
            double wobble = sine(5.0 * t) * rise(t, 0.12);              // 5 Hz
            double hz = note(notes[k]);
            double wah = std::sin(kPi * t / len);                        // 0 -> 1 -> 0
            double env = rise(t, 0.02) * rise(len - t, 0.04);
            if (held) {
                hz *= (1.0 - 0.05 * t / len) * (1.0 + 0.012 * wobble);
                wah = rise(t, 0.1) * (0.65 + 0.35 * wobble) * (1.0 - 0.6 * t / len);
                env = rise(t, 0.02) * rise(len - t, 0.3);
            }
            double p = osc.step(hz), dt = hz / kRate;
            double tone = 0.7 * saw(p, dt) + 0.3 * square(p, dt);
            s[i] = filter.lowpass(tone, 250.0 + 1300.0 * wah, 2.0) * env;
        }
    }
    finish(s, kRmsDb, kPeakDb);
    return s;
}

// Adds one "clap" at `at` seconds: a 60 ms burst of band-passed noise
// (1 ms attack, 12 ms decay) centred on `centreHz`.
void addClap(Sound& s, double at, double gain, double centreHz, Noise& noise) {
    Svf bp;
    const double len = 0.06;
    for (int i = samples(at); i < samples(at + len) && i < int(s.size()); ++i) {
        double t = i / double(kRate) - at;
        s[i] += gain * bp.bandpass(noise(), centreHz, 1.5) * pluck(t, 0.001, 0.012, len);
    }
}

// Adds one note of the fanfare: `semis` from A4, at `start` for `len` seconds.
// `phase` (cycles) staggers the voices of a chord so their peaks do not line up.
void addNote(Sound& s, int semis, double start, double len, double decay, double gain,
             double phase = 0.0) {
    Osc osc{phase};
    LowPass lp;
    for (int i = samples(start); i < samples(start + len) && i < int(s.size()); ++i) {
        double t = i / double(kRate) - start;
        double hz = note(semis) * (1.0 + 0.004 * sine(5.5 * t) * rise(t, 0.3));   // light vibrato
        s[i] += gain * lp(retro(osc.step(hz), hz / kRate, 0.3), 3000.0) * pluck(t, 0.004, decay, len);
    }
}

// A new record: a quick C-E-G-C arpeggio up into a held C major chord, with a
// crowd of random claps swelling in underneath and dying away.
Sound makeApplause() {
    const double length = 2.2;
    Sound s(samples(length));
    const int arpeggio[] = {C5, E5, G5, C6};
    for (int k = 0; k < 4; ++k) addNote(s, arpeggio[k], 0.11 * k, 0.16, 0.12, 1.0);
    const int chord[] = {C5, E5, G5, C6};
    for (int k = 0; k < 4; ++k) addNote(s, chord[k], 0.44, 1.3, 0.8, 0.45, 0.3 * k);

    // The crowd: claps every 12-50 ms, loudest around 1.2 s, gone by 2.1 s.
    Noise noise;
    for (double t = 0.35; t < 2.1; t += noise.uniform(0.012, 0.05)) {
        double crowd = std::sin(kPi * (t - 0.35) / 1.75);
        addClap(s, t, 0.9 * crowd * noise.uniform(0.5, 1.0), noise.uniform(900.0, 2200.0), noise);
    }
    finish(s, kRmsDb, kPeakDb);
    return s;
}

// Level start: a classic power-up. A fast major-arpeggio trill (root, third,
// fifth, octave; 40 ms per step) riding on a glide two octaves up from C4,
// ending on a short ringing C7.
Sound makePower() {
    const double sweep = 0.8, length = 1.05;          // seconds
    Sound s(samples(length));
    const double ratios[] = {1.0, 1.25, 1.5, 2.0};
    Osc osc;
    LowPass lp;
    for (int i = 0; i < int(s.size()); ++i) {
        double t = i / double(kRate);
        double hz = t < sweep ? glide(note(C4), note(C6), t / sweep) * ratios[int(t / 0.04) % 4]
                              : note(C6) * 2.0;
        double env = t < sweep ? 0.7 + 0.3 * t / sweep : std::exp(-(t - sweep) / 0.08);
        env *= rise(t, 0.01) * rise(length - t, 0.05);
        s[i] = lp(retro(osc.step(hz), hz / kRate, 0.4), 3500.0) * env;
    }
    finish(s, kRmsDb, kPeakDb);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: makesounds <output-dir>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::pair<const char*, Sound (*)()> effects[] = {
        {"move.wav", makeMove}, {"eat.wav", makeEat}, {"ohno.wav", makeOhno},
        {"applause.wav", makeApplause}, {"power.wav", makePower}};
    for (const auto& [name, make] : effects) {
        if (!writeWav(dir / name, make())) {
            std::cerr << "makesounds: cannot write " << (dir / name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
