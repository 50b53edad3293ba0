#pragma once
// Draws the registered renderers for each camera: clear by the camera's flags, cull by layer
// and view frustum, pick up to 8 lights per renderer, opaque front to back, then blended back
// to front. Owns the shader and uploads meshes and textures on demand. Needs a current GL
// context for its whole life (created and destroyed by the render system).
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/StaticBatches.h"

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
    // GPU time of a recent whole frame (scene and canvas) from the driver's timer queries,
    // milliseconds, one to three frames behind; < 0 when the driver offers no timer.
    float gpuMs = -1.f;
};

class SceneRenderer {
public:
    static constexpr int kMaxLights = 8;
    // Shadow maps a frame may draw at most (the maps of the atlas): the flashlight and the
    // marked lamps around the eye; Render::ShadowMaps() is how many of them a frame uses.
    static constexpr int kMaxShadowMaps = 4;

    bool Init(std::string& error);
    ~SceneRenderer();
    // Draws every enabled camera in depth order into the default framebuffer of the window
    // size; clears to black when there is no camera. With `scale` below 1 (0.25..1) the world
    // is drawn into a smaller offscreen target and stretched over the window, so the fill cost
    // falls with the square of the scale; the canvas is drawn later at full size.
    void RenderFrame(int width, int height, const RenderSettings& settings, RenderStats& stats, float scale = 1.f);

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
    struct BatchItem {
        int batch;    // index into m_Static.batches()
        int lightSet; // -1 for unlit batches
        float depth;
    };
    void RenderCameras(int width, int height, const RenderSettings& settings, RenderStats& stats);
    void RenderCamera(Camera& cam, int width, int height, const RenderSettings& settings, RenderStats& stats);
    // The light set of a box (world centre, half size): the 8 lights reaching it most strongly.
    int ChooseLights(const Vector3& centre, const Vector3& extents);
    int ChooseBatchLights(const StaticBatches::Batch& batch);
    // Index of this set (sorted by address) in m_LightSets, added when new. `reach`: the shadow
    // maps whose light frustum the draw's sphere touches (bit k: map k); outside the others
    // their lookups would find no shadow, so they are left out of the set's lookups.
    int InternLightSet(const std::array<Light*, kMaxLights>& set, int count, unsigned reach);
    // The bits of `reach` above for a sphere (world metres).
    unsigned ShadowReach(const Vector3& centre, float radius) const;
    // The scene shader for a draw with this light set: without shadow lookups, or with one for
    // each of the set's lights that cast this frame; made current (its lights re-sent).
    void Select(bool batched, int lightSet);
    void Draw(const DrawItem& item, RenderStats& stats);
    void DrawBatch(const BatchItem& item, RenderStats& stats);
    // The depth pass: the batches' large members (StaticBatches::Occluders) of the layers in
    // `mask`, depth only, before any colour.
    void DrawOccluders(unsigned mask, const Matrix4& viewProj, RenderStats& stats);
    // Makes `shader` current with this camera's uniforms.
    void SetCameraUniforms(ShaderProgram& shader, const Matrix4& viewProj, const Vector3& camPos, const RenderSettings& settings, int vx,
                      int vy, int vw, int vh);
    void BindMesh(const Mesh& mesh);
    void BindTexture(const Texture2D* tex);
    void UploadLights(int lightSet);
    // The scaled target at (width, height); false when this context cannot make one.
    bool EnsureTarget(int width, int height);
    void FreeTarget();
    // The full-size (or scaled) scene target with a colour texture and the two quarter-size
    // targets of the bloom; false when this context cannot make them.
    bool EnsureBloom(int width, int height);
    void FreeBloom();
    void DrawBloom(int width, int height, const RenderSettings& settings, RenderStats& stats);
    // Picks this frame's casters and draws their maps (width and height: the frame's, for the
    // main camera's view of which lamps matter).
    void RenderShadowMap(int targetFbo, int width, int height, RenderStats& stats);
    void DrawShadowCasters(const Matrix4& viewProj, const Camera* main, RenderStats& stats);
    bool EnsureShadowMap();
    void FreeShadowMap();

