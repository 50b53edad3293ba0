#pragma once
// Names the surface of its object outright, ahead of any texture: a hit on a collider of this
// object resolves to the loaded surface with the same name as m_Surface. Scene data gives the
// asset's path: {"type": "SurfaceIdentity", "m_Surface": "Surfaces/Metal.json"}.
#include "framework/surfaces/SurfaceInfo.h"
#include "platform/scene/Component.h"

#include <memory>

namespace Ordvane {

class SurfaceIdentity : public Platform::Component {
    HH_COMPONENT(SurfaceIdentity)

public:
    SurfaceInfo* Surface() const { return m_Surface.get(); }
    void SetSurface(std::shared_ptr<SurfaceInfo> surface) { m_Surface = std::move(surface); }
    // Kept for tools and scripts; resolution never reads it.
    const std::shared_ptr<Platform::Texture2D>& SurfaceTexture() const { return m_SurfaceTexture; }
    void SetSurfaceTexture(std::shared_ptr<Platform::Texture2D> texture) { m_SurfaceTexture = std::move(texture); }
    Platform::Texture2D* GetSurfaceTexture() const { return m_SurfaceTexture.get(); }

private:
    std::shared_ptr<SurfaceInfo> m_Surface;               // the shared asset; compared by name
    std::shared_ptr<Platform::Texture2D> m_SurfaceTexture; // optional
};

} // namespace Ordvane
