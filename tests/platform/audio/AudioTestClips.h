#pragma once
// Clips made in code for the audio tests.
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <string>
#include <vector>

namespace AudioTest {

// A mono sine of `seconds` at `rate` frames per second (quiet, so mixes never clip).
inline Platform::AudioClipPtr Tone(float seconds, int rate = 8000, float hz = 440.f, std::string name = "tone")
{
    std::vector<float> s(static_cast<size_t>(seconds * rate + 0.5f));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return Platform::AudioClip::Create(std::move(name), s, 1, rate);
}

} // namespace AudioTest
