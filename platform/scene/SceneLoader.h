#pragma once
// Scenes and templates are JSON under content/ (format: docs/scene-format.md). Bad data is a load
// error naming file, object and field; the object or field is skipped and loading goes on.
// `Instantiate` copies a template or a live object, references inside the copy remapped to it.
#include "platform/core/Math.h"
#include "platform/scene/TypeRegistry.h"

#include <string>
#include <vector>

namespace Platform {

class GameObject;
class Scene;
class Transform;

class SceneLoader {
public:
    // Creates the scene's objects from a scene document; returns the number of errors.
    static int Load(Scene& scene, const Json& doc, const std::string& file);
    // Creates objects from an "objects" array under `parent` (null = roots); ids resolve within ctx.
    static std::vector<GameObject*> CreateObjects(Scene& scene, const Json& objects, LoadContext& ctx, Transform* parent);
    // Root of a template file (content path such as "templates/Ghost.json"), loaded once and kept
    // inactive in the persistent scene; null (and an error) when it cannot be read.
    static GameObject* LoadTemplate(const std::string& path);
    // Forgets loaded templates (tests, content reload).
    static void ClearTemplates();
    // True for objects that are templates (never awake, never found by lookups).
    static bool IsTemplate(const GameObject* go);
};

// Copies `original` (template or live object) with all its children and components. The copy is
// active as its original is meant to be and gets Awake/OnEnable once every field is copied.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
template <class T> T* Instantiate(T* component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

} // namespace Platform

#include "platform/scene/GameObject.h"

namespace Platform {
template <class T> T* Instantiate(T* component, const Vector3& position, const Quaternion& rotation, Transform* parent)
{
    if (!IsAlive(component))
        return static_cast<T*>(nullptr);
    GameObject* copy = Instantiate(component->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
} // namespace Platform
