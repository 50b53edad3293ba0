/*
 * Registers both SurfaceIdentity fields under their own names, which lets scene data set the
 * surface of an object.
 */
#include "framework/surfaces/SurfaceIdentity.h"

#include "platform/render/Material.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(SurfaceIdentity, Platform::Component)
void SurfaceIdentity::RegisterType(Platform::TypeBuilder<SurfaceIdentity>& t)
{
    t.Field("m_Surface", &SurfaceIdentity::m_Surface);
    t.Field("m_SurfaceTexture", &SurfaceIdentity::m_SurfaceTexture);
}

} // namespace Ordvane
