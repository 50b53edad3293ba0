// The pause menu's house texts come from the level tool's guide: the floors panel names every
// room of each floor, the help says where the way out is, and the map draws the shipped house's
// twelve rooms (the flow-test house's boxes gone), even with the panels hidden.
#include "game/ui/HouseGuide.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Headless.h"

using namespace Platform;

namespace {

class HouseGuideTest : public TestSupport::HeadlessTest {};

GameObject* Panel(const char* name, const char* child, const char* text)
{
    GameObject* panel = GameObject::Create(name);
    GameObject* c = GameObject::Create(child);
    c->transform()->SetParent(panel->transform());
    c->AddComponent<RectTransform>();
    c->AddComponent<Text>()->setText(text);
    panel->SetActive(false);
    return panel;
}

TEST_F(HouseGuideTest, PanelsTakeTheTextsAndTheMapOfTheShippedHouse)
{
    GameObject* floors = Panel("MapSelectionPanel", "Body", "Ground floor\n(the upper floors are sealed)");
    GameObject* help = Panel("HelpPage", "Body", "Find the back door to escape.");
    GameObject* map = Panel("MapObject", "Title", "GROUND FLOOR");
    GameObject* stale = GameObject::Create("Corridor");
    stale->transform()->SetParent(map->transform());
    GameObject::Create("Guide")->AddComponent<HollowHouse::HouseGuide>();
    Step();

    const std::string floorsText = floors->transform()->Find("Body")->gameObject()->GetComponent<Text>()->text();
    EXPECT_NE(floorsText.find("Upper floor: Landing"), std::string::npos) << floorsText;
    EXPECT_EQ(floorsText.find("sealed"), std::string::npos);
    const std::string helpText = help->transform()->Find("Body")->gameObject()->GetComponent<Text>()->text();
    EXPECT_NE(helpText.find("the south wall of the Hall"), std::string::npos) << helpText;
    EXPECT_EQ(map->transform()->Find("Corridor"), nullptr) << "the old boxes are gone";
    int rooms = 0;
    for (const char* room : {"Hall", "Living", "Dining", "Study", "Pantry", "Kitchen", "Landing", "Nursery", "Bath",
                             "Master", "Library", "Guest"})
        rooms += map->transform()->Find(room) ? 1 : 0;
    EXPECT_EQ(rooms, 12);
    EXPECT_NE(map->transform()->Find("Title"), nullptr);
}

} // namespace
