/*
 * Checks how object pools build, hand out, recycle and take back copies of a template. The fixture
 * loads an inactive template from JSON whose use and release events call a counting component by
 * method name, so the tests can read from the counters what each copy was told. Requests go
 * through the manager or straight to a pool, and releases come by hand, by a pool's delay or by an
 * explicit queue entry. The manager works off the queued releases as frames are stepped, so tests
 * with delays must step the engine before they look at the result.
 */
#include "framework/pooling/ObjectPool.h"
#include "framework/pooling/PoolableObject.h"
#include "framework/pooling/PoolingManager.h"
#include "support/Headless.h"

#include <set>
#include <vector>

using namespace Platform;
using namespace Ordvane;

namespace PoolTests {

// Counts its lifecycle calls and the call-backs pooled objects run on it by name.
class PoolTestEffect : public Behaviour {
    HH_COMPONENT(PoolTestEffect)

public:
    // Counts wake-ups, which shows whether a waiting copy was ever activated.
    void Awake() override { ++awakes; }
    void Used() { ++used; }
    void Released() { ++released; }
    int awakes = 0;
    int used = 0;
    int released = 0;
};

} // namespace PoolTests

HH_REGISTER_COMPONENT(PoolTests::PoolTestEffect, Platform::Behaviour)
void PoolTests::PoolTestEffect::RegisterType(Platform::TypeBuilder<PoolTests::PoolTestEffect>& t)
{
    // These strings must match m_MethodName in the fixture's JSON, since the events find their
    // methods by name.
    t.Method("Used", &PoolTests::PoolTestEffect::Used);
    t.Method("Released", &PoolTests::PoolTestEffect::Released);
}

namespace {

using PoolTests::PoolTestEffect;

// Gives each test a fresh manager and a template that sleeps in the scene. Both belong to the
// scene, so the fixture keeps plain pointers and deletes nothing.
class Pools : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        manager = GameObject::Create("Pools")->AddComponent<PoolingManager>();
        // An inactive scene object whose copies call back into their own effect on use and
        // release, as set in data.
        const Json doc = Json::parse(R"({"objects": [{"name": "Flash", "active": false, "components": [
            {"type": "PoolTestEffect", "id": "fx"},
            {"type": "PoolableObject",
             "OnUseEvent": [{"m_Target": {"ref": "fx"}, "m_MethodName": "Used"}],
             "OnReleasedEvent": [{"m_Target": {"ref": "fx"}, "m_MethodName": "Released"}]}]}]})");
        EXPECT_EQ(SceneLoader::Load(*SceneManager::GetActiveScene(), doc, "pool.json"), 0);
        // The template is inactive, so it is looked up by name among all objects of the scene.
        for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
            if (go->name() == "Flash")
                tpl = go;
        ASSERT_NE(tpl, nullptr);
    }
    static PoolTestEffect* Fx(PoolableObject* p) { return p ? p->GetComponent<PoolTestEffect>() : nullptr; }
    // Counts the entries of the given level that contain the text; it serves errors and messages
    // as well as warnings.
    int Warnings(const std::vector<LogEntry>& log, LogLevel level, std::string_view text)
    {
        int n = 0;
        // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
        for (const LogEntry& e : log)
            n += e.level == level && e.text.find(text) != std::string::npos;
        return n;
    }

    PoolingManager* manager = nullptr;
    GameObject* tpl = nullptr;
};

