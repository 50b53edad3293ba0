/*
 * Checks animation playback from the state machine down to the values written on transforms. Most
 * tests build a controller or clip in code, hand it to the animator on the fixture's object, step
 * in fixed frames and then read the state info or the transform channel the clip drives. Clip
 * events land on a probe on the same object, whose counts show how often each one fired. The last
 * two tests go beneath the animator: one samples and blends poses directly, the other writes them
 * through a writer that is kept between calls.
 */
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/animation/AnimationSystem.h"

#include "support/Headless.h"

#include <nlohmann/json.hpp>

using namespace Platform;

namespace TestSupport {
// Receives animation events by name and counts them.
class EventProbe : public Platform::Behaviour {
    HH_COMPONENT(EventProbe)
public:
    int kills = 0;
    int ends = 0;
    void KillPlayer() { ++kills; }
    void End() { ++ends; }
};
} // namespace TestSupport

HH_REGISTER_COMPONENT(TestSupport::EventProbe, Platform::Behaviour)
void TestSupport::EventProbe::RegisterType(Platform::TypeBuilder<EventProbe>& t)
{
    // Clip events carry their target as a string, and these registered names are what "KillPlayer"
    // and "End" in the clips below refer to.
    t.Method("KillPlayer", &EventProbe::KillPlayer);
    t.Method("End", &EventProbe::End);
}

namespace {

using TestSupport::EventProbe;

// Frames of 0.125 s land exactly on the clip times below.
constexpr float kDt = 0.125f;

// Builds a clip with at most one curve, a straight line over the whole length. Without a property
// it is just a stretch of time for exit times and events. An empty path means the animated object
// itself, and equal ends pin the channel: from 4 to 4 writes 4 at every moment.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop, const std::string& path = "",
                                    const std::string& property = "", float from = 0.f, float to = 0.f)
{
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    if (!property.empty())
        c->SetCurve(path, property, AnimationCurve::Linear(0.f, from, length, to));
    return c;
}

