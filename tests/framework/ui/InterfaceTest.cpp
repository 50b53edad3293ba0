// The interface manager's attachment passes, the fader's timing, freezing by help and pause
// together, and message lines.
#include "framework/core/Player.h"
#include "framework/ui/core/MessageDisplayer.h"
#include "framework/ui/core/Panel.h"
#include "framework/ui/core/ScreenFader.h"
#include "framework/ui/core/TimeFreeze.h"
#include "framework/ui/core/UIManager.h"
#include "framework/ui/menu/PauseMenu.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "support/Headless.h"

using namespace Platform;
using namespace Ordvane;

namespace {

// One log shared by all recorders, so the order of calls across objects can be compared; SetUp
// empties it before each test.
std::vector<std::string> g_Calls;
struct Recorder : UserInterfaceBehaviour {
    std::string id;
    void OnAttachment() override { g_Calls.push_back(id + ".att"); }
    void OnPostAttachment() override { g_Calls.push_back(id + ".post"); }
};

class Interface : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        g_Calls.clear();
        // Freeze state belongs to no object of this fixture, so it is emptied by hand before each
        // test; a leftover freeze would spoil the timeScale checks.
        TimeFreeze::Clear();
        player = GameObject::Create("Player")->AddComponent<Player>();
        root = GameObject::Create("UI");
        ui = root->AddComponent<UIManager>();
    }
    // Parents the new object to the UI root before adding T, since the attachment pass works on
    // what sits beneath the manager.
    template <class T> T* Under(const char* name)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        return go->AddComponent<T>();
    }
    static void SetField(Component* c, const char* field, const Json& value)
    {
        LoadContext ctx;
        std::string err;
        ASSERT_TRUE(c->type()->FindField(field)->read(*c, value, ctx, err)) << err;
    }
    Player* player = nullptr;
    GameObject* root = nullptr;
    UIManager* ui = nullptr;
};

// The first AttachToPlayer decides who takes part, and later calls go through that same set again.
// The log shows two full passes, all OnAttachment calls and then all OnPostAttachment calls, so a
// post step can rely on its neighbours being attached.
TEST_F(Interface, EveryAttachmentBeforeAnyPostAttachmentAndTheFirstArrayIsReused)
{
    auto* a = Under<Recorder>("A");
    a->id = "A";
    auto* b = Under<Recorder>("B");
    b->id = "B";
    b->gameObject()->SetActive(false); // inactive components are collected too
    ui->AttachToPlayer(player);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"A.att", "B.att", "A.post", "B.post"}));
    EXPECT_EQ(a->Player(), player);

    // Added after the first pass, so the second one must not call it although it sits under the
    // same root.
    auto* late = Under<Recorder>("Late");
    late->id = "Late";
    g_Calls.clear();
    ui->AttachToPlayer(player);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"A.att", "B.att", "A.post", "B.post"}));
}

TEST_F(Interface, FaderOpensCoveredClearsInAboutOnePointEightSecondsAndAFadeOutInterrupts)
{
    // The step is added to the alpha and stops at the target: 0.5 + 0.2 gives 0.7, while 0.9 + 0.2
    // would be 1.1 and is held at 1.
    EXPECT_EQ(ScreenFader::MoveTowardsAlpha({1, 0, 0, 0.5f}, 1.f, 0.2f).a, 0.7f);
    EXPECT_EQ(ScreenFader::MoveTowardsAlpha({1, 0, 0, 0.9f}, 1.f, 0.2f).a, 1.f);

    auto* fader = Under<ScreenFader>("Fader");
    auto* image = fader->gameObject()->AddComponent<UIImage>();
    // Starts fully transparent, so the alpha of 1 seen after attaching can only come from the
    // fader.
    image->setColor({0, 0, 0, 0});
    LoadContext ctx;
    ctx.ids["img"] = image;
    std::string err;
    fader->type()->FindField("m_Image")->read(*fader, Json{{"ref", "img"}}, ctx, err);
    // Reading a reference only queues a fixup; m_Image has to be filled by running them before the
    // fader is attached.
    for (auto& f : ctx.fixups)
        f();
    ui->AttachToPlayer(player);
    EXPECT_EQ(image->color().a, 1.f);
    RunFor(1.f + 1.6f); // pause, then most of the fade
    EXPECT_GT(image->color().a, 0.f);
    // Still partly covered at 2.6 s and clear at 3.0 s, which puts the end of the fade between
    // those two times.
    RunFor(0.4f);
    EXPECT_EQ(image->color().a, 0.f);

    player->Death.Send();
    RunFor(2.f);
    EXPECT_EQ(image->color().a, 1.f) << "death covers the view";
    player->Respawn.Send();
    // Has to land inside the fade-in; at either end the interruption below would prove nothing.
    RunFor(1.5f);
    const float midway = image->color().a;
    ASSERT_GT(midway, 0.f);
    ASSERT_LT(midway, 1.f);
    fader->FadeOutScreen();
    // A fade-in still running would lower the alpha in this frame, so a rise shows that the
    // fade-out has replaced it.
    Step();
    EXPECT_GT(image->color().a, midway) << "darkens from where the fade-in was";
    RunFor(3.f);
    EXPECT_EQ(image->color().a, 1.f);
}

