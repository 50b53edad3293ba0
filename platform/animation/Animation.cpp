/*
 * Plays one clip at a time on the object's hierarchy. Enabling adds the component to
 * AnimationSystem, whose Advance calls move the time on, sample the clip into m_Pose, write that
 * through m_Writer and then call the methods of the events passed. Clips are loaded on first need,
 * and m_Playing is null whenever nothing plays.
 */
#include "platform/animation/Animation.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Log.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Animation, Platform::Behaviour)
void Animation::RegisterType(TypeBuilder<Animation>& t)
{
    t.Field("m_Clip", &Animation::m_Clip);
    t.Field("m_Clips", &Animation::m_Clips);
    t.Field("m_PlayAutomatically", &Animation::m_PlayAutomatically);
}

// Runs its body once. Play and AddClip call it too, so they work on a component that has not had
// its Awake yet.
void Animation::LoadClips()
{
    if (m_Loaded_)
        return;
    m_Loaded_ = true;
    if (!m_Clip.empty())
        if ((m_Default = AnimationClip::Load(m_Clip)))
            m_Loaded.push_back(m_Default);
    // AnimationClip::Load returns the same cached pointer for the same path, so comparing pointers
    // is enough to leave out a second copy of the default.
    for (const auto& path : m_Clips)
        if (ClipPtr c = AnimationClip::Load(path); c && c != m_Default)
            m_Loaded.push_back(c);
}

void Animation::Awake() { LoadClips(); }

void Animation::Start()
{
    // A clip started by other code before Start is not restarted.
    if (m_PlayAutomatically && !m_Playing)
        Play();
}

void Animation::OnEnable() { AnimationSystem::Add(this); }
void Animation::OnDisable() { AnimationSystem::Remove(this); }

void Animation::AddClip(ClipPtr clip)
{
    // Loaded first so that clips from content stay ahead of added ones; Play() without a default
    // takes the front one.
    LoadClips();
    if (clip)
        m_Loaded.push_back(std::move(clip));
}

ClipPtr Animation::GetClip(std::string_view name) const
{
    for (const auto& c : m_Loaded)
        if (c->name() == name)
            return c;
    return nullptr;
}

bool Animation::Play()
{
    LoadClips();
    ClipPtr c = m_Default ? m_Default : (m_Loaded.empty() ? nullptr : m_Loaded.front());
    if (!c)
        return false;
    m_Playing = c;
    m_Time = 0.f;
    // Lets the first Advance fire events at exactly time 0, which the strict `> prev` test would
    // miss.
    m_Fresh = true;
    return true;
}

bool Animation::Play(std::string_view clipName)
{
    LoadClips();
    ClipPtr c = GetClip(clipName);
    if (!c) {
        Log::Warningf("Animation on '{}': no clip named '{}'", gameObject()->name(), clipName);
        return false;
    }
    m_Playing = c;
    m_Time = 0.f;
    m_Fresh = true;
    return true;
}

void Animation::Stop() { m_Playing = nullptr; }

void Animation::Advance(float dt)
{
    if (!m_Playing)
        return;
    ClipPtr clip = m_Playing; // events may stop or replace it
    const float prev = m_Time;
    m_Time += dt;
    // Looping time is never wrapped here: m_Time keeps growing and LocalTime folds it for
    // sampling.
    const bool ended = !clip->isLooping() && m_Time >= clip->length();
    m_Pose.Clear();
    m_Pose.Sample(*clip, clip->LocalTime(m_Time));
    m_Writer.Write(transform(), m_Pose);

    std::vector<std::string> fire;
    const float len = clip->length();
    for (const auto& e : clip->events()) {
        if (clip->isLooping() && len > 0.f) {
            // Starts at or before the last pass of this event and steps by whole loops, so a long
            // frame fires it once per loop crossed. Length 1, event at 0.2, time going 2.1 to 2.3:
            // starts at 1.2, skips it, fires for 2.2.
            for (float at = e.time + std::max(0.f, std::floor((prev - e.time) / len)) * len; at <= m_Time; at += len)
                if (at > prev || (m_Fresh && at >= prev))
                    fire.push_back(e.function);
        } else if ((e.time > prev || (m_Fresh && e.time >= prev)) && e.time <= std::min(m_Time, len)) {
            fire.push_back(e.function);
        }
    }
    m_Fresh = false;
    // Cleared before the events run, so a Play called by one of them is not undone.
    if (ended && m_Playing == clip)
        m_Playing = nullptr;
    Ref<GameObject> self = gameObject();
    for (const auto& fn : fire) {
        if (!self)
            return;
        // Copied as references because a called method may add, remove or destroy components while
        // the loop runs.
        std::vector<Ref<Component>> targets;
        for (const auto& c : self->components())
            targets.emplace_back(c.get());
        for (auto& c : targets)
            if (c && !c->IsDestroyRequested())
                c->CallMethod(fn);
    }
}

} // namespace Platform
