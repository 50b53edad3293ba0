// hh_soundgen: writes every sound of the game into content/Audio as 16-bit mono 22050 Hz WAV,
// synthesised from noise, oscillators, filters, envelopes and a small reverb. Deterministic:
// every sound draws from its own fixed seed, so a rerun rewrites identical files.
//
//     hh_soundgen [output-folder]     (default: <source tree>/content/Audio)
#include "platform/audio/WavCodec.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Renders a fixed catalogue of sound effects and loops as float samples and saves each one as a
// PCM file. Small generators (noise bursts, sweeps, ringing partials, a voice) make layers, Mix
// adds them at time offsets, filters and Reverb colour the sum, and Normalize, usually followed by
// Declick, sets the final level and ends. Sounds meant to loop leave out the end fades and join
// their ends in other ways. Catalogue pairs file names with deferred makers, and main runs them
// one by one, so the sounds share no state. Within one sound the order of random draws matters,
// since its layers often pull from the same Noise.
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

using Sound = std::vector<float>;

// ---- Basics -----------------------------------------------------------------------------------

size_t Samples(float seconds) { return static_cast<size_t>(std::max(seconds, 0.f) * kRate); }
// Inverse of Samples: the time in seconds of sample i. Samples truncates, so 0.35 s is 7717
// samples, and negative times count as zero.
float T(size_t i) { return static_cast<float>(i) / kRate; }

// A seeded random source passed by reference through the generators. Each call advances it, so
// adding, removing or reordering a draw changes all later noise taken from the same object, and
// with it the written file.
struct Noise {
    Platform::Pcg32 rng;
    explicit Noise(uint64_t seed) : rng(seed) {}
    float White() { return rng.NextFloat01() * 2.f - 1.f; }
    float Range(float a, float b) { return a + (b - a) * rng.NextFloat01(); }
};

