#pragma once
// Scene-wide look-ups by type. Inactive objects and templates are skipped unless asked for.
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <vector>

namespace Platform {

// First live component of type T, in scene order (the active scene, then the persistent one).
template <class T> T* FindObjectOfType(bool includeInactive = false)
{
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects()) {
            if (go->IsDestroyRequested() || (!includeInactive && !go->activeInHierarchy()) || SceneLoader::IsTemplate(go))
                continue;
            if (T* t = go->GetComponent<T>())
                return t;
        }
    return nullptr;
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects()) {
            if (go->IsDestroyRequested() || (!includeInactive && !go->activeInHierarchy()) || SceneLoader::IsTemplate(go))
                continue;
            for (T* t : go->GetComponents<T>())
                out.push_back(t);
        }
    return out;
}

} // namespace Platform
