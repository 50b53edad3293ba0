/*
 * Lays out the root canvases, routes pointer input to their elements and draws them, all from one
 * flat list of graphics. UpdateLayout sizes each canvas, places its descendants, then collects the
 * enabled graphics into `entries` in draw order; raycasts read that list backwards and Draw reads
 * it forwards. Once installed, the engine system dispatches pointers before the update, advances
 * tints and fades after it, and lays out again in the render step. Everything is shared through
 * the State that S() returns.
 */
#include "platform/ui/UI.h"

#include "platform/animation/PropertyBindings.h"
#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <typeinfo>
#include <unordered_map>

namespace Platform {

namespace {
// Before gameplay systems that read input in OnBeforeUpdate would be none; order among
// OnAfterUpdate users: after animation (10) and tweens (20), so tints win over animated colours.
constexpr int kSystemOrder = 30;

// Registered with the engine by address, so it has to be removed before the State that contains it
// goes away.
struct System final : EngineSystem {
    void OnBeforeUpdate() override { UI::DispatchPointerEvents(); }
    void OnAfterUpdate() override { UI::AdvanceVisuals(); }
    void OnRender() override;
};

// The pointer is raw and lives until the next layout, so readers must test it with IsAlive before
// using it. The alpha is what the canvas groups above the graphic combine to.
struct DrawEntry {
    Graphic* graphic;
    float alpha;
    bool hittable;
};

// One world's canvas: layout, fades, selection and the pointer's routing.
struct State {
    static constexpr RunArea kArea = RunArea::Pointer;
    ~State()
    {
        if (installed) // a world dropped with the canvas still installed takes its system along
            Engine::RemoveSystem(&system);
    }
    System system;
    bool installed = false;
    Vector2 screen{1920.f, 1080.f};
    PointerRouter router;
    std::vector<DrawEntry> entries; // from the last layout, in draw order
    std::vector<Ref<Graphic>> fading;
    std::vector<Ref<Selectable>> selectables;
    std::vector<Ref<Selectable>> tintSnapshot;
    std::function<void*(const std::string&)> textures;
    bool warnedMode = false;
    // The layout made in this frame's render step, and for which screen: the canvas draw later
    // in the same frame reuses it rather than laying everything out again.
    int64_t renderLayoutFrame = -1;
    Vector2 renderLayoutScreen{0.f};
    std::vector<Canvas*> roots; // scratch for RootCanvases, kept to avoid a per-frame allocation
    // What each concrete component class is to the layout, found once per class by the same
    // casts the pass would make, so a node costs one table look-up per component.
    std::unordered_map<const std::type_info*, uint8_t> kinds;
    // In front of `kinds`: one slot per hash of the type's address. Layout asks for the kind of
    // every component of every laid-out node, several times a frame, and a hash-map lookup
    // was a fifth of a steady in-game frame.
    std::array<std::pair<const std::type_info*, uint8_t>, 64> recentKinds{};
};
State& S() { return RunState::Of<State>(); }

// Bit flags, so one class can be several kinds at once and callers test with &.
enum Kind : uint8_t {
    KindRect = 1,
    KindGroup = 2,
    KindCanvas = 4,
    KindCanvasGroup = 8,
    KindGraphic = 16,
};

// The answer depends only on the concrete class, which makes it cacheable by type. The component
// must not be null, since typeid reads through it.
uint8_t KindOf(Component* c)
{
    State& s = S();
    const std::type_info* type = &typeid(*c);
    // Dropping the low four bits and taking the rest modulo 64 picks the slot: 0x1230 becomes
    // 0x123 = 291, slot 35. Two types sharing a slot just overwrite each other, as `kinds` still
    // has both answers.
    auto& slot = s.recentKinds[(reinterpret_cast<uintptr_t>(type) >> 4) % s.recentKinds.size()];
    if (slot.first == type)
        return slot.second;
    auto& kinds = s.kinds;
    if (auto it = kinds.find(type); it != kinds.end()) {
        slot = {type, it->second};
        return it->second;
    }
    uint8_t k = 0;
    if (dynamic_cast<RectTransform*>(c))
        k |= KindRect;
    if (dynamic_cast<LayoutGroup*>(c))
        k |= KindGroup;
    if (dynamic_cast<Canvas*>(c))
        k |= KindCanvas;
    if (dynamic_cast<CanvasGroup*>(c))
        k |= KindCanvasGroup;
    if (dynamic_cast<Graphic*>(c))
        k |= KindGraphic;
    // A result of 0 is stored too, so classes the canvas has no use for pay for the casts only
    // once.
    kinds.emplace(type, k);
    slot = {type, k};
    return k;
}

// The first live component of a kind, as GetComponent would find it.
template <class T> T* First(GameObject* go, uint8_t kind)
{
    // The kind bit is the only check behind the static_cast, so T and `kind` must name the same
    // class.
    for (const auto& c : go->components())
        if (!c->IsDestroyRequested() && (KindOf(c.get()) & kind))
            return static_cast<T*>(c.get());
    return nullptr;
}

// Returns the shared scratch vector, which the next call clears. Do not call it again while
// walking the result.
const std::vector<Canvas*>& RootCanvases()
{
    std::vector<Canvas*>& roots = S().roots;
    roots.clear();
    for (Canvas* c : Canvas::Existing()) {
        GameObject* go = c->gameObject();
        if (c->isActiveAndEnabled() && !go->IsDestroyRequested() && !SceneLoader::IsTemplate(go) && c->isRootCanvas())
            roots.push_back(c);
    }
    // Creation order breaks ties, so the order is total and std::sort needs no buffer.
    std::sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        return a->sortingOrder() != b->sortingOrder() ? a->sortingOrder() < b->sortingOrder() : a->order() < b->order();
    });
    return roots;
}

