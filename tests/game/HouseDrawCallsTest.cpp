// The shipped house drawn offscreen with the InGame scene's settings: from the middle of every
// room, looking all round, its still geometry goes out in few draw calls, and the merged draws
// show the same picture as drawing every renderer on its own.
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "support/Headless.h"
#include "support/OffscreenView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace Platform;

namespace {

using Json = nlohmann::json;

class HouseDraws : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        SceneLoader::ClearTemplates();
        std::string error;
        if (!m_View.Open(320, 180, error))
            GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
        const JsonResult ingame = Resources::LoadJson("scenes/InGame.json");
        ASSERT_TRUE(ingame.ok);
        Json scene = {{"settings", ingame.json["settings"]}, {"objects", {{{"name", "House"}, {"template", "templates/House.json"}}}}};
        scene["settings"]["grade"]["grain"] = 0; // the grain moves every frame
        scene["objects"].push_back({{"name", "Eye"}, {"tag", "MainCamera"},
                                    {"components", {{{"type", "Camera"}, {"m_FieldOfView", 75}, {"m_NearClipPlane", 0.05}}}}});
        ASSERT_NE(SceneManager::LoadSceneFromJson(scene, "HouseDraws", "house-draws"), nullptr);
        m_Eye = GameObject::Find("Eye")->transform();
        // Flickering bulbs would change the picture between the two ways of drawing it.
        for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
            for (const auto& c : go->components())
                if (c->type()->name.rfind("QT_LightBlink", 0) == 0)
                    static_cast<Behaviour*>(c.get())->setEnabled(false);
        Render::SetShadows(false);
    }
    void TearDown() override
    {
        Render::SetShadows(true);
        Render::SetStaticBatching(true);
        HeadlessTest::TearDown();
        m_View.Close();
    }
    void Look(const Vector3& from, float yawDegrees)
    {
        m_Eye->setPosition(from);
        m_Eye->setRotation(Math::Euler({8.f, yawDegrees, 0.f}));
    }
    TestSupport::OffscreenView m_View;
    Transform* m_Eye = nullptr;
};

TEST_F(HouseDraws, AtMost120DrawCallsFromAnyRoom)
{
    const JsonResult guide = Resources::LoadJson("levels/HouseGuide.json");
    ASSERT_TRUE(guide.ok);
    Step(3); // still renderers join their batches after holding still for a couple of frames
    int rooms = 0;
    for (size_t f = 0; f < guide.json["floors"].size(); ++f) {
        for (const Json& room : guide.json["floors"][f]["rooms"]) {
            const float x = 0.5f * (room["rect"][0].get<float>() + room["rect"][2].get<float>());
            const float z = 0.5f * (room["rect"][1].get<float>() + room["rect"][3].get<float>());
            for (int yaw = 0; yaw < 360; yaw += 45) {
                SCOPED_TRACE(room["name"].get<std::string>() + " facing " + std::to_string(yaw));
                Look({x, 3.f * static_cast<float>(f) + 1.6f, z}, static_cast<float>(yaw));
                Step();
                EXPECT_LE(Render::Stats().drawCalls, 120);
                EXPECT_GT(Render::Stats().drawCalls, 0);
            }
            ++rooms;
        }
    }
    EXPECT_EQ(rooms, 12);
}

TEST_F(HouseDraws, BatchedDrawsLookTheSameAsSeparateOnes)
{
    struct View { const char* name; Vector3 from; float yaw; };
    const View views[] = {
        {"hall", {7.6f, 1.6f, 1.6f}, 2.f}, {"living", {5.4f, 1.6f, 1.0f}, -48.f},
        {"landing", {7.f, 4.6f, 0.6f}, 8.f}, {"kitchen", {10.6f, 1.6f, 11.0f}, 125.f},
    };
    const char* shots = std::getenv("HH_HOUSE_SHOTS");
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        Look(v.from, v.yaw);
        Render::SetStaticBatching(false);
        Step(3);
        const int separateCalls = Render::Stats().drawCalls;
        const Image separate = Render::Capture();
        Render::SetStaticBatching(true);
        Step(3);
        const Image batched = Render::Capture();
        ASSERT_EQ(batched.rgba.size(), separate.rgba.size());
        EXPECT_LT(Render::Stats().drawCalls, separateCalls);
        if (shots) {
            separate.SavePng(std::string(shots) + "/draws_" + v.name + "_separate.png");
            batched.SavePng(std::string(shots) + "/draws_" + v.name + "_batched.png");
        }
        // The merged vertices are transformed on the CPU, the separate ones on the GPU: the last
        // bit may differ, so a pixel may round the other way; nothing more.
        int off = 0, worst = 0;
        for (size_t i = 0; i < batched.rgba.size(); ++i) {
            const int d = std::abs(int(batched.rgba[i]) - int(separate.rgba[i]));
            worst = std::max(worst, d);
            off += d > 2 ? 1 : 0;
        }
        EXPECT_LE(off, static_cast<int>(batched.rgba.size() / 1000)) << "worst channel difference " << worst;
    }
}

} // namespace
