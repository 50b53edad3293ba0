/*
 * Turns files, encoded bytes or float samples into shared 16-bit clips. Load wraps TryLoad, which
 * looks in the cache, then reads the file and hands the bytes to Decode; scene fields go through
 * TryLoad too. Only TryLoad fills the cache, so clips made by Create, FromPcm or Decode belong to
 * their holders alone. A dying clip tells AudioDevice to drop its buffer.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VorbisCodec.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace Platform {

namespace {
// Main thread only, like every other audio call.
std::unordered_map<std::string, AudioClipPtr>& Cache()
{
    static auto* cache = new std::unordered_map<std::string, AudioClipPtr>(); // outlives static teardown
    return *cache;
}
constexpr std::uintmax_t kMaxFileBytes = 256u << 20; // far above any game sound
} // namespace

AudioClip::AudioClip(std::string name, PcmData pcm) : m_Name(std::move(name)), m_Pcm(std::move(pcm))
{
    // Divided as double before narrowing, to keep long clips exact: 66150 frames at 44100 Hz give
    // 1.5 s.
    m_Length = m_Pcm.sampleRate > 0 ? static_cast<float>(static_cast<double>(m_Pcm.frames()) / m_Pcm.sampleRate) : 0.f;
}

// AudioDevice keys its buffers by clip address. Without this call, a later clip at the same
// address would find the old sound.
AudioClip::~AudioClip() { AudioDevice::ForgetClip(this); }

AudioClipPtr AudioClip::FromPcm(std::string name, PcmData pcm)
{
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate <= 0) {
        Log::Errorf("AudioClip '{}': needs 1 or 2 channels and a positive frequency", name);
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(pcm)));
}

AudioClipPtr AudioClip::Create(std::string name, const std::vector<float>& samples, int channels, int frequency)
{
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = frequency;
    // Drops an incomplete last frame: 5 samples in 2 channels give 5 / 2 * 2 = 4. A channel count
    // of 0 or less gives no samples, and FromPcm then refuses it.
    pcm.samples.resize(channels > 0 ? samples.size() / static_cast<size_t>(channels) * static_cast<size_t>(channels) : 0);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        float s = std::clamp(samples[i], -1.f, 1.f);
        // Scaling by 32767 keeps both ends within int16_t: 1 gives 32767, -1 gives -32767, 0.5
        // gives 16384.
        pcm.samples[i] = static_cast<int16_t>(std::lround(s * 32767.f));
    }
    return FromPcm(std::move(name), std::move(pcm));
}

AudioClipResult AudioClip::Decode(std::span<const uint8_t> bytes, std::string name)
{
    PcmData pcm;
    std::string why;
    bool ok = false;
    if (WavCodec::LooksLikeWav(bytes))
        ok = WavCodec::Decode(bytes, pcm, why);
    else if (VorbisCodec::LooksLikeOgg(bytes))
        ok = VorbisCodec::Decode(bytes, pcm, why);
    else
        why = "neither a WAV nor an Ogg Vorbis file";
    if (!ok)
        return {nullptr, "audio clip '" + name + "': " + why};
    return {AudioClipPtr(new AudioClip(std::move(name), std::move(pcm))), {}};
}

AudioClipResult AudioClip::TryLoad(std::string_view contentPath)
{
    // The path's exact text is the key, so two spellings of one path load two clips.
    const std::string key(contentPath);
    if (auto it = Cache().find(key); it != Cache().end())
        return {it->second, {}};
    BytesResult file = Resources::ReadBytes(contentPath, kMaxFileBytes);
    if (!file.ok)
        return {nullptr, "audio clip '" + key + "': " + file.error};
    const std::vector<uint8_t>& bytes = file.bytes;
    AudioClipResult r = Decode(bytes, key);
    // Failures are not cached, so the next call reads the file again.
    if (r.clip)
        Cache()[key] = r.clip;
    return r;
}

AudioClipPtr AudioClip::Load(std::string_view contentPath)
{
    AudioClipResult r = TryLoad(contentPath);
    if (!r.clip)
        Log::Error(r.error);
    return r.clip;
}

// A clip held by nobody else is destroyed here, and its device buffer goes with it.
void AudioClip::ClearCache() { Cache().clear(); }

bool FieldTraits<AudioClipPtr>::Read(AudioClipPtr& v, const Json& j, LoadContext&, std::string& err)
{
    // Cleared first, so a failed read leaves null and not the earlier clip.
    v = nullptr;
    if (j.is_null())
        return true;
    if (!j.is_string()) {
        err = "expected a clip path or null";
        return false;
    }
    AudioClipResult r = AudioClip::TryLoad(j.get<std::string>());
    if (!r.clip) {
        err = r.error;
        return false;
    }
    v = std::move(r.clip);
    return true;
}

} // namespace Platform
