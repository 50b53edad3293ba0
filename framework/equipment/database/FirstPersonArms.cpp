/*
 * Loads the list of arm sets from JSON and hands out one by index. Default searches for the shared
 * asset on first use and remembers the outcome, even a failed one, until SetDefault or
 * ResetDefault changes it.
 */
#include "framework/equipment/database/FirstPersonArms.h"

#include "framework/equipment/database/AssetLookup.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::FirstPersonArmsData, RegisterFirstPersonArmsDataFields)
{
    r.Field("LeftArm", &FirstPersonArmsData::LeftArm);
    r.Field("RightArm", &FirstPersonArmsData::RightArm);
    r.Field("AccesoryModel", &FirstPersonArmsData::AccesoryModel);
}

const FirstPersonArmsData* FirstPersonArms::GetFirstPersonArms(int index) const
{
    // Checked first because std::clamp is undefined when the upper bound, here -1, lies below the
    // lower one.
    if (m_FirstPersonArms.empty())
        return nullptr;
    const int last = GetFirstPersonArmsCount() - 1;
    return &m_FirstPersonArms[static_cast<size_t>(std::clamp(index, 0, last))];
}

// A set that cannot be read is logged and left out, which moves later sets down by one: if set 0
// fails, set 1 is found at index 0.
std::shared_ptr<FirstPersonArms> FirstPersonArms::FromJson(const nlohmann::json& doc, const std::string& file)
{
    if (!doc.is_object()) {
        Platform::Log::Errorf("{}: the arm sets asset is not a JSON object", file);
        return nullptr;
    }
    Platform::LoadContext ctx;
    ctx.file = file;
    ctx.object = std::string(kTypeName);
    ctx.component = std::string(kTypeName);
    auto arms = std::make_shared<FirstPersonArms>();
    if (auto it = doc.find("m_FirstPersonArms"); it != doc.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            FirstPersonArmsData set;
            std::string err;
            if (Platform::FieldTraits<FirstPersonArmsData>::Read(set, (*it)[i], ctx, err))
                arms->m_FirstPersonArms.push_back(std::move(set));
            else
                ctx.Error("m_FirstPersonArms[" + std::to_string(i) + "]", err);
        }
    }
    for (auto& fix : ctx.fixups)
        fix();
    return arms;
}

FirstPersonArms* FirstPersonArms::Default()
{
    if (!s_DefaultLoaded) {
        s_DefaultLoaded = true;
        // Searches the same folder as the item database; the type name tells the two assets apart.
        for (auto& [path, doc] : AssetLookup::FindByType(FPItemDatabase::kFolder, kTypeName))
            if ((s_Default = FromJson(doc, path)))
                break;
        if (!s_Default)
            Platform::Log::Error("No first-person arm sets found under content/equipment/");
    }
    return s_Default.get();
}

void FirstPersonArms::SetDefault(std::shared_ptr<FirstPersonArms> arms)
{
    // The old sets are freed here unless shared elsewhere, so pointers from GetFirstPersonArms
    // should not be kept across this call.
    s_Default = std::move(arms);
    s_DefaultLoaded = true;
}

void FirstPersonArms::ResetDefault()
{
    // Both fields are cleared together; with the flag left set, Default would go on returning null
    // without searching.
    s_Default.reset();
    s_DefaultLoaded = false;
}

} // namespace Ordvane
