/*
 * Builds a small playable scene from JSON for each equipment test and gives the tests short
 * helpers to drive and read it. SetUp installs the shared services and fills the prototype and
 * container lists; a test edits those lists and then calls Load, which turns them into a scene,
 * looks up the components and registers the first-person database. The helpers work through the
 * pointers that Load fills in, so they are usable only after it. Wall stands apart and makes an
 * extra object to pass to Load.
 */
#pragma once
// A player with an inventory, a camera rig, one equipment handler and a manager, and first-person
// prototypes (an inactive "Prototypes" object) listed in a first-person database made in code.
// Prototype fields are overridden per test before Load. Physics is installed for each test.
#include "framework/camera/FirstPersonCamera.h"
#include "framework/core/Player.h"
#include "framework/damage/IDamageable.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/database/FirstPersonArms.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/types/Gun.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemDatabase.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "support/Headless.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace EquipmentTests {

using Json = nlohmann::json;

// The names are keys shared with the rest of the fixture: the container generators, the guns'
// ammunition settings and the first-person entries refer to the same strings, so a rename must be
// made in all of them. The current Ammo values equal the magazine sizes set in SetUp (12, 30 and
// 6). "Bare Gun" has no properties at all, which gives tests a gun without Ammo or FireMode.
inline const char* kItems = R"({
  "m_ItemProperties": ["Ammo", "FireMode"],
  "m_Categories": [
    {"m_Name": "Guns", "m_Items": [
      {"m_Name": "Pistol", "m_Properties": [{"m_Name": "Ammo", "m_Float": {"m_Current": 12, "m_Default": 12}},
                                            {"m_Name": "FireMode", "m_Float": {"m_Current": 2, "m_Default": 2}}]},
      {"m_Name": "Rifle", "m_Properties": [{"m_Name": "Ammo", "m_Float": {"m_Current": 30, "m_Default": 30}},
                                           {"m_Name": "FireMode", "m_Float": {"m_Current": 8, "m_Default": 8}}]},
      {"m_Name": "Shotgun", "m_Properties": [{"m_Name": "Ammo", "m_Float": {"m_Current": 6, "m_Default": 6}},
                                             {"m_Name": "FireMode", "m_Float": {"m_Current": 2, "m_Default": 2}}]},
      {"m_Name": "Bare Gun"}]},
    {"m_Name": "Ammunition", "m_Items": [
      {"m_Name": "Pistol Ammo", "m_StackSize": 200}, {"m_Name": "Rifle Ammo", "m_StackSize": 200},
      {"m_Name": "Shotgun Shells", "m_StackSize": 200}]},
    {"m_Name": "Junk", "m_Items": [{"m_Name": "Rock", "m_StackSize": 5}]}
  ]
})";

// Counts the damage records it receives.
struct Target : Platform::Behaviour, Ordvane::IDamageable {
    // One entry per TakeDamage call, in order of arrival, so a test can check both the number of
    // hits and their contents.
    std::vector<Ordvane::HealthEventData> hits;
    void TakeDamage(Ordvane::HealthEventData data) override { hits.push_back(data); }
    Ordvane::LivingEntity* GetEntity() override { return nullptr; }
};

