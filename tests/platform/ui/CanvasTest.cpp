/*
 * Feeds injected pointer events and screen sizes into a headless canvas and checks which elements
 * react, where layout puts them and what geometry, text runs and colours come out. Fixture tests
 * build elements under one HUD canvas, then either advance a frame with Step, which handles
 * pointers against fresh layout, or call UI::UpdateLayout and read corners or raycasts directly.
 * Screen size and pointers are held by UI rather than by the canvas, so the fixture sets them
 * again for a new test. The geometry and rich text tests need no canvas and call static functions.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UI.h"

#include "support/Headless.h"

#include <functional>

using namespace Platform;

namespace TestSupport {
// A handler wired from data.
class FireButtonHandler : public Platform::Behaviour {
    // The component is registered below so that its methods can be found by name at run time.
    HH_COMPONENT(FireButtonHandler)
public:
    int starts = 0, stops = 0;
    void StartFireContinues() { ++starts; }
    void StopFire() { ++stops; }
};
} // namespace TestSupport

HH_REGISTER_COMPONENT(TestSupport::FireButtonHandler, Platform::Behaviour)
void TestSupport::FireButtonHandler::RegisterType(Platform::TypeBuilder<FireButtonHandler>& t)
{
    // These strings are the lookup keys: EventTrigger entries must spell them exactly the same,
    // and renaming the C++ method alone does not change them.
    t.Method("StartFireContinues", &FireButtonHandler::StartFireContinues);
    t.Method("StopFire", &FireButtonHandler::StopFire);
}

namespace {

// Records every pointer event a button receives.
struct Recorder {
    // The listeners capture this, so a Recorder must not be copied or moved between Attach and the
    // events it counts.
    int down = 0, up = 0, click = 0, enter = 0, exit = 0;
    // The object under the pointer at release, which can differ from the button that receives the
    // up event.
    Ref<GameObject> releasedOver;
    void Attach(Button* b)
    {
        b->onPointerDown().AddListener([this](const PointerEventData&) { ++down; });
        b->onPointerUp().AddListener([this](const PointerEventData& e) { ++up; releasedOver = e.pointerCurrentRaycast; });
        b->onPointerEnter().AddListener([this](const PointerEventData&) { ++enter; });
        b->onPointerExit().AddListener([this](const PointerEventData&) { ++exit; });
        b->onClick().AddListener([this] { ++click; });
    }
};

class CanvasTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        UI::Install();
        // A finger still held from an earlier test would otherwise carry its press into this one.
        UI::ResetPointers();
        // At this size the canvas scale is 1, which Screen() and the pixel values in the tests
        // depend on. A test that changes the size must not use Screen() afterwards.
        UI::SetScreenSize({1920.f, 1080.f});
        canvasObject = GameObject::Create("HUD");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
    }
    void TearDown() override
    {
        UI::ResetPointers();
        HeadlessTest::TearDown();
    }
    // A centred element of `size` at `pos` (canvas units from the parent's centre).
    static RectTransform* Element(GameObject* parent, const char* name, Vector2 pos, Vector2 size, bool image = true)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        // The image is what a raycast can hit. Pure containers pass false so that they do not take
        // hits themselves.
        if (image)
            go->AddComponent<UIImage>();
        return rt;
    }
    Button* MakeButton(const char* name, Vector2 pos, GameObject* parent = nullptr)
    {
        // A button at x = -400 spans -500 to -300 and one at 400 spans 300 to 500, so the pairs
        // used below never overlap.
        RectTransform* rt = Element(parent ? parent : canvasObject, name, pos, {200.f, 100.f});
        return rt->gameObject()->AddComponent<Button>();
    }
    // Screen point of a canvas position (canvas at scale 1 on a 1920 x 1080 screen).
    static Vector2 Screen(Vector2 canvasPos) { return canvasPos + Vector2(960.f, 540.f); }
    // Presses in one frame, then moves and releases together in the next, so a drag onto another
    // element and its release are handled in a single Step. The move is left out when the position
    // does not change.
    static void Tap(int finger, Vector2 at, Vector2 releaseAt)
    {
        UI::InjectPointer(finger, PointerPhase::Began, at);
        Step();
        if (releaseAt != at)
            UI::InjectPointer(finger, PointerPhase::Moved, releaseAt);
        UI::InjectPointer(finger, PointerPhase::Ended, releaseAt);
        Step();
    }
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

TEST_F(CanvasTest, TwoFingersEachPressAndClickTheirOwnButton)
{
    Recorder a, b;
    a.Attach(MakeButton("A", {-400.f, 0.f}));
    b.Attach(MakeButton("B", {400.f, 0.f}));
    UI::InjectPointer(0, PointerPhase::Began, Screen({-400.f, 10.f}));
    UI::InjectPointer(1, PointerPhase::Began, Screen({420.f, -10.f}));
    Step();
    EXPECT_EQ(a.down, 1);
    EXPECT_EQ(b.down, 1);
    EXPECT_EQ(a.up + b.up, 0);
    // Lifting the fingers in the opposite order to the presses shows that a release is matched by
    // finger id, not by order.
    UI::InjectPointer(1, PointerPhase::Ended, Screen({420.f, -10.f}));
    UI::InjectPointer(0, PointerPhase::Ended, Screen({-400.f, 10.f}));
    Step();
    for (const Recorder* r : {&a, &b}) {
        EXPECT_EQ(r->down, 1);
        EXPECT_EQ(r->up, 1);
        EXPECT_EQ(r->click, 1);
        EXPECT_EQ(r->enter, 1);
        EXPECT_EQ(r->exit, 1); // a lifted finger leaves the button
    }
}

TEST_F(CanvasTest, PressMovedOffAndReleasedOverAnotherElementUpsTheFirstWithoutClick)
{
    Recorder a, b;
    Button* ba = MakeButton("A", {-400.f, 0.f});
    Button* bb = MakeButton("B", {400.f, 0.f});
    a.Attach(ba);
    b.Attach(bb);
    // The press gives A enter and down. The move gives A exit and B enter. The release still goes
    // to A as up, but without a click because the pointer is over B, and B then gets its exit as
    // the finger lifts.
    Tap(0, Screen({-400.f, 0.f}), Screen({400.f, 0.f}));
    EXPECT_EQ(a.down, 1);
    EXPECT_EQ(a.exit, 1);
    EXPECT_EQ(a.up, 1);
    EXPECT_EQ(a.click, 0);
    EXPECT_EQ(a.releasedOver.get(), bb->gameObject());
    EXPECT_EQ(b.enter, 1);
    EXPECT_EQ(b.exit, 1);
    EXPECT_EQ(b.down + b.up + b.click, 0);
}

TEST_F(CanvasTest, CanvasGroupsBlockOrPassInput)
{
    Recorder behind, inside;
    behind.Attach(MakeButton("Behind", {0.f, 0.f}));
    // The panel is a later sibling of Behind, so Inside lies on top of it at the same spot. The
    // panel has no image, so a hit here can come from Inside or Behind but not from the panel.
    RectTransform* panel = Element(canvasObject, "Panel", {0.f, 0.f}, {600.f, 400.f}, false);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    inside.Attach(MakeButton("Inside", {0.f, 0.f}, panel->gameObject()));

    group->setInteractable(false); // still catches the hit, so the button behind gets nothing
    Tap(0, Screen({0.f, 0.f}), Screen({0.f, 0.f}));
    EXPECT_EQ(inside.click + inside.down, 0);
    EXPECT_EQ(behind.click + behind.down, 0);

    group->setInteractable(true);
    group->setBlocksRaycasts(false); // invisible to the pointer: the button behind is hit
    // The counters are never reset, so the expected clicks are running totals: Behind goes to 1
    // here, stays there for the next tap and reaches 2 once the panel is inactive.
    Tap(0, Screen({0.f, 0.f}), Screen({0.f, 0.f}));
    EXPECT_EQ(inside.click, 0);
    EXPECT_EQ(behind.click, 1);

    group->setBlocksRaycasts(true);
    Tap(0, Screen({0.f, 0.f}), Screen({0.f, 0.f}));
    EXPECT_EQ(inside.click, 1);
    EXPECT_EQ(behind.click, 1);

    panel->gameObject()->SetActive(false); // inactive: neither hit nor drawn
    Tap(0, Screen({0.f, 0.f}), Screen({0.f, 0.f}));
    EXPECT_EQ(behind.click, 2);
}

TEST_F(CanvasTest, LaterSiblingIsHitFirstAndDisabledGraphicsAreNotHit)
{
    RectTransform* first = Element(canvasObject, "First", {0.f, 0.f}, {100.f, 100.f});
    RectTransform* second = Element(canvasObject, "Second", {0.f, 0.f}, {100.f, 100.f});
    // Raycast is called here without a frame in between, so layout has to be brought up to date by
    // hand after each change.
    UI::UpdateLayout();
    EXPECT_EQ(UI::Raycast(Screen({0.f, 0.f})), second->gameObject());
    // Becoming the first sibling puts this element underneath, so the same point now hits the
    // other one.
    second->transform()->SetAsFirstSibling();
    UI::UpdateLayout();
    EXPECT_EQ(UI::Raycast(Screen({0.f, 0.f})), first->gameObject());
    first->gameObject()->GetComponent<UIImage>()->setEnabled(false);
    UI::UpdateLayout();
    EXPECT_EQ(UI::Raycast(Screen({0.f, 0.f})), second->gameObject());
    canvas->setEnabled(false);
    UI::UpdateLayout();
    EXPECT_EQ(UI::Raycast(Screen({0.f, 0.f})), nullptr);
}

TEST_F(CanvasTest, ATapMeetsTheLayoutOfItsOwnFrameAfterChangesBetweenFrames)
{
    Button* b = MakeButton("Moved", {-500.f, 0.f});
    Recorder r;
    r.Attach(b);
    // Without this frame the button would have no old layout at x = -500, and the first case could
    // not show that a stale one is replaced.
    Step(); // laid out where it was
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector2 at;
        int clicks;
    };
    // The cases build on one another and must stay in this order: the button remains at x = 500
    // after the first, and clicks is the total so far, not the count for one tap.
    const Case cases[] = {
        {"moved after the last frame's layout", [&] { b->GetComponent<RectTransform>()->setAnchoredPosition({500.f, 0.f}); }, {500.f, 0.f}, 1},
        {"the old place is empty", [] {}, {-500.f, 0.f}, 1},
        {"hidden between frames", [&] { b->gameObject()->SetActive(false); }, {500.f, 0.f}, 1},
        {"shown again", [&] { b->gameObject()->SetActive(true); }, {500.f, 0.f}, 2},
    };
    for (const Case& k : cases) {
        k.change();
        Tap(4, Screen(k.at), Screen(k.at));
        EXPECT_EQ(r.click, k.clicks) << k.what;
    }
}

TEST_F(CanvasTest, EventTriggerCallsHandlersWiredByName)
{
    RectTransform* fire = Element(canvasObject, "Fire", {0.f, 0.f}, {150.f, 150.f});
    auto* handler = canvasObject->AddComponent<TestSupport::FireButtonHandler>();
    auto* trigger = fire->gameObject()->AddComponent<EventTrigger>();
    trigger->AddEntry(EventTriggerType::PointerDown, {handler, "StartFireContinues"});
    // Given an object instead of a component, the trigger has to find the component on it that has
    // a StopFire method.
    trigger->AddEntry(EventTriggerType::PointerUp, {canvasObject, "StopFire"}); // by object
    UI::InjectPointer(3, PointerPhase::Began, Screen({0.f, 0.f}));
    Step();
    EXPECT_EQ(handler->starts, 1);
    EXPECT_EQ(handler->stops, 0);
    // x = 300 is well outside the trigger, whose half width is 75. The up event must still reach
    // the element that was pressed, or firing would never stop.
    UI::InjectPointer(3, PointerPhase::Ended, Screen({300.f, 0.f}));
    Step();
    EXPECT_EQ(handler->stops, 1);
}

TEST_F(CanvasTest, AnchorsAndScalerFollowTheScreen)
{
    scaler->setMatchWidthOrHeight(0.f); // width decides
    RectTransform* corner = Element(canvasObject, "Corner", {0.f, 0.f}, {200.f, 100.f});
    // Anchors and pivot both at the top right pin that corner of the element to the same corner of
    // the screen, whatever the scale.
    corner->setAnchors({1.f, 1.f}, {1.f, 1.f});
    corner->setPivot({1.f, 1.f});
    // With stretched anchors the size is relative to the parent, so -20 means 20 units smaller, or
    // 10 on each side around the centred pivot.
    RectTransform* inset = Element(canvasObject, "Inset", {0.f, 0.f}, {-20.f, -20.f});
    inset->setAnchors({0.f, 0.f}, {1.f, 1.f});

    struct Case {
        Vector2 screen;
        // With width deciding, the scale is the screen width over 1920. The last case gives 960 /
        // 1920 = 0.5 although its height is the full 1080.
        float scale;
    } cases[] = {{{1920.f, 1080.f}, 1.f}, {{1280.f, 720.f}, 1280.f / 1920.f}, {{960.f, 1080.f}, 0.5f}};
    for (const Case& k : cases) {
        UI::SetScreenSize(k.screen);
        UI::UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), k.scale, 1e-4f);
        Vector3 c[4];
        corner->GetWorldCorners(c);
        EXPECT_NEAR(c[2].x, k.screen.x, 1e-2f);
        EXPECT_NEAR(c[2].y, k.screen.y, 1e-2f);
        // Sizes are in canvas units and corners in pixels: at scale 0.5 the 200 unit width covers
        // 100 pixels, and the inset's left edge is at 5.
        EXPECT_NEAR(c[2].x - c[0].x, 200.f * k.scale, 1e-2f);
        inset->GetWorldCorners(c);
        EXPECT_NEAR(c[0].x, 10.f * k.scale, 1e-2f);
        EXPECT_NEAR(c[2].y, k.screen.y - 10.f * k.scale, 1e-2f);
    }
    scaler->setMatchWidthOrHeight(1.f); // height decides
    // The same screen as the last case now gives 1080 / 1080 = 1, so the result depends on the
    // match setting alone.
    UI::SetScreenSize({960.f, 1080.f});
    UI::UpdateLayout();
    EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f);
}

TEST_F(CanvasTest, TransformMovesCarryTheAnchoredPosition)
{
    RectTransform* icon = Element(canvasObject, "Key", {100.f, 50.f}, {64.f, 64.f});
    UI::UpdateLayout();
    EXPECT_NEAR(icon->transform()->position().x, 960.f + 100.f, 1e-3f);
    icon->transform()->setPosition({0.f, 0.f, 0.f}); // e.g. a tween in screen space
    // Layout places elements from their anchored position, so the move has to be written back to
    // it. Otherwise this call would return the icon to x = 1060. The parent's centre is at 960,
    // hence -960 for a position of 0.
    UI::UpdateLayout();
    EXPECT_NEAR(icon->anchoredPosition().x, -960.f, 1e-3f);
    EXPECT_NEAR(icon->transform()->position().y, 0.f, 1e-3f);
}

// Rect of a child relative to its parent's top-left corner, y down (canvas scale 1).
Rect FromTopLeft(RectTransform* parent, RectTransform* child)
{
    // Corner 0 is bottom left, 1 top left and 2 top right, with y up. Subtracting the child's top
    // from the parent's turns y downwards.
    Vector3 p[4], c[4];
    parent->GetWorldCorners(p);
    child->GetWorldCorners(c);
    return {c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

TEST_F(CanvasTest, LayoutGroupsPlaceChildrenWithPaddingAndSpacing)
{
    RectTransform* row = Element(canvasObject, "Row", {0.f, 0.f}, {600.f, 200.f}, false);
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom.
    h->padding() = {10, 10, 5, 5};
    h->setSpacing(20.f);
    // Without expansion the children stay packed, leaving spare width for the alignment check
    // below to move the block through.
    h->setChildForceExpand(false, false);
    std::vector<RectTransform*> kids;
    for (const char* n : {"a", "b", "c"})
        kids.push_back(Element(row->gameObject(), n, {0.f, 0.f}, {100.f, 50.f}));
    UI::UpdateLayout();
    for (int i = 0; i < 3; ++i) {
        const Rect r = FromTopLeft(row, kids[static_cast<size_t>(i)]);
        // A slot is 100 wide plus 20 spacing, so the children start at 10, 130 and 250.
        EXPECT_NEAR(r.x, 10.f + 120.f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(r.y, 5.f, 1e-3f) << i;
        EXPECT_NEAR(r.width, 100.f, 1e-3f);
    }
    h->setChildAlignment(TextAnchor::MiddleRight); // block of 340 pushed right, centred vertically
    UI::UpdateLayout();
    EXPECT_NEAR(FromTopLeft(row, kids[0]).x, 600.f - 10.f - 340.f, 1e-3f);
    // The height inside the padding is 200 - 5 - 5 = 190. Centring a 50 high child leaves 70 above
    // it, plus the top padding of 5.
    EXPECT_NEAR(FromTopLeft(row, kids[0]).y, 75.f, 1e-3f);
    kids[1]->gameObject()->SetActive(false); // inactive children take no slot
    UI::UpdateLayout();
    // With the middle child gone the last one moves up a slot: the distance is 120 instead of 240.
    EXPECT_NEAR(FromTopLeft(row, kids[2]).x - FromTopLeft(row, kids[0]).x, 120.f, 1e-3f);
}

TEST_F(CanvasTest, VerticalGroupControlsSizesFromLayoutElements)
{
    RectTransform* column = Element(canvasObject, "Messages", {0.f, 0.f}, {300.f, 400.f}, false);
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding() = {4, 4, 8, 0};
    v->setSpacing(2.f);
    // The group now sets both sizes itself, so the 10 by 10 given to each line below must not
    // survive. Height comes from the LayoutElement.
    v->setChildControl(true, true);
    v->setChildForceExpand(true, false);
    std::vector<RectTransform*> lines;
    for (float height : {16.f, 24.f}) {
        RectTransform* line = Element(column->gameObject(), "Line", {0.f, 0.f}, {10.f, 10.f});
        line->gameObject()->AddComponent<LayoutElement>()->setPreferredHeight(height);
        lines.push_back(line);
    }
    UI::UpdateLayout();
    const Rect a = FromTopLeft(column, lines[0]), b = FromTopLeft(column, lines[1]);
    EXPECT_NEAR(a.y, 8.f, 1e-3f);
    EXPECT_NEAR(a.height, 16.f, 1e-3f);
    EXPECT_NEAR(b.y, 8.f + 16.f + 2.f, 1e-3f);
    EXPECT_NEAR(b.height, 24.f, 1e-3f);
    EXPECT_NEAR(a.x, 4.f, 1e-3f);
    EXPECT_NEAR(a.width, 292.f, 1e-3f);
    // Axis 1 is vertical. The sum is 50 and counts the padding and the one gap, not the 400 the
    // column really has.
    EXPECT_NEAR(v->PreferredSize(1), 8.f + 16.f + 2.f + 24.f, 1e-3f);
}

TEST_F(CanvasTest, GridFillsRowsFromTheStartCorner)
{
    RectTransform* grid = Element(canvasObject, "Bullets", {0.f, 0.f}, {400.f, 400.f}, false);
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->padding() = {5, 0, 7, 0};
    g->setCellSize({50.f, 40.f});
    g->setSpacing({10.f, 4.f});
    g->setConstraint(GridConstraint::FixedColumnCount, 2);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(Element(grid->gameObject(), "Cell", {0.f, 0.f}, {1.f, 1.f}));
    UI::UpdateLayout();
    // The second column starts at 5 + 50 + 10 = 65. The third cell wraps to a new row at 7 + 40 +
    // 4 = 51.
    const Vector2 expected[] = {{5.f, 7.f}, {65.f, 7.f}, {5.f, 51.f}};
    for (int i = 0; i < 3; ++i) {
        const Rect r = FromTopLeft(grid, cells[static_cast<size_t>(i)]);
        EXPECT_NEAR(r.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(r.y, expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(r.width, 50.f, 1e-3f);
        EXPECT_NEAR(r.height, 40.f, 1e-3f);
    }
    // The start corner changes the order in which cells are filled, not where the block sits. The
    // first cell takes the right-hand column at 65, not the grid's right edge at 350.
    g->setStartCorner(GridCorner::UpperRight);
    UI::UpdateLayout();
    EXPECT_NEAR(FromTopLeft(grid, cells[0]).x, 65.f, 1e-3f);
}

TEST(ImageGeometryTest, FillAmountsCoverTheirShareOfTheRect)
{
    // The rect is centred on the origin, so its middle is at x = 0, and its area is 100 * 50 =
    // 5000.
    const Rect r{-50.f, -25.f, 100.f, 50.f};
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.f}, {FillMethod::Horizontal, 0, 0.5f}, {FillMethod::Horizontal, 1, 1.f},
        {FillMethod::Vertical, 0, 0.5f}, {FillMethod::Radial360, 0, 0.f}, {FillMethod::Radial360, 0, 0.5f},
        {FillMethod::Radial360, 2, 0.25f}, {FillMethod::Radial360, 3, 1.f}, {FillMethod::Radial360, 1, 0.7f},
    };
    for (const Case& k : cases) {
        const auto tris = ImageGeometry::Build(r, ImageType::Filled, k.method, k.origin, k.amount, true);
        const float area = ImageGeometry::Area(tris);
        // On a rect that is not square, equal angles need not cover equal areas, so a radial fill
        // is compared at none, half and full, where the share is exact. Amounts 0.25 and 0.7 are
        // checked just for giving triangles.
        if (k.method != FillMethod::Radial360 || k.amount == 0.f || k.amount == 0.5f || k.amount == 1.f)
            EXPECT_NEAR(area, 5000.f * k.amount, 1e-2f) << static_cast<int>(k.method) << " " << k.amount;
        EXPECT_EQ(tris.empty(), k.amount == 0.f);
    }
    // Left-origin horizontal half stops at the middle; a right-origin one starts there.
    for (const auto& v : ImageGeometry::Build(r, ImageType::Filled, FillMethod::Horizontal, 0, 0.5f, true))
        EXPECT_LE(v.position.x, 0.f + 1e-4f);
    for (const auto& v : ImageGeometry::Build(r, ImageType::Filled, FillMethod::Horizontal, 1, 0.5f, true))
        EXPECT_GE(v.position.x, 0.f - 1e-4f);
    // Half a radial sweep from the bottom: clockwise covers the left half, counter-clockwise the right.
    for (const auto& v : ImageGeometry::Build(r, ImageType::Filled, FillMethod::Radial360, 0, 0.5f, true))
        EXPECT_LE(v.position.x, 1e-3f);
    for (const auto& v : ImageGeometry::Build(r, ImageType::Filled, FillMethod::Radial360, 0, 0.5f, false))
        EXPECT_GE(v.position.x, -1e-3f);
    // A simple image ignores the fill amount, so 0 still gives the full area.
    EXPECT_NEAR(ImageGeometry::Area(ImageGeometry::Build(r, ImageType::Simple, FillMethod::Horizontal, 0, 0.f, true)), 5000.f, 1e-2f);
}

TEST(RichTextTest, ColourTagsInAnyCase)
{
    const Color base{1.f, 0.92f, 0.02f, 1.f};
    const Color red{1.f, 0.f, 0.f, 1.f}, green{0.f, 1.f, 0.f, 1.f};
    // The cases also fix the finer rules: closing a nested colour returns to the outer one, two
    // last hex digits set alpha (80 is 128 / 255), and an unclosed tag lasts to the end. Bold and
    // size tags are dropped and their text joined into one run. A malformed colour stays as plain
    // text together with its closing tag, as do loose angle brackets.
    struct Case {
        const char* text;
        std::vector<RichTextRun> runs;
    } cases[] = {
        {"<color=#FF0000>Pistol</color> picked up", {{"Pistol", red}, {" picked up", base}}},
        {"<COLOR=#FF0000>PISTOL</COLOR> PICKED UP", {{"PISTOL", red}, {" PICKED UP", base}}},
        {"a<color=#ff0000>b<color=#00FF00>c</color>d</color>e", {{"a", base}, {"b", red}, {"c", green}, {"d", red}, {"e", base}}},
        {"<color=#FF000080>half</color>", {{"half", {1.f, 0.f, 0.f, 128.f / 255.f}}}},
        {"<color=red>x</color>", {{"x", red}}},
        {"<b>bold</b> <size=20>big</size>", {{"bold big", base}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base}}},
        {"unclosed <color=#FF0000>tail", {{"unclosed ", base}, {"tail", red}}},
        {"5 < 6 > 4", {{"5 < 6 > 4", base}}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(RichText::Parse(k.text, base), k.runs) << k.text;
    EXPECT_EQ(RichText::Strip("<COLOR=#00FF00>KEY</COLOR> FOUND"), "KEY FOUND");
}

TEST_F(CanvasTest, SliderTakesValuesFromThePointerAndClampsThem)
{
    RectTransform* track = Element(canvasObject, "Sensitivity", {0.f, 0.f}, {400.f, 40.f});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->setMinValue(1.f);
    slider->setMaxValue(5.f);
    std::vector<float> seen;
    // Added after the limits are set, so changes to the value caused by them are not recorded.
    slider->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    // The track runs from -200 to 200, so x = 100 is 300 / 400 = 0.75 along, and the value is 1 +
    // 0.75 * 4 = 4.
    UI::InjectPointer(0, PointerPhase::Began, Screen({100.f, 0.f})); // 75 % along
    Step();
    EXPECT_NEAR(slider->value(), 4.f, 1e-4f);
    UI::InjectPointer(0, PointerPhase::Moved, Screen({900.f, 0.f})); // dragged past the end
    UI::InjectPointer(0, PointerPhase::Ended, Screen({900.f, 0.f}));
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 5.f);
    slider->setWholeNumbers(true);
    slider->setValue(2.4f);
    EXPECT_FLOAT_EQ(slider->value(), 2.f);
    slider->setValueWithoutNotify(3.f);
    // The three calls are 4 from the press, 5 from the drag and 2 from setValue. Releasing at the
    // same place and turning on whole numbers at 5 change nothing, so neither notifies.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CanvasTest, ColourCrossFadeRunsOnRealTimeWhilePaused)
{
    RectTransform* slot = Element(canvasObject, "Slot", {0.f, 0.f}, {50.f, 50.f});
    auto* image = slot->gameObject()->GetComponent<UIImage>();
    Time::setTimeScale(0.f);
    // The last argument makes the fade ignore the time scale. The multiplier goes from 1 to 0 in 1
    // s, so red is 0.5 after the first half second.
    image->CrossFadeColor({0.f, 0.f, 0.f, 1.f}, 1.f, true);
    RunFor(0.5f, 0.125f);
    EXPECT_NEAR(image->colorMultiplier().r, 0.5f, 1e-3f);
    RunFor(0.5f, 0.125f);
    EXPECT_FLOAT_EQ(image->colorMultiplier().r, 0.f);
    image->CrossFadeColor(Color::White(), 1.f, false); // on game time: frozen while paused
    RunFor(0.5f, 0.125f);
    EXPECT_FLOAT_EQ(image->colorMultiplier().r, 0.f);
    // The time scale is static, so leaving it at 0 would freeze later tests. A failed EXPECT does
    // not return, so this line is still reached.
    Time::setTimeScale(1.f);
}

} // namespace
