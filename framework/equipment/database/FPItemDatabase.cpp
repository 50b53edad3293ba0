/*
 * Reads the first-person item entries from JSON and answers lookups by item name. Entries live in
 * the m_FPItems vector, and m_Items maps a name to a position in it, so the index has to be
 * rebuilt whenever the vector is edited. Default loads the shared database lazily and hands out a
 * raw pointer, while s_Default keeps ownership.
 */
#include "framework/equipment/database/FPItemDatabase.h"

#include "framework/equipment/database/AssetLookup.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::EquipmentSkin, RegisterEquipmentSkinFields)
{
    r.Field("FPMesh", &EquipmentSkin::FPMesh);
    r.Field("FPMaterials", &EquipmentSkin::FPMaterials);
}
HH_REGISTER_RECORD(Ordvane::FPItem, RegisterFPItemFields)
{
    r.Field("m_Name", &FPItem::m_Name);
    r.Field("m_SpawnMethod", &FPItem::m_SpawnMethod);
    r.Field("m_FPItemData", &FPItem::m_FPItemData);
    r.Field("m_EquipmentSkins", &FPItem::m_EquipmentSkins);
}

std::shared_ptr<Platform::Mesh> EquipmentSkin::Mesh() const
{
    Platform::MeshRenderer* renderer = FPMesh.get();
    if (!renderer)
        return nullptr;
    auto* filter = renderer->GetComponent<Platform::MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

const EquipmentSkin* FPItem::GetEquipmentSkin(int index) const
{
    if (m_EquipmentSkins.empty())
        return nullptr;
    const int last = static_cast<int>(m_EquipmentSkins.size()) - 1;
    // With 3 skins, index 7 gives the last one and -1 the first. The pointer is valid while
    // m_EquipmentSkins is not changed.
    return &m_EquipmentSkins[static_cast<size_t>(std::clamp(index, 0, last))];
}

FPItemDatabase::FPItemDatabase(FPItem unarmed, std::vector<FPItem> items)
    : m_FPUnarmed(std::move(unarmed)), m_FPItems(std::move(items))
{
    Rebuild();
}

// The index stores positions, so entries that were added, removed or renamed through EditItems are
// not looked up correctly until this has run.
void FPItemDatabase::Rebuild()
{
    m_Items.clear();
    for (size_t i = 0; i < m_FPItems.size(); ++i)
        m_Items.emplace(m_FPItems[i].m_Name, i); // emplace keeps the first entry of a name
}

// Returns a reference in every case, so callers need no null check; the unarmed entry doubles as
// the answer for "not found".
const FPItem& FPItemDatabase::GetFPItemData(std::string_view name) const
{
    if (name.empty())
        return m_FPUnarmed;
    auto it = m_Items.find(std::string(name));
    return it == m_Items.end() ? m_FPUnarmed : m_FPItems[it->second];
}

// Null comes back just for a document that is not an object. Bad entries are logged and left out,
// so a database with no items at all still counts as loaded.
std::shared_ptr<FPItemDatabase> FPItemDatabase::FromJson(const nlohmann::json& doc, const std::string& file)
{
    if (!doc.is_object()) {
        Platform::Log::Errorf("{}: the first-person item database is not a JSON object", file);
        return nullptr;
    }
    Platform::LoadContext ctx;
    ctx.file = file;
    ctx.object = std::string(kTypeName);
    ctx.component = std::string(kTypeName);
    auto db = std::make_shared<FPItemDatabase>();
    std::string err;
    if (auto it = doc.find("m_FPUnarmed"); it != doc.end())
        if (!Platform::FieldTraits<FPItem>::Read(db->m_FPUnarmed, *it, ctx, err))
            ctx.Error("m_FPUnarmed", err);
    if (auto it = doc.find("m_FPItems"); it != doc.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            FPItem item;
            err.clear();
            // The logged index is the position in the JSON array. If entry 1 of 3 is rejected,
            // entry 2 ends up at position 1 in m_FPItems.
            if (Platform::FieldTraits<FPItem>::Read(item, (*it)[i], ctx, err))
                db->m_FPItems.push_back(std::move(item));
            else
                ctx.Error("m_FPItems[" + std::to_string(i) + "]", err);
        }
    }
    for (auto& fix : ctx.fixups)
        fix();
    db->Rebuild();
    return db;
}

FPItemDatabase* FPItemDatabase::Default()
{
    if (!s_DefaultLoaded) {
        // Set before the search, so a failed search is neither repeated nor logged again on later
        // calls.
        s_DefaultLoaded = true;
        for (auto& [path, doc] : AssetLookup::FindByType(kFolder, kTypeName))
            if ((s_Default = FromJson(doc, path)))
                break;
        if (!s_Default)
            Platform::Log::Error("No first-person item database found under content/equipment/");
    }
    return s_Default.get();
}

void FPItemDatabase::SetDefault(std::shared_ptr<FPItemDatabase> database)
{
    // Releases the previous database; pointers and references obtained from it dangle unless
    // someone else still owns it.
    s_Default = std::move(database);
    s_DefaultLoaded = true;
}

void FPItemDatabase::ResetDefault()
{
    s_Default.reset();
    // Clearing the flag makes the next Default call search the content folder again.
    s_DefaultLoaded = false;
}

} // namespace Ordvane
