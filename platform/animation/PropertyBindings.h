#pragma once
// What an animation curve can drive: transform channels of an object found by path under the
// animated root, and float properties of its components registered here by type and name.
//
//     "localPosition.x|y|z", "localEulerAngles.x|y|z", "localRotation.x|y|z|w", "localScale.x|y|z",
//     "active" (on when the value is above 0.5), "<Type>.<property>" e.g. "Image.m_Color.a".
//
// Component properties are looked up on the component's type and then its bases, so one
// registration under "Graphic" serves "Image.m_Color.a" and "Text.m_Color.a".
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Object.h"

namespace Platform {

class Component;
class Transform;

enum class AnimatedChannel {
    None, PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ, RotationX, RotationY, RotationZ, RotationW,
    ScaleX, ScaleY, ScaleZ, Active, Component,
};

// One resolved target. Valid while its transform (and component) live.
struct AnimatedProperty {
    AnimatedChannel channel = AnimatedChannel::None;
    Ref<Transform> transform;
    Ref<Component> component;
    const std::function<void(Component&, float)>* set = nullptr;
    const std::function<float(Component&)>* get = nullptr;

    bool IsValid() const;
    // Current value (0 when invalid); transform channels read the live transform.
    float Get() const;
    // Component and active channels only; transform channels are written by the caller in groups.
    void SetDirect(float value) const;
};

class PropertyBindings {
public:
    using Setter = std::function<void(Component&, float)>;
    using Getter = std::function<float(Component&)>;

    // Registers `property` (e.g. "m_Intensity", "m_Color.a") of components of registered type
    // `typeName`. Call from static initialisation or before the first animator plays.
    static void Register(std::string typeName, std::string property, Setter set, Getter get);

    // Resolves `property` on the object at `path` under `root` ("" = root itself). An invalid
    // result when the object, the component or the property is missing.
    static AnimatedProperty Bind(Transform* root, std::string_view path, std::string_view property);

    // Parses a transform channel name; None for anything else.
    static AnimatedChannel ChannelOf(std::string_view property);
};

} // namespace Platform