TEST_F(Pools, FirstRequestForATemplateBuildsTenSleepingCopiesAndHandsOutTheLast)
{
    ASSERT_EQ(PoolingManager::Instance(), manager);
    GameObject* muzzle = GameObject::Create("Muzzle");
    // The parent is off the origin, so a placement wrongly taken as local would land at (3, 2, 2)
    // and not at (3, 1, 2).
    muzzle->transform()->setPosition(Vector3(0.f, 1.f, 0.f));
    const Vector3 at(3.f, 1.f, 2.f);
    const Quaternion turned = Math::Euler(0.f, 90.f, 0.f);
    PoolableObject* obj = manager->GetObject(tpl, at, turned, muzzle->transform());
    ASSERT_NE(obj, nullptr);

    // A request by template files the pool under an id derived from that template, and the same
    // function finds it again.
    ObjectPool* pool = manager->GetPool(PoolingManager::PoolIdOf(tpl));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(obj->PoolId(), pool->Id());
    EXPECT_EQ(pool->CurrentSize(), 10);
    EXPECT_EQ(pool->MaxSize(), 30);
    EXPECT_EQ(pool->AvailableCount(), 9);
    EXPECT_EQ(pool->InUseCount(), 1);

    Transform* home = manager->transform();
    ASSERT_EQ(home->childCount(), 10) << "the pool's own template copy and nine waiting copies";
    EXPECT_FALSE(pool->Template()->activeSelf());
    for (Transform* child : home->children()) {
        EXPECT_FALSE(child->gameObject()->activeSelf());
        EXPECT_EQ(child->gameObject()->GetComponent<PoolTestEffect>()->awakes, 0) << "sleeping copies never woke";
    }
    // Instance ids grow with each object made, so an id above that of the last waiting child marks
    // the copy built last.
    EXPECT_GT(obj->GetInstanceID(), home->GetChild(9)->gameObject()->GetInstanceID()) << "the last copy made goes first";

    EXPECT_TRUE(obj->gameObject()->activeSelf());
    EXPECT_EQ(obj->transform()->parent(), muzzle->transform());
    EXPECT_NEAR(Math::Magnitude(obj->transform()->position() - at), 0.f, 1e-5f) << "world placement kept";
    EXPECT_NEAR(Math::Angle(obj->transform()->rotation(), turned), 0.f, 0.01f);
    // Activation at hand-out is the copy's first, so Awake runs here and not when the pool was
    // filled.
    EXPECT_EQ(Fx(obj)->awakes, 1);
    EXPECT_EQ(Fx(obj)->used, 1) << "the use call-back reaches the copy's own effect";
    // The event's target was remapped while copying; otherwise the template's counter would have
    // gone up.
    EXPECT_EQ(tpl->GetComponent<PoolTestEffect>()->used, 0);

    // A null template and an unknown id both give null, and no pool is made for them.
    EXPECT_EQ(manager->GetObject(nullptr, at, turned), nullptr);
    EXPECT_EQ(manager->GetObject(std::string("no such pool")), nullptr);
}

TEST_F(Pools, GrowsToItsMaximumThenRecyclesTheOldestCopyInUseInOrder)
{
    // Starts with two copies and may grow to four, so the four requests below each get a different
    // copy.
    ObjectPool* pool = manager->CreatePool(tpl, 2, 4, true, "fx");
    EXPECT_EQ(manager->CreatePool(nullptr, 9, 9, false, "fx"), pool) << "an existing id returns the pool unchanged";
    std::vector<PoolableObject*> handed;
    for (int i = 0; i < 4; ++i)
        handed.push_back(manager->GetObject(std::string("fx")));
    EXPECT_EQ(pool->CurrentSize(), 4);
    EXPECT_EQ(std::set<PoolableObject*>(handed.begin(), handed.end()).size(), 4u);

    // Full: each request takes the copy in use longest, and the order of the rest holds.
    for (int i = 0; i < 6; ++i) {
        // With four copies out, requests 5 to 10 return copies 0, 1, 2, 3, 0, 1: each recycled
        // copy moves to the back of the in-use list.
        PoolableObject* again = manager->GetObject(std::string("fx"));
        EXPECT_EQ(again, handed[static_cast<size_t>(i % 4)]) << "request " << i + 5;
        EXPECT_EQ(pool->InUseObjects().back(), again);
    }
    EXPECT_EQ(pool->CurrentSize(), 4);
    // Copy 0 was handed out first by request 1 and then again by requests 5 and 9, which makes
    // three uses.
    EXPECT_EQ(Fx(handed[0])->used, 3) << "a recycled copy is told of each new use";

    // A negative minimum counts as 0 and a maximum below the minimum is raised to it: 3..1 becomes
    // 3..3, and -1..-5 becomes 0..0.
    struct SizeCase {
        int min, max;
        int expectMax;
    } sizes[] = {{3, 1, 3}, {-2, 2, 2}, {0, 0, 0}, {-1, -5, 0}};
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        // Each case needs its own id, because an id already taken would return the earlier pool
        // with its old sizes.
        ObjectPool* p = manager->CreatePool(tpl, c.min, c.max, false, "size" + std::to_string(c.min) + std::to_string(c.max));
        EXPECT_EQ(p->MaxSize(), c.expectMax);
        EXPECT_EQ(p->CurrentSize(), std::max(c.min, 0));
        if (c.expectMax == 0) {
            EXPECT_EQ(p->GetObject(), nullptr) << "a pool of maximum size 0 hands out nothing";
        }
    }
}