class Fixture : public TestSupport::HeadlessTest {
public:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Platform::SceneLoader::ClearTemplates();
        Platform::Physics::Install();
        // Installed before Load, because the scene's inventory generators name items from this
        // database.
        Ordvane::ItemDatabase::SetDefault(Ordvane::ItemDatabase::FromJson(Json::parse(kItems), "test items"));
        // This default holds no arms sets; a test that changes arms must install its own.
        Ordvane::FirstPersonArms::SetDefault(std::make_shared<Ordvane::FirstPersonArms>());
        // Each key serves as the prototype's object name and, except for "Hands", as the item name
        // of its first-person entry. "Hands" is a plain EquipmentItem, not a Gun, and has an equip
        // time of 0.
        prototypes = {
            {"Hands", {{"type", "EquipmentItem"}, {"m_BaseAnimation", {{"EquipTime", 0.0}}}}},
            {"Pistol", Gun("Pistol Ammo", 12, {{"fireMode", {{"Modes", 3}}}})},
            {"Rifle", Gun("Rifle Ammo", 30, {{"fireMode", {{"Modes", 14}, {"RoundsPerMinute", 450}}}})},
            {"Shotgun", Gun("Shotgun Shells", 6,
                            {{"m_Shooting", {{"RayCount", 8}, {"Mask", 1}}},
                             {"m_ReloadSettings", {{"ReloadType", "Progressive"}, {"ReloadStartDuration", 0.3},
                                                   {"ReloadDuration", 0.5}, {"ReloadEndDuration", 0.3}}}})},
            {"Bare Gun", Gun("Pistol Ammo", 12, Json::object())},
        };
        // Slot 0 holds the pistol, 1 the rifle and 3 the shotgun. Slot 2 is left empty so that
        // selection has a gap to skip.
        holster = Json::array({Custom("Pistol"), Custom("Rifle"), Empty(), Custom("Shotgun")});
        // These 20 rounds are what Storage() reports for the pistol; the rifle and the shotgun
        // start with no spare ammunition.
        pouch = Json::array({Custom("Pistol Ammo", 20)});
        backpack = Json::array({Empty()});
    }
    void TearDown() override
    {
        // The base tear-down runs while physics and the default databases are still installed, so
        // anything it destroys can still reach them.
        HeadlessTest::TearDown();
        Platform::Physics::Uninstall();
        // The defaults are static and outlive the fixture object, so without these resets the next
        // test would start with this test's data.
        Ordvane::FPItemDatabase::ResetDefault();
        Ordvane::FirstPersonArms::ResetDefault();
        Ordvane::ItemDatabase::ResetDefault();
    }

    // A gun prototype: ammunition on, wield time 0.6, a one-second reload, rays on layer 0.
    static Json Gun(const std::string& ammo, int magazine, const Json& extra)
    {
        Json gun = {{"type", "Gun"},
                    {"m_Ammo", {{"NeedAmmoToUse", true},
                                {"Settings", {{"AmmoItem", ammo}, {"MagazineSize", magazine}, {"StorageSize", 100}}}}},
                    {"m_ReloadSettings", {{"ReloadType", "Once"}, {"ReloadDuration", 1.0}}},
                    {"m_GunAudio", {{"EmptyGunSounds", {{"m_Clips", {"Audio/dry_fire.wav"}}}},
                                    {"FireSounds", {{"m_Clips", {"Audio/gun_pistol.wav"}}}}}},
                    {"m_Shooting", {{"Mask", 1}}}};
        // A merge patch joins nested objects key by key and replaces other values. For the
        // shotgun, m_Shooting keeps Mask 1 and gains RayCount 8, while in m_ReloadSettings "Once"
        // becomes "Progressive" and the duration 1.0 becomes 0.5. A null in `extra` would remove
        // the key.
        gun.merge_patch(extra);
        return gun;
    }
    static Json Custom(const std::string& item, int count = 1)
    {
        // Equal minimum and maximum make the amount exact: Custom("Pistol Ammo", 20) gives 20
        // rounds.
        return {{"m_Method", "CustomItem"}, {"m_Item", item}, {"m_CountMin", count}, {"m_CountMax", count}};
    }
    static Json Empty() { return {{"m_Method", "Empty"}}; }

    // Builds the scene; `manager` overrides EquipmentManager fields; `extra` adds objects.
    void Load(Json manager = Json::object(), Json extra = Json::array())
    {
        // Every prototype gets an EquipmentAnimation next to its own component, so tests only
        // describe the item itself.
        Json protos = Json::array();
        for (auto& [name, component] : prototypes)
            protos.push_back({{"name", name},
                              {"components", Json::array({component, {{"type", "EquipmentAnimation"}}})}});
        // The patch goes on top of the caller's fields, so the type, the cameras and the handler
        // list stay fixed whatever a test passes, and its other keys are kept.
        manager.merge_patch({{"type", "EquipmentManager"}, {"m_WorldCamera", {{"ref", "cam"}}},
                             {"m_ViewCamera", {{"ref", "view"}}}, {"m_EquipmentHandlers", {{{"ref", "handler"}}}}});
        // The holster's size follows its generator list, so a test that replaces the list also
        // resizes the container. The pouch and the backpack have two slots whatever their lists
        // hold.
        Json inventory = {{"type", "Inventory"},
                          {"m_InitialContainers",
                           {{{"m_Name", "Holster"}, {"m_Flag", "Equipment"}, {"m_Size", (int)holster.size()}, {"m_ItemGenerators", holster}},
                            {{"m_Name", "Pouch"}, {"m_Flag", "AmmoPouch"}, {"m_Size", 2}, {"m_ItemGenerators", pouch}},
                            {{"m_Name", "Backpack"}, {"m_Flag", "Storage"}, {"m_Size", 2}, {"m_ItemGenerators", backpack}}}}};
        // A "ref" names the "id" given to another object or component in this scene, so both
        // strings must change together. The animator, handler and manager share the "Equipment"
        // object below the camera.
        Json objects = {
            {{"name", "Player"}, {"components", Json::array({{{"type", "Player"}}, inventory})},
             {"children", Json::array({{{"name", "Cam"}, {"id", "cam"},
                                        {"components", Json::array({{{"type", "Camera"}}, {{"type", "FirstPersonCamera"}}})},
                                        {"children", Json::array({
                                            {{"name", "View"}, {"id", "view"}, {"components", Json::array({{{"type", "Camera"}, {"m_Depth", 1}}})}},
                                            {{"name", "Equipment"},
                                             {"components", Json::array({{{"type", "Animator"}, {"id", "animator"},
                                                                          {"m_Controller", "equipment/animators/Arms.json"}},
                                                                         {{"type", "EquipmentHandler"}, {"id", "handler"},
                                                                          {"m_BaseSettings", {{"AnimController", {{"ref", "animator"}}},
                                                                                             {"AccesoryParent", {{"ref", "view"}}}}}},
                                                                         manager})}}})}}})}},
            {{"name", "Prototypes"}, {"active", false}, {"children", protos}}};
        for (const Json& o : extra)
            objects.push_back(o);
        Platform::SceneManager::LoadSceneFromJson({{"objects", objects}}, "EquipTest", "equipment-test");
        // The lookups are repeated on every Load, because pointers from an earlier scene do not
        // belong to the new one.
        player = Platform::GameObject::Find("Player")->GetComponent<Ordvane::Player>();
        inventory_ = player->GetComponent<Ordvane::Inventory>();
        handler = player->GetComponentInChildren<Ordvane::EquipmentHandler>();
        manager_ = player->GetComponentInChildren<Ordvane::EquipmentManager>();
        worldCamera = player->GetComponentInChildren<Ordvane::FirstPersonCamera>()->Camera();

        std::vector<Ordvane::FPItem> entries;
        Platform::Transform* root = FindPrototypes();
        // The bare hands are handed to the database separately as the unarmed entry, which is why
        // the loop below skips them.
        Ordvane::FPItem unarmed;
        unarmed.m_FPItemData = root->Find("Hands")->gameObject();
        for (auto& [name, component] : prototypes) {
            if (name == "Hands")
                continue;
            Ordvane::FPItem entry;
            entry.m_Name = name;
            entry.m_FPItemData = root->Find(name)->gameObject();
            entries.push_back(entry);
        }
        // The database points at prototype objects in the scene, so it can only be made after
        // loading. The step comes last so that this frame already finds it, and tests see the
        // hands wielded when Load returns.
        Ordvane::FPItemDatabase::SetDefault(std::make_shared<Ordvane::FPItemDatabase>(unarmed, entries));
        Step(1);
    }

    // Walks the scene roots because GameObject::Find passes over inactive objects, and
    // "Prototypes" is inactive. The result is null without such a root; Load always creates one.
    static Platform::Transform* FindPrototypes()
    {
        for (Platform::GameObject* go : Platform::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (go->name() == "Prototypes")
                return go->transform();
        return nullptr;
    }

    std::shared_ptr<Ordvane::SaveableItem> HolsterItem(int slot)
    {
        return inventory_->GetContainerWithName("Holster")->operator[](slot).Item();
    }
    // Takes out the holster item at `slot` and waits until it may be used (wield time 0.6 s).
    void Hold(int slot, float wait = 0.7f)
    {
        // The second argument makes the change instant, without waiting for the put-away. The
        // result is not checked here, so a refused attempt only shows in the test's later
        // expectations. The default wait of 0.7 s leaves 0.1 s beyond the wield time.
        player->EquipItem.Try(HolsterItem(slot), true);
        RunFor(wait);
    }
    Ordvane::EquipmentItem* Item() const { return handler->CurrentItem(); }
    // Null for the bare hands as well as when nothing is held, since the hands are not a Gun.
    Ordvane::Gun* HeldGun() const { return dynamic_cast<Ordvane::Gun*>(handler->CurrentItem()); }
    int Magazine() const { return Item()->CurrentAmmoInfo.Get().CurrentInMagazine; }
    int Storage() const { return Item()->CurrentAmmoInfo.Get().CurrentInStorage; }
    void SetMagazine(int rounds)
    {
        // Only for a held item that has an Ammo property, as the pistol does. The default value is
        // carried over, so only the current count changes.
        Item()->AmmoProperty()->SetValue({static_cast<float>(rounds), Item()->AmmoProperty()->Val().Default()});
        // Magazine() reads CurrentAmmoInfo, not the property, so the info must be refreshed for
        // the new count to show.
        Item()->UpdateAmmoInfo();
    }
    // Empty clicks sounding on the handler's source.
    int Voices() const
    {
        int n = 0;
        // Gunshots on the same source use another clip name and are not counted, nor is a sound
        // without a clip.
        for (const auto& sound : handler->AudioSource()->playingSounds())
            n += sound.clip && sound.clip->name().find("dry_fire") != std::string::npos ? 1 : 0;
        return n;
    }
    static float Now() { return Platform::Time::time(); }

    // Load reads these entries, so changes made afterwards do not reach the scene already built.
    std::map<std::string, Json> prototypes;
    // Generator lists with one entry per slot, in slot order.
    Json holster, pouch, backpack;
    // These pointers are null until Load and do not own what they point to.
    Ordvane::Player* player = nullptr;
    Ordvane::Inventory* inventory_ = nullptr;
    Ordvane::EquipmentHandler* handler = nullptr;
    Ordvane::EquipmentManager* manager_ = nullptr;
    Platform::Camera* worldCamera = nullptr;
};

// A box wall with a damage receiver, `distance` metres ahead of the camera at the origin.
inline Json Wall(const std::string& name, float distance, bool rigidbody = false)
{
    // The box is 0.2 thick, so its near face lies 0.1 in front of its centre. The position below
    // adds that back: for a distance of 10 the centre is at 10.1 and the face at 10.
    Json components = Json::array({{{"type", "BoxCollider"}, {"m_Size", {20, 20, 0.2}}}});
    // Gravity is off so that the wall does not fall while a test lets time pass.
    if (rigidbody)
        components.push_back({{"type", "Rigidbody"}, {"m_UseGravity", false}});
    return {{"name", name}, {"position", {0, 0, distance + 0.1f}}, {"components", components}};
}

} // namespace EquipmentTests
