#pragma once
// Drives every audio source of one world once per frame as an engine system (created on the
// world's first sound, destroyed with the world: its voices stop and it leaves the engine):
//   OnFrameBegin: sounds advance by the frame's scaled delta (held while paused); finished
//                 PlayClipAtPoint objects are destroyed at the end of that frame.
//   OnRender:     after LateUpdate, so the camera's pose is final: listener pose and volume go
//                 to the device, and the voice pool is shared out — the loudest sounding
//                 playbacks (estimated gain, ties by start order) hold voices, the rest run
//                 virtually and get a voice back at their current time when they rise.
#include "platform/scene/Engine.h"

#include <cstdint>
#include <vector>

namespace Platform {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    // The current world's.
    static AudioSystem& Get();
    ~AudioSystem() override;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void ReleaseVoice(int slot);

    // Size of the voice pool (1..256); with a device, at most what the device gives.
    void SetVoiceLimit(int voices);
    int VoiceLimit() const { return static_cast<int>(m_Slots.size()); }
    int VoicesInUse() const;
    // Re-creates the device voices after a device was opened or closed.
    void OnDeviceChanged();
    // Stops every voice (before the device closes).
    void ReleaseAllVoices();

    void OnFrameBegin() override;
    void OnRender() override;

private:
    AudioSystem() = default;
    struct Slot {
        AudioSource* owner = nullptr;
        uint64_t playback = 0; // playback id holding the slot; 0 = free
    };
    std::vector<AudioSource*> m_Sources; // registration order
    std::vector<Slot> m_Slots = std::vector<Slot>(32);
    int m_WantedVoices = 32;
};

} // namespace Platform
