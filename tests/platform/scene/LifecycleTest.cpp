/*
 * Drives the headless engine frame by frame and checks how components, object references and
 * transforms respond. The ordering tests add probes, whose callbacks append to one shared log;
 * Take hands that log over and empties it, so a comparison covers just the calls since the
 * previous one. Frame lengths are chosen against a fixed step of 0.02 s, whose unused remainder is
 * carried into the next frame. The transform tests compare world poses with values worked out by
 * hand or by ChainMatrix.
 */
#include "Probe.h"
#include "support/Headless.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

using namespace Platform;
using TestSupport::Events;
using TestSupport::Probe;

namespace {

class Lifecycle : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The log is a static that outlives a single test, so entries from an earlier test have to
        // go before the body runs.
        Events().clear();
    }
    static std::vector<std::string> Take()
    {
        // auto drops the reference that Events returns, so e is a copy and survives the clear that
        // follows.
        auto e = Events();
        Events().clear();
        return e;
    }
};

using Strings = std::vector<std::string>;

TEST_F(Lifecycle, OrderOfCallsAcrossCreationFramesAndDestruction)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        Strings expected;
    };
    // The actions capture a by reference, because it is still null while the table is built and is
    // set by the first of them. The rows depend on one another and have to run in this order.
    Probe* a = nullptr;
    // The remainder runs on from row to row: 0.05 s gives two steps and leaves 0.01 s, then 0.01 +
    // 0.015 gives one step and leaves 0.005 s.
    std::vector<Case> cases = {
        {"creation wakes and enables at once", [&] { a = GameObject::Create("a")->AddComponent<Probe>(); },
         {"a:Awake", "a:OnEnable"}},
        // 0.05 s at a 0.02 s step: two fixed steps before Update, the remainder carried over.
        {"first frame: Start before fixed steps and Update", [&] { Engine::Frame(0.05f); },
         {"a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"}},
        {"carried remainder gives a step in a short frame", [&] { Engine::Frame(0.015f); },
         {"a:FixedUpdate", "a:Update", "a:LateUpdate"}},
        {"disable", [&] { a->setEnabled(false); }, {"a:OnDisable"}},
        {"disabled gets no frame calls", [&] { Engine::Frame(0.02f); }, {}},
        {"enable", [&] { a->setEnabled(true); }, {"a:OnEnable"}},
        {"destroy waits for the end of the frame", [&] {
             Destroy(a->gameObject());
             a->Log("still-here");
         },
         {"a:still-here"}},
        {"end of frame destroys", [&] { Engine::Frame(0.02f); },
         {"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
    };
    for (auto& c : cases) {
        c.act();
        // Emptying the log after each action ties a surplus or late call to the row in which it
        // appeared.
        EXPECT_EQ(Take(), c.expected) << c.what;
    }
}

TEST_F(Lifecycle, InactiveAndDisabledComponentsWaitForActivation)
{
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Probe>();
    auto* disabled = GameObject::Create("off")->AddComponent<Probe>();
    // AddComponent has already run Awake and OnEnable here, so disabling adds OnDisable and leaves
    // Start still to come.
    disabled->setEnabled(false);
    EXPECT_EQ(Take(), (Strings{"off:Awake", "off:OnEnable", "off:OnDisable"})) << "the child under an inactive parent does not wake";

    Engine::Frame(0.01f);
    EXPECT_EQ(Take(), Strings{}) << "no Start for either";

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"child:Awake", "child:OnEnable"}));
    // The two frames so far add up to 0.015 s, less than one fixed step, so no FixedUpdate is
    // expected between Start and Update.
    Engine::Frame(0.005f);
    EXPECT_EQ(Take(), (Strings{"child:Start", "child:Update", "child:LateUpdate"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Strings{"child:OnDisable"}));
}

