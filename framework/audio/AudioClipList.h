#pragma once
// The clip list of sound players: an editor-reorderable list of shared clips, written in scene
// data as an array of content paths ("m_Clips": ["Audio/footstep_wood_1.wav", ...]).
#include "framework/utility/ReorderableArray.h"
#include "platform/audio/AudioClip.h"

namespace Ordvane {

using AudioClipList = ReorderableArray<Platform::AudioClipPtr>;

} // namespace Ordvane

namespace Platform {

template <> struct FieldTraits<Ordvane::AudioClipList> {
    static bool Read(Ordvane::AudioClipList& v, const Json& j, LoadContext& ctx, std::string& err)
    {
        return FieldTraits<std::vector<AudioClipPtr>>::Read(v.List(), j, ctx, err);
    }
};

} // namespace Platform
