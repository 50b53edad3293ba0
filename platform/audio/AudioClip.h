#pragma once
// A sound held in memory: interleaved 16-bit samples, mono or stereo. Clips are assets shared
// by every source that plays them (std::shared_ptr); scene data names them by content path
// ("Audio/footstep_wood_1.wav"), loaded once through the clip cache. WAV (8/16-bit PCM) and Ogg
// Vorbis files are read; clips can also be made from samples in code.
#include "platform/audio/WavCodec.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

struct AudioClipResult {
    AudioClipPtr clip;  // null on failure
    std::string error;  // names the clip; empty when ok
};

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads (once; later calls share the clip) the file at a content path. On failure logs an
    // error naming the path and returns null.
    static AudioClipPtr Load(std::string_view contentPath);
    // As Load, reporting the failure to the caller instead of logging it.
    static AudioClipResult TryLoad(std::string_view contentPath);
    // Decodes WAV or Ogg bytes; `name` is used in messages.
    static AudioClipResult Decode(std::span<const uint8_t> bytes, std::string name);
    // From float samples in -1..1 (interleaved, clipped); `channels` 1 or 2, `frequency` > 0.
    static AudioClipPtr Create(std::string name, const std::vector<float>& samples, int channels, int frequency);
    static AudioClipPtr FromPcm(std::string name, PcmData pcm);
    // Drops the cache; clips still held by sources stay alive until released.
    static void ClearCache();

    const std::string& name() const { return m_Name; }
    int channels() const { return m_Pcm.channels; }
    int frequency() const { return m_Pcm.sampleRate; }
    size_t samples() const { return m_Pcm.frames(); } // frames (one sample per channel each)
    float length() const { return m_Length; }        // seconds at pitch 1
    const PcmData& pcm() const { return m_Pcm; }

private:
    AudioClip(std::string name, PcmData pcm);
    std::string m_Name;
    PcmData m_Pcm;
    float m_Length = 0.f;
};

// Clip fields in scene data: a content path string, or null for none. A path that does not
// load is a load error naming the field.
template <> struct FieldTraits<AudioClipPtr> {
    static bool Read(AudioClipPtr& v, const Json& j, LoadContext& ctx, std::string& err);
};

} // namespace Platform