TEST_F(Lifecycle, CreationOrderDecidesCallOrder)
{
    for (const char* n : {"c", "a", "b"})
        GameObject::Create(n)->AddComponent<Probe>();
    Take();
    // A frame of 1 ms is too short for a fixed step. Start, Update and LateUpdate each go through
    // all three probes before the next kind begins, in the order c, a, b of creation and not of
    // name.
    Engine::Frame(0.001f);
    EXPECT_EQ(Take(), (Strings{"c:Start", "a:Start", "b:Start", "c:Update", "a:Update", "b:Update", "c:LateUpdate",
                               "a:LateUpdate", "b:LateUpdate"}));

    // Created asleep, woken after the later ones: still started in creation order.
    GameObject* early = GameObject::Create("early");
    early->SetActive(false);
    early->AddComponent<Probe>();
    auto* held = GameObject::Create("held")->AddComponent<Probe>();
    held->setEnabled(false);
    GameObject::Create("late")->AddComponent<Probe>();
    held->setEnabled(true);
    // The probes were last enabled in the order late, held, early, the reverse of their creation,
    // so starting them in order of enabling would fail the comparison below.
    early->SetActive(true);
    Take();
    Engine::Frame(0.001f);
    const Strings calls = Take();
    // c, a and b had their Start in the frame before, so the first three entries belong to the new
    // probes. The update calls that follow are not compared here.
    EXPECT_EQ(Strings(calls.begin(), calls.begin() + 3), (Strings{"early:Start", "held:Start", "late:Start"}));
}

TEST_F(Lifecycle, ClockReadsFixedTimeInsideAFixedStep)
{
    struct Clock : Behaviour {
        std::vector<float> fixedTimes;
        // Still -1 after the frame would show that Update never ran.
        float updateTime = -1;
        void FixedUpdate() override { fixedTimes.push_back(Time::time()); }
        void Update() override { updateTime = Time::time(); }
    };
    auto* c = GameObject::Create("clock")->AddComponent<Clock>();
    // 0.06 s holds three steps, which end at 0.02, 0.04 and 0.06 s. Inside a step Time::time()
    // gives the time of that step; in Update it gives the time of the frame, here 0.06 s as well.
    Engine::Frame(0.06f);
    ASSERT_EQ(c->fixedTimes.size(), 3u);
    EXPECT_FLOAT_EQ(c->fixedTimes[0], 0.02f);
    EXPECT_FLOAT_EQ(c->fixedTimes[2], 0.06f);
    EXPECT_FLOAT_EQ(c->updateTime, 0.06f);
    // A long stall is clamped to a third of a second of simulation.
    Engine::Frame(5.f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.3333f);
}

TEST_F(Lifecycle, RefReadsNullAfterDestroyAndDeadRefsCompareEqual)
{
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* pa = a->AddComponent<Probe>();
    Ref<GameObject> ra = a, rb = b;
    Ref<Probe> rp = pa;
    EXPECT_FALSE(ra == rb);
    Destroy(a);
    EXPECT_TRUE(ra) << "usable until the end of the frame";
    // The end of this frame carries out the Destroy, after which the references to the object and
    // to its component both read as null.
    Engine::Frame(0.01f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rp) << "components die with their object";
    EXPECT_TRUE(ra == nullptr);
    // Takes effect at once, without a frame in between, so rb is already null in the comparison
    // that follows.
    DestroyImmediate(b);
    EXPECT_TRUE(ra == rb) << "two destroyed objects are equal";
    EXPECT_TRUE(rb == Ref<GameObject>());
}

TEST_F(Lifecycle, DelayedDestroyHappensAfterItsScaledDelay)
{
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> r = a;
    Destroy(a, 0.1f);
    // Four frames make 0.08 s, short of the 0.1 s delay. The ten paused frames add nothing, and
    // the last two bring the total to 0.12 s.
    Step(4, 0.02f);
    EXPECT_TRUE(r);
    Time::setTimeScale(0.f);
    Step(10, 0.02f);
    EXPECT_TRUE(r) << "a paused game keeps it";
    Time::setTimeScale(1.f);
    Step(2, 0.02f);
    EXPECT_FALSE(r);
}

} // namespace

