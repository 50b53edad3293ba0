// Item databases: read, then every name looked up, as the inventory does.
#include "FuzzSupport.h"

#include "framework/inventory/ItemDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Init();
    const Platform::JsonResult r = Fuzz::Read(data, size);
    if (!r.ok)
        return 0;
    auto db = Ordvane::ItemDatabase::FromJson(r.json, "fuzz.json");
    if (!db)
        return 0;
    for (const std::string& name : db->GetAllItemNames())
        if (const Ordvane::ItemData* item = db->GetItemData(name))
            (void)item->StackSize();
    (void)db->GetRandomCategory();
    (void)db->GetPropertyAtIndex(0);
    return 0;
}