class AnimatorTest : public TestSupport::HeadlessTest {
protected:
    // The probe sits on the animator's own object, where the clips' events are delivered. The
    // animator has no controller yet; each test that needs one assigns it.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        go = GameObject::Create("Ghost");
        probe = go->AddComponent<EventProbe>();
        animator = go->AddComponent<Animator>();
    }
    GameObject* go = nullptr;
    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesItAndIsConsumedOnce)
{
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("open", AnimatorParameterType::Trigger);
    c->AddParameter("close", AnimatorParameterType::Trigger);
    int layer = c->AddLayer("Base Layer");
    // No default state is named, so the machine is expected to start in the first one added.
    // States without a clip are enough here, as only the transitions matter.
    int closed = c->AddState(layer, "Closed", nullptr);
    int open = c->AddState(layer, "Open", nullptr);
    c->AddTransition(layer, closed, open).conditions.push_back({"open", AnimatorConditionMode::If, 0.f});
    c->AddTransition(layer, open, closed).conditions.push_back({"close", AnimatorConditionMode::If, 0.f});
    animator->setRuntimeAnimatorController(c);

    animator->SetTrigger("close"); // nothing out of Closed tests it
    Step(3, kDt);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    EXPECT_TRUE(animator->IsTriggerSet("close"));

    animator->SetTrigger("open");
    Step(1, kDt);
    // A frame takes one transition at most: "close" is still pending here, yet the door rests in
    // Open until the next step.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    EXPECT_FALSE(animator->IsTriggerSet("open"));
    Step(1, kDt); // the pending "close" now has a transition
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    EXPECT_FALSE(animator->IsTriggerSet("close"));
    // Both triggers are spent by now. Had "open" survived its use, these frames would swing the
    // door open again.
    Step(2, kDt);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));

    animator->SetTrigger("open");
    // Withdrawn before any frame has looked at it, so the step below finds nothing to act on.
    animator->ResetTrigger("open");
    Step(1, kDt);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForItsNormalisedTime)
{
    auto c = std::make_shared<AnimatorController>();
    int l = c->AddLayer("Base Layer");
    int a = c->AddState(l, "A", Clip("A", 1.f, true));
    int b = c->AddState(l, "B", Clip("B", 1.f, true));
    auto& t = c->AddTransition(l, a, b);
    // With an exit time the transition needs no condition. 0.75 is a fraction of the clip, which
    // for this 1 s clip is the sixth frame: 6 x 0.125 s.
    t.hasExitTime = true;
    t.exitTime = 0.75f;
    animator->setRuntimeAnimatorController(c);
    Step(5, kDt); // 0.625
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    // Five frames give 0.625, so the very first frame after the controller is set already moves
    // the clock.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f, 1e-5f);
    Step(1, kDt); // 0.75 reached
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, DuringACrossFadeTheCurrentStateIsTheSource)
{
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("run", AnimatorParameterType::Trigger);
    int l = c->AddLayer("Base Layer");
    // Idle holds x at 0 and run holds it at 4, so during the fade x is simply four times the
    // weight of the run state.
    int idle = c->AddState(l, "idle", Clip("idle", 1.f, true, "", "localPosition.x", 0.f, 0.f));
    int run = c->AddState(l, "run", Clip("run", 1.f, true, "", "localPosition.x", 4.f, 4.f));
    auto& t = c->AddTransition(l, idle, run);
    t.conditions.push_back({"run", AnimatorConditionMode::If, 0.f});
    t.duration = 0.5f;
    animator->setRuntimeAnimatorController(c);
    Step(1, kDt);
    animator->SetTrigger("run");
    // The first frame consumes the trigger and starts the fade at weight 0; the second brings it
    // to 0.125 / 0.5 = 0.25, hence x = 1 below.
    Step(2, kDt); // transition started, 0.125 s into it
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // A state answers to its bare name and to the name prefixed with its layer.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.idle"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("run"));
    EXPECT_NEAR(go->transform()->localPosition().x, 1.f, 1e-4f); // a quarter of the way
    // 0.125 + 3 x 0.125 = 0.5 s, exactly the length of the fade; only now does the target become
    // the current state.
    Step(3, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 4.f);
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassIncludingTheEndOfAClipThatDoesNotLoop)
{
    auto loop = Clip("attack", 1.f, true);
    loop->AddEvent(0.5f, "KillPlayer");
    loop->AddEvent(1.f, "End");
    auto c = std::make_shared<AnimatorController>();
    c->AddState(c->AddLayer("Base Layer"), "attack", loop);
    animator->setRuntimeAnimatorController(c);
    // The last frame ends exactly on the third 0.5 mark, and an event on a frame's end belongs to
    // that frame. The event at 1 s sits on the loop's seam and must fire once per wrap, neither
    // skipped nor doubled.
    Step(20, kDt); // 2.5 s: passes at 0.5, 1.5, 2.5 and ends at 1, 2
    EXPECT_EQ(probe->kills, 3);
    EXPECT_EQ(probe->ends, 2);

    auto once = Clip("die", 1.f, false);
    once->AddEvent(1.f, "End");
    // Added after the later event, and placed at time 0, which the first frame already steps past;
    // it must fire all the same.
    once->AddEvent(0.f, "KillPlayer");
    auto c2 = std::make_shared<AnimatorController>();
    c2->AddState(c2->AddLayer("Base Layer"), "die", once);
    animator->setRuntimeAnimatorController(c2);
    probe->kills = probe->ends = 0;
    // 3 s in all, so the clip stands at its end for two of them without repeating the event there.
    Step(24, kDt);
    EXPECT_EQ(probe->kills, 1);
    EXPECT_EQ(probe->ends, 1);
}

