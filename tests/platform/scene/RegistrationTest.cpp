// Type registration: the layers' calls, a type of a layer the program did not register, and two
// types of one name.
#include "platform/Registration.h"
#include "support/Headless.h"

#include <algorithm>

using namespace Platform;
using Json = nlohmann::json;

namespace First {
struct Clash : Behaviour {
    HH_COMPONENT(Clash)
};
} // namespace First
namespace Second {
struct Clash : Behaviour {
    HH_COMPONENT(Clash)
};
} // namespace Second
HH_REGISTER_COMPONENT(First::Clash, Platform::Behaviour)
void First::Clash::RegisterType(TypeBuilder<Clash>&) {}
HH_REGISTER_COMPONENT(Second::Clash, Platform::Behaviour)
void Second::Clash::RegisterType(TypeBuilder<Clash>&) {}

namespace {

using Registration = TestSupport::HeadlessTest;

TEST_F(Registration, ATypeOfALayerThisProgramDidNotRegisterIsNamedWithTheLayersThatAre)
{
    // This executable links the scene area alone: a physics or a framework type is unknown here.
    for (const char* type : {"Rigidbody", "PlayerMovement"}) {
        Log::BeginCapture();
        SceneManager::LoadSceneFromJson(
            Json::parse(std::string(R"({"objects": [{"name": "O", "components": [{"type": ")") + type + "\"}]}]}"), "T",
            "layers.json");
        auto log = Log::EndCapture();
        ASSERT_EQ(log.size(), 1u) << type;
        EXPECT_NE(log[0].text.find(std::string("layers.json: object 'O', ") + type + ": unknown component type '" + type +
                                   "' (this program registered the types of: platform/scene;"),
            std::string::npos)
            << log[0].text;
    }
}

TEST_F(Registration, RunsOnceHoweverOftenItIsCalled)
{
    RegisterSceneTypes(); // the test main made the first call
    RegisterSceneTypes();
    const auto& layers = TypeRegistry::RegisteredLayers();
    EXPECT_EQ(std::count(layers.begin(), layers.end(), "platform/scene"), 1);
}

TEST_F(Registration, TheFirstTypeOfANameKeepsItAndTheOtherIsFoundByItsType)
{
    EXPECT_EQ(TypeRegistry::Find("Clash"), TypeRegistry::Find<First::Clash>());
    ASSERT_NE(TypeRegistry::Find<Second::Clash>(), nullptr);
    EXPECT_NE(TypeRegistry::Find<Second::Clash>(), TypeRegistry::Find<First::Clash>());
    const auto& clashes = TypeRegistry::NameClashes();
    EXPECT_NE(std::find(clashes.begin(), clashes.end(), "Clash"), clashes.end());
}

} // namespace
