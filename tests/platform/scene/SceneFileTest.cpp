/*
 * Loads scenes and templates from a temporary content folder and checks what is created, what is
 * logged and when the switch happens. Named scenes go through the build list and change at the end
 * of a frame, so those tests call Step after the request. LoadSceneFromJson takes a document
 * directly, and its result is inspected without a frame. Bad data is judged by the captured log,
 * and by what still exists afterwards.
 */
#include "Probe.h"
#include "platform/resources/Resources.h"
#include "support/Headless.h"

#include <filesystem>
#include <fstream>

using namespace Platform;
using TestSupport::Events;
using TestSupport::Probe;
using Json = nlohmann::json;

namespace {

// A content folder of its own per test, with a build list of two scenes.
class SceneFiles : public TestSupport::HeadlessTest {
protected:
    std::filesystem::path root;
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/hh-scenes-XXXXXX";
        root = mkdtemp(tmpl);
        Write("build.json", R"({"scenes": [{"name": "A", "path": "a.json"}, {"name": "B", "path": "b.json"}]})");
        Write("a.json", R"({"objects": [{"name": "InA", "components": [{"type": "Probe"}]}]})");
        Write("b.json", R"({"objects": [{"name": "InB", "components": [{"type": "Probe"}]}]})");
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // or build list that did not load.
        ASSERT_TRUE(Resources::SetRoot(root));
        ASSERT_TRUE(SceneManager::LoadBuildList());
        Events().clear();
    }
    void TearDown() override
    {
        // The base class cleans up while the folder still exists. The resource root then goes back
        // to the regular content, and the folder is deleted once nothing is rooted in it.
        HeadlessTest::TearDown();
        Resources::SetRoot(HH_SOURCE_DIR "/content");
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text)
    {
        // Makes "templates" for a path such as "templates/Thing.json". The stream on the next line
        // is a temporary, so the file is flushed and closed before Write returns; an existing file
        // is replaced.
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    static std::vector<LogEntry> LoadCapturingErrors(const char* doc)
    {
        Log::BeginCapture();
        // The text must be valid JSON, since parse would throw on a syntax error. The faults under
        // test lie in the content, and "bad.json" is just the name that the messages carry.
        SceneManager::LoadSceneFromJson(Json::parse(doc), "T", "bad.json");
        return Log::EndCapture();
    }
};

TEST_F(SceneFiles, ALoadAskedForThenParameterisedInTheSameFrameSeesTheParameter)
{
    // Static because a member function of a local struct cannot use the automatic variables of the
    // function around it. It keeps its value between runs, so the test sets it anew.
    static std::string nextLevel;
    struct Reader : Behaviour {
        std::string seen;
        void Awake() override { seen = nextLevel; }
    };
    nextLevel = "";
    SceneManager::LoadScene("A");
    nextLevel = "set-after-request";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test") << "nothing changes before the end of the frame";
    Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    // AddComponent wakes the reader at once, so seen holds whatever nextLevel was after the switch
    // to A.
    auto* r = GameObject::Create("r")->AddComponent<Reader>();
    EXPECT_EQ(r->seen, "set-after-request");
}

TEST_F(SceneFiles, SceneLoadedFiresAfterAwakeAndOnEnableAndBeforeStart)
{
    auto* keeper = GameObject::Create("Keeper");
    // Without this the keeper would go away with the scene it was created in.
    SceneManager::DontDestroyOnLoad(keeper);
    SceneManager::AddSceneLoadedListener(keeper, [](Scene& s) { Events().push_back("loaded:" + s.name()); });
    SceneManager::LoadScene("B");
    // The first frame ends with the switch, which gives Awake, OnEnable and the listener's entry.
    // The second frame runs Start and, at 0.02 s, exactly one fixed step before Update.
    Step(2);
    std::vector<std::string> expected = {"InB:Awake", "InB:OnEnable", "loaded:B", "InB:Start", "InB:FixedUpdate", "InB:Update", "InB:LateUpdate"};
    EXPECT_EQ(Events(), expected);
    ASSERT_NE(GameObject::Find("Keeper"), nullptr) << "kept across the load";
}

TEST_F(SceneFiles, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed)
{
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    // Below any real progress, so the first comparison holds; from then on progress must not fall.
    float last = -1.f;
    for (int i = 0; i < 10; ++i) {
        Step(1);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
    op->allowSceneActivation = true;
    // One frame is enough to finish, because the load had already reached the point where it waits
    // for permission.
    Step(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneFiles, UnknownScenesAndBadFilesAreLoggedNotFatal)
{
    Log::BeginCapture();
    // A name missing from the build list is refused at the request itself, so its message comes
    // first in the log.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A is in the build list, but its file now breaks off in the middle of the JSON, so this load
    // fails on reading and not on the name.
    Write("a.json", "{\"objects\": [ oops");
    SceneManager::LoadScene("A");
    Step(1);
    auto log = Log::EndCapture();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[0].text.find("Nowhere"), std::string::npos);
    EXPECT_NE(log[1].text.find("a.json"), std::string::npos) << log[1].text;
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test") << "a scene that cannot be read is not switched to";
}

TEST_F(SceneFiles, EachKindOfBadDataNamesFileObjectAndFieldAndLoadingGoesOn)
{
    struct Case {
        const char* what;
        const char* doc;
        // Searched for inside the logged text, so a message may say more before or after it. Each
        // document has an object named O, which the check at the end of the loop relies on.
        const char* fragment;
    } cases[] = {
        {"unknown component", R"({"objects": [{"name": "O", "components": [{"type": "Nope"}]}]})",
         "bad.json: object 'O', Nope: unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "O", "components": [{"type": "Probe", "m_Nope": 1}]}]})",
         "bad.json: object 'O', Probe.m_Nope: unknown field"},
        {"wrong type", R"({"objects": [{"name": "O", "components": [{"type": "Probe", "m_Value": "x"}]}]})",
         "bad.json: object 'O', Probe.m_Value: expected a number"},
        {"dangling reference", R"({"objects": [{"name": "O", "components": [{"type": "Probe", "m_Target": {"ref": "ghost"}}]}]})",
         "bad.json: object 'O', Probe.m_Target: dangling reference 'ghost'"},
        {"reference of the wrong type",
         R"({"objects": [{"name": "O", "id": "o", "components": [{"type": "Probe", "m_Other": {"ref": "x"}}]}, {"name": "X", "id": "x"}]})",
         "bad.json: object 'O', Probe.m_Other: reference 'x' is not of the field's type"},
        {"unknown object key", R"({"objects": [{"name": "O", "colour": 3}]})", "bad.json: object 'O', colour: unknown object key"},
        {"bad layer", R"({"objects": [{"name": "O", "layer": 40}]})", "bad.json: object 'O', layer: expected an integer 0..31"},
        {"unknown enumeration name", R"({"objects": [{"name": "O", "components": [{"type": "Probe", "m_Mood": "Sad"}]}]})",
         "bad.json: object 'O', Probe.m_Mood: unknown value 'Sad'"},
        {"override path of another type", R"({"objects": [{"name": "O", "set": [{"type": "Probe", "path": 7}]}]})",
         "bad.json: object 'O', set: \"path\" must be a string"},
        {"duplicate object id", R"({"objects": [{"name": "A", "id": "same"}, {"name": "O", "id": "same"}]})",
         "bad.json: object 'O', id: duplicate id 'same'"},
        {"duplicate component id", R"({"objects": [{"name": "O", "id": "same", "components": [{"type": "Probe", "id": "same"}]}]})",
         "bad.json: object 'O', Probe.id: duplicate id 'same'"},
    };
    for (const Case& c : cases) {
        auto log = LoadCapturingErrors(c.doc);
        bool found = false;
        // A match counts only at error level; the same text logged as a warning would not do.
        for (auto& e : log)
            found |= e.level == LogLevel::Error && e.text.find(c.fragment) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << (log.empty() ? "no log" : log[0].text);
        EXPECT_NE(GameObject::Find("O"), nullptr) << c.what << ": the object is still created";
    }
}

TEST_F(SceneFiles, ReferencesResolveForwardAndInstantiateRemapsThemIntoTheCopy)
{
    // Root refers to ids that come later in the text, so references can be resolved only after the
    // objects exist. The id of an object also serves a field of another type: "outside" fills a
    // Probe reference and "child" a Transform reference.
    const char* doc = R"({"objects": [
      {"name": "Root", "id": "root", "components": [{"type": "Probe", "id": "p", "m_Value": 7, "m_Mood": "Angry",
         "m_Target": {"ref": "child"}, "m_Other": {"ref": "outside"}, "m_Points": [{"ref": "child"}, {"ref": "root"}]}],
       "children": [{"name": "Child", "id": "child", "position": [1, 2, 3]}]},
      {"name": "Outside", "id": "outside", "components": [{"type": "Probe"}]}]})";
    Log::BeginCapture();
    SceneManager::LoadSceneFromJson(Json::parse(doc), "T", "refs.json");
    EXPECT_TRUE(Log::EndCapture().empty());
    auto* p = GameObject::Find("Root")->GetComponent<Probe>();
    auto* outside = GameObject::Find("Outside")->GetComponent<Probe>();
    ASSERT_TRUE(p->m_Target);
    EXPECT_EQ(p->m_Target->name(), "Child");
    EXPECT_EQ(p->m_Other.get(), outside);
    EXPECT_FLOAT_EQ(p->m_Value, 7.f);
    EXPECT_EQ(p->m_Mood, TestSupport::Mood::Angry) << "enumerations read by name";

    // The quaternion takes w first, so this is no rotation. Child keeps its local x of 1 below the
    // copy at 10, which gives the 11 checked at the end.
    GameObject* copy = Instantiate(p->gameObject(), Vector3(10, 0, 0), Quaternion(1, 0, 0, 0));
    auto* cp = copy->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(cp->m_Value, 7.f);
    EXPECT_EQ(cp->m_Target.get(), copy->transform()->Find("Child")->gameObject()) << "internal reference remapped";
    EXPECT_EQ(cp->m_Other.get(), outside) << "external reference kept";
    ASSERT_EQ(cp->m_Points.size(), 2u);
    // The second point named Root itself, so in the copy it must be the copy's own transform and
    // not the original's.
    EXPECT_EQ(cp->m_Points[1].get(), copy->transform());
    EXPECT_FLOAT_EQ(copy->transform()->Find("Child")->position().x, 11.f);
}