// Unseen, a reduced animator writes one pose in CulledPoseInterval frames while its machine and
// events run every frame; seen, or always animating, it writes every frame. (A change of view
// takes effect within CulledPoseInterval frames.)
TEST_F(AnimatorTest, AnUnseenReducedAnimatorWritesFewerPosesButFiresEveryEvent)
{
    // Static, so the lambda can read it without a capture while the loop below changes the answer
    // from case to case.
    static bool seen = false;
    AnimationSystem::SetViewTest([](const Vector3&, float) { return seen; });
    // The ramp moves x by 0.125 a frame and drops back at the loop, so a written pose shows up as
    // a changed position. A constant curve would hide the writes.
    auto loop = Clip("attack", 1.f, true, "", "localPosition.x", 0.f, 1.f);
    loop->AddEvent(0.5f, "KillPlayer");
    auto c = std::make_shared<AnimatorController>();
    c->AddState(c->AddLayer("Base Layer"), "attack", loop);
    animator->setRuntimeAnimatorController(c);
    struct Case {
        const char* name;
        AnimatorCullingMode mode;
        bool seen;
        int writes; // of 16 frames
    } cases[] = {
        {"always animating, unseen", AnimatorCullingMode::AlwaysAnimate, false, 16},
        {"reduced, seen", AnimatorCullingMode::ReducedWhenUnseen, true, 16},
        {"reduced, unseen", AnimatorCullingMode::ReducedWhenUnseen, false, 16 / Animator::CulledPoseInterval},
    };
    for (const Case& k : cases) {
        animator->setCullingMode(k.mode);
        seen = k.seen;
        // These frames let the new mode and view answer take effect before counting starts;
        // otherwise writes made under the previous case would be counted in this one.
        Step(Animator::CulledPoseInterval, kDt); // the views' new answer is asked within as many frames
        probe->kills = 0;
        int writes = 0;
        float lastWritten = go->transform()->localPosition().x;
        for (int i = 0; i < 16; ++i) {
            Step(1, kDt);
            const float x = go->transform()->localPosition().x;
            writes += animator->poseWritten() ? 1 : 0;
            // Checks the flag against the transform itself, so a frame cannot claim a write that
            // did not happen, nor move the object without reporting it.
            EXPECT_EQ(x != lastWritten, animator->poseWritten()) << k.name << ": only a written frame moves it";
            lastWritten = x;
        }
        EXPECT_EQ(writes, k.writes) << k.name;
        // Sixteen frames are exactly two loops, so the event is passed twice wherever in the loop
        // the settling frames left the clip.
        EXPECT_EQ(probe->kills, 2) << k.name << ": 2 s of a 1 s clip pass its event twice";
    }
    // The view test belongs to the animation system, not to this animator, so it is taken out
    // again and cannot answer for later tests.
    AnimationSystem::SetViewTest(nullptr);
}

TEST_F(AnimatorTest, OverrideControllerSwapsClipsByOriginalName)
{
    auto base = std::make_shared<AnimatorController>();
    base->AddState(base->AddLayer("Base Layer"), "Idle", Clip("Arms_Idle", 1.f, true, "", "localPosition.y", 1.f, 1.f));
    auto over = std::make_shared<AnimatorOverrideController>(base);
    // The key is the name of the clip being replaced, "Arms_Idle", and not that of the state,
    // "Idle", which stays as it was.
    over->SetOverride("Arms_Idle", Clip("Pistol_Idle", 1.f, true, "", "localPosition.y", 5.f, 5.f));

    GameObject* other = GameObject::Create("Plain");
    auto* plain = other->AddComponent<Animator>();
    // This animator uses the base controller directly. Its y of 1 next to the other's 5 shows that
    // an override leaves the shared base untouched.
    plain->setRuntimeAnimatorController(base);
    animator->setRuntimeAnimatorController(over);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 5.f);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().y, 1.f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The list gives the clip in effect: the replacement stands in the original's place and is not
    // added beside it.
    ASSERT_EQ(over->animationClips().size(), 1u);
    EXPECT_EQ(over->animationClips()[0]->name(), "Pistol_Idle");
}

// A door machine as content writes it: the open clip turns the child hinge by path.
const char* kDoorController = R"({
  "parameters": [{"name": "open", "type": "Trigger"}, {"name": "close", "type": "Trigger"}],
  "states": [
    {"name": "Closed"},
    {"name": "Open", "clip": {"name": "Door_Open", "curves": [
        {"path": "Door/Hinge", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]}]},
     "transitions": [{"to": "Closed", "conditions": [{"parameter": "close"}]}]}
  ],
  "anyState": [{"to": "Open", "conditions": [{"parameter": "open", "mode": "If"}]}],
  "defaultState": "Closed"
})";

