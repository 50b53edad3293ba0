// The item wheel and the container rows on the shipped HUD template.
#include "HudFixture.h"

#include "framework/ui/inventory/ContainerInterface.h"
#include "framework/ui/inventory/ItemWheel.h"

namespace HudTests {
namespace {

using namespace Platform;
using Ordvane::ItemWheel;

TEST(ItemWheelCells, ThePointerDirectionPicksTheCell)
{
    const float d10 = 10.f * Math::Deg2Rad;
    const struct {
        Vector2 direction;
        int cells, cell;
    } cases[] = {
        {{0.f, 1.f}, 8, 0},                            // straight up
        {{-1.f, 0.f}, 8, 2},                           // left: counter-clockwise 90 degrees
        {{1.f, 0.f}, 8, 6},                            // right
        {{std::sin(d10), std::cos(d10)}, 8, 0},        // 10 degrees clockwise from up
        {{-std::sin(22.5f * Math::Deg2Rad), std::cos(22.5f * Math::Deg2Rad)}, 8, 0}, // a half: to the even cell
        {{-std::sin(67.5f * Math::Deg2Rad), std::cos(67.5f * Math::Deg2Rad)}, 8, 2}, // 1.5: to 2
        {{0.f, -1.f}, 4, 2},
        {{1.f, 0.f}, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemWheel::CellForDirection(c.direction, c.cells), c.cell) << c.direction.x << ", " << c.direction.y;
}

class ItemWheelOnTheHud : public HudFixture {};

TEST_F(ItemWheelOnTheHud, FollowsTheHolsterOpensClosesAndFillsTheRows)
{
    Load();
    auto* wheel = FindObjectOfType<ItemWheel>(true);
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->WheelSlots().size(), 4u);
    Wield("Pistol");
    EXPECT_EQ(wheel->SelectedCell(), 0) << "an item put into the holster is highlighted and equipped";
    EXPECT_EQ(wheel->WheelSlots()[0]->Item(), player->EquippedItem.Get());

    ASSERT_TRUE(ui->ItemWheel.TryStart());
    EXPECT_FALSE(ui->ItemWheel.TryStop()) << "closing within the cooldown is refused";
    Step(20);
    EXPECT_TRUE(ui->ItemWheel.TryStop());

    // One row cell per slot of each container, bound by name; generating again never doubles.
    player->Inventory()->GetContainerWithName("Ammo Pouch")->AddItem("Pistol Ammo", 12);
    auto rows = FindObjectsOfType<Ordvane::ItemContainerInterface>(true);
    ASSERT_EQ(rows.size(), 2u);
    for (auto* row : rows) {
        const size_t cells = row->SlotInterfaces().size();
        EXPECT_TRUE(cells == 4u || cells == 3u);
        ui->AttachToPlayer(player);
        EXPECT_EQ(row->SlotInterfaces().size(), cells);
    }
    bool shown = false;
    for (auto* row : rows)
        for (const auto& cell : row->SlotInterfaces())
            shown = shown || (cell->HasItem() && cell->Item()->Name() == "Pistol Ammo");
    EXPECT_TRUE(shown);
    EXPECT_EQ(Log::ErrorCount(), 0);
}

// A wheel with fewer cells than the holster has slots shows what fits and never reads past
// its list.
TEST_F(ItemWheelOnTheHud, FewerCellsThanHolsterSlotsShowWhatFits)
{
    Load();
    for (int i = 2; i < 4; ++i)
        DestroyImmediate(GameObject::Find(("UI/WheelCanvas/WheelPanel/Wheel/WheelSlot" + std::to_string(i)).c_str()));
    // A fresh wheel over the two cells left.
    auto* wheelObject = GameObject::Find("UI/WheelCanvas/WheelPanel/Wheel");
    ASSERT_NE(wheelObject, nullptr);
    DestroyImmediate(wheelObject->GetComponent<ItemWheel>());
    auto* wheel = wheelObject->AddComponent<ItemWheel>();
    ASSERT_EQ(wheel->WheelSlots().size(), 2u);
    Ordvane::ItemContainer* holster = player->Inventory()->GetContainerWithName("Holster");
    for (const char* item : {"Knife", "Flashlight", "Shotgun", "Pistol"})
        holster->AddItem(item, 1);
    wheel->OnAttachment();
    holster->AddItem("Rifle", 1); // full: nothing; then a change of the last slot
    (*holster)[3].SetItem(nullptr);
    (*holster)[3].SetItem(holster->Slot(0)->Item());
    Step(2);
    EXPECT_LT(wheel->SelectedCell(), 2);
}

} // namespace
} // namespace HudTests