namespace {

TEST_F(Lifecycle, TransformsComposeWithParentsAndFindChildrenByNameAndPath)
{
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    GameObject* d = GameObject::Create("c"); // a second "c" deeper down
    // The parents are set while the objects still share one pose, so b, c and d start without any
    // offset from their parents.
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    d->transform()->SetParent(a->transform());
    a->transform()->setPosition({1, 0, 0});
    a->transform()->setRotation(Math::Euler(0, 90, 0)); // +z turns to +x
    b->transform()->setLocalPosition({0, 0, 2});
    // b lies 2 along a's local z axis, which the turn maps to world +x, so x is 1 + 2 = 3 and z is
    // 0 up to rounding.
    Vector3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 3.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    EXPECT_NEAR(a->transform()->forward().x, 1.f, 1e-5f);

    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(a->transform()->Find("c"), d->transform()) << "direct child first";
    EXPECT_EQ(a->transform()->Find("x/c"), nullptr);
    EXPECT_EQ(b->transform()->FindDeepChild("c"), c->transform());
    EXPECT_FALSE(a->transform()->SetParent(c->transform())) << "a parent cannot go under its own child";

    // Keeping the world pose on re-parenting.
    c->transform()->SetParent(nullptr, true);
    // c has no offset from b, so its world x was 3 below its parents and must still be 3 now that
    // it is a root.
    EXPECT_NEAR(c->transform()->position().x, 3.f, 1e-5f);
    EXPECT_EQ(GameObject::Find("a/b"), b);
}

} // namespace

namespace {

// The world pose composed from local values alone, walking the chain: what the cache must equal.
Matrix4 ChainMatrix(const Transform* t)
{
    // Each ancestor's matrix is multiplied on the left, from the leaf up to the root, so a point
    // goes through the leaf's scale, rotation and translation first and the root's last. A null t
    // gives the identity.
    Matrix4 m(1.f);
    for (; t; t = t->parent())
        m = glm::translate(Matrix4(1.f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(Matrix4(1.f), t->localScale()) * m;
    return m;
}

TEST_F(Lifecycle, CachedWorldPoseFollowsEveryChangeAboveIt)
{
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    GameObject* other = GameObject::Create("other");
    b->transform()->SetParent(a->transform(), false);
    c->transform()->SetParent(b->transform(), false);
    c->transform()->setLocalPosition({0, 0, 1});
    other->transform()->setPosition({5, 0, 0});
    Transform* leaf = c->transform();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The rows build on one another: the fifth moves the middle object from a to other, so the
    // sixth has to move other to reach the leaf.
    const Case cases[] = {
        {"root moved", [&] { a->transform()->setLocalPosition({1, 2, 3}); }},
        {"middle turned", [&] { b->transform()->setLocalRotation(Math::Euler(0, 90, 0)); }},
        {"root scaled", [&] { a->transform()->setLocalScale({2, 2, 2}); }},
        {"middle moved by world setter", [&] { b->transform()->setPosition({0, 1, 0}); }},
        {"middle re-parented, local kept", [&] { b->transform()->SetParent(other->transform(), false); }},
        {"new parent moved", [&] { other->transform()->Translate({0, 0, 4}, Space::World); }},
        {"leaf turned about a point", [&] { leaf->RotateAround({0, 0, 0}, {0, 1, 0}, 30.f); }},
    };
    // Reading the pose first matters: with an empty cache, a setter that failed to mark it stale
    // would go unnoticed, because the next read would compute a fresh value anyway.
    for (const Case& k : cases) {
        (void)leaf->position(); // fill the caches before each change
        (void)leaf->rotation();
        const uint32_t before = leaf->worldVersion();
        k.change();
        EXPECT_NE(leaf->worldVersion(), before) << k.what;
        const Matrix4 want = ChainMatrix(leaf), got = leaf->localToWorldMatrix();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(got[col][row], want[col][row], 1e-4f) << k.what;
        // The w of 0 keeps the translation out of the direction, and normalising takes out the
        // scale of 2 set on the root.
        const Vector3 up = leaf->up(), wantUp = glm::normalize(Vector3(want * Vector4(0, 1, 0, 0)));
        EXPECT_NEAR(glm::dot(up, wantUp), 1.f, 1e-4f) << k.what;
    }
    // A change beside the leaf leaves it untouched.
    const uint32_t before = leaf->worldVersion();
    a->transform()->setLocalPosition({9, 9, 9});
    EXPECT_EQ(leaf->worldVersion(), before) << "a is no longer above the leaf";
}

} // namespace
