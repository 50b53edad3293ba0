#pragma once
// Named numeric state carried by items: the rounds in a weapon's magazine ("Ammo"), its selected
// fire mode ("FireMode"), anything else content names. A template lists the values every new
// instance copies; each instance owns its own copies, so changing one never reaches the template
// or another instance.
#include "framework/events/Message.h"
#include "framework/utility/ReorderableArray.h"

#include <memory>
#include <string>

namespace Ordvane {

// Groups the three property types; holds nothing itself.
class ItemProperty {
public:
    // One entry of the database's list of property names (what authoring tools offer).
    struct Definition {
        std::string m_Name;
        const std::string& Name() const { return m_Name; }
        bool operator==(const Definition&) const = default;
    };

    // The pair every property value holds. Ratio divides unguarded: Default 0 gives inf or NaN.
    struct Float {
        float m_Current = 0.f;
        float m_Default = 0.f;

        float Current() const { return m_Current; }
        void SetCurrent(float v) { m_Current = v; }
        float Default() const { return m_Default; }
        float Ratio() const { return m_Current / m_Default; }
        // Text form: the text of Current ("12", "0.5").
        std::string ToString() const;
        bool operator==(const Float&) const = default;
    };

    // A named value. Not copyable: its Changed listeners belong to this object alone; use
    // GetClone() for an independent copy.
    class Value {
    public:
        Value() = default;
        Value(std::string name, Float value) : m_Name(std::move(name)), m_Float(value) {}
        Value(const Value&) = delete;
        Value& operator=(const Value&) = delete;

        // Sent with this value after every SetValue, changed numbers or not. Never stored.
        Message<Value*> Changed;

        const std::string& Name() const { return m_Name; }
        const Float& Val() const { return m_Float; }

        // Same name and numbers, no listeners.
        std::shared_ptr<Value> GetClone() const { return std::make_shared<Value>(m_Name, m_Float); }
        // Stores `value`, then sends Changed.
        void SetValue(const Float& value);
        // Current + adjustment, clamped to the upper bound first and then the lower one (so a
        // clampMin above clampMax gives clampMin); Default kept; through SetValue.
        void AdjustValue(float adjustment, float clampMin, float clampMax);
        // Text form: the name.
        const std::string& ToString() const { return m_Name; }

    private:
        std::string m_Name;
        Float m_Float;
    };
};

// Property values in authored order. Shared pointers: weapons keep the "Ammo" value they use,
// and the value outlives nothing it is not owned by (instances own their copies).
using ItemPropertyList = ReorderableArray<std::shared_ptr<ItemProperty::Value>>;

} // namespace Ordvane
