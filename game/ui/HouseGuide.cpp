/*
 * Replaces the texts and the map of the menu panels with content read from a JSON guide. Start
 * loads the guide once, looks up each panel by name across the loaded scenes and skips those it
 * does not find. BuildMap then clears the map object and draws one column per floor, each room a
 * coloured box with a label inside, all made by the Box and Label helpers. Every floor uses the
 * same bounds and scale, so rooms above each other sit at the same place in their columns.
 */
#include "game/ui/HouseGuide.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace HollowHouse {

using namespace Platform;
using Json = nlohmann::json;

HH_REGISTER_COMPONENT(HollowHouse::HouseGuide, Platform::Behaviour)
void HouseGuide::RegisterType(TypeBuilder<HouseGuide>& t) { t.Field("m_Guide", &HouseGuide::m_Guide); }

namespace {

// Returns the first match in scene order, passing over objects already due for destruction and
// templates, whose names may equal that of the live object.
GameObject* FindAnywhere(std::string_view name)
{
    for (Scene* s : SceneManager::LoadedScenes())
        for (GameObject* go : s->AllObjects())
            if (go->name() == name && !go->IsDestroyRequested() && !SceneLoader::IsTemplate(go))
                return go;
    return nullptr;
}

Text* BodyText(std::string_view panel)
{
    GameObject* go = FindAnywhere(panel);
    Transform* body = go ? go->transform()->Find("Body") : nullptr;
    return body ? body->gameObject()->GetComponent<Text>() : nullptr;
}

std::string Upper(std::string s)
{
    // The parameter is unsigned char because toupper is undefined for negative char values. It
    // works byte by byte, so it suits single-byte letters.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A child with a rectangle anchored at the parent's centre: `centre` and `size` in canvas units.
GameObject* Box(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size)
{
    GameObject* go = GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->setAnchorMin({0.5f, 0.5f});
    rt->setAnchorMax({0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    // With both anchors on the same point the size delta is the full size of the rectangle,
    // whatever the size of the parent.
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(centre);
    return go;
}

void Label(GameObject* parent, const std::string& text, Vector2 centre, Vector2 size, int fontSize, const Color& color)
{
    auto* t = Box(parent, "L", centre, size)->AddComponent<Text>();
    t->setText(text);
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setAlignment(TextAnchor::MiddleCenter);
    // The text must not take pointer hits meant for what lies under it.
    t->setRaycastTarget(false);
}

} // namespace

void HouseGuide::BuildMap(GameObject* map, const Json& guide)
{
    Transform* mt = map->transform();
    // Runs from the last child down: each destroyed child leaves the list at once, and the indices
    // still to visit stay valid.
    for (int i = mt->childCount() - 1; i >= 0; --i)
        if (Transform* c = mt->GetChild(i); c->name() != "Title")
            DestroyImmediate(c->gameObject());
    if (Transform* title = mt->Find("Title"))
        if (auto* t = title->gameObject()->GetComponent<Text>())
            t->setText("THE HOUSE");

    const Json& b = guide.at("bounds");
    const float bx0 = b[0], bz0 = b[1], bx1 = b[2], bz1 = b[3];
    const Json& floors = guide.at("floors");
    // At least 1, so a guide without floors does not divide by zero below.
    const float n = static_cast<float>(std::max<size_t>(1, floors.size()));
    // The map panel is 900 × 900: the floors side by side under the title, north up.
    const float column = 860.f / n;
    // The tighter of width and height wins, so the plan fits both ways without distortion. With
    // two floors a column is 430 wide; bounds of 20 by 16 give min(400 / 20, 640 / 16) = 20 canvas
    // units per guide unit.
    const float scale = std::min((column - 30.f) / (bx1 - bx0), 640.f / (bz1 - bz0));
    const Color room{0.3f, 0.27f, 0.22f, 1.f}, locked{0.22f, 0.2f, 0.17f, 1.f}, white{1, 1, 1, 1};
    const Color exitColour{0.55f, 0.85f, 0.45f, 1.f};
    for (size_t f = 0; f < floors.size(); ++f) {
        // Middle of column f, counted from the left edge at -430: two floors give -215 and 215.
        const float cx = -430.f + column * (static_cast<float>(f) + 0.5f);
        const float planTop = -20.f + (bz1 - bz0) * 0.5f * scale;
        Label(map, Upper(floors[f].value("name", std::string()) + " floor"), {cx, planTop + 40.f}, {column, 50.f}, 30,
              white);
        for (const Json& r : floors[f].at("rooms")) {
            const Json& rc = r.at("rect");
            const float x0 = rc[0], z0 = rc[1], x1 = rc[2], z1 = rc[3];
            // The 6 units taken off leave a gap between neighbouring rooms: 5 by 4 at scale 20
            // becomes 94 by 74.
            const Vector2 size{(x1 - x0) * scale - 6.f, (z1 - z0) * scale - 6.f};
            // Offset of the room's middle from the middle of the bounds, scaled; larger z goes up.
            // At scale 20 in bounds 0..20 by 0..16, a room 0..5 by 0..4 lands at cx - 150 and -20
            // - 120 = -140.
            const Vector2 centre{cx + ((x0 + x1) * 0.5f - (bx0 + bx1) * 0.5f) * scale,
                                 -20.f + ((z0 + z1) * 0.5f - (bz0 + bz1) * 0.5f) * scale};
            const std::string name = r.value("name", std::string());
            GameObject* box = Box(map, name, centre, size);
            auto* img = box->AddComponent<UIImage>();
            img->setColor(r.contains("opens") ? locked : room);
            img->setRaycastTarget(false);
            std::string text = Upper(name);
            // The contains check has to come first, since operator[] on a const object requires
            // the key to exist. Any value other than "card" is shown as a key.
            if (r.contains("opens"))
                text += r["opens"] == "card" ? "\n(card)" : "\n(key)";
            if (r.value("stairs", false))
                text += "\nstairs";
            Label(box, text, {0.f, 0.f}, size, size.y < 90.f ? 18 : 22, white);
            if (r.contains("exit")) {
                const std::string side = r["exit"];
                // Below the bottom edge unless the side is north, west or east. `at` is relative
                // to the room's box, so a box 74 high puts it at -37 - 14 = -51.
                Vector2 at{0.f, -size.y * 0.5f - 14.f};
                if (side == "north")
                    at = {0.f, size.y * 0.5f + 14.f};
                if (side == "west")
                    at = {-size.x * 0.5f - 30.f, 0.f};
                if (side == "east")
                    at = {size.x * 0.5f + 30.f, 0.f};
                Label(box, "EXIT", at, {120.f, 28.f}, 22, exitColour);
            }
        }
    }
}

void HouseGuide::Start()
{
    const JsonResult guide = Resources::LoadJson(m_Guide);
    if (!guide.ok) {
        Log::Warningf("HouseGuide: {}; the map and help keep their own texts", guide.error);
        return;
    }
    // A missing or mistyped field throws and ends the remaining steps with a warning; panels
    // filled before it keep their new text.
    try {
        if (Text* floors = BodyText("MapSelectionPanel"))
            floors->setText(guide.json.at("floorsText").get<std::string>());
        if (Text* help = BodyText("HelpPage"))
            help->setText(guide.json.at("helpText").get<std::string>());
        if (GameObject* map = FindAnywhere("MapObject"))
            BuildMap(map, guide.json);
    } catch (const Json::exception& e) {
        Log::Warningf("HouseGuide: {}: {}", m_Guide, e.what());
    }
}

} // namespace HollowHouse