// A list of references set in "components" and again by "set": the second read replaces the
// first, whose pending fix-ups pointed into the list it freed (and named a target that is gone).
TEST_F(SceneFiles, AFieldReadTwiceKeepsOnlyTheSecondReadsReferences)
{
    // No object has the id "gone", so a leftover from the first read would log a dangling
    // reference. The second list is longer than the first, and it repeats ids to show that order
    // and duplicates are kept.
    const char* doc = R"({"objects": [
      {"name": "O", "components": [{"type": "Probe", "m_Points": [{"ref": "gone"}], "m_Target": {"ref": "gone"}}],
       "set": [{"type": "Probe", "m_Points": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}, {"ref": "a"}, {"ref": "b"}],
                "m_Target": {"ref": "b"}}]},
      {"name": "A", "id": "a"}, {"name": "B", "id": "b"}, {"name": "C", "id": "c"}]})";
    Log::BeginCapture();
    SceneManager::LoadSceneFromJson(Json::parse(doc), "T", "twice.json");
    const auto log = Log::EndCapture();
    // The message is built only when the check fails, and then the log has an entry for front() to
    // return.
    EXPECT_TRUE(log.empty()) << log.front().text;
    auto* p = GameObject::Find("O")->GetComponent<Probe>();
    ASSERT_EQ(p->m_Points.size(), 5u);
    const char* names[] = {"A", "B", "C", "A", "B"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(p->m_Points[i] ? p->m_Points[i]->name() : "(null)", names[i]) << i;
    EXPECT_EQ(p->m_Target ? p->m_Target->name() : "(null)", "B");
}

