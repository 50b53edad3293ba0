#pragma once
// The shared random generator and the generator type behind it.
// PCG32 (64-bit state, 32-bit output) with our own mapping to floats, so a seed gives the same
// sequence on every machine and standard library. Main thread only; not thread-safe.
#include "platform/core/Math.h"
#include "platform/core/RunState.h"

#include <cstdint>

namespace Platform {

// Permuted congruential generator, XSH-RR output. A value type: copy it to fork a sequence.
class Pcg32 {
public:
    constexpr explicit Pcg32(uint64_t seed = 0) { Seed(seed); }

    constexpr void Seed(uint64_t seed)
    {
        m_State = 0;
        Next();
        m_State += seed;
        Next();
    }

    // Uniform over the whole 32-bit range.
    constexpr uint32_t Next()
    {
        uint64_t old = m_State;
        m_State = old * 6364136223846793005ULL + kIncrement;
        auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
    }

    // Uniform 0..bound-1 without modulo bias; 0 when bound is 0.
    constexpr uint32_t NextBelow(uint32_t bound)
    {
        if (bound == 0)
            return 0;
        uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            uint32_t r = Next();
            if (r >= threshold)
                return r % bound;
        }
    }

    // Uniform 0..1, both ends included, in steps of 1 / (2^24 - 1).
    float NextFloat01() { return static_cast<float>(Next() >> 8) / 16777215.0f; }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ULL; // odd: one fixed stream
    uint64_t m_State = 0;
};

// One world's shared generator: a new world's starts seeded with 0.
struct RandomState {
    static constexpr RunArea kArea = RunArea::Random;
    Pcg32 generator{0};
};

// The engine's one shared generator (the current world's). Seeded with 0 at start so runs
// repeat; the application reseeds it when a session starts (a replay stores and restores the
// seed).
class Random {
public:
    static void Seed(uint64_t seed) { G().Seed(seed); }

    // Uniform integer a..b-1; a when b <= a.
    static int Range(int a, int b);
    // Uniform float between a and b, both ends included (either order).
    static float Range(float a, float b);
    // Uniform 0..1, both ends included.
    static float value() { return G().NextFloat01(); }
    // Uniform point in the unit ball (length <= 1).
    static Vector3 insideUnitSphere();
    // Uniform point in the unit disc (length <= 1).
    static Vector2 insideUnitCircle();
    // Uniform direction of length 1.
    static Vector3 onUnitSphere();
    // Uniform rotation.
    static Quaternion rotation();

    // The shared generator, for code that needs raw bits.
    static Pcg32& generator() { return G(); }

private:
    static Pcg32& G() { return RunState::Of<RandomState>().generator; }
};

} // namespace Platform