TEST_F(AnimatorTest, DoorClipRotatesTheChildHingeByPath)
{
    GameObject* door = GameObject::Create("Door");
    GameObject* hinge = GameObject::Create("Hinge");
    // The curve's path "Door/Hinge" is followed by child names from the animator's object, whose
    // own name is not part of it. The names and the nesting must therefore match the path exactly.
    door->transform()->SetParent(go->transform(), false);
    hinge->transform()->SetParent(door->transform(), false);
    std::string error;
    auto c = AnimatorController::FromJson(nlohmann::json::parse(kDoorController), "Door", error);
    ASSERT_TRUE(c) << error;
    animator->setRuntimeAnimatorController(c);
    Step(2, kDt);
    EXPECT_NEAR(hinge->transform()->localEulerAngles().y, 0.f, 1e-3f);
    animator->SetTrigger("open");
    // This frame only takes the transition, leaving the clip at 0. The four after it play 0.5 s of
    // a 1 s turn to 90 degrees, which gives 45.
    Step(1, kDt);
    Step(4, kDt);
    EXPECT_NEAR(hinge->transform()->localEulerAngles().y, 45.f, 1e-3f);
    // This runs to 1.5 s, past the last key at 1 s; a clip that does not ask to loop stays on its
    // final value.
    Step(8, kDt);
    EXPECT_NEAR(hinge->transform()->localEulerAngles().y, 90.f, 1e-3f); // held at the end
    // The start is given as a fraction of the clip. One frame later the time is 0.5 + 0.125 =
    // 0.625, and 0.625 x 90 = 56.25.
    animator->Play("Open", 0, 0.5f);
    Step(1, kDt);
    EXPECT_NEAR(hinge->transform()->localEulerAngles().y, 56.25f, 1e-3f);
}

// Each document is well-formed JSON with one mistake in its content. The reader must return
// nothing and put into the error the offending name or the place in the data, so that whoever
// wrote the content can find it.
TEST_F(AnimatorTest, BadControllerDataNamesThePlace)
{
    struct Case {
        const char* doc;
        const char* fragment;
    } cases[] = {
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})", "no state 'B'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]}]})", "no parameter 'x'"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})", "needs an exit time"},
        {R"({"states": []})", "at least one state"},
        {R"({"parameters": [{"name": "p", "type": "Colour"}], "states": [{"name": "A"}]})", "parameters[0]"},
        // Names of another type used to throw out of the reader (found by fuzzing).
        {R"({"name": true, "states": [{"name": "A"}]})", "name: expected a string"},
        {R"({"states": [{"name": "A", "tag": 3}]})", "states[0].tag: expected a string"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(k.doc), "c", error)) << k.doc;
        EXPECT_NE(error.find(k.fragment), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(R"({"name": true, "curves": []})"), "clip", error));
    // The clip reader is held to the whole message, not just to a fragment of it.
    EXPECT_EQ(error, "name: expected a string");
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing)
{
    auto c = std::make_shared<AnimatorController>();
    c->AddState(c->AddLayer("Base Layer"), "idle", nullptr);
    animator->setRuntimeAnimatorController(c);
    Log::BeginCapture();
    animator->SetFloat("Show Speed", 2.f);
    animator->SetFloat("Show Speed", 2.f);
    animator->Play("Nowhere");
    const auto log = Log::EndCapture();
    // Three calls but two entries: the repeated parameter is reported once, and the unknown state
    // adds the other.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

TEST_F(AnimatorTest, LegacyAnimationPlaysOnceAndStops)
{
    auto* anim = go->AddComponent<Animation>();
    auto clip = Clip("Scare", 0.5f, false, "", "localScale.x", 1.f, 3.f);
    clip->AddEvent(0.5f, "End");
    anim->AddClip(clip);
    // An unknown clip is refused by the return value and starts nothing.
    EXPECT_FALSE(anim->Play("Missing"));
    ASSERT_TRUE(anim->Play("Scare"));
    EXPECT_TRUE(anim->isPlaying());
    Step(2, kDt);
    // 0.25 s is half of the 0.5 s clip, so the scale is halfway from 1 to 3.
    EXPECT_NEAR(go->transform()->localScale().x, 2.f, 1e-4f);
    // The total is now 0.75 s, past the end. Playback stops by itself, the last value stays on the
    // transform, and the event on the final instant has fired once.
    Step(4, kDt);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3.f);
    EXPECT_EQ(probe->ends, 1);
}

} // namespace