TEST_F(SceneFiles, TemplatesStayAsleepAndTheirCopiesWake)
{
    // Thing pulls in Part by path, so both files have to be written before Thing is loaded.
    Write("templates/Thing.json", R"({"object": {"name": "Thing", "components": [{"type": "Probe", "m_Value": 3}],
        "children": [{"name": "Part", "template": "templates/Part.json"}]}})");
    Write("templates/Part.json", R"({"object": {"name": "PartTemplate", "components": [{"type": "Probe"}]}})");
    GameObject* tpl = SceneLoader::LoadTemplate("templates/Thing.json");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(Events().empty()) << "templates never wake";
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr) << "look-ups skip templates";
    GameObject* copy = Instantiate(tpl);
    EXPECT_EQ(copy->GetComponent<Probe>()->m_Value, 3.f);
    EXPECT_TRUE(copy->activeInHierarchy());
    ASSERT_NE(copy->transform()->Find("Part"), nullptr) << "a nested template keeps the name given in the file";
    // The parent gets both of its calls before the child gets its first. The log was empty before
    // Instantiate, so these four all come from the copy.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Thing:Awake", "Thing:OnEnable", "Part:Awake", "Part:OnEnable"}));
    // Components added to a copy's descendants, referable by id from the rest of the file.
    const char* doc = R"({"objects": [
      {"name": "Placed", "id": "placed", "template": "templates/Thing.json",
       "add": [{"path": "Part", "components": [{"type": "Probe", "id": "added", "m_Value": 9}]}]},
      {"name": "User", "components": [{"type": "Probe", "m_Other": {"ref": "added"},
        "m_Target": {"ref": "placed", "path": "Part"}}]}]})";
    // Part already has a Probe from its template, and "add" gives it another. The id "added" must
    // lead to the new one, which the value 9 tells apart from the default of 1.5.
    SceneManager::LoadSceneFromJson(Json::parse(doc), "T", "add.json");
    auto* user = GameObject::Find("User")->GetComponent<Probe>();
    ASSERT_TRUE(user->m_Other);
    EXPECT_FLOAT_EQ(user->m_Other->m_Value, 9.f);
    EXPECT_EQ(user->m_Other->gameObject()->name(), "Part");
    ASSERT_TRUE(user->m_Target) << "a path below an id reaches into the copy";
    EXPECT_EQ(user->m_Target.get(), user->m_Other->gameObject());

    Log::BeginCapture();
    // The template lists itself as its child. Loading has to notice this and log an error, since
    // following the path again and again would not end.
    Write("templates/Loop.json", R"({"object": {"name": "L", "children": [{"template": "templates/Loop.json"}]}})");
    SceneLoader::LoadTemplate("templates/Loop.json");
    EXPECT_TRUE(Log::Contains("refers to itself", LogLevel::Error));
    Log::EndCapture();
}

TEST_F(SceneFiles, PathsOutsideTheContentFolderAreRefused)
{
    Log::BeginCapture();
    // Going up two levels from the temporary folder leads to the same file that the next call
    // names by its absolute path. Both calls must return null and log something.
    EXPECT_EQ(SceneLoader::LoadTemplate("../../etc/passwd"), nullptr);
    EXPECT_EQ(SceneLoader::LoadTemplate("/etc/passwd"), nullptr);
    auto log = Log::EndCapture();
    EXPECT_GE(log.size(), 2u);
}

} // namespace
