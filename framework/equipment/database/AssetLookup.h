#pragma once
// Finding a data asset "by type": JSON files under a content folder whose "type" names it.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ordvane::AssetLookup {

// (content path, document) of every JSON object under `folder` (recursively, sorted by path)
// whose "type" equals `typeName`. Unreadable files are logged by Resources and skipped.
std::vector<std::pair<std::string, nlohmann::json>> FindByType(std::string_view folder, std::string_view typeName);

} // namespace Ordvane::AssetLookup