// Only the first live group counts: if that one is disabled, a second on the same object is not
// looked for.
LayoutGroup* EnabledGroup(GameObject* go)
{
    LayoutGroup* g = First<LayoutGroup>(go, KindGroup);
    return g && g->enabled() ? g : nullptr;
}

// Works from parent to child: a node gets its rectangle first, its group arranges next, and then
// the children are visited with the finished rectangle.
void LayoutChild(Transform* t, const Rect& parentRect)
{
    GameObject* go = t->gameObject();
    // activeSelf is enough because the walk never goes below an inactive object.
    if (!go->activeSelf() || go->IsDestroyRequested())
        return;
    // A node without a rectangle hands its parent's on to its children.
    Rect own = parentRect;
    if (RectTransform* rt = First<RectTransform>(go, KindRect)) {
        rt->ApplyLayout(parentRect);
        own = rt->rect();
        if (LayoutGroup* g = EnabledGroup(go))
            g->Arrange();
    }
    for (Transform* c : t->children())
        LayoutChild(c, own);
}

// Alpha and blocking are passed by value, so a group affects its own object and descendants but
// not its siblings. Parents are added before children and earlier siblings before later ones,
// which puts later ones on top.
void Collect(Transform* t, float alpha, bool blocks, std::vector<DrawEntry>& out)
{
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyRequested())
        return;
    // A disabled nested canvas hides its whole subtree.
    if (Canvas* c = First<Canvas>(go, KindCanvas); c && !c->enabled())
        return;
    // Groups are read in a pass of their own, so they apply to graphics on the same object
    // whatever the component order. An alpha of 0.5 under another 0.5 gives 0.25, or stays 0.5
    // when the inner group ignores its parents.
    for (const auto& comp : go->components()) {
        if (comp->IsDestroyRequested() || !(KindOf(comp.get()) & KindCanvasGroup))
            continue;
        auto* g = static_cast<CanvasGroup*>(comp.get());
        if (!g->enabled())
            continue;
        if (g->ignoreParentGroups()) {
            alpha = g->alpha();
            blocks = g->blocksRaycasts();
        } else {
            alpha *= g->alpha();
            blocks = blocks && g->blocksRaycasts();
        }
    }
    for (const auto& comp : go->components()) {
        if (comp->IsDestroyRequested() || !(KindOf(comp.get()) & KindGraphic))
            continue;
        auto* g = static_cast<Graphic*>(comp.get());
        if (g->enabled())
            out.push_back({g, alpha, blocks && g->raycastTarget()});
    }
    for (Transform* c : t->children())
        Collect(c, alpha, blocks, out);
}