    struct Variants {
        ShaderProgram plain;   // the scene shader without shadow lookups
        ShaderProgram batched; // merged still geometry (StaticBatches)
        // ... with the lookups of 1..kMaxShadowMaps casting lights of a set (index: casters - 1).
        std::array<ShaderProgram, kMaxShadowMaps> shadowed, batchedShadowed;
        bool tried = false, built = false;
    };
    // Builds `v` with `defines` before each fragment body; false with `error` when its plain
    // shader does not build (the merged and shadowed ones set the Broken flags on the first set).
    bool BuildVariants(Variants& v, const std::string& defines, std::string& error);
    // [0]: the finished colour as the scene leaves it; [1]: with the player's brightness applied,
    // made on the first frame that needs it. A shader pays for a branch it never takes, so
    // brightness 1 (the default) or a frame whose composite applies it uses [0].
    std::array<Variants, 2> m_Variants;
    Variants* m_Active = &m_Variants[0];
    bool m_BatchingBroken = false;        // the merged variant did not build: never batched
    ShaderProgram* m_Shader = &m_Variants[0].plain; // the one in use
    ShaderProgram m_ShadowShader;
    ShaderProgram m_DepthShader; // the depth pass; not built where merged draws are not
    unsigned m_ShadowFbo = 0, m_ShadowTex = 0; // GL names, 0 when none
    uint64_t m_ShadowGeneration = 0;           // GL context the shadow map belongs to
    bool m_ShadowsBroken = false;              // this device cannot: never tried again
    // The lights of this frame's shadow maps (the flashlight first, then the nearest lamps).
    std::array<const Light*, kMaxShadowMaps> m_ShadowCasters{};
    std::array<Matrix4, kMaxShadowMaps> m_ShadowMatrices{};
    std::array<std::array<Vector4, 6>, kMaxShadowMaps> m_ShadowPlanes{}; // each map's light frustum
    int m_ShadowCount = 0;
    // Per light set (as m_LightSets): how many of its lights cast this frame, and for each its
    // index in the set and its map of the atlas.
    struct SetShadows {
        int count = 0;
        std::array<int, kMaxShadowMaps> light{}, map{};
    };
    std::vector<SetShadows> m_SetShadows;
    std::vector<unsigned> m_SetReach; // the `reach` each set was interned with
    unsigned m_Fbo = 0, m_ColorRb = 0, m_DepthRb = 0; // scaled target (GL names), 0 when none
    ShaderProgram m_BrightPass, m_BlurPass, m_Composite;
    bool m_BloomBroken = false; // this device cannot: never tried again
    bool m_PostFrame = false;   // cameras draw into the bloom's scene target: grain and brightness wait for the composite
    unsigned m_PostFbo = 0, m_PostColor = 0, m_PostDepth = 0; // scene target of bloom frames (GL names)
    unsigned m_BloomFbo[2] = {0, 0}, m_BloomTex[2] = {0, 0};  // quarter-size ping-pong targets
    unsigned m_EmptyVao = 0;                                  // the attribute-free full-screen triangle
    int m_PostWidth = 0, m_PostHeight = 0, m_BloomWidth = 0, m_BloomHeight = 0;
    int m_FboWidth = 0, m_FboHeight = 0;
    StaticBatches m_Static;
    std::vector<DrawItem> m_Items;
    std::vector<BatchItem> m_BatchItems;
    std::vector<std::array<Light*, kMaxLights>> m_LightSets;
    std::vector<int> m_LightCounts;
    std::vector<Light*> m_ActiveLights;
    int m_BoundLightSet = -2;
    uint64_t m_FrameNumber = 0; // moves the grain pattern each frame
};

} // namespace Platform
