#pragma once
// The arm sets the first-person rig can wear: per set the meshes and materials of both arms
// (copied from renderers on template objects) and an optional accessory object. A data asset: a
// JSON file under content/equipment/ with "type": "FirstPersonArms".
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ordvane {

struct FirstPersonArmsData {
    HH_RECORD_TYPE(FirstPersonArmsData);
    Platform::Ref<Platform::MeshRenderer> LeftArm;  // {"asset": template path}
    Platform::Ref<Platform::MeshRenderer> RightArm;
    Platform::Ref<Platform::GameObject> AccesoryModel; // optional
};

class FirstPersonArms {
public:
    static constexpr std::string_view kTypeName = "FirstPersonArms";

    // The shared asset, found as FPItemDatabase::Default finds its own; null when none loads.
    static FirstPersonArms* Default();
    static void SetDefault(std::shared_ptr<FirstPersonArms> arms);
    static void ResetDefault();
    static std::shared_ptr<FirstPersonArms> FromJson(const nlohmann::json& doc, const std::string& file);

    FirstPersonArms() = default;
    explicit FirstPersonArms(std::vector<FirstPersonArmsData> sets) : m_FirstPersonArms(std::move(sets)) {}

    // The set at `index` clamped to 0..count-1; null when there are none.
    const FirstPersonArmsData* GetFirstPersonArms(int index) const;
    int GetFirstPersonArmsCount() const { return static_cast<int>(m_FirstPersonArms.size()); }

private:
    std::vector<FirstPersonArmsData> m_FirstPersonArms;

    static inline std::shared_ptr<FirstPersonArms> s_Default;
    static inline bool s_DefaultLoaded = false;
};

} // namespace Ordvane