// Help and the pause menu each hold the clock on their own account, and time runs again only when
// neither holds it.
TEST_F(Interface, HelpAndPauseFreezeTogetherAndPauseTwiceHidesBothPanels)
{
    GameObject* help = GameObject::Create("Help");
    ui->helpPage = help;
    auto* menu = Under<PauseMenu>("Pause");
    auto* panel = Under<Panel>("PausePanel");
    auto* mapPanel = Under<Panel>("MapPanel");
    LoadContext ctx;
    ctx.ids = {{"p", panel}, {"m", mapPanel}};
    std::string err;
    menu->type()->FindField("m_Panel")->read(*menu, Json{{"ref", "p"}}, ctx, err);
    menu->type()->FindField("m_MapSelectionPanel")->read(*menu, Json{{"ref", "m"}}, ctx, err);
    for (auto& f : ctx.fixups)
        f();
    ui->AttachToPlayer(player);
    Step();

    menu->Pause();
    // Opens the second panel on top of the pause, so Resume has two panels to hide.
    menu->ToggleMapSelection();
    EXPECT_TRUE(player->Pause.Active());
    EXPECT_TRUE(panel->IsVisible() && mapPanel->IsVisible());
    EXPECT_EQ(Time::timeScale(), 0.f);
    menu->Resume();
    EXPECT_FALSE(player->Pause.Active());
    EXPECT_FALSE(panel->IsVisible() || mapPanel->IsVisible());
    EXPECT_EQ(Time::timeScale(), 1.f);

    ui->ShowHelp();
    menu->Pause();
    // Gives up only the menu's own hold; help was opened first and keeps timeScale at 0 until
    // HideHelp.
    menu->Resume();
    EXPECT_EQ(Time::timeScale(), 0.f) << "help is still open";
    ui->HideHelp();
    EXPECT_EQ(Time::timeScale(), 1.f);

    menu->Pause();
    // No Resume comes first, so the hold must be released by the destruction itself, which is
    // given a frame to take effect.
    Destroy(menu->gameObject());
    Step();
    EXPECT_EQ(Time::timeScale(), 1.f) << "a destroyed menu lets go of the clock";
}

TEST_F(Interface, PanelStartsHiddenSilentlyAndShowsOnce)
{
    auto* panel = Under<Panel>("Panel");
    int messages = 0;
    // Counts changes and not calls: the second TryShow(true) finds the panel already visible and
    // sends nothing.
    panel->VisibilityChanged.AddListener([&](const bool&) { ++messages; });
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->IsInteractable());
    panel->TryShow(true);
    panel->TryShow(true);
    EXPECT_EQ(messages, 1);
}

class Messages : public Interface {
protected:
    // A template line: `withText` / `withGroup` leave out a required part.
    GameObject* MakeTemplate(bool withText, bool withGroup)
    {
        // The line is a child of a list so that messages made from it appear as its siblings;
        // childCount is then the template plus the live messages.
        GameObject* list = GameObject::Create("List");
        GameObject* line = GameObject::Create("Line");
        line->transform()->SetParent(list->transform());
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(line->transform());
        if (withText)
            label->AddComponent<Text>();
        if (withGroup)
            label->AddComponent<CanvasGroup>();
        label->AddComponent<LayoutElement>();
        displayer = GameObject::Create("Messages")->AddComponent<MessageDisplayer>();
        LoadContext ctx;
        ctx.ids["t"] = line;
        std::string err;
        displayer->type()->FindField("m_MessageTemplate")->read(*displayer, Json{{"ref", "t"}}, ctx, err);
        for (auto& f : ctx.fixups)
            f();
        Step();
        return list;
    }
    MessageDisplayer* displayer = nullptr;
};

TEST_F(Messages, LinesAreUpperCasedColouredFadedAndDestroyed)
{
    GameObject* list = MakeTemplate(true, true);
    // An all-zero colour selects the default yellow checked below. In the tag 0.5 becomes 80 in
    // hex, and upper-casing covers the markup as well as the words.
    displayer->PushMessage("picked up " + MessageDisplayer::ColorTag("key", {1, 0.5f, 0, 1}), {0, 0, 0, 0}, 16);
    displayer->PushMessage("white", {1, 1, 1, 0.678f}, 16);
    ASSERT_EQ(list->transform()->childCount(), 3);
    auto* first = list->transform()->GetChild(1)->gameObject()->GetComponentInChildren<Text>();
    auto* second = list->transform()->GetChild(2)->gameObject()->GetComponentInChildren<Text>();
    EXPECT_EQ(first->text(), "PICKED UP <COLOR=#FF8000>KEY</COLOR>");
    EXPECT_EQ(first->color(), (Color{1, 235.f / 255.f, 4.f / 255.f, 1}));
    // The alpha passed in goes to the group, which does the fading, while the text colour itself
    // stays opaque.
    EXPECT_FLOAT_EQ(second->GetComponent<CanvasGroup>()->alpha(), 0.678f);
    EXPECT_EQ(second->color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(first->GetComponent<LayoutElement>()->preferredHeight(), 16.f);

    RunFor(2.9f);
    EXPECT_FLOAT_EQ(first->GetComponent<CanvasGroup>()->alpha(), 1.f) << "fully visible for the fade delay";
    // After the delay, an alpha of 1 falling by 0.3 a second needs about 3.33 s; the rest is
    // margin.
    RunFor(3.f + 1.f / 0.3f + 0.2f);
    EXPECT_EQ(list->transform()->childCount(), 1) << "only the template is left";
}

TEST_F(Messages, AnIncompleteTemplateLeavesNoLineBehind)
{
    // Each round drops one required part and needs a fresh scene, hence the fixture calls inside
    // the loop.
    for (auto [text, group] : {std::pair{false, true}, std::pair{true, false}}) {
        SetUp();
        GameObject* list = MakeTemplate(text, group);
        displayer->PushMessage("nothing", {1, 1, 1, 1}, 16);
        Step();
        EXPECT_EQ(list->transform()->childCount(), 1);
        TearDown();
    }
    // Balances the TearDown that the test framework runs after the body, as the loop has already
    // torn down its last scene.
    SetUp();
}

} // namespace