namespace {

// Poses are reused frame after frame: a cleared pose holds only what was set since, and blends
// and additive layers read the values as a fresh pose would.
TEST(AnimationPoseTest, ReusedPoseHoldsOnlyThisFramesKeysAndBlendsAsAFreshOne)
{
    auto walk = Clip("Walk", 1.f, true, "Arm", "m_LocalPosition.x", 0.f, 2.f);
    walk->SetCurve("", "m_LocalPosition.y", AnimationCurve::Linear(0.f, 4.f, 1.f, 4.f));
    auto idle = Clip("Idle", 1.f, true, "", "m_LocalPosition.z", 1.f, 1.f);
    const std::string armX = AnimationPose::Key("Arm", "m_LocalPosition.x");
    const std::string rootY = AnimationPose::Key("", "m_LocalPosition.y");
    const std::string rootZ = AnimationPose::Key("", "m_LocalPosition.z");

    AnimationPose pose, other;
    // Halfway through Walk the arm's x is 1 and the root's y is 4, which makes the two keys
    // counted below.
    pose.Sample(*walk, 0.5f);
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_FLOAT_EQ(*pose.Find(armX), 1.f);
    pose.Clear();
    pose.Sample(*idle, 0.f);
    EXPECT_EQ(pose.size(), 1u);
    EXPECT_EQ(pose.Find(armX), nullptr) << "a key of an earlier frame stays out";

    other.Sample(*walk, 0.5f);
    // The callback supplies the live value for a key this pose does not hold yet. The arm's x goes
    // from 10 a quarter of the way to 1, giving 7.75, and the root's y from 0 a quarter of the way
    // to 4, giving 1.
    pose.BlendTowards(other, 0.25f, [&](const std::string& key) { return key == armX ? 10.f : 0.f; });
    EXPECT_FLOAT_EQ(*pose.Find(armX), 10.f + (1.f - 10.f) * 0.25f) << "a new key starts from the live value";
    EXPECT_FLOAT_EQ(*pose.Find(rootY), 1.f);
    EXPECT_FLOAT_EQ(*pose.Find(rootZ), 1.f) << "a key only here keeps its value";

    AnimationPose reference;
    reference.Sample(*walk, 0.f);
    // Adds the weighted change between the two samples of Walk, not the sample itself. The arm has
    // moved from 0 to 1, so half of that lifts 7.75 to 8.25.
    pose.AddDifference(other, reference, 0.5f, {});
    EXPECT_FLOAT_EQ(*pose.Find(armX), 10.f + (1.f - 10.f) * 0.25f + 0.5f) << "half of (1 - 0)";
}

// The writer keeps one group per animated transform between writes. A transform that sorts
// before those already known, a target destroyed and made again under the same name, and the
// same keys in another order must each land on the live transform they name.
TEST_F(AnimatorTest, PoseWriterFollowsNewAndRemadeTargetsInAnyKeyOrder)
{
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A"); // made first: the lower instance id
    GameObject* b = GameObject::Create("B");
    a->transform()->SetParent(root->transform(), false);
    b->transform()->SetParent(root->transform(), false);
    AnimationClip onlyB("OnlyB"), ab("AB"), ba("BA");
    onlyB.SetCurve("B", "localPosition.x", AnimationCurve::Constant(0.f, 1.f, 1.f));
    ab.SetCurve("A", "localPosition.x", AnimationCurve::Constant(0.f, 1.f, 2.f));
    ab.SetCurve("B", "localPosition.x", AnimationCurve::Constant(0.f, 1.f, 3.f));
    ba.SetCurve("B", "localPosition.x", AnimationCurve::Constant(0.f, 1.f, 4.f));
    ba.SetCurve("A", "localEulerAngles.y", AnimationCurve::Constant(0.f, 1.f, 30.f));
    PoseWriter writer;
    AnimationPose pose;
    // The same writer and pose serve every call, as what the writer remembers from earlier writes
    // is the point of the test. The curves are constant, so the sample time does not matter.
    auto write = [&](const AnimationClip& clip) {
        pose.Clear();
        pose.Sample(clip, 0.5f);
        writer.Write(root->transform(), pose);
    };
    write(onlyB);
    write(ab); // A's group goes in front of B's
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 2.f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 3.f);

    // Gone at once, with no frame in between, while the writer has already written to this object.
    // The next write must reach the new B by its name and not the destroyed one.
    DestroyImmediate(b);
    GameObject* b2 = GameObject::Create("B");
    b2->transform()->SetParent(root->transform(), false);
    // This clip names B before A, the reverse of the previous one, and drives A's angle in place
    // of its x.
    write(ba); // B is bound again, at a place that held A
    EXPECT_FLOAT_EQ(b2->transform()->localPosition().x, 4.f);
    EXPECT_NEAR(a->transform()->localEulerAngles().y, 30.f, 1e-4f);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 2.f) << "an unanimated channel keeps its value";
    write(ab); // the place that held B first now holds A again
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 2.f);
    EXPECT_FLOAT_EQ(b2->transform()->localPosition().x, 3.f);
    EXPECT_NEAR(a->transform()->localEulerAngles().y, 30.f, 1e-4f) << "the angle written before stays";
}

} // namespace
