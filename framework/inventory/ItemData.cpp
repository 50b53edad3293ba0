#include "framework/inventory/ItemData.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"

namespace Ordvane {

Platform::GameObject* ItemData::WorldObject() const
{
    // The scene loader keeps templates loaded; a cleared template cache loads it again.
    if (m_WorldObject || m_WorldObjectPath.empty() || m_WorldObjectLoadFailed)
        return m_WorldObject.get();
    m_WorldObject = Platform::SceneLoader::LoadTemplate(m_WorldObjectPath);
    m_WorldObjectLoadFailed = m_WorldObject.IsNull();
    return m_WorldObject.get();
}

void ItemData::SetWorldObject(Platform::GameObject* worldObject)
{
    m_WorldObject = worldObject;
    m_WorldObjectLoadFailed = false;
}

} // namespace Ordvane
