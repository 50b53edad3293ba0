/*
 * Connects animation curves, named by an object path and a property string, to the values they
 * drive. Component types register a setter and getter under type and property name in one shared
 * table; Bind later resolves the strings once into an AnimatedProperty, which Get and SetDirect
 * use without any further lookup. Built-in transform and active channels are recognised before the
 * table is consulted. Registration has to come before the Bind that needs it, as a failed bind is
 * not retried here.
 */
#include "platform/animation/PropertyBindings.h"

#include "platform/scene/GameObject.h"

#include <map>
#include <utility>

namespace Platform {

namespace {
struct Entry {
    PropertyBindings::Setter set;
    PropertyBindings::Getter get;
};
// Built on first use, so registrations made during static initialisation find it ready. Bindings
// keep pointers into its entries: map nodes do not move when others are added, and nothing erases
// them.
std::map<std::pair<std::string, std::string>, Entry, std::less<>>& Table()
{
    static std::map<std::pair<std::string, std::string>, Entry, std::less<>> t;
    return t;
}
} // namespace

// Registering the same pair again replaces the functions in place, so existing bindings use the
// new ones.
void PropertyBindings::Register(std::string typeName, std::string property, Setter set, Getter get)
{
    Table()[{std::move(typeName), std::move(property)}] = Entry{std::move(set), std::move(get)};
}

AnimatedChannel PropertyBindings::ChannelOf(std::string_view p)
{
    static const std::pair<std::string_view, AnimatedChannel> names[] = {
        {"localPosition.x", AnimatedChannel::PositionX}, {"localPosition.y", AnimatedChannel::PositionY},
        {"localPosition.z", AnimatedChannel::PositionZ}, {"localEulerAngles.x", AnimatedChannel::EulerX},
        {"localEulerAngles.y", AnimatedChannel::EulerY}, {"localEulerAngles.z", AnimatedChannel::EulerZ},
        {"localRotation.x", AnimatedChannel::RotationX}, {"localRotation.y", AnimatedChannel::RotationY},
        {"localRotation.z", AnimatedChannel::RotationZ}, {"localRotation.w", AnimatedChannel::RotationW},
        {"localScale.x", AnimatedChannel::ScaleX}, {"localScale.y", AnimatedChannel::ScaleY},
        {"localScale.z", AnimatedChannel::ScaleZ}, {"active", AnimatedChannel::Active},
    };
    for (const auto& [name, ch] : names)
        if (p == name)
            return ch;
    return AnimatedChannel::None;
}

// Returns an unbound property, which IsValid rejects, when the root is dead, the path finds
// nothing or the property is unknown. An empty path means the root itself.
AnimatedProperty PropertyBindings::Bind(Transform* root, std::string_view path, std::string_view property)
{
    AnimatedProperty out;
    if (!IsAlive(root))
        return out;
    Transform* t = path.empty() ? root : root->Find(path);
    if (!t)
        return out;
    AnimatedChannel ch = ChannelOf(property);
    if (ch != AnimatedChannel::None) {
        out.channel = ch;
        out.transform = t;
        return out;
    }
    // Only the first dot splits: "Light.color.r" is type "Light" and property "color.r".
    const size_t dot = property.find('.');
    if (dot == std::string_view::npos)
        return out;
    const std::string_view typeName = property.substr(0, dot);
    const std::string_view prop = property.substr(dot + 1);
    for (const auto& c : t->gameObject()->components()) {
        if (c->IsDestroyRequested() || !c->type())
            continue;
        // A base type's name also matches components derived from it.
        bool matches = false;
        for (const TypeInfo* ti = c->type(); ti && !matches; ti = ti->base())
            matches = ti->name == typeName;
        if (!matches)
            continue;
        // Searches from the component's actual type upwards, so a property registered for a
        // derived type wins over its base's. If none is found, the next matching component is
        // tried.
        for (const TypeInfo* ti = c->type(); ti; ti = ti->base()) {
            auto it = Table().find(std::make_pair(ti->name, std::string(prop)));
            if (it != Table().end()) {
                out.channel = AnimatedChannel::Component;
                out.transform = t;
                out.component = c.get();
                out.set = &it->second.set;
                out.get = &it->second.get;
                return out;
            }
        }
    }
    return out;
}

bool AnimatedProperty::IsValid() const
{
    if (channel == AnimatedChannel::None || !transform)
        return false;
    return channel != AnimatedChannel::Component || component;
}

// An invalid binding reads as 0, so call IsValid first where that must be told from a real 0.
float AnimatedProperty::Get() const
{
    if (!IsValid())
        return 0.f;
    Transform* t = transform.get();
    switch (channel) {
    case AnimatedChannel::PositionX: return t->localPosition().x;
    case AnimatedChannel::PositionY: return t->localPosition().y;
    case AnimatedChannel::PositionZ: return t->localPosition().z;
    case AnimatedChannel::EulerX: return t->localEulerAngles().x;
    case AnimatedChannel::EulerY: return t->localEulerAngles().y;
    case AnimatedChannel::EulerZ: return t->localEulerAngles().z;
    case AnimatedChannel::RotationX: return t->localRotation().x;
    case AnimatedChannel::RotationY: return t->localRotation().y;
    case AnimatedChannel::RotationZ: return t->localRotation().z;
    case AnimatedChannel::RotationW: return t->localRotation().w;
    case AnimatedChannel::ScaleX: return t->localScale().x;
    case AnimatedChannel::ScaleY: return t->localScale().y;
    case AnimatedChannel::ScaleZ: return t->localScale().z;
    case AnimatedChannel::Active: return t->gameObject()->activeSelf() ? 1.f : 0.f;
    case AnimatedChannel::Component: return (*get)(*component.get());
    case AnimatedChannel::None: break;
    }
    return 0.f;
}

// Writes only the active flag and component properties; position, rotation and scale channels are
// left alone here.
void AnimatedProperty::SetDirect(float value) const
{
    if (!IsValid())
        return;
    if (channel == AnimatedChannel::Active) {
        // Exactly 0.5 counts as off. SetActive is called only on a change, so writing the same
        // value every frame does not repeat it.
        const bool on = value > 0.5f;
        if (transform->gameObject()->activeSelf() != on)
            transform->gameObject()->SetActive(on);
    } else if (channel == AnimatedChannel::Component) {
        (*set)(*component.get(), value);
    }
}

} // namespace Platform
