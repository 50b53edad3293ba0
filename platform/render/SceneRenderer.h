#pragma once
// Draws the registered renderers for each camera: clear by the camera's flags, cull by layer
// and view frustum, pick up to 8 lights per renderer, opaque front to back, then blended back
// to front. Owns the shader and uploads meshes and textures on demand. Needs a current GL
// context for its whole life (created and destroyed by the render system).
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class Camera;
class Light;
class Material;
class Mesh;
class Renderer;
class Texture2D;

struct RenderStats {
    int drawCalls = 0;   // draw calls of the last frame, all cameras
    int triangles = 0;   // triangles submitted in the last frame
    int renderers = 0;   // renderer x camera pairs drawn (after culling)
    float frameMs = 0.f; // real time between the last two frames, smoothed, milliseconds
};

class SceneRenderer {
public:
    static constexpr int kMaxLights = 8;

    bool Init(std::string& error);
    // Draws every enabled camera in depth order into the default framebuffer of the window
    // size; clears to black when there is no camera.
    void RenderFrame(int width, int height, const RenderSettings& settings, RenderStats& stats);

private:
    struct DrawItem {
        Renderer* renderer;
        const Mesh* mesh;
        const Material* material;
        int subMesh;
        int lightSet; // index into m_LightSets
        float depth;  // along the camera's forward, metres
        bool transparent;
    };
    void RenderCamera(Camera& cam, int width, int height, const RenderSettings& settings, RenderStats& stats);
    int ChooseLights(const Vector3& centre, float radius);
    void Draw(const DrawItem& item, RenderStats& stats);
    void BindMesh(const Mesh& mesh);
    void BindTexture(const Texture2D* tex);
    void UploadLights(int lightSet);

    ShaderProgram m_Shader;
    std::vector<DrawItem> m_Items;
    std::vector<std::array<Light*, kMaxLights>> m_LightSets;
    std::vector<int> m_LightCounts;
    std::vector<Light*> m_ActiveLights;
    int m_BoundLightSet = -2;
};

} // namespace Platform