TEST_F(Pools, ReleaseRulesAndRefusals)
{
    ObjectPool* a = manager->CreatePool(tpl, 1, 2, false, "a");
    ObjectPool* b = manager->CreatePool(tpl, 1, 2, false, "b");
    PoolableObject* obj = a->GetObject();
    GameObject* holder = GameObject::Create("Holder");
    // Moved away from the pool on purpose, so the parent check further down proves that a release
    // brings the copy home.
    obj->transform()->SetParent(holder->transform());

    // Refusals are reported through the log, so everything up to EndCapture is collected and
    // counted by level and text below.
    Log::BeginCapture();
    EXPECT_FALSE(b->TryPoolObject(obj));
    EXPECT_FALSE(b->TryPoolObject(nullptr));
    EXPECT_TRUE(manager->ReleaseObject(obj));
    EXPECT_FALSE(manager->ReleaseObject(obj)) << "a copy that is back can not be released again";
    EXPECT_FALSE(a->TryPoolObject(obj));
    EXPECT_FALSE(manager->ReleaseObject(nullptr));
    // This object carries a pool id that no pool has. The second Init is refused and the first id
    // stays, which is why the later release looks for "gone".
    auto* stray = GameObject::Create("Stray")->AddComponent<PoolableObject>();
    stray->Init("gone");
    stray->Init("other");
    EXPECT_FALSE(manager->ReleaseObject(stray));
    // Without a template the constructor logs one error, and the request that follows logs another
    // and returns null.
    ObjectPool broken("broken", nullptr, 1, 1, false, ObjectPool::kNeverRelease, manager->transform(), manager);
    EXPECT_EQ(broken.GetObject(), nullptr);
    const auto log = Log::EndCapture();

    EXPECT_EQ(Warnings(log, LogLevel::Error, "You want to put an object back in this pool, but it doesn't belong here!!"), 1);
    EXPECT_EQ(Warnings(log, LogLevel::Error, "The object you want to pool is null!!"), 1);
    // One warning comes from the second release through the manager, the other from handing the
    // same copy straight to its pool.
    EXPECT_EQ(Warnings(log, LogLevel::Warning, "is not in use"), 2);
    EXPECT_EQ(Warnings(log, LogLevel::Message, "key not found: gone"), 1);
    EXPECT_EQ(Warnings(log, LogLevel::Error, "already initialized!!"), 1);
    EXPECT_EQ(stray->PoolId(), "gone");
    EXPECT_EQ(Warnings(log, LogLevel::Error, "You want to create an object pool for an object that is null!!"), 1);
    EXPECT_EQ(Warnings(log, LogLevel::Error, "This pool can not be used, it's not initialized properly!"), 1);

    EXPECT_EQ(a->AvailableCount(), 1) << "listed once";
    EXPECT_EQ(a->InUseCount(), 0);
    EXPECT_FALSE(obj->gameObject()->activeSelf());
    EXPECT_EQ(obj->transform()->parent(), manager->transform());
    EXPECT_EQ(Fx(obj)->released, 1);
    // The returned copy is the only one available, so it comes out first. The next request finds
    // none waiting and builds a second one, which the maximum of 2 allows.
    EXPECT_EQ(a->GetObject(), obj);
    EXPECT_EQ(a->GetObject() == obj, false) << "the one available copy was handed out only once";
}