// Adds `src` × gain into `dst` starting `at` seconds in, growing `dst` as needed.
void Mix(Sound& dst, const Sound& src, float at = 0.f, float gain = 1.f)
{
    // The offset is rounded down to a whole sample, and a negative `at` starts at the beginning.
    const size_t off = Samples(at);
    // Only grows: a short layer mixed into a long sound leaves the length alone. Callers that need
    // an exact length resize afterwards.
    if (dst.size() < off + src.size())
        dst.resize(off + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[off + i] += src[i] * gain;
}

// Scales the whole sound so its largest absolute sample equals `peak`, up as well as down: with a
// maximum of 2 and a peak of 0.5 everything is multiplied by 0.25. Silence is left as it is, which
// avoids dividing by zero. Anything mixed in afterwards can push the level past the peak, so
// callers normalise again.
void Normalize(Sound& s, float peak)
{
    float m = 0.f;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    if (m > 0.f)
        for (float& v : s)
            v *= peak / m;
}

// Short linear fades at both ends so no sound starts or stops with a click.
void Declick(Sound& s, float in = 0.002f, float out = 0.01f)
{
    // Both fade lengths are capped at the sound's size so a very short sound is not indexed out of
    // range. The defaults are 44 samples in and 220 out; a zero length skips its loop, and so its
    // division.
    const size_t a = std::min(Samples(in), s.size()), b = std::min(Samples(out), s.size());
    for (size_t i = 0; i < a; ++i)
        s[i] *= static_cast<float>(i) / static_cast<float>(a);
    // Runs backwards from the last sample, which is multiplied by zero, so the sound ends exactly
    // at silence.
    for (size_t i = 0; i < b; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(b);
}

// ---- Envelopes --------------------------------------------------------------------------------

// exp decay to -60 dB after `decay` seconds, after a linear attack.
float Env(float t, float attack, float decay)
{
    // With a zero attack and t at or above zero this branch is not entered, and the envelope
    // starts at full level.
    if (t < attack)
        return attack > 0.f ? t / attack : 1.f;
    // 6.9 is about ln(1000), so the level is 1 at the end of the attack, where it meets the ramp,
    // and about 0.001 `decay` seconds later. The lower bound on `decay` keeps a zero from
    // dividing.
    return std::exp(-6.9f * (t - attack) / std::max(decay, 1e-4f));
}

// Smooth 0→1→0 window over `length` (raised sine).
float Hump(float t, float length) { return t < 0.f || t > length ? 0.f : 0.5f - 0.5f * std::cos(kTwoPi * t / length); }

// ---- Filters ----------------------------------------------------------------------------------

struct OnePole {
    // `a` is the feedback coefficient and `z` the last low-pass output. Changing the cutoff leaves
    // `z` alone, so a filter can be retuned on each sample without a jump; Gunshot and Explosion
    // rely on this.
    float a = 0.f, z = 0.f;
    // Maps a frequency to the share of the old output that is kept: 500 Hz gives exp(-0.142),
    // about 0.87, and a higher cutoff gives a smaller share, so the output follows the input
    // faster.
    void SetCutoff(float hz) { a = std::exp(-kTwoPi * hz / kRate); }
    float Low(float x) { return z = x * (1.f - a) + z * a; }
    // The high-pass is the input minus the low-passed part. It calls Low and so advances `z`: use
    // one of Low or High per sample on a given filter, not both.
    float High(float x) { return x - Low(x); }
};

// Band-pass biquad (constant peak gain), re-tunable per sample for sweeps.
struct BandPass {
    // The coefficients come first, already divided by a0, then the last two inputs and outputs.
    // There is no b1 because it is zero for this band-pass shape.
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Replaces only the coefficients and keeps the history, which is what allows sweeps. `q` must
    // be above zero; a larger one gives a narrower band that rings longer.
    void Set(float hz, float q)
    {
        // Keeps the centre between 20 Hz and 9922.5 Hz, just under half the sample rate of 11025
        // Hz, where the filter would break down.
        const float w = kTwoPi * std::clamp(hz, 20.f, kRate * 0.45f) / kRate;
        const float alpha = std::sin(w) / (2.f * q);
        const float a0 = 1.f + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.f * std::cos(w) / a0;
        a2 = (1.f - alpha) / a0;
    }
    float Run(float x)
    {
        // The output must be computed before the history moves on, and x2 and y2 must take the old
        // x1 and y1 before those are overwritten.
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Takes the sound by value and filters that copy from a silent state, so a caller's named sound is
// untouched. HighPass and Band work the same way, and Voice needs this to filter one source
// several times.
Sound LowPass(Sound s, float hz)
{
    OnePole f;
    f.SetCutoff(hz);
    for (float& v : s)
        v = f.Low(v);
    return s;
}

Sound HighPass(Sound s, float hz)
{
    OnePole f;
    f.SetCutoff(hz);
    for (float& v : s)
        v = f.High(v);
    return s;
}

Sound Band(Sound s, float hz, float q)
{
    BandPass f;
    f.Set(hz, q);
    for (float& v : s)
        v = f.Run(v);
    return s;
}

// Schroeder reverb: four combs in parallel, two all-passes in series; `mix` of wet signal.
Sound Reverb(const Sound& dry, float seconds, float mix, float tail = 1.f)
{
    // The result is longer than the input by `tail` seconds, and the input is padded with silence
    // to match, so the echoes have room to ring out after the dry sound ends.
    Sound out(dry.size() + Samples(tail), 0.f);
    Sound in = dry;
    in.resize(out.size(), 0.f);
    // Delay lengths in samples, about 25 to 31 ms. They differ so that the repeats of the four
    // combs do not pile up on one pitch.
    const size_t combLen[] = {558, 594, 638, 678};
    for (size_t len : combLen) {
        // Feedback gain that makes each comb fall by 60 dB in `seconds`, whatever its length: for
        // 558 samples and one second it is 0.001 to the power 0.0253, about 0.84. Longer combs go
        // round less often and so get a smaller gain. `seconds` must be above zero.
        const float g = std::pow(0.001f, static_cast<float>(len) / (seconds * kRate));
        std::vector<float> buf(len, 0.f);
        float damp = 0.f;
        for (size_t i = 0, p = 0; i < in.size(); ++i, p = (p + 1) % len) {
            const float y = buf[p];
            // A one-pole low-pass inside the feedback loop, so high frequencies die sooner than
            // low ones with each pass, as they do in a room. The output takes the undamped `y`, at
            // a quarter for each of the four combs.
            damp = y * 0.6f + damp * 0.4f;
            buf[p] = in[i] + damp * g;
            out[i] += y * 0.25f;
        }
    }
    // These stages run in place one after the other, the second on the first one's output, and
    // smear the comb echoes into a denser tail. `x` is saved first because out[i] is overwritten.
    for (size_t len : {size_t(278), size_t(220)}) {
        std::vector<float> buf(len, 0.f);
        for (size_t i = 0, p = 0; i < out.size(); ++i, p = (p + 1) % len) {
            const float b = buf[p];
            const float x = out[i];
            buf[p] = x + b * 0.5f;
            out[i] = b - x * 0.5f;
        }
    }
    // Up to here `out` holds only the reverberated signal; the dry sound comes back in this blend.
    // Past the end of the dry sound `in` is zero, so only the tail remains.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = in[i] * (1.f - mix) + out[i] * mix;
    return out;
}

// ---- Generators -------------------------------------------------------------------------------

Sound WhiteNoise(Noise& n, float seconds)
{
    // Takes one draw per sample, so changing the length of a noise layer also changes every later
    // layer that uses the same Noise.
    Sound s(Samples(seconds));
    for (float& v : s)
        v = n.White();
    return s;
}

// Noise burst shaped by an attack/decay envelope.
Sound Burst(Noise& n, float seconds, float attack, float decay)
{
    Sound s = WhiteNoise(n, seconds);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= Env(T(i), attack, decay);
    return s;
}

// Sine sweeping exponentially from f0 to f1 over its length, with a decay envelope.
Sound Sweep(float seconds, float f0, float f1, float attack, float decay, float squareness = 0.f)
{
    Sound s(Samples(seconds));
    float phase = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        // Runs from 0 to nearly 1, and raising the ratio f1 / f0 to it makes equal times give
        // equal musical intervals: 140 to 90 Hz passes about 112 Hz halfway. Both frequencies must
        // be above zero. The phase is summed step by step so that the changing frequency causes no
        // jumps.
        const float k = T(i) / seconds;
        phase += kTwoPi * f0 * std::pow(f1 / f0, k) / kRate;
        float v = std::sin(phase);
        // Overdrives the sine towards a square wave and divides by the tanh of the drive so the
        // peak stays at 1. A squareness of 0.4 multiplies by 9 before clipping; zero leaves a pure
        // sine.
        if (squareness > 0.f)
            v = std::tanh(v * (1.f + 20.f * squareness)) / std::tanh(1.f + 20.f * squareness);
        s[i] = v * Env(T(i), attack, decay);
    }
    return s;
}

// Inharmonic partials of a struck metal or wooden body.
Sound Ring(Noise& n, float seconds, const std::vector<float>& partials, float decay, float jitter = 0.02f)
{
    Sound s(Samples(seconds), 0.f);
    // Partials are listed from strongest to weakest: each is 0.7 times the one before, giving 1,
    // 0.7, 0.49 and so on. Each takes three draws, for a slight detune, its own decay and a
    // starting phase, so two seeds give two different strikes of the same body.
    float amp = 1.f;
    for (float f : partials) {
        const float hz = f * (1.f + n.Range(-jitter, jitter));
        const float d = decay * n.Range(0.7f, 1.2f);
        const float ph = n.Range(0.f, kTwoPi);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += amp * std::sin(ph + kTwoPi * hz * T(i)) * Env(T(i), 0.0005f, d);
        amp *= 0.7f;
    }
    return s;
}

// A voiced source (pulse-like harmonic series) at a pitch that follows `pitch(t)`, passed
// through formant band-passes: grunts, moans, screams.
Sound Voice(float seconds, const std::function<float(float)>& pitch, const std::vector<std::pair<float, float>>& formants,
            const std::function<float(float)>& amp, Noise& n, float breath = 0.1f)
{
    Sound src(Samples(seconds));
    float phase = 0.f;
    for (size_t i = 0; i < src.size(); ++i) {
        const float t = T(i);
        // The phase counts cycles rather than radians, and taking off the floor keeps it in 0 to
        // 1, from which the sawtooth is made. Summing it lets the pitch wander without clicks.
        phase += pitch(t) / kRate;
        phase -= std::floor(phase);
        const float saw = 2.f * phase - 1.f;
        src[i] = (saw + breath * n.White()) * amp(t);
    }
    Sound out(src.size(), 0.f);
    for (auto [hz, gain] : formants) {
        // The formants work side by side on the same source, not in a chain, so each gain sets the
        // strength of one resonance without affecting the others.
        Sound f = Band(src, hz, 6.f);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += f[i] * gain;
    }
    return out;
}

// ---- The game's sounds ------------------------------------------------------------------------

enum class Surface { Wood, Concrete, Carpet, Metal };

// The seed picks the step's random variation: `v` shifts most of the tuned parts together by up to
// ten percent, and the noise differs as well. The same surface with another seed is thus a
// recognisable but not identical step.
Sound Footstep(Surface surface, uint64_t seed)
{
    Noise n(seed);
    Sound s;
    const float v = n.Range(0.9f, 1.1f); // variation
    switch (surface) {
    case Surface::Wood:
        Mix(s, Sweep(0.25f, 140.f * v, 90.f, 0.002f, 0.08f), 0.f, 0.8f);
        Mix(s, Band(Burst(n, 0.2f, 0.001f, 0.05f), 700.f * v, 2.f), 0.f, 1.2f);
        Mix(s, Ring(n, 0.3f, {210.f * v, 460.f * v}, 0.1f), 0.01f, 0.15f); // board creak
        break;
    case Surface::Concrete:
        Mix(s, Sweep(0.15f, 110.f * v, 70.f, 0.001f, 0.04f), 0.f, 0.5f);
        Mix(s, HighPass(Burst(n, 0.15f, 0.0005f, 0.035f), 1500.f * v), 0.f, 1.f);
        Mix(s, Band(Burst(n, 0.12f, 0.005f, 0.04f), 3500.f, 1.5f), 0.03f, 0.4f); // grit scrape
        break;
    case Surface::Carpet:
        Mix(s, Sweep(0.25f, 90.f * v, 60.f, 0.006f, 0.07f), 0.f, 0.6f);
        Mix(s, LowPass(Burst(n, 0.3f, 0.01f, 0.12f), 500.f * v), 0.f, 1.5f);
        break;
    case Surface::Metal:
        Mix(s, Sweep(0.2f, 160.f * v, 100.f, 0.001f, 0.05f), 0.f, 0.5f);
        Mix(s, HighPass(Burst(n, 0.1f, 0.0005f, 0.02f), 2000.f), 0.f, 0.6f);
        Mix(s, Ring(n, 0.4f, {820.f * v, 1370.f * v, 2130.f * v, 3010.f * v}, 0.25f), 0.f, 0.35f);
        break;
    }
    // Gives all surfaces the same 0.35 s. The metal ring lasts 0.4 s and is cut here, so Declick
    // has to come after this to smooth the cut.
    s.resize(Samples(0.35f), 0.f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

Sound Land()
{
    Noise n(11);
    Sound s;
    Mix(s, Sweep(0.4f, 90.f, 45.f, 0.002f, 0.2f), 0.f, 1.f);
    Mix(s, LowPass(Burst(n, 0.3f, 0.002f, 0.1f), 900.f), 0.f, 1.2f);
    Mix(s, Band(Burst(n, 0.3f, 0.02f, 0.12f), 2500.f, 1.f), 0.03f, 0.15f); // cloth
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

// Noise through a band that sways 30 percent either way seven times a second (1260 to 2340 Hz for
// an `hz` of 1800), with a quick flutter in loudness. The result is already normalised and faded,
// so other sounds can use it directly as a layer.
Sound Cloth(uint64_t seed, float seconds, float hz)
{
    Noise n(seed);
    Sound s = WhiteNoise(n, seconds);
    BandPass f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        f.Set(hz * (1.f + 0.3f * std::sin(kTwoPi * 7.f * t)), 1.2f);
        const float rustle = 0.6f + 0.4f * std::fabs(std::sin(kTwoPi * 13.f * t + n.Range(0.f, 0.3f)));
        s[i] = f.Run(s[i]) * Hump(t, seconds) * rustle;
    }
    Normalize(s, 0.7f);
    Declick(s);
    return s;
}

// Needs no second Declick: Cloth has already faded its ends, and the added burst starts from zero
// and dies out well before the end.
Sound Jump()
{
    Sound s = Cloth(21, 0.35f, 1800.f);
    Noise n(22);
    Mix(s, Band(Burst(n, 0.2f, 0.01f, 0.12f), 500.f, 1.f), 0.f, 0.3f); // push-off exhale
    Normalize(s, 0.8f);
    return s;
}

// Four breaths, one a second. Each inhale rises in pitch for 0.45 s and the exhale follows at
// once, falling and louder, for 0.5 s, which leaves a gap of 0.05 s. The final resize pads the
// 3.95 s to 4 s, so the spacing also holds when the sound is repeated.
Sound BreathingHeavy()
{
    Noise n(31);
    Sound s;
    for (int k = 0; k < 4; ++k) {
        const float at = k * 1.0f;
        Sound in = WhiteNoise(n, 0.45f), out = WhiteNoise(n, 0.5f);
        BandPass fi, fo;
        for (size_t i = 0; i < in.size(); ++i) {
            fi.Set(1400.f + 600.f * T(i), 3.f);
            in[i] = fi.Run(in[i]) * Hump(T(i), 0.45f);
        }
        for (size_t i = 0; i < out.size(); ++i) {
            fo.Set(900.f - 300.f * T(i), 2.5f);
            out[i] = fo.Run(out[i]) * Hump(T(i), 0.5f) * 1.3f;
        }
        Mix(s, in, at, 0.7f);
        Mix(s, out, at + 0.45f, 1.f);
    }
    s.resize(Samples(4.f), 0.f);
    Normalize(s, 0.8f);
    Declick(s);
    return s;
}

// The pitch slides from 1.1 to 0.75 times `f0`, so 140 starts at 154 Hz and ends at 105 Hz, while
// a 25 Hz tremble roughens the loudness.
Sound Hurt(uint64_t seed, float f0)
{
    Noise n(seed);
    const float len = 0.45f;
    Sound s = Voice(len, [&](float t) { return f0 * (1.1f - 0.35f * t / len); },
                    {{600.f, 1.f}, {1000.f, 0.6f}, {2400.f, 0.25f}},
                    [&](float t) { return Env(t, 0.02f, 0.35f) * (1.f + 0.3f * std::sin(kTwoPi * 25.f * t)); }, n, 0.3f);
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

// The decay is slightly longer than the sound, which leaves the level near 0.002 of its start at
// the end; the long fade removes that rest.
Sound EarRinging()
{
    const float len = 3.f;
    Sound s(Samples(len));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = T(i);
        // Two close tones beat at 5 Hz; a faint third keeps it shrill.
        const float v = std::sin(kTwoPi * 3800.f * t) + std::sin(kTwoPi * 3805.f * t) + 0.3f * std::sin(kTwoPi * 7600.f * t);
        s[i] = v * Env(t, 0.05f, 3.2f);
    }
    Normalize(s, 0.5f);
    Declick(s, 0.05f, 0.2f);
    return s;
}

// Stick-slip creak: a train of tiny clicks whose rate wanders, through a wooden resonance.
Sound Creak(uint64_t seed, float seconds, float rate0, float rate1)
{
    Noise n(seed);
    Sound clicks(Samples(seconds), 0.f);
    float phase = 0.f;
    for (size_t i = 0; i < clicks.size(); ++i) {
        const float t = T(i);
        // Clicks per second: a straight line from rate0 to rate1 plus a wobble of up to 40 either
        // way, which makes the creak uneven. Start and end rates should stay above 40 so that the
        // rate does not turn negative.
        const float rate = rate0 + (rate1 - rate0) * t / seconds + 40.f * std::sin(kTwoPi * 3.f * t) * n.Range(0.5f, 1.f);
        phase += rate / kRate;
        if (phase >= 1.f) {
            // Subtracting one instead of resetting to zero keeps the fraction left over, so the
            // average click rate stays true. Each click is a single sample; the two narrow bands
            // below turn it into a short woody ring.
            phase -= 1.f;
            clicks[i] = n.Range(0.5f, 1.f);
        }
    }
    Sound s;
    Mix(s, Band(clicks, 420.f, 8.f), 0.f, 1.f);
    Mix(s, Band(clicks, 1150.f, 6.f), 0.f, 0.6f);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= Hump(T(i), seconds);
    return s;
}

// A tone falling to 60 percent of `hz` under a dull noise hit. The length follows from `decay`:
// the tone lasts twice as long, the noise one and a half times. Thud and Click return raw levels,
// so the caller normalises the mix.
Sound Thud(uint64_t seed, float hz, float decay)
{
    Noise n(seed);
    Sound s;
    Mix(s, Sweep(decay * 2.f, hz, hz * 0.6f, 0.001f, decay), 0.f, 1.f);
    Mix(s, LowPass(Burst(n, decay * 1.5f, 0.001f, decay * 0.6f), 1200.f), 0.f, 0.8f);
    return s;
}

// The top partial is 2.9 times `hz` plus up to two percent of detune, so an `hz` above about 3700
// would pass half the sample rate and fold back as a wrong, lower tone.
Sound Click(uint64_t seed, float hz, float gain = 1.f)
{
    Noise n(seed);
    Sound s;
    Mix(s, Ring(n, 0.06f, {hz, hz * 1.7f, hz * 2.9f}, 0.025f), 0.f, gain);
    Mix(s, HighPass(Burst(n, 0.02f, 0.0002f, 0.006f), 3000.f), 0.f, gain * 0.8f);
    return s;
}

// The latch sounds first and the creak begins 0.1 s later, as the door starts to move. Reverb
// changes both length and level, so Normalize and Declick come after it.
Sound DoorOpen()
{
    Sound s;
    Mix(s, Click(41, 1800.f), 0.f, 0.8f); // latch
    Mix(s, Creak(42, 1.3f, 60.f, 140.f), 0.1f, 1.f);
    s = Reverb(s, 0.6f, 0.2f, 0.3f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

// The thud lands at 0.28 s, just before the creak ends at 0.3 s, so movement and impact join
// without a gap.
Sound DoorClose()
{
    Sound s;
    Mix(s, Creak(51, 0.3f, 120.f, 80.f), 0.f, 0.4f);
    Mix(s, Thud(52, 75.f, 0.15f), 0.28f, 1.f);
    Mix(s, Click(53, 1500.f), 0.3f, 0.5f);
    s = Reverb(s, 0.7f, 0.25f, 0.4f);
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

Sound DoorLocked()
{
    Noise n(61);
    Sound s;
    // Five rattles 80 ms apart. Each has its own click and thud seed, and the clicks vary in
    // pitch, timing and strength so that the handle does not sound mechanical.
    for (int k = 0; k < 5; ++k) {
        Mix(s, Click(62 + static_cast<uint64_t>(k), n.Range(1200.f, 1700.f)), 0.08f * k + n.Range(0.f, 0.02f), n.Range(0.6f, 1.f));
        Mix(s, Thud(70 + static_cast<uint64_t>(k), 120.f, 0.03f), 0.08f * k, 0.4f);
    }
    // Padding before the reverb gives the echoes silence to ring into. The final length is this
    // 0.7 s plus the 0.1 s tail.
    s.resize(Samples(0.7f), 0.f);
    s = Reverb(s, 0.4f, 0.15f, 0.1f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

// The noise band climbs from 300 to 800 Hz as the drawer runs out, with a 35 Hz grain for the
// runners. The stop hits 0.05 s before the slide ends and makes the sound slightly longer, about
// 0.77 s.
Sound DrawerSlide()
{
    Noise n(81);
    const float len = 0.7f;
    Sound slide = WhiteNoise(n, len);
    BandPass f;
    for (size_t i = 0; i < slide.size(); ++i) {
        const float t = T(i);
        f.Set(300.f + 500.f * t / len, 1.5f);
        const float grain = 0.7f + 0.3f * std::sin(kTwoPi * 35.f * t) * n.Range(0.5f, 1.f);
        slide[i] = f.Run(slide[i]) * Hump(t, len) * grain;
    }
    Sound s;
    Mix(s, slide, 0.f, 1.f);
    Mix(s, Thud(82, 110.f, 0.06f), len - 0.05f, 0.7f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

Sound ChestOpen()
{
    Sound s;
    Mix(s, Click(91, 1300.f), 0.f, 0.9f);
    Mix(s, Click(92, 1100.f), 0.05f, 0.6f);
    Mix(s, Creak(93, 1.1f, 45.f, 90.f), 0.1f, 0.9f);
    Mix(s, Thud(94, 90.f, 0.1f), 1.2f, 0.8f);
    s = Reverb(s, 0.5f, 0.2f, 0.2f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

// The rings start within the first 0.35 s and last 0.3 s each, so all of them finish inside the
// 0.7 s set below.
Sound KeyJingle()
{
    Noise n(101);
    Sound s;
    for (int k = 0; k < 7; ++k)
        Mix(s, Ring(n, 0.3f, {n.Range(2500.f, 4200.f), n.Range(5000.f, 7000.f)}, 0.15f), n.Range(0.f, 0.35f), n.Range(0.4f, 1.f));
    s.resize(Samples(0.7f), 0.f);
    Normalize(s, 0.8f);
    Declick(s);
    return s;
}

Sound ItemPickup()
{
    Sound s = Cloth(111, 0.25f, 2200.f);
    Mix(s, Sweep(0.15f, 500.f, 900.f, 0.005f, 0.1f), 0.05f, 0.25f);
    Normalize(s, 0.8f);
    Declick(s);
    return s;
}

// `boomHz` is the starting pitch of the low body, `crack` the decay of the muzzle noise, `tail`
// the reverb time (its added length is 0.6 of that) and `length` the final cut. The pistol uses a
// higher boom and shorter decays than the rifle.
Sound Gunshot(uint64_t seed, float boomHz, float crack, float tail, float length)
{
    Noise n(seed);
    Sound s;
    Mix(s, Sweep(0.4f, boomHz, boomHz * 0.5f, 0.001f, 0.25f), 0.f, 1.f);
    Sound blast = Burst(n, 0.5f, 0.0005f, crack);
    OnePole lp;
    for (size_t i = 0; i < blast.size(); ++i) { // the muzzle blast darkens as it dies
        // The cutoff falls from 8300 Hz towards 300 Hz, with about 2700 Hz left after 0.1 s. The
        // one filter is retuned as it runs, so the change is smooth.
        lp.SetCutoff(8000.f * std::exp(-T(i) * 12.f) + 300.f);
        blast[i] = lp.Low(blast[i]);
    }
    Mix(s, blast, 0.f, 1.6f);
    Mix(s, HighPass(Burst(n, 0.03f, 0.0001f, 0.01f), 4000.f), 0.f, 0.8f); // crack
    s = Reverb(s, tail, 0.3f, tail * 0.6f);
    // The reverb usually runs past `length`: the pistol's 0.98 s is cut to 0.8 s. The 0.05 s
    // fade-out below hides the cut, while a fade-in of only 11 samples keeps the attack sharp.
    s.resize(Samples(length), 0.f);
    Normalize(s, 0.95f);
    Declick(s, 0.0005f, 0.05f);
    return s;
}

// Adds a low, slow burst to a finished gunshot for more weight. That raises the peak, hence the
// second Normalize; the length and the faded end stay as Gunshot left them.
Sound Shotgun()
{
    Sound s = Gunshot(131, 70.f, 0.2f, 1.2f, 1.2f);
    Noise n(132);
    Mix(s, LowPass(Burst(n, 0.3f, 0.001f, 0.25f), 600.f), 0.f, 0.8f);
    Normalize(s, 0.95f);
    return s;
}

Sound MagOut()
{
    Sound s;
    Mix(s, Click(141, 2200.f), 0.f, 0.8f);
    Noise n(142);
    Mix(s, Band(Burst(n, 0.2f, 0.02f, 0.12f), 1800.f, 2.f), 0.03f, 0.5f); // slide out
    Mix(s, Click(143, 900.f), 0.22f, 0.4f);
    s.resize(Samples(0.4f), 0.f);
    Normalize(s, 0.8f);
    Declick(s);
    return s;
}

// The magazine slides in, seats at 0.15 s with a click and a thud together, and the bolt follows
// at 0.3 s.
Sound MagIn()
{
    Sound s;
    Noise n(151);
    Mix(s, Band(Burst(n, 0.15f, 0.02f, 0.08f), 1500.f, 2.f), 0.f, 0.4f);
    Mix(s, Click(152, 1700.f), 0.15f, 1.f);
    Mix(s, Thud(153, 180.f, 0.03f), 0.15f, 0.5f);
    Mix(s, Click(154, 2600.f), 0.3f, 0.7f); // bolt release
    s.resize(Samples(0.45f), 0.f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

Sound ShellInsert()
{
    Sound s;
    Noise n(161);
    Mix(s, Band(Burst(n, 0.1f, 0.01f, 0.06f), 2500.f, 2.f), 0.f, 0.3f);
    Mix(s, Click(162, 1300.f), 0.1f, 1.f);
    Mix(s, Ring(n, 0.2f, {3100.f, 4700.f}, 0.08f), 0.1f, 0.2f);
    s.resize(Samples(0.4f), 0.f);
    Normalize(s, 0.8f);
    Declick(s);
    return s;
}

// The seed comes from the surface's position in the enum, 170 for wood to 173 for metal, so
// reordering Surface changes these sounds. Carpet stands for flesh here and is written as
// impact_flesh.wav.
Sound Impact(Surface surface)
{
    Noise n(170 + static_cast<uint64_t>(surface));
    Sound s;
    switch (surface) {
    case Surface::Wood:
        Mix(s, Band(Burst(n, 0.2f, 0.0005f, 0.06f), 900.f, 1.5f), 0.f, 1.f);
        Mix(s, Ring(n, 0.25f, {320.f, 710.f}, 0.08f), 0.f, 0.4f);
        break;
    case Surface::Concrete:
        Mix(s, HighPass(Burst(n, 0.25f, 0.0002f, 0.05f), 1800.f), 0.f, 1.f);
        for (int k = 0; k < 6; ++k) // debris
            Mix(s, HighPass(Burst(n, 0.02f, 0.0002f, 0.008f), 3000.f), n.Range(0.03f, 0.25f), n.Range(0.1f, 0.3f));
        break;
    case Surface::Metal:
        Mix(s, HighPass(Burst(n, 0.05f, 0.0002f, 0.01f), 2500.f), 0.f, 0.7f);
        Mix(s, Ring(n, 0.35f, {1450.f, 2380.f, 3900.f, 5200.f}, 0.3f), 0.f, 0.6f);
        break;
    case Surface::Carpet: // flesh: a wet, muffled slap
        Mix(s, LowPass(Burst(n, 0.2f, 0.001f, 0.07f), 700.f), 0.f, 1.f);
        Mix(s, Sweep(0.15f, 130.f, 70.f, 0.001f, 0.06f), 0.f, 0.6f);
        Mix(s, Band(Burst(n, 0.1f, 0.01f, 0.05f), 1600.f, 3.f), 0.02f, 0.3f);
        break;
    }
    s.resize(Samples(0.35f), 0.f);
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

Sound CasingTinkle()
{
    Noise n(181);
    Sound s;
    float at = 0.f, gain = 1.f;
    for (int k = 0; k < 5; ++k) { // bounces closer and quieter each time
        Mix(s, Ring(n, 0.2f, {n.Range(3800.f, 4300.f), n.Range(6500.f, 7200.f), 9100.f}, 0.07f), at, gain);
        // The gaps shrink by 0.7 each time, so the bounces fall at 0, 0.14, 0.238, 0.307 and 0.355
        // s. The last ring ends at about 0.555 s, inside the 0.6 s kept below.
        at += 0.14f * std::pow(0.7f, static_cast<float>(k));
        gain *= 0.6f;
    }
    s.resize(Samples(0.6f), 0.f);
    Normalize(s, 0.7f);
    Declick(s);
    return s;
}

// A low voice drifting between 89 and 121 Hz, slowly by 12 Hz and with a faster waver of 4. It
// swells and fades over its whole length, and the reverb adds 0.8 s.
Sound GhostIdle()
{
    Noise n(191);
    const float len = 3.5f;
    Sound s = Voice(len, [](float t) { return 105.f + 12.f * std::sin(kTwoPi * 0.4f * t) + 4.f * std::sin(kTwoPi * 5.f * t); },
                    {{300.f, 1.f}, {870.f, 0.5f}, {2250.f, 0.1f}}, [&](float t) { return Hump(t, len); }, n, 0.5f);
    s = Reverb(s, 2.f, 0.45f, 0.8f);
    Normalize(s, 0.8f);
    Declick(s, 0.05f, 0.1f);
    return s;
}

Sound GhostChase()
{
    Noise n(201);
    const float len = 1.8f;
    // The pitch climbs from 380 to 900 Hz in the first 0.4 s and then holds, with a vibrato of 40
    // Hz throughout.
    Sound s = Voice(len, [&](float t) { return 380.f + 520.f * std::min(t / 0.4f, 1.f) + 40.f * std::sin(kTwoPi * 9.f * t); },
                    {{800.f, 1.f}, {1250.f, 0.8f}, {2600.f, 0.4f}},
                    [&](float t) { return Env(t, 0.08f, 2.2f) * (0.8f + 0.2f * std::sin(kTwoPi * 14.f * t)); }, n, 0.6f);
    Mix(s, Band(Burst(n, len, 0.05f, 1.5f), 3000.f, 1.f), 0.f, 0.3f);
    s = Reverb(s, 1.5f, 0.35f, 0.6f);
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

Sound GhostAttack()
{
    Noise n(211);
    const float len = 0.9f;
    // The pitch draws noise on each sample, which makes the growl harsh. It shares `n` with the
    // breath, so their draws alternate and changing one changes the other.
    Sound s = Voice(len, [&](float t) { return 160.f - 90.f * t / len + 30.f * n.White(); },
                    {{500.f, 1.f}, {1100.f, 0.7f}}, [&](float t) { return Env(t, 0.01f, 0.8f); }, n, 1.2f);
    Mix(s, Sweep(0.5f, 120.f, 40.f, 0.001f, 0.3f), 0.f, 0.8f);
    Mix(s, HighPass(Burst(n, 0.3f, 0.001f, 0.15f), 2500.f), 0.f, 0.4f); // swipe
    s = Reverb(s, 1.f, 0.3f, 0.4f);
    Normalize(s, 0.95f);
    Declick(s);
    return s;
}

Sound GhostDeath()
{
    Noise n(221);
    const float len = 2.4f;
    // Falls by equal ratios, passing about 237 Hz halfway from 700 to 80. The 25 Hz vibrato is
    // small enough to keep the pitch above zero at the end.
    Sound s = Voice(len, [&](float t) { return 700.f * std::pow(80.f / 700.f, t / len) + 25.f * std::sin(kTwoPi * 6.f * t); },
                    {{700.f, 1.f}, {1150.f, 0.7f}, {2500.f, 0.3f}}, [&](float t) { return Env(t, 0.02f, 2.6f); }, n, 0.5f);
    s = Reverb(s, 2.5f, 0.5f, 1.f);
    s.resize(Samples(3.f), 0.f);
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

// Fixed at one second with both beats in the first half, so repeating it gives an even pulse. The
// low-pass comes after mixing and takes the hard edge off both thuds.
Sound Heartbeat()
{
    Sound s(Samples(1.f), 0.f);
    Mix(s, Thud(231, 55.f, 0.09f), 0.02f, 1.f);  // lub
    Mix(s, Thud(232, 48.f, 0.08f), 0.3f, 0.75f); // dub
    s.resize(Samples(1.f));
    s = LowPass(s, 400.f);
    Normalize(s, 0.9f);
    Declick(s, 0.002f, 0.02f);
    return s;
}

// Loops seamlessly: periodic parts repeat whole numbers of times in `len`; the noise is made
// longer and its end crossfaded over the start.
Sound LoopedBed(float len, const std::function<float(float)>& tonal, uint64_t seed, float windHz, float windGain)
{
    Noise n(seed);
    const float fade = 1.5f;
    // The extra 1.5 s past the loop's end is what gets blended into its start. `len` has to be at
    // least as long as this fade.
    Sound wind = WhiteNoise(n, len + fade);
    BandPass f;
    for (size_t i = 0; i < wind.size(); ++i) {
        // The band sways a whole number of times per loop, so the spare noise after the end was
        // filtered with the same tuning as the start it is blended with.
        f.Set(windHz * (1.f + 0.5f * std::sin(kTwoPi * T(i) / len * 3.f)), 2.f);
        wind[i] = f.Run(wind[i]);
    }
    const size_t body = Samples(len), xf = Samples(fade);
    for (size_t i = 0; i < xf; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(xf);
        // At i = 0 only wind[body] is heard, the sample that follows the loop's last one, so
        // playback continues smoothly at the wrap. By the end of the fade the start's own noise
        // has taken over.
        wind[i] = wind[i] * k + wind[body + i] * (1.f - k);
    }
    wind.resize(body);
    Sound s(body);
    for (size_t i = 0; i < body; ++i) {
        const float t = T(i);
        const float gust = 0.6f + 0.4f * std::sin(kTwoPi * t / len * 2.f);
        s[i] = tonal(t) + windGain * wind[i] * gust;
    }
    // No Declick here: fading the ends would put a dip into each repeat. `tonal` has to complete
    // whole cycles in `len` for the same reason.
    Normalize(s, 0.6f);
    return s;
}

Sound AmbientDrone()
{
    const float len = 30.f; // every frequency is a multiple of 1/30 Hz
    // 55 Hz and 1651/30 Hz differ by one cycle per loop, so they drift in and out of phase once.
    // `beat` rises and falls every 6 s and trades the 77.9 Hz tone against the 220 Hz one.
    return LoopedBed(len, [len](float t) {
        const float swell = 0.7f + 0.3f * std::sin(kTwoPi * t / len);
        const float beat = 0.5f + 0.5f * std::sin(kTwoPi * t / len * 5.f);
        return swell * (0.5f * std::sin(kTwoPi * 55.f * t) + 0.35f * std::sin(kTwoPi * (1651.f / 30.f) * t) +
                        0.25f * std::sin(kTwoPi * (2337.f / 30.f) * t) * beat + // a tritone above, unsettled
                        0.1f * std::sin(kTwoPi * 220.f * t) * (1.f - beat));
    }, 241, 400.f, 0.9f);
}

// Wind at a window: a 12 s loop of moving band-passed noise, low whistles now and then.
Sound WindWindow()
{
    const float len = 12.f;
    return LoopedBed(len, [len](float t) {
        // Clipping the negative half of the sine leaves silence for half of each 6 s period, so
        // the whistle comes and goes twice a loop. Its 700 Hz makes exactly 8400 cycles in 12 s.
        const float whistle = std::max(0.f, std::sin(kTwoPi * t / len * 2.f)) * 0.12f;
        return whistle * std::sin(kTwoPi * (8400.f / 12.f) * t);
    }, 261, 520.f, 1.f);
}

// The hall clock: a tick and a softer, lower tock a second apart, looping every 2 s.
Sound ClockTick()
{
    Sound s(Samples(2.f), 0.f);
    Mix(s, Click(271, 3200.f, 1.f), 0.f, 1.f);
    Mix(s, Thud(272, 700.f, 0.02f), 0.f, 0.3f);
    Mix(s, Click(273, 2500.f, 0.7f), 1.f, 0.75f);
    Mix(s, Thud(274, 560.f, 0.02f), 1.f, 0.25f);
    s.resize(Samples(2.f));
    s = Reverb(s, 0.4f, 0.25f, 0.3f);
    // The reverb added 0.3 s, which would make the clock run late when looped; this brings it back
    // to exactly two ticks in two seconds. The cut falls a second after the tock, when its short
    // reverb has died away.
    s.resize(Samples(2.f));
    Normalize(s, 0.7f);
    return s;
}

Sound MenuBed()
{
    const float len = 20.f;
    // A minor pad (A2, C3, E3) with a slow bell figure, both repeating within the loop.
    const float pad[] = {110.f, 130.8f, 164.8f};
    const float bells[] = {440.f, 523.25f, 659.25f, 587.33f, 523.25f, 493.88f, 440.f, 329.63f};
    Sound bellTrack(Samples(len), 0.f);
    // Eight notes 2.5 s apart fill the 20 s, and each lasts 2.4 s, so the last ends at 19.9 s. The
    // overtone at 2.01 times the pitch, not quite an octave, gives a slow shimmer and fades sooner
    // than the note.
    for (int k = 0; k < 8; ++k) {
        Sound b = Sweep(2.4f, bells[k], bells[k], 0.005f, 2.2f);
        Mix(b, Sweep(2.4f, bells[k] * 2.01f, bells[k] * 2.01f, 0.005f, 1.2f), 0.f, 0.3f);
        Mix(bellTrack, b, 2.5f * k, 0.25f);
    }
    bellTrack.resize(Samples(len));
    bellTrack = Reverb(bellTrack, 2.5f, 0.5f, 2.5f);
    // Adds what rings past 20 s onto the beginning, as it would sound on the second pass, before
    // the track is cut to length. Without this the echo would stop dead at each repeat.
    for (size_t i = Samples(len); i < bellTrack.size(); ++i) // the tail rings on into the next loop
        bellTrack[i - Samples(len)] += bellTrack[i];
    bellTrack.resize(Samples(len));
    Sound s = LoopedBed(len, [&](float t) {
        // Each pad frequency is rounded to a whole number of cycles per loop, a shift of at most
        // 0.025 Hz, so the tones meet at the wrap. Using `f` as a phase offset makes the three
        // notes swell at different times.
        float v = 0.f;
        for (float f : pad)
            v += std::sin(kTwoPi * std::round(f * len) / len * t) * (0.6f + 0.4f * std::sin(kTwoPi * t / len * 2.f + f));
        return 0.2f * v;
    }, 251, 700.f, 0.25f);
    // Both sounds have Samples(len) samples, so one index serves both. The bells go on top of an
    // already normalised bed, which is why the level is set once more below.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += bellTrack[i];
    Normalize(s, 0.6f);
    return s;
}

Sound UiClick()
{
    Sound s = Sweep(0.06f, 2200.f, 1500.f, 0.0005f, 0.03f);
    Normalize(s, 0.6f);
    Declick(s, 0.0005f, 0.005f);
    return s;
}

// Plays the notes `step` seconds apart, each lasting `hold` seconds, so with a hold longer than
// the step they overlap into a chord. A `droneHz` of zero means no drone; otherwise it starts
// softly, sinks by six percent and lasts past the final note.
Sound Sting(const std::vector<float>& notes, float step, float hold, float reverb, float droneHz)
{
    Sound s;
    for (size_t k = 0; k < notes.size(); ++k) {
        Sound tone = Sweep(hold, notes[k], notes[k], 0.01f, hold);
        Mix(tone, Sweep(hold, notes[k] * 2.f, notes[k] * 2.f, 0.01f, hold * 0.5f), 0.f, 0.3f);
        Mix(s, tone, step * static_cast<float>(k), 0.5f);
    }
    if (droneHz > 0.f)
        Mix(s, Sweep(step * notes.size() + hold, droneHz, droneHz * 0.94f, 0.3f, step * notes.size() + hold), 0.f, 0.6f);
    s = Reverb(s, reverb, 0.4f, 0.6f);
    Normalize(s, 0.85f);
    Declick(s, 0.002f, 0.2f);
    return s;
}

// Blasts, fire, breaking and the crossbow -----------------------------------------------------

Sound Explosion()
{
    Noise n(301);
    Sound s;
    Mix(s, Sweep(1.6f, 55.f, 28.f, 0.002f, 0.7f), 0.f, 1.2f); // the body of the blast
    Sound roar = Burst(n, 2.2f, 0.001f, 0.6f);
    OnePole lp;
    for (size_t i = 0; i < roar.size(); ++i) { // rumble that darkens as it rolls away
        // Falls from 5150 Hz towards 150 Hz, with about 560 Hz left after half a second. That is
        // slower than the gunshot's darkening, which makes the blast seem larger.
        lp.SetCutoff(5000.f * std::exp(-T(i) * 5.f) + 150.f);
        roar[i] = lp.Low(roar[i]);
    }
    Mix(s, roar, 0.f, 1.8f);
    Mix(s, HighPass(Burst(n, 0.05f, 0.0001f, 0.02f), 3000.f), 0.f, 0.9f); // crack
    for (int k = 0; k < 14; ++k) // debris raining down
        Mix(s, HighPass(Burst(n, 0.03f, 0.0002f, 0.01f), 2500.f), n.Range(0.3f, 2.0f), n.Range(0.05f, 0.2f));
    s = Reverb(s, 2.2f, 0.35f, 1.4f);
    // Noise and reverb together run to 3.6 s; the rest is dropped, and the 0.2 s fade below covers
    // the cut.
    s.resize(Samples(2.5f), 0.f);
    Normalize(s, 0.97f);
    Declick(s, 0.0005f, 0.2f);
    return s;
}

// Seamless loop: crackles over a low roar.
Sound FireLoop()
{
    Noise n(311);
    const float len = 3.f;
    Sound s = LowPass(WhiteNoise(n, len), 500.f);
    for (float& v : s)
        v *= 0.5f;
    // The crackles start at least 0.05 s before the end and last 0.02 s, so none is cut off by the
    // resize below.
    for (int k = 0; k < 60; ++k)
        Mix(s, Band(Burst(n, 0.02f, 0.0002f, 0.006f), n.Range(1500.f, 4500.f), 2.f), n.Range(0.f, len - 0.05f),
            n.Range(0.2f, 0.7f));
    s.resize(Samples(len), 0.f);
    const size_t fade = Samples(0.05f); // cross-fade the ends so the loop has no seam
    for (size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        // The start fades in over the last 0.05 s, beginning with the sample that follows the part
        // kept. The blended end is then removed so it is not heard twice, which leaves about 2.95
        // s.
        s[i] = s[i] * k + s[s.size() - fade + i] * (1.f - k);
    }
    s.resize(s.size() - fade);
    Normalize(s, 0.7f);
    return s;
}

// One heavy thud, then splinters within the first 0.35 s and planks from 0.2 to 0.7 s, so breaking
// overlaps falling. The latest plank ends at 0.9 s, the length kept.
Sound BreakWood()
{
    Noise n(321);
    Sound s;
    Mix(s, Thud(322, 110.f, 0.12f), 0.f, 1.f);
    for (int k = 0; k < 9; ++k) // splintering boards
        Mix(s, Band(Burst(n, 0.08f, 0.0005f, 0.03f), n.Range(700.f, 1800.f), 2.f), n.Range(0.f, 0.35f), n.Range(0.3f, 0.8f));
    for (int k = 0; k < 5; ++k) // planks landing
        Mix(s, Ring(n, 0.2f, {n.Range(250.f, 420.f), n.Range(600.f, 900.f)}, 0.06f), n.Range(0.2f, 0.7f), 0.3f);
    s.resize(Samples(0.9f), 0.f);
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

Sound BreakCeramic()
{
    Noise n(331);
    Sound s;
    Mix(s, HighPass(Burst(n, 0.05f, 0.0002f, 0.02f), 2000.f), 0.f, 0.8f);
    for (int k = 0; k < 12; ++k) // shards ringing as they scatter
        Mix(s, Ring(n, 0.25f, {n.Range(2200.f, 3400.f), n.Range(4200.f, 6000.f)}, 0.08f), n.Range(0.f, 0.5f),
            n.Range(0.15f, 0.45f));
    s.resize(Samples(0.8f), 0.f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

Sound CrossbowShot()
{
    Noise n(341);
    Sound s;
    Mix(s, Click(342, 1800.f), 0.f, 0.7f);                        // the trigger lets go
    Mix(s, Sweep(0.25f, 180.f, 90.f, 0.001f, 0.08f), 0.f, 1.f);  // the string slaps forward
    Mix(s, Band(Burst(n, 0.2f, 0.002f, 0.07f), 900.f, 1.2f), 0.005f, 0.6f); // whoosh of the bolt
    s.resize(Samples(0.5f), 0.f);
    Normalize(s, 0.9f);
    Declick(s);
    return s;
}

Sound BoltTwang()
{
    Noise n(351);
    Sound s;
    Mix(s, Impact(Surface::Wood), 0.f, 0.8f);
    // The squareness adds harmonics to a low tone, so the shaft buzzes instead of humming. The
    // loop below varies its loudness between 0.2 and 1, 18 times a second.
    Sound buzz = Sweep(0.6f, 95.f, 80.f, 0.002f, 0.22f, 0.4f);
    for (size_t i = 0; i < buzz.size(); ++i) // the shaft quivering
        buzz[i] *= 0.6f + 0.4f * std::sin(kTwoPi * 18.f * T(i));
    Mix(s, buzz, 0.01f, 0.7f);
    s.resize(Samples(0.7f), 0.f);
    Normalize(s, 0.85f);
    Declick(s);
    return s;
}

// Seamless loop: water splashing out of a hole.
Sound WaterLeak()
{
    Noise n(361);
    const float len = 2.f;
    Sound s = Band(WhiteNoise(n, len), 1200.f, 0.8f);
    for (float& v : s)
        v *= 0.4f;
    // Each drop is a 40 ms tone that rises in pitch, like a bubble, and starts early enough to end
    // inside the loop.
    for (int k = 0; k < 40; ++k) // drops and gurgles
        Mix(s, Sweep(0.04f, n.Range(500.f, 900.f), n.Range(1000.f, 1600.f), 0.002f, 0.015f), n.Range(0.f, len - 0.05f),
            n.Range(0.1f, 0.3f));
    s.resize(Samples(len), 0.f);
    const size_t fade = Samples(0.05f);
    for (size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        // Same join as in FireLoop: the tail is blended into the start and then dropped, leaving
        // about 1.95 s.
        s[i] = s[i] * k + s[s.size() - fade + i] * (1.f - k);
    }
    s.resize(s.size() - fade);
    Normalize(s, 0.6f);
    return s;
}

Sound GrenadePin()
{
    Noise n(372);
    Sound s;
    Mix(s, Click(371, 3100.f), 0.f, 0.8f);
    Mix(s, Ring(n, 0.3f, {2600.f, 4100.f}, 0.1f), 0.05f, 0.3f); // the lever springs off
    s.resize(Samples(0.4f), 0.f);
    Normalize(s, 0.8f);
    Declick(s);
    return s;
}

// Holds a way to make the sound rather than the sound, so main has only one rendered sound in
// memory at a time.
struct Entry {
    std::string file;
    std::function<Sound()> make;
};

// Press and release 30 ms apart, the second lower and at half strength. It uses both `seed` and
// seed + 1, so callers should leave a gap of two, as 131 and 133 do.
Sound FlashlightClick(uint64_t seed, float hz)
{
    Sound s = Click(seed, hz);
    Mix(s, Click(seed + 1, hz * 0.7f, 0.5f), 0.03f);
    s.resize(Samples(0.15f), 0.f);
    Normalize(s, 0.6f);
    Declick(s);
    return s;
}

Sound Whoosh(uint64_t seed, float seconds, float hz)
{
    Noise n(seed);
    Sound air = WhiteNoise(n, seconds);
    OnePole lp;
    for (size_t i = 0; i < air.size(); ++i) { // the blade's air rises and falls through the swing
        const float t = T(i);
        // The same hump drives brightness and loudness: for an `hz` of 3500 the cutoff goes from
        // 300 up to 3800 Hz in mid-swing and back.
        lp.SetCutoff(300.f + hz * Hump(t, seconds));
        air[i] = lp.Low(air[i]) * Hump(t, seconds);
    }
    Normalize(air, 0.7f);
    Declick(air);
    return air;
}

Sound Punch()
{
    Sound s = Whoosh(141, 0.2f, 1800.f);
    // The hit starts late in the swing and outlasts it by about 0.04 s, so the end is new and has
    // to be faded again.
    Mix(s, Thud(142, 140.f, 0.06f), 0.12f, 0.6f);
    Normalize(s, 0.75f);
    Declick(s);
    return s;
}

Sound BandageWrap()
{
    Sound s = Cloth(151, 0.5f, 1800.f);
    // Three wraps of cloth with different pitches; the second begins just before the first ends
    // and the third as the second ends, so the motion sounds continuous.
    Mix(s, Cloth(152, 0.45f, 2600.f), 0.45f, 0.8f);
    Mix(s, Cloth(153, 0.4f, 2000.f), 0.9f, 0.7f);
    Normalize(s, 0.7f);
    Declick(s);
    return s;
}

Sound MedkitOpen()
{
    Sound s = Click(161, 2800.f);
    Mix(s, Click(162, 2400.f), 0.08f);
    Mix(s, Cloth(163, 0.5f, 1600.f), 0.2f, 0.7f);
    Mix(s, Click(164, 1900.f, 0.6f), 0.75f);
    s.resize(Samples(1.0f), 0.f);
    Normalize(s, 0.7f);
    Declick(s);
    return s;
}

std::vector<Entry> Catalogue()
{
    std::vector<Entry> e;
    const std::pair<const char*, Surface> surfaces[] = {
        {"wood", Surface::Wood}, {"concrete", Surface::Concrete}, {"carpet", Surface::Carpet}, {"metal", Surface::Metal}};
    // Footstep seeds are handed out in loop order: 1000 to 1003 for wood, then concrete, carpet
    // and metal up to 1015. A surface or extra variant put in the middle shifts the seeds after it
    // and changes those files; adding at the end does not.
    uint64_t seed = 1000;
    for (auto [name, surface] : surfaces)
        for (int k = 1; k <= 4; ++k) {
            const uint64_t s = seed++;
            // The seed and surface are captured by value because the maker runs later, when the
            // loop variables are gone.
            e.push_back({std::string("footstep_") + name + "_" + std::to_string(k) + ".wav",
                         [surface, s] { return Footstep(surface, s); }});
        }
    e.push_back({"land.wav", Land});
    e.push_back({"jump.wav", Jump});
    e.push_back({"crouch.wav", [] { return Cloth(2001, 0.45f, 1500.f); }});
    e.push_back({"stand_up.wav", [] { return Cloth(2002, 0.45f, 1900.f); }});
    e.push_back({"breathing_heavy.wav", BreathingHeavy});
    e.push_back({"hurt_1.wav", [] { return Hurt(2101, 140.f); }});
    e.push_back({"hurt_2.wav", [] { return Hurt(2102, 115.f); }});
    e.push_back({"ear_ringing.wav", EarRinging});
    e.push_back({"door_open.wav", DoorOpen});
    e.push_back({"door_close.wav", DoorClose});
    e.push_back({"door_locked.wav", DoorLocked});
    e.push_back({"drawer_slide.wav", DrawerSlide});
    e.push_back({"chest_open.wav", ChestOpen});
    e.push_back({"key_pickup.wav", KeyJingle});
    e.push_back({"item_pickup.wav", ItemPickup});
    e.push_back({"gun_pistol.wav", [] { return Gunshot(121, 110.f, 0.07f, 0.8f, 0.8f); }});
    e.push_back({"gun_rifle.wav", [] { return Gunshot(122, 85.f, 0.12f, 1.1f, 1.0f); }});
    e.push_back({"gun_shotgun.wav", Shotgun});
    e.push_back({"dry_fire.wav", [] { Sound s = Click(125, 2400.f); s.resize(Samples(0.15f), 0.f); Normalize(s, 0.7f); Declick(s); return s; }});
    e.push_back({"reload_mag_out.wav", MagOut});
    e.push_back({"reload_mag_in.wav", MagIn});
    e.push_back({"reload_shell_insert.wav", ShellInsert});
    e.push_back({"impact_wood.wav", [] { return Impact(Surface::Wood); }});
    e.push_back({"impact_concrete.wav", [] { return Impact(Surface::Concrete); }});
    e.push_back({"impact_metal.wav", [] { return Impact(Surface::Metal); }});
    e.push_back({"impact_flesh.wav", [] { return Impact(Surface::Carpet); }});
    e.push_back({"casing_tinkle.wav", CasingTinkle});
    e.push_back({"ghost_idle.wav", GhostIdle});
    e.push_back({"ghost_chase.wav", GhostChase});
    e.push_back({"ghost_attack.wav", GhostAttack});
    e.push_back({"ghost_death.wav", GhostDeath});
    e.push_back({"heartbeat.wav", Heartbeat});
    e.push_back({"music_ambient.wav", AmbientDrone});
    e.push_back({"music_menu.wav", MenuBed});
    e.push_back({"wind_window.wav", WindWindow});
    e.push_back({"clock_tick.wav", ClockTick});
    e.push_back({"ui_click.wav", UiClick});
    e.push_back({"flashlight_on.wav", [] { return FlashlightClick(131, 3200.f); }});
    e.push_back({"flashlight_off.wav", [] { return FlashlightClick(133, 2600.f); }});
    e.push_back({"knife_swing.wav", [] { return Whoosh(135, 0.3f, 3500.f); }});
    e.push_back({"punch.wav", Punch});
    e.push_back({"bandage_wrap.wav", BandageWrap});
    e.push_back({"medkit_open.wav", MedkitOpen});
    e.push_back({"sting_win.wav", [] { return Sting({261.63f, 329.63f, 392.f, 523.25f}, 0.22f, 1.6f, 1.8f, 0.f); }});
    e.push_back({"sting_game_over.wav", [] { return Sting({392.f, 311.13f, 261.63f, 196.f}, 0.45f, 1.4f, 2.2f, 49.f); }});
    e.push_back({"explosion.wav", Explosion});
    e.push_back({"fire_loop.wav", FireLoop});
    e.push_back({"break_wood.wav", BreakWood});
    e.push_back({"break_ceramic.wav", BreakCeramic});
    e.push_back({"crossbow_shot.wav", CrossbowShot});
    e.push_back({"bolt_twang.wav", BoltTwang});
    e.push_back({"water_leak.wav", WaterLeak});
    e.push_back({"grenade_pin.wav", GrenadePin});
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path out = argc > 1 ? std::filesystem::path(argv[1])
                                               : std::filesystem::path(HH_SOURCE_DIR) / "content" / "Audio";
    std::error_code ec;
    // Creates missing parent folders too, and a folder that already exists is not an error.
    std::filesystem::create_directories(out, ec);
    size_t bytes = 0;
    int failures = 0;
    for (const Entry& entry : Catalogue()) {
        Sound s = entry.make();
        Platform::PcmData pcm;
        pcm.channels = 1;
        pcm.sampleRate = kRate;
        // One value per sample, as the sound is mono. The clamp below keeps anything outside -1 to
        // 1 from overflowing 16 bits, and scaling by 32767 makes both signs symmetric: a peak of
        // 0.97 becomes 31784.
        pcm.samples.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            pcm.samples[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.f, 1.f) * 32767.f));
        std::string error;
        // A failed write is reported and counted but does not stop the run, so the other sounds
        // are still written and the exit code is 1 at the end.
        if (!Platform::WavCodec::WriteFile((out / entry.file).string(), pcm, error)) {
            std::fprintf(stderr, "hh_soundgen: %s\n", error.c_str());
            ++failures;
            continue;
        }
        // Computed rather than read from disk: the 44-byte header of a plain PCM WAV plus two
        // bytes per mono sample. Failed files are not included.
        bytes += 44 + pcm.samples.size() * 2;
        std::printf("%-28s %6.2f s\n", entry.file.c_str(), static_cast<double>(s.size()) / kRate);
    }
    std::printf("%zu bytes in %s\n", bytes, out.string().c_str());
    return failures == 0 ? 0 : 1;
}