// Property bindings for animation clips ("Image.m_Color.a", "CanvasGroup.m_Alpha", ...).
void RegisterBindings()
{
    using C = Component;
    // Each channel is bound alone: the setter reads the whole colour, changes one float and writes
    // it back. Indexing from &k.r relies on r, g, b and a lying next to each other in that order.
    auto color = [](const char* ch, int i) {
        PropertyBindings::Register("Graphic", std::string("m_Color.") + ch,
            [i](C& c, float v) { auto& g = static_cast<Graphic&>(c); Color k = g.color(); (&k.r)[i] = v; g.setColor(k); },
            [i](C& c) { Color k = static_cast<Graphic&>(c).color(); return (&k.r)[i]; });
    };
    color("r", 0); color("g", 1); color("b", 2); color("a", 3);
    PropertyBindings::Register("Image", "m_FillAmount",
        [](C& c, float v) { static_cast<UIImage&>(c).setFillAmount(v); }, [](C& c) { return static_cast<UIImage&>(c).fillAmount(); });
    PropertyBindings::Register("CanvasGroup", "m_Alpha",
        [](C& c, float v) { static_cast<CanvasGroup&>(c).setAlpha(v); }, [](C& c) { return static_cast<CanvasGroup&>(c).alpha(); });
    // The same read, change and write for the two halves of a vector, going through the accessors
    // rather than the fields.
    auto vec = [](const char* name, Vector2 (RectTransform::*get)() const, void (RectTransform::*set)(const Vector2&)) {
        for (int i = 0; i < 2; ++i)
            PropertyBindings::Register("RectTransform", std::string(name) + (i == 0 ? ".x" : ".y"),
                [i, get, set](C& c, float v) { auto& r = static_cast<RectTransform&>(c); Vector2 k = (r.*get)(); k[i] = v; (r.*set)(k); },
                [i, get](C& c) { return ((static_cast<RectTransform&>(c)).*get)()[i]; });
    };
    vec("m_AnchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    vec("m_SizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    vec("m_AnchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    vec("m_AnchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
}
HH_REGISTER_CALL(RegisterBindings)

void System::OnRender()
{
    UI::UpdateLayout();
    // Recorded after the layout so that Draw can tell whether this frame's list still fits the
    // screen.
    S().renderLayoutFrame = Time::frameCount();
    S().renderLayoutScreen = S().screen;
}
} // namespace

void UI::Install()
{
    if (S().installed)
        return;
    Engine::AddSystem(&S().system, kSystemOrder);
    S().installed = true;
}

void UI::Uninstall()
{
    if (!S().installed)
        return;
    Engine::RemoveSystem(&S().system);
    S().installed = false;
    // A press still held now must not carry over into a later Install.
    ResetPointers();
}

bool UI::IsInstalled() { return S().installed; }

void UI::SetScreenSize(const Vector2& pixels)
{
    // An empty size, as from a minimised window, is ignored and the last usable one stays.
    if (pixels.x > 0.f && pixels.y > 0.f)
        S().screen = pixels;
}

Vector2 UI::ScreenSize() { return S().screen; }

void UI::InjectPointer(int fingerId, PointerPhase phase, const Vector2& position) { S().router.Queue(fingerId, phase, position); }

void UI::DispatchPointerEvents()
{
    // Only events read the layout here; a frame without any keeps last frame's, and the render
    // step lays out again after this frame's updates.
    if (!S().router.HasQueued())
        return;
    // Hits are tested against the list this builds, so it has to come before the dispatch.
    UpdateLayout();
    S().router.Dispatch();
}

void UI::ResetPointers() { S().router.Reset(); }

void UI::UpdateLayout()
{
    State& s = S();
    s.entries.clear();
    for (Canvas* canvas : RootCanvases()) {
        // Warns once per State, not for each canvas or frame.
        if (canvas->renderMode() != RenderMode::ScreenSpaceOverlay && !s.warnedMode) {
            s.warnedMode = true;
            Log::Warning("Canvas: only screen-space overlay is drawn; other render modes are drawn as overlay");
        }
        CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
        const float scale = scaler && scaler->enabled() ? scaler->ScaleFactorFor(s.screen) : 1.f;
        // On a 1920 x 1080 screen a scale of 2 gives a canvas of 960 x 540 units, which the local
        // scale below stretches back to full pixels.
        const Vector2 size = s.screen / scale;
        canvas->SetLayout(scale, size);
        Transform* ct = canvas->transform();
        // The root's transform is overwritten on every layout, so changes made to it elsewhere do
        // not last. Centred on the screen at this scale, it makes world positions equal to pixels.
        ct->setLocalRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
        ct->setLocalScale({scale, scale, 1.f});
        ct->setPosition({s.screen.x * 0.5f, s.screen.y * 0.5f, 0.f});
        Rect own{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        if (RectTransform* rt = canvas->GetComponent<RectTransform>()) {
            rt->setPivot({0.5f, 0.5f});
            rt->ApplyRoot(size);
            if (LayoutGroup* g = EnabledGroup(canvas->gameObject()))
                g->Arrange();
        }
        for (Transform* c : ct->children())
            LayoutChild(c, own);
        // Starts at the canvas itself, so graphics on the root count too. Canvases later in the
        // sort are appended after earlier ones and so cover them.
        Collect(ct, 1.f, true, s.entries);
    }
}

std::vector<GameObject*> UI::RaycastAll(const Vector2& screen)
{
    std::vector<GameObject*> out;
    const auto& e = S().entries;
    // Last drawn is top-most, hence the reverse walk.
    for (auto it = e.rbegin(); it != e.rend(); ++it) {
        // The list may be older than the scene: a graphic can have been destroyed or disabled
        // since, and IsAlive has to come before the pointer is followed.
        if (!it->hittable || !IsAlive(it->graphic) || !it->graphic->isActiveAndEnabled())
            continue;
        // An object with two hittable graphics under the point is listed twice.
        if (RectTransform* rt = it->graphic->rectTransform(); rt && rt->ContainsWorldPoint(screen))
            out.push_back(it->graphic->gameObject());
    }
    return out;
}

GameObject* UI::Raycast(const Vector2& screen)
{
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

void UI::Draw(ImDrawList* list)
{
    // Lays out again if the render step did not run this frame or the screen size changed after
    // it.
    if (S().renderLayoutFrame != Time::frameCount() || S().renderLayoutScreen != S().screen)
        UpdateLayout();
    // Comes after the layout, so raycasts have a current list even when nothing can be drawn.
    if (!list || !ImGui::GetCurrentContext() || !Font())
        return;
    UIDrawContext ctx;
    ctx.screenHeight = S().screen.y;
    for (const DrawEntry& e : S().entries) {
        if (!IsAlive(e.graphic))
            continue;
        const Color m = e.graphic->colorMultiplier();
        e.graphic->Draw(list, ctx, Color(m.r, m.g, m.b, m.a * e.alpha));
    }
}

void UI::SetTextureResolver(std::function<void*(const std::string&)> resolver) { S().textures = std::move(resolver); }

void* UI::ResolveTexture(const std::string& sprite) { return S().textures ? S().textures(sprite) : nullptr; }

ImFont* UI::Font()
{
    // ImGui::GetIO needs a current context, so this test must stay first.
    if (!ImGui::GetCurrentContext())
        return nullptr;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (!atlas || !atlas->IsBuilt() || atlas->Fonts.empty())
        return nullptr;
    return atlas->Fonts[0];
}

ImFont* UI::FontFor(float pixels)
{
    ImFont* first = Font();
    if (!first)
        return nullptr;
    const ImVector<ImFont*>& fonts = ImGui::GetIO().Fonts->Fonts;
    ImFont* best = nullptr;
    ImFont* largest = first;
    for (ImFont* f : fonts) {
        if (f->FontSize > largest->FontSize)
            largest = f;
        if (f->FontSize >= pixels * 0.95f && (!best || f->FontSize < best->FontSize))
            best = f;
    }
    return best ? best : largest;
}

float UI::MeasureText(std::string_view text, float fontSize)
{
    // The huge width and the zero wrap width keep the text on one line unless it holds newlines.
    if (ImFont* f = Font())
        return f->CalcTextSizeA(fontSize, 1e30f, 0.f, text.data(), text.data() + text.size()).x;
    // Headless estimate: half an em per character (UTF-8 continuation bytes do not count).
    size_t chars = 0;
    // Continuation bytes have the form 10xxxxxx, so a two-byte letter counts once; four characters
    // at size 20 come to 40.
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    return static_cast<float>(chars) * fontSize * 0.5f;
}

void UI::Track(Graphic* g)
{
    // A second entry would advance the same fade twice per frame.
    for (auto& r : S().fading)
        if (r.get() == g)
            return;
    S().fading.emplace_back(g);
}

void UI::Track(Selectable* s)
{
    for (auto& r : S().selectables)
        if (r.get() == s)
            return;
    S().selectables.emplace_back(s);
}

void UI::Untrack(Selectable* s)
{
    // References that have died are dropped on the same pass.
    std::erase_if(S().selectables, [s](const Ref<Selectable>& r) { return !r || r.get() == s; });
}

void UI::AdvanceVisuals()
{
    State& s = S();
    // A snapshot: a tint refresh may track or untrack selectables. Its buffer is kept.
    s.tintSnapshot.assign(s.selectables.begin(), s.selectables.end());
    for (const auto& r : s.tintSnapshot)
        if (Selectable* sel = r.get(); sel && sel->isActiveAndEnabled())
            sel->RefreshTint();
    // Empties the references but keeps the capacity for the next frame.
    s.tintSnapshot.clear();
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Finished fades are removed before the advance, so one that ends in this pass stays listed
    // until the next.
    std::erase_if(s.fading, [](const Ref<Graphic>& r) { return !r || !r->isFading(); });
    // Walks the live list, not a copy, so AdvanceFade must not track another graphic from inside
    // this loop.
    for (const auto& r : s.fading)
        if (Graphic* g = r.get())
            g->AdvanceFade(dt, udt);
}

} // namespace Platform