TEST_F(Pools, AutoReleaseComesBackOnceAndARecycledCopyKeepsItsNewUse)
{
    // One copy at most, released 0.5 s after each use, so a second request has to recycle the copy
    // still in use.
    ObjectPool* pool = manager->CreatePool(tpl, 1, 1, false, "auto", 0.5f);
    Step(1);
    const float start = Time::time();
    PoolableObject* obj = pool->GetObject();
    EXPECT_EQ(manager->QueuedReleaseCount(), 1);
    RunFor(0.3f);
    // The recycled use starts about 0.3 s in, so its release is due near 0.8 s, while that of the
    // first use would have come at 0.5 s.
    EXPECT_EQ(pool->GetObject(), obj) << "recycled while still in use";
    EXPECT_EQ(manager->QueuedReleaseCount(), 1) << "the release of the first use is dropped";
    const float reused = Time::time();

    Log::BeginCapture();
    // Runs past the moment at which the first use would have ended; a stale queue entry would
    // switch the copy off here.
    while (Time::time() < start + 0.6f)
        Step(1);
    EXPECT_TRUE(obj->gameObject()->activeSelf()) << "not cut short by the first use's release";
    while (obj->gameObject()->activeSelf() && Time::time() < reused + 1.f)
        Step(1);
    EXPECT_FALSE(obj->gameObject()->activeSelf());
    EXPECT_GE(Time::time(), reused + 0.5f);
    EXPECT_LE(Time::time(), reused + 0.5f + 0.04f);
    EXPECT_EQ(manager->QueuedReleaseCount(), 0);
    // One more second of frames would bring out a leftover entry, which would try to release a
    // copy already back and log a warning.
    RunFor(1.f);
    Log::EndCapture();
    EXPECT_EQ(Log::Captured().size(), 0u) << "no second release was attempted";
    EXPECT_EQ(Fx(obj)->released, 1);

    // A copy put back by hand takes its queued release with it.
    PoolableObject* again = pool->GetObject();
    EXPECT_TRUE(manager->ReleaseObject(again));
    // An entry left behind would later cut short the next use of the same copy.
    EXPECT_EQ(manager->QueuedReleaseCount(), 0);
}

TEST_F(Pools, ReleasesDueTogetherAreAllKeptAndGoOnePerFrame)
{
    ObjectPool* pool = manager->CreatePool(tpl, 10, 10, false, "many");
    std::vector<PoolableObject*> objs;
    for (int i = 0; i < 10; ++i)
        objs.push_back(pool->GetObject());
    Step(1);
    // All ten ask for the same delay in the same frame, so their due times collide; a queue that
    // kept one entry per time would lose nine.
    for (PoolableObject* o : objs)
        manager->QueueObjectRelease(o, 0.1f);
    EXPECT_EQ(manager->QueuedReleaseCount(), 10) << "equal due times are shifted, not lost";
    manager->QueueObjectRelease(objs[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(manager->QueuedReleaseCount(), 10) << "never is not queued";

    RunFor(0.6f); // every shifted key (0.1 + up to 9 × 0.5) is not yet due
    // Read from the pool and not assumed to be 10, so the check per frame holds even if some
    // copies have gone back already.
    int lastInUse = pool->InUseCount();
    int frames = 0;
    while (pool->InUseCount() > 0 && frames < 400) {
        Step(1);
        ++frames;
        EXPECT_GE(pool->InUseCount(), lastInUse - 1) << "at most one release per frame";
        lastInUse = pool->InUseCount();
    }
    EXPECT_EQ(pool->InUseCount(), 0);
    EXPECT_EQ(pool->AvailableCount(), 10);
}

TEST_F(Pools, CopiesDestroyedByOthersAreForgottenAndReplaced)
{
    ObjectPool* pool = manager->CreatePool(tpl, 2, 2, false, "fragile");
    PoolableObject* first = pool->GetObject();
    PoolableObject* second = pool->GetObject();
    GameObject* gun = GameObject::Create("Gun");
    first->transform()->SetParent(gun->transform());
    // Destroys the copy parented under the gun without telling the pool.
    DestroyImmediate(gun);
    // The maximum is 2, so if the dead copy still counted, this request would recycle the second
    // one.
    PoolableObject* replacement = pool->GetObject(); // the dead copy made room for a new one
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, second);
    EXPECT_EQ(pool->CurrentSize(), 2);
    // The second copy has been in use longer than the replacement, so it is next in line.
    EXPECT_EQ(pool->GetObject(), second) << "then the oldest live copy is recycled";
}

} // namespace
