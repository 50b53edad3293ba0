/*
 * Runs layered state machines that play animation clips on one object and drives them from named
 * parameters. Advance is the frame step: it moves state times on, collects the clip events passed,
 * takes transitions, blends the layers into one pose, writes that pose and fires the events last.
 * Callers steer it between steps through the parameter setters, Play and CrossFadeInFixedTime.
 * Parameter values and layer states are arrays indexed like the controller definition's own lists,
 * so Rebuild has to run whenever that definition changes; m_BuiltFor records which definition they
 * match.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Animator, Platform::Behaviour)
void Animator::RegisterType(TypeBuilder<Animator>& t)
{
    t.Field("m_Controller", &Animator::m_Controller);
    t.Field("m_UpdateMode", &Animator::m_UpdateMode);
    t.Field("m_KeepAnimatorStateOnDisable", &Animator::m_KeepAnimatorStateOnDisable);
    t.Field("m_CullingMode", &Animator::m_CullingMode);
    // The centre is in the object's local space; PoseWanted transforms it to world space before
    // asking the views.
    t.Field("m_CullingCenter", &Animator::m_CullingCenter).Range(-100, 100).Unit("m");
    t.Field("m_CullingRadius", &Animator::m_CullingRadius).Range(0, 100).Unit("m");
}

namespace {
// One bit per parameter type, so that a caller of ParamIndex can accept several at once, as
// GetBool does with kBool | kTrigger.
constexpr int kFloat = 1 << static_cast<int>(AnimatorParameterType::Float);
constexpr int kInt = 1 << static_cast<int>(AnimatorParameterType::Int);
constexpr int kBool = 1 << static_cast<int>(AnimatorParameterType::Bool);
constexpr int kTrigger = 1 << static_cast<int>(AnimatorParameterType::Trigger);
// Seconds. Stands in for the length of a state with no clip or a zero-length one, so that
// normalized times never divide by zero.
constexpr float kEmptyStateLength = 1.f;
} // namespace

void Animator::Awake()
{
    // A controller already assigned through setRuntimeAnimatorController takes precedence over the
    // serialized one.
    if (!m_Runtime && !m_Controller.empty()) {
        m_Runtime = RuntimeAnimatorController::Load(m_Controller);
        Rebuild();
    }
}

void Animator::OnEnable()
{
    // Re-enabling starts over with default parameters and default states unless the state is to be
    // kept. The first enable skips this, as no OnDisable has run before it.
    if (m_WasDisabled && !m_KeepAnimatorStateOnDisable)
        Rebuild();
    m_WasDisabled = false;
    AnimationSystem::Add(this);
}

void Animator::OnDisable()
{
    m_WasDisabled = true;
    AnimationSystem::Remove(this);
}

void Animator::setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller)
{
    m_Runtime = std::move(controller);
    Rebuild();
}

// Drops the resolved targets, parameter values and layer states, then recreates them from the
// current definition. Without a definition the arrays stay empty and m_BuiltFor is null, which
// leaves Advance nothing to do.
void Animator::Rebuild()
{
    m_Writer.Clear();
    m_Params.clear();
    m_Layers.clear();
    const AnimatorController* def = definition();
    m_BuiltFor = def;
    if (!def)
        return;
    // One float per parameter, whatever its type, at the same index as in the definition. Triggers
    // start unset, ignoring any default.
    for (const auto& p : def->parameters)
        m_Params.push_back(p.type == AnimatorParameterType::Trigger ? 0.f : p.defaultFloat);
    for (const auto& l : def->layers) {
        LayerRun run;
        // -1 marks a layer without states; Advance and SampleLayer skip it.
        run.current = l.states.empty() ? -1 : l.defaultState;
        // m_Layers is still empty while the first layer is built, so that layer gets full weight
        // whatever its authored default.
        run.weight = m_Layers.empty() ? 1.f : l.defaultWeight;
        m_Layers.push_back(run);
    }
}

// The whole message text is the key, so a problem that recurs each frame is logged once, while the
// same problem with another parameter name is still reported.
void Animator::WarnOnce(const std::string& what) const
{
    if (m_Warned.insert(what).second)
        Log::Warningf("Animator on '{}': {}", gameObject() ? gameObject()->name() : std::string("?"), what);
}

// Returns the index of the named parameter, valid for both the definition's list and m_Params, or
// -1 after a warning when there is no controller, no such name or a type outside typeMask. The
// setters then do nothing and the getters return false or 0.
int Animator::ParamIndex(std::string_view name, int typeMask, const char* op) const
{
    const AnimatorController* def = definition();
    if (!def) {
        WarnOnce(std::string(op) + "('" + std::string(name) + "') without a controller");
        return -1;
    }
    // Must come before the lookup result is used, since m_Params may still be sized and ordered
    // for the previous definition. The rebuild resets parameters and layers to their defaults. The
    // cast is needed because the const getters come through here too.
    if (m_BuiltFor != def)
        const_cast<Animator*>(this)->Rebuild(); // the override's base was swapped under us
    const int i = def->FindParameter(name);
    if (i < 0) {
        WarnOnce("Parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    if (!(typeMask & (1 << static_cast<int>(def->parameters[static_cast<size_t>(i)].type)))) {
        WarnOnce(std::string(op) + ": parameter '" + std::string(name) + "' has another type");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view n) { if (int i = ParamIndex(n, kTrigger, "SetTrigger"); i >= 0) m_Params[static_cast<size_t>(i)] = 1.f; }
void Animator::ResetTrigger(std::string_view n) { if (int i = ParamIndex(n, kTrigger, "ResetTrigger"); i >= 0) m_Params[static_cast<size_t>(i)] = 0.f; }
void Animator::SetBool(std::string_view n, bool v) { if (int i = ParamIndex(n, kBool, "SetBool"); i >= 0) m_Params[static_cast<size_t>(i)] = v ? 1.f : 0.f; }
void Animator::SetFloat(std::string_view n, float v) { if (int i = ParamIndex(n, kFloat, "SetFloat"); i >= 0) m_Params[static_cast<size_t>(i)] = v; }
void Animator::SetInteger(std::string_view n, int v) { if (int i = ParamIndex(n, kInt, "SetInteger"); i >= 0) m_Params[static_cast<size_t>(i)] = static_cast<float>(v); }
bool Animator::GetBool(std::string_view n) const { int i = ParamIndex(n, kBool | kTrigger, "GetBool"); return i >= 0 && m_Params[static_cast<size_t>(i)] > 0.5f; }
float Animator::GetFloat(std::string_view n) const { int i = ParamIndex(n, kFloat, "GetFloat"); return i >= 0 ? m_Params[static_cast<size_t>(i)] : 0.f; }
// Integers are stored as floats, so the value is rounded to the nearest integer rather than
// truncated.
int Animator::GetInteger(std::string_view n) const { int i = ParamIndex(n, kInt, "GetInteger"); return i >= 0 ? static_cast<int>(std::lround(m_Params[static_cast<size_t>(i)])) : 0; }
bool Animator::HasParameter(std::string_view n) const { return definition() && definition()->FindParameter(n) >= 0; }

// On input, a negative layer searches the layers in order and the first match wins; otherwise just
// that layer is searched. On success both layer and index are set, so callers can index m_Layers
// with the result; on failure they are left as they were.
bool Animator::FindState(std::string_view state, int& layer, int& index) const
{
    const AnimatorController* def = definition();
    if (!def)
        return false;
    for (int l = 0; l < static_cast<int>(def->layers.size()); ++l) {
        if (layer >= 0 && l != layer)
            continue;
        const AnimatorLayer& L = def->layers[static_cast<size_t>(l)];
        std::string_view s = state;
        // Accepts a name qualified by its layer: in a layer called "Base", "Base.Run" is looked up
        // as "Run". At least one character must follow the dot.
        if (s.size() > L.name.size() + 1 && s.substr(0, L.name.size()) == L.name && s[L.name.size()] == '.')
            s = s.substr(L.name.size() + 1);
        if (int i = L.FindState(s); i >= 0) {
            layer = l;
            index = i;
            return true;
        }
    }
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime)
{
    // FindState returns indices into the current definition, so m_Layers has to match it before it
    // is indexed below.
    if (definition() && m_BuiltFor != definition())
        Rebuild();
    int index = -1;
    if (!FindState(state, layer, index)) {
        WarnOnce("Play: state '" + std::string(state) + "' could not be found");
        return;
    }
    LayerRun& run = m_Layers[static_cast<size_t>(layer)];
    // Taken before the transition is cancelled, because a state that is fading out does not count
    // as simply playing.
    const bool same = run.current == index && run.next < 0;
    run.next = -1;
    run.transElapsed = run.transDuration = 0.f;
    // Negative infinity means no particular start time: a state already playing on its own carries
    // on undisturbed, and any other starts from 0. Passing 0 explicitly restarts even the playing
    // state.
    if (std::isinf(normalizedTime) && normalizedTime < 0.f) {
        if (same)
            return;
        normalizedTime = 0.f;
    }
    run.current = index;
    run.time = normalizedTime * StateLength(layer, index);
    // Makes the next event window include its start, so an event at time 0 fires. When starting
    // further in, an event exactly at the start point is not fired.
    run.fresh = normalizedTime == 0.f;
}

// Starts a fade from the layer's current state, with the duration in seconds and the start time as
// a fraction of the target's length. If another fade is running, its target is replaced and the
// fade restarts from the current state.
void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTime)
{
    int index = -1;
    if (!FindState(state, layer, index)) {
        WarnOnce("CrossFade: state '" + std::string(state) + "' could not be found");
        return;
    }
    LayerRun& run = m_Layers[static_cast<size_t>(layer)];
    // With no duration or no state to fade from there is nothing to blend, so the switch is
    // immediate.
    if (seconds <= 0.f || run.current < 0) {
        Play(state, layer, normalizedTime);
        return;
    }
    run.next = index;
    run.nextTime = normalizedTime * StateLength(layer, index);
    run.nextFresh = normalizedTime == 0.f;
    run.transElapsed = 0.f;
    run.transDuration = seconds;
}

// Needs a definition and valid indices; it checks neither. Callers test the result for null.
ClipPtr Animator::StateClip(int layer, int state) const
{
    const auto& s = definition()->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    return m_Runtime->Resolve(s.clip);
}

float Animator::StateLength(int layer, int state) const
{
    ClipPtr c = StateClip(layer, state);
    return c && c->length() > 0.f ? c->length() : kEmptyStateLength;
}

float Animator::StateSpeed(int layer, int state) const
{
    const AnimatorController* def = definition();
    const auto& s = def->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    // An empty or unknown speed parameter leaves the authored speed unchanged.
    float mult = 1.f;
    if (!s.speedParameter.empty())
        if (int p = def->FindParameter(s.speedParameter); p >= 0)
            mult = m_Params[static_cast<size_t>(p)];
    return s.speed * mult;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    AnimatorStateInfo info;
    const AnimatorController* def = definition();
    // If the layers were built for another definition, their state indices would point into the
    // wrong lists, so a default info is returned until the rebuild.
    if (!def || m_BuiltFor != def || layer < 0 || layer >= layerCount())
        return info;
    const LayerRun& run = m_Layers[static_cast<size_t>(layer)];
    if (run.current < 0)
        return info;
    const auto& L = def->layers[static_cast<size_t>(layer)];
    const auto& s = L.states[static_cast<size_t>(run.current)];
    ClipPtr clip = StateClip(layer, run.current);
    info.name = s.name;
    info.layerName = L.name;
    info.tag = s.tag;
    info.length = StateLength(layer, run.current);
    // Not wrapped for loops: 2.5 s into a 1 s clip gives 2.5, two full loops and a half.
    info.normalizedTime = run.time / info.length;
    info.speed = s.speed;
    // Recovers the parameter's factor from the combined speed: an authored 2 and a parameter of
    // 1.5 combine to 3, and 3 / 2 gives 1.5. A zero authored speed cannot be divided out, so 1 is
    // reported.
    info.speedMultiplier = s.speed != 0.f ? StateSpeed(layer, run.current) / s.speed : 1.f;
    info.loop = clip && clip->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    AnimatorStateInfo info;
    // Also covers a missing or changed definition and a layer out of range, so the indexing below
    // needs no further checks.
    if (!IsInTransition(layer))
        return info;
    const LayerRun& run = m_Layers[static_cast<size_t>(layer)];
    const auto& L = definition()->layers[static_cast<size_t>(layer)];
    const auto& s = L.states[static_cast<size_t>(run.next)];
    ClipPtr clip = StateClip(layer, run.next);
    info.name = s.name;
    info.layerName = L.name;
    info.tag = s.tag;
    info.length = StateLength(layer, run.next);
    info.normalizedTime = run.nextTime / info.length;
    info.speed = s.speed;
    info.loop = clip && clip->isLooping();
    return info;
}

bool Animator::IsInTransition(int layer) const
{
    return definition() && m_BuiltFor == definition() && layer >= 0 && layer < layerCount() &&
           m_Layers[static_cast<size_t>(layer)].next >= 0;
}

float Animator::GetLayerWeight(int layer) const
{
    return layer >= 0 && layer < layerCount() ? m_Layers[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    // Layer 0 is refused because it is the base the others blend onto; Advance samples it without
    // looking at its weight.
    if (layer > 0 && layer < layerCount())
        m_Layers[static_cast<size_t>(layer)].weight = Math::Clamp01(weight);
}

// All conditions must hold, so an empty list holds at once, while a condition on an unknown
// parameter blocks the transition. This only reads triggers; StartTransition clears them once the
// transition is really taken.
bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    const AnimatorController* def = definition();
    for (const auto& c : t.conditions) {
        const int p = def->FindParameter(c.parameter);
        if (p < 0)
            return false;
        const float v = m_Params[static_cast<size_t>(p)];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v > 0.5f; break;
        case AnimatorConditionMode::IfNot: ok = v <= 0.5f; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        // Both sides are rounded, so 2.4 equals a threshold of 2.
        case AnimatorConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
        case AnimatorConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float prevNorm, float curNorm) const
{
    if (!t.hasExitTime)
        return true;
    // From 1 upwards the exit time is a single threshold counted in loops: 1.5 is reached halfway
    // through the second loop and stays reached, so conditions met later can still let the
    // transition go.
    if (t.exitTime >= 1.f)
        return curNorm >= t.exitTime;
    // Below 1 the exit point recurs in every loop of the state: has one been crossed?
    const float k = std::floor(curNorm - t.exitTime);
    // The latest exit point not after curNorm. With exitTime 0.75 and a step from 1.7 to 1.8, k is
    // 1 and the point 1.75 lies inside the step. On the next step, 1.8 to 1.9, the point is still
    // 1.75 and no longer counts. A negative k means the first exit point is still ahead.
    const float point = k + t.exitTime;
    return k >= 0.f && point > prevNorm && point <= curNorm;
}

// Clears just the triggers this transition tests, so one request causes one transition. Bools and
// numbers keep their values.
void Animator::ConsumeTriggers(const AnimatorTransition& t)
{
    const AnimatorController* def = definition();
    for (const auto& c : t.conditions)
        if (int p = def->FindParameter(c.parameter);
            p >= 0 && def->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger)
            m_Params[static_cast<size_t>(p)] = 0.f;
}

void Animator::StartTransition(LayerRun& run, const AnimatorTransition& t, int layerIndex)
{
    ConsumeTriggers(t);
    // The offset is a fraction of the destination's length.
    const float startTime = t.offset * StateLength(layerIndex, t.destination);
    // An instant transition replaces the current state at once, so the pose sampled later in the
    // same Advance already shows the destination.
    if (t.duration <= 0.f) {
        run.current = t.destination;
        run.time = startTime;
        run.fresh = true;
        run.next = -1;
        return;
    }
    run.next = t.destination;
    run.nextTime = startTime;
    run.nextFresh = true;
    run.transElapsed = 0.f;
    run.transDuration = t.duration;
}

// Appends the functions of events in the window from prev, exclusive, to cur, inclusive. Leaving
// out prev keeps an event on a frame boundary from firing twice; inclusive is set for a state's
// first step, which has no earlier window to cover its start. A window running backwards yields
// nothing.
void Animator::CollectEvents(const ClipPtr& clip, float prev, float cur, bool inclusive, std::vector<std::string>& out) const
{
    if (!clip || clip->events().empty() || (cur < prev) || (cur == prev && !inclusive))
        return;
    const float len = clip->length();
    if (!clip->isLooping() || len <= 0.f) {
        // A clip that does not loop holds its last pose: each event fires once, the one at the
        // very end when the state reaches its length.
        const float a = std::min(prev, len), b = std::min(cur, len);
        // Once both ends are clamped to the length, the window is empty and stays so, which stops
        // the last event from repeating. The exception is a first step that starts exactly at the
        // end.
        if (b == a && !(inclusive && prev <= len))
            return;
        for (const auto& e : clip->events())
            if ((e.time > a || (inclusive && e.time >= a)) && e.time <= b)
                out.push_back(e.function);
        return;
    }
    for (const auto& e : clip->events()) {
        // Occurrences e.time + k * len, k >= 0, inside the window.
        float k = std::max(0.f, std::floor((prev - e.time) / len));
        // With a 2 s clip, an event at 0.5 and a window from 2.4 to 4.6, k starts at 0. The
        // occurrence at 0.5 is too early, those at 2.5 and 4.5 fire, and 6.5 ends the loop. The
        // guard bounds the work when one step spans very many loops of a short clip.
        for (int guard = 0; guard < 64; ++guard, k += 1.f) {
            const float at = e.time + k * len;
            if (at > cur)
                break;
            if (at > prev || (inclusive && at >= prev))
                out.push_back(e.function);
        }
    }
}

void Animator::SampleLayer(int layerIndex, const LayerRun& run, AnimationPose& pose) const
{
    if (run.current < 0)
        return;
    if (ClipPtr c = StateClip(layerIndex, run.current))
        pose.Sample(*c, c->LocalTime(run.time));
    if (run.next >= 0) {
        AnimationPose& next = m_NextPose;
        next.Clear();
        if (ClipPtr c = StateClip(layerIndex, run.next))
            next.Sample(*c, c->LocalTime(run.nextTime));
        // Transitions that are complete have already been folded into current by Advance, so this
        // stays below 1 here: 0.1 s into a 0.4 s fade gives 0.25.
        const float w = run.transDuration > 0.f ? run.transElapsed / run.transDuration : 1.f;
        Transform* root = transform();
        PoseWriter& writer = const_cast<PoseWriter&>(m_Writer);
        // Properties that only the next clip animates fade from the value now on the object
        // instead of jumping.
        pose.BlendTowards(next, w, [&](const std::string& key) { return writer.Current(root, key); });
    }
}

// Calls each function on all components of the object that have it, not just the first.
void Animator::FireEvents(const std::vector<std::string>& functions)
{
    Ref<GameObject> self = gameObject();
    for (const std::string& fn : functions) {
        // An earlier handler may have destroyed the object.
        if (!self)
            return;
        bool received = false;
        // Collected afresh for each event, and as a copy, because a handler may add or remove
        // components while the calls are being made.
        std::vector<Ref<Component>> targets;
        for (const auto& c : self->components())
            targets.emplace_back(c.get());
        for (auto& c : targets)
            if (c && !c->IsDestroyRequested() && c->CallMethod(fn))
                received = true;
        if (!received)
            WarnOnce("animation event '" + fn + "' has no receiver");
    }
}

// The frame count is offset by the component's order. If the interval were 4, order 10 would be
// due on frame 2 and order 11 on frame 1.
bool Animator::PoseWanted() const
{
    if (m_CullingMode == AnimatorCullingMode::AlwaysAnimate)
        return true;
    // Seen or not, one frame in CulledPoseInterval writes (a different one for neighbouring
    // animators, so many unseen figures share the frames evenly). The views are asked on that
    // frame too, and their answer holds for the frames up to the next: a figure that comes into
    // sight is written every frame again within CulledPoseInterval frames.
    if ((static_cast<uint64_t>(Time::frameCount()) + order()) % CulledPoseInterval == 0) {
        m_Seen = AnimationSystem::MaySee(transform()->TransformPoint(m_CullingCenter), m_CullingRadius);
        return true;
    }
    return m_Seen;
}

void Animator::Advance(float dt)
{
    const AnimatorController* def = definition();
    if (!def)
        return;
    if (m_BuiltFor != def)
        Rebuild();
    dt *= m_Speed;
    // Gathered for all layers and fired at the very end: a handler may call Play or swap the
    // controller, which would change the layers under the loops below.
    std::vector<std::string> events;
    for (int li = 0; li < layerCount(); ++li) {
        LayerRun& run = m_Layers[static_cast<size_t>(li)];
        if (run.current < 0)
            continue;
        const AnimatorLayer& L = def->layers[static_cast<size_t>(li)];
        const float len = StateLength(li, run.current);
        // Kept for both the event window and the exit time test, so the two judge the same step.
        const float prev = run.time;
        run.time += dt * StateSpeed(li, run.current);
        CollectEvents(StateClip(li, run.current), prev, run.time, run.fresh, events);
        run.fresh = false;
        if (run.next >= 0) {
            const float nprev = run.nextTime;
            run.nextTime += dt * StateSpeed(li, run.next);
            CollectEvents(StateClip(li, run.next), nprev, run.nextTime, run.nextFresh, events);
            run.nextFresh = false;
            // Uses the size of the step, so a fade also completes when playing backwards. The
            // animator's speed counts, but the states' own speeds do not.
            run.transElapsed += std::fabs(dt);
            if (run.transElapsed >= run.transDuration) {
                // The target takes over with the time it has already played, so its motion
                // continues without a jump.
                run.current = run.next;
                run.time = run.nextTime;
                run.next = -1;
            }
            // Triggers set meanwhile are not consumed and can still start a transition once this
            // one has ended.
            continue; // a running transition is not interrupted
        }
        // Any-state transitions first, then the current state's, each in authored order.
        const AnimatorTransition* taken = nullptr;
        for (const auto& t : L.anyStateTransitions)
            if ((t.destination != run.current || t.canTransitionToSelf) && ConditionsHold(t) &&
                ExitTimeReached(t, prev / len, run.time / len)) {
                taken = &t;
                break;
            }
        if (!taken)
            for (const auto& t : L.states[static_cast<size_t>(run.current)].transitions)
                if (ExitTimeReached(t, prev / len, run.time / len) && ConditionsHold(t)) {
                    taken = &t;
                    break;
                }
        if (taken)
            StartTransition(run, *taken, li);
    }

    // Culling skips just the sampling and writing. States, transitions and events have already
    // moved on, so a figure that comes back into view is at the right point.
    m_PoseWritten = PoseWanted();
    if (!m_PoseWritten) {
        FireEvents(events);
        return;
    }
    AnimationPose& pose = m_Pose;
    pose.Clear();
    Transform* root = transform();
    auto current = [&](const std::string& key) { return m_Writer.Current(root, key); };
    for (int li = 0; li < layerCount(); ++li) {
        const LayerRun& run = m_Layers[static_cast<size_t>(li)];
        if (li == 0) {
            SampleLayer(0, run, pose);
            continue;
        }
        // A layer with no weight adds nothing to the pose, though its states and events were
        // advanced above.
        if (run.weight <= 0.f || run.current < 0)
            continue;
        AnimationPose& layerPose = m_LayerPose;
        layerPose.Clear();
        SampleLayer(li, run, layerPose);
        if (def->layers[static_cast<size_t>(li)].blending == AnimatorLayerBlending::Additive) {
            AnimationPose& reference = m_ReferencePose;
            reference.Clear();
            // An additive layer contributes its difference from its clip's first frame. A value of
            // 30 against 10 at time 0, with weight 0.5, adds 10.
            if (ClipPtr c = StateClip(li, run.current))
                reference.Sample(*c, 0.f);
            pose.AddDifference(layerPose, reference, run.weight, current);
        } else {
            pose.BlendTowards(layerPose, run.weight, current);
        }
    }
    m_Writer.Write(root, pose);
    // After the write, so handlers see this frame's pose.
    FireEvents(events);
}

} // namespace Platform
