/*
 * Loads the JSON files listed under a folder one by one and keeps the documents whose "type"
 * string matches, paired with their paths.
 */
#include "framework/equipment/database/AssetLookup.h"

#include "platform/resources/Resources.h"

namespace Ordvane::AssetLookup {

std::vector<std::pair<std::string, nlohmann::json>> FindByType(std::string_view folder, std::string_view typeName)
{
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const std::string& path : Platform::Resources::List(folder, ".json")) {
        Platform::JsonResult file = Platform::Resources::LoadJson(path);
        if (!file.ok || !file.json.is_object())
            continue;
        auto type = file.json.find("type");
        // The document is moved out after the comparison, because `type` points into it.
        if (type != file.json.end() && type->is_string() && type->get<std::string>() == typeName)
            out.emplace_back(path, std::move(file.json));
    }
    return out;
}

} // namespace Ordvane::AssetLookup
