#pragma once
// The first-person item database: which first-person object stands for which inventory item,
// and the bare-hands entry used for nothing (or an item it does not list). A data asset: a JSON
// file under content/equipment/ with "type": "FPItemDatabase". Read-only during play.
#include "framework/equipment/database/FPItem.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ordvane {

class FPItemDatabase {
public:
    // Content folder searched for the default asset.
    static constexpr std::string_view kFolder = "equipment";
    static constexpr std::string_view kTypeName = "FPItemDatabase";

    // The shared asset: on first use every JSON file under kFolder (sorted by path) whose "type"
    // is kTypeName is read and the first that loads is kept from then on; null when there is
    // none (logged once).
    static FPItemDatabase* Default();
    // Installs `database` as the default (tests, tools); null means "the game has none".
    static void SetDefault(std::shared_ptr<FPItemDatabase> database);
    static void ResetDefault();

    // From a parsed asset; `file` names it in messages. Bad fields are logged and skipped.
    static std::shared_ptr<FPItemDatabase> FromJson(const nlohmann::json& doc, const std::string& file);

    FPItemDatabase() = default;
    FPItemDatabase(FPItem unarmed, std::vector<FPItem> items);

    // The unarmed entry for an empty name or a name not listed, otherwise the first entry of
    // that name.
    const FPItem& GetFPItemData(std::string_view name) const;
    const FPItem& Unarmed() const { return m_FPUnarmed; }
    const std::vector<FPItem>& Items() const { return m_FPItems; }

    // After an edit: rebuilds the name index (first entry of a name wins).
    std::vector<FPItem>& EditItems() { return m_FPItems; }
    void Rebuild();

private:
    FPItem m_FPUnarmed;
    std::vector<FPItem> m_FPItems;
    std::unordered_map<std::string, size_t> m_Items; // name -> index in m_FPItems

    static inline std::shared_ptr<FPItemDatabase> s_Default;
    static inline bool s_DefaultLoaded = false;
};

} // namespace Ordvane
