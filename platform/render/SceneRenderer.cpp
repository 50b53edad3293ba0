#include "platform/render/SceneRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Render.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// BATCHED: merged still geometry (StaticBatches), already in world space with its tiling and
// material colour applied; the texture layer, highlight and emission come per vertex.
const char* kVertexBody = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_ViewProj;
// The depth pass computes exactly the same positions (kDepthVertex): its depths pass LEQUAL.
invariant gl_Position;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
#ifdef BATCHED
layout(location = 4) in float a_Layer;
layout(location = 5) in vec2 a_Specular;
layout(location = 6) in vec3 a_Emission;
flat out float v_Layer;
flat out vec2 v_Specular;
flat out vec3 v_Emission;
void main() {
    v_WorldPos = a_Position;
    v_Normal = a_Normal;
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Layer = a_Layer;
    v_Specular = a_Specular;
    v_Emission = a_Emission;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
#else
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform vec4 u_UvTransform; // xy scale, zw offset
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Uv = a_Uv * u_UvTransform.xy + u_UvTransform.zw;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
#endif
)";

// World-space lighting in linear light (handedness does not matter to dot products). Colours
// of textures, materials and lights are authored as display colours: they are decoded here (or
// on upload) and the lit result goes through exposure, a filmic curve and display encoding;
// emission is then added as authored.
// Lights: w of u_LightPos is the type (0 spot, 1 directional, 2 point); u_LightDir.xyz is where
// the light shines, .w its range; u_LightSpot.xy the cosines of the outer and inner half-angles.
// After the curve, in display space: the fog (its colour shows exactly as set at full fog), the
// vignette, the grain (proportional to the pixel, so black stays black) and the player's
// brightness. Unlit materials keep their authored colour through the curve.
// Shadows: SHADOW_SLOTS (1..4, undefined for none) is how many of the lights of the set being
// drawn cast through a map of the atlas; each such variant takes exactly that many lookups. A
// software rasteriser pays for a lookup even behind a branch nobody takes, so a set without a
// caster draws with the variant without any, and one with a single caster pays for one. For the
// same reason the player's brightness is a variant (BRIGHTNESS), drawn only where it is not 1.
const char* kFragmentBody = R"(
precision highp float;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
#ifdef BATCHED
uniform highp sampler2DArray u_MainTexArray;
flat in float v_Layer;
flat in vec2 v_Specular;
flat in vec3 v_Emission;
#define u_Specular v_Specular
#define u_Emission v_Emission
#else
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform vec3 u_Emission;   // display, added after the curve (a glow keeps its authored colour)
uniform vec2 u_Specular; // strength, shininess
#endif
uniform int u_Unlit;
uniform int u_Additive;
uniform vec3 u_Ambient;    // linear
uniform vec3 u_CameraPos;
uniform vec3 u_FogColor;   // display
uniform vec3 u_Fog; // start, end, on
uniform int u_LightCount;
uniform vec4 u_LightPos[8];
uniform vec4 u_LightDir[8];
uniform vec4 u_LightColor[8]; // linear, intensity included
uniform vec4 u_LightSpot[8];
// A lamp's room (Light::RoomBox) shrunk by ROOM_SLACK, world metres: its light fades out over
// ROOM_SLACK outside this, to 0 on the room's faces. A light without a room has a box round
// everything.
uniform vec3 u_LightBoxMin[8];
uniform vec3 u_LightBoxMax[8];
uniform float u_Brightness; // the player's setting: 1 / gamma of the finished colour
uniform vec4 u_Grade;       // exposure, vignette, grain, frame number (grain pattern)
uniform vec4 u_Screen;      // viewport x, y, 1 / width, 1 / height (pixels)
out vec4 o_Color;
#ifdef SHADOW_SLOTS
// Per slot (a casting light of this set): its index in the set, its map of the atlas, world ->
// that map's texture space (xy 0..1, z depth 0..1), and the light's position (world metres).
uniform int u_ShadowLight[SHADOW_SLOTS];
uniform float u_ShadowTile[SHADOW_SLOTS];
uniform mat4 u_ShadowMatrix[SHADOW_SLOTS];
uniform vec3 u_ShadowPos[SHADOW_SLOTS];
uniform highp sampler2DShadow u_ShadowMap; // the atlas: ATLAS_MAPS maps side by side
float ShadowAt(int k, vec3 world, vec3 n) {
    vec3 l = normalize(u_ShadowPos[k] - world);
    // Pushed off the surface along its normal, more where the light grazes it: no acne.
    vec3 p = world + n * (0.02 + 0.04 * (1.0 - max(dot(n, l), 0.0)));
    vec4 s = u_ShadowMatrix[k] * vec4(p, 1.0);
    if (s.w <= 0.0) return 1.0;
    vec3 c = s.xyz / s.w;
    if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0) return 1.0;
    // Its own map of the atlas, kept half a texel inside so the filter never reads the next.
    c.x = (clamp(c.x, SHADOW_TEXEL, 1.0 - SHADOW_TEXEL) + u_ShadowTile[k]) / float(ATLAS_MAPS);
    // One tap of hardware comparison, filtered 2 x 2 by the sampler: a soft enough edge at a
    // cost a software rasteriser can carry.
    return texture(u_ShadowMap, vec3(c.xy, c.z - 0.0005));
}
#endif
vec3 Filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
#ifdef BATCHED
    vec4 base = texture(u_MainTexArray, vec3(v_Uv, v_Layer)) * v_Color;
#else
    vec4 base = texture(u_MainTex, v_Uv) * u_Color * v_Color;
#endif
    vec3 rgb = base.rgb;
    if (u_Unlit == 0) {
        vec3 albedo = base.rgb * base.rgb; // display -> linear, gamma 2 (cheap per pixel)
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing) n = -n;
        vec3 toEye = normalize(u_CameraPos - v_WorldPos);
        vec3 diffuse = u_Ambient;
        vec3 highlight = vec3(0.0);
#ifdef SHADOW_SLOTS
        // Taken once per slot, before the loop (constant indices: what a software rasteriser
        // runs fastest); the light each belongs to multiplies by it.
        float shadow0 = ShadowAt(0, v_WorldPos, n);
#if SHADOW_SLOTS > 1
        float shadow1 = ShadowAt(1, v_WorldPos, n);
#endif
#if SHADOW_SLOTS > 2
        float shadow2 = ShadowAt(2, v_WorldPos, n);
#endif
#if SHADOW_SLOTS > 3
        float shadow3 = ShadowAt(3, v_WorldPos, n);
#endif
#endif
        for (int i = 0; i < 8; ++i) {
            if (i >= u_LightCount) break;
            vec3 l;
            float att = 1.0;
            if (u_LightPos[i].w == 1.0) {
                l = -u_LightDir[i].xyz;
            } else {
                vec3 d = u_LightPos[i].xyz - v_WorldPos;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float k = clamp(dist / max(u_LightDir[i].w, 1e-4), 0.0, 1.0);
                att = (1.0 - k * k) * (1.0 - k * k);
                if (u_LightPos[i].w == 0.0)
                    att *= smoothstep(u_LightSpot[i].x, u_LightSpot[i].y, dot(-l, u_LightDir[i].xyz));
                vec3 o = max(u_LightBoxMin[i] - v_WorldPos, v_WorldPos - u_LightBoxMax[i]);
                att *= clamp(1.0 - max(o.x, max(o.y, o.z)) * (1.0 / ROOM_SLACK), 0.0, 1.0);
            }
            float ndl = max(dot(n, l), 0.0);
#ifdef SHADOW_SLOTS
            if (i == u_ShadowLight[0]) att *= shadow0;
#if SHADOW_SLOTS > 1
            if (i == u_ShadowLight[1]) att *= shadow1;
#endif
#if SHADOW_SLOTS > 2
            if (i == u_ShadowLight[2]) att *= shadow2;
#endif
#if SHADOW_SLOTS > 3
            if (i == u_ShadowLight[3]) att *= shadow3;
#endif
#endif
            diffuse += u_LightColor[i].rgb * (ndl * att);
            if (ndl > 0.0) {
                vec3 h = normalize(l + toEye);
                highlight += u_LightColor[i].rgb * (pow(max(dot(n, h), 0.0), u_Specular.y) * u_Specular.x * att);
            }
        }
        vec3 lit = albedo * diffuse + highlight;
        rgb = sqrt(Filmic(lit * u_Grade.x));
    }
    rgb += u_Emission;
    if (u_Fog.z > 0.5) {
        float d = length(u_CameraPos - v_WorldPos);
        float f = clamp((u_Fog.y - d) / max(u_Fog.y - u_Fog.x, 1e-4), 0.0, 1.0);
        rgb = u_Additive == 1 ? rgb * f : mix(u_FogColor, rgb, f);
    }
    vec2 p = (gl_FragCoord.xy - u_Screen.xy) * u_Screen.zw - 0.5;
    p.x *= u_Screen.w / u_Screen.z * 0.75; // round on a wide screen, not oval
    rgb *= 1.0 - u_Grade.y * smoothstep(0.25, 0.85, length(p) * 1.2);
    vec2 cell = floor(gl_FragCoord.xy) + vec2(u_Grade.w * 17.0, u_Grade.w * 31.0);
    float noise = fract(52.9829189 * fract(dot(cell, vec2(0.06711056, 0.00583715)))) - 0.5;
    rgb *= 1.0 + noise * 2.0 * u_Grade.z;
#ifdef BRIGHTNESS
    rgb = pow(max(rgb, vec3(0.0)), vec3(1.0 / u_Brightness));
#endif
    o_Color = vec4(rgb, base.a);
}
)";

// Depth only, the camera's depth pass over the merged large still geometry: the position as
// the batched scene shader computes it, so the colour pass finds the same depths.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
uniform mat4 u_ViewProj;
invariant gl_Position;
void main() { gl_Position = u_ViewProj * vec4(a_Position, 1.0); }
)";

// Depth only, from the shadowed light.
const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
uniform mat4 u_LightViewProjModel;
void main() { gl_Position = u_LightViewProjModel * vec4(a_Position, 1.0); }
)";
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Bloom: a triangle over the whole target (no attributes), the bright pass that also shrinks
// the picture to a quarter, a separable blur and the composite that adds the glow and then
// applies what the scene shader leaves to it in such frames (grain, the player's brightness).
const char* kFullscreenVertex = R"(#version 300 es
out vec2 v_Uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kBrightFragment = R"(#version 300 es
precision mediump float;
in vec2 v_Uv;
uniform sampler2D u_Src;
uniform vec2 u_Texel;      // one source texel in uv
uniform float u_Threshold; // display colour
out vec4 o_Color;
void main() {
    // Four bilinear taps: the 4 x 4 source texels under this quarter-size texel.
    vec3 c = texture(u_Src, v_Uv + u_Texel * vec2(-1.0, -1.0)).rgb + texture(u_Src, v_Uv + u_Texel * vec2(1.0, -1.0)).rgb +
             texture(u_Src, v_Uv + u_Texel * vec2(-1.0, 1.0)).rgb + texture(u_Src, v_Uv + u_Texel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float m = max(c.r, max(c.g, c.b));
    // What lies above the threshold, keeping the hue.
    o_Color = vec4(c * (max(m - u_Threshold, 0.0) / max(m, 1e-4)), 1.0);
}
)";
const char* kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 v_Uv;
uniform sampler2D u_Src;
uniform vec2 u_Step; // one texel along the blur's direction, uv
out vec4 o_Color;
void main() {
    // Nine-tap Gaussian in five bilinear taps.
    vec3 c = texture(u_Src, v_Uv).rgb * 0.2270270;
    c += (texture(u_Src, v_Uv + u_Step * 1.3846154).rgb + texture(u_Src, v_Uv - u_Step * 1.3846154).rgb) * 0.3162162;
    c += (texture(u_Src, v_Uv + u_Step * 3.2307692).rgb + texture(u_Src, v_Uv - u_Step * 3.2307692).rgb) * 0.0702703;
    o_Color = vec4(c, 1.0);
}
)";
const char* kCompositeFragment = R"(#version 300 es
precision highp float;
in vec2 v_Uv;
uniform sampler2D u_Scene;
uniform sampler2D u_Bloom;
uniform float u_Intensity;
uniform vec2 u_Grain;       // grain 0..0.5, frame number (pattern)
uniform float u_Brightness; // the player's setting
out vec4 o_Color;
void main() {
    vec3 rgb = texture(u_Scene, v_Uv).rgb + texture(u_Bloom, v_Uv).rgb * u_Intensity;
    vec2 cell = floor(gl_FragCoord.xy) + vec2(u_Grain.y * 17.0, u_Grain.y * 31.0);
    float noise = fract(52.9829189 * fract(dot(cell, vec2(0.06711056, 0.00583715)))) - 0.5;
    rgb *= 1.0 + noise * 2.0 * u_Grain.x;
    if (u_Brightness != 1.0) rgb = pow(max(rgb, vec3(0.0)), vec3(1.0 / u_Brightness));
    o_Color = vec4(rgb, 1.0);
}
)";

constexpr int kShadowSize = 512; // texels per side of each shadow map
// The atlas holds up to SceneRenderer::kMaxShadowMaps maps side by side: the flashlight (the
// first spot light marked m_Shadows) and the marked lamps (point lights) around the eye, each
// cast as a downward cone.
constexpr int kMaxShadowMaps = SceneRenderer::kMaxShadowMaps;
// A marked lamp without a room casts while the eye is within its range and this far beyond it
// (metres).
constexpr float kLampReach = 2.f;
constexpr float kLampConeDegrees = 150.f;
// Lamps cast from this far out: their own shade and bulb (inside it) cast nothing.
constexpr float kLampNear = 0.3f;
// Hidden triangles a shadow pass sends rather than split a batch's run into two draws
// (indices: 3 a triangle).
constexpr uint32_t kShadowJoinIndices = 3 * 256;

// Display -> linear with the shader's gamma 2.
Vector3 Linear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

struct Vertex {
    float pos[3];
    float nrm[3];
    float uv[2];
    float col[4];
};

// Planes (xyz normal, w distance) of a view-projection matrix, normals pointing inwards.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m)
{
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Vector4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& v : p)
        v /= std::max(glm::length(Vector3(v)), 1e-8f);
    return p;
}

bool SphereInside(const std::array<Vector4, 6>& planes, const Vector3& c, float r)
{
    for (const auto& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < r)
            return false;
    return true;
}

bool SphereVisible(const std::array<Vector4, 6>& planes, const Vector3& c, float r)
{
    for (const auto& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -r)
            return false;
    return true;
}

} // namespace

namespace {
std::string SceneSource(const char* defines, const char* body)
{
    return std::string("#version 300 es\n#define ATLAS_MAPS ") + std::to_string(kMaxShadowMaps) + "\n#define SHADOW_TEXEL " +
           std::to_string(0.5 / kShadowSize) + "\n#define ROOM_SLACK " + std::to_string(Light::kRoomSlack) + "\n" + defines + body;
}
} // namespace

bool SceneRenderer::BuildVariants(Variants& v, const std::string& defines, std::string& error)
{
    const bool first = &v == &m_Variants[0];
    v.tried = true;
    const std::string batched = defines + "#define BATCHED 1\n";
    if (!v.plain.Build(SceneSource("", kVertexBody).c_str(), SceneSource(defines.c_str(), kFragmentBody).c_str(), error))
        return false;
    std::string why;
    if (!m_BatchingBroken && !v.batched.Build(SceneSource("#define BATCHED 1\n", kVertexBody).c_str(),
                                              SceneSource(batched.c_str(), kFragmentBody).c_str(), why)) {
        if (!first) {
            error = why;
            return false;
        }
        // Merged draws are a saving, not a feature: every renderer is drawn on its own.
        Log::Warningf("[Render] - no merged draws on this device: {}", why);
        m_BatchingBroken = true;
    }
    for (int n = 1; n <= kMaxShadowMaps && !m_ShadowsBroken; ++n) {
        const std::string slots = "#define SHADOW_SLOTS " + std::to_string(n) + "\n";
        const size_t i = static_cast<size_t>(n - 1);
        if (!v.shadowed[i].Build(SceneSource("", kVertexBody).c_str(), SceneSource((defines + slots).c_str(), kFragmentBody).c_str(), why) ||
            (!m_BatchingBroken && !v.batchedShadowed[i].Build(SceneSource("#define BATCHED 1\n", kVertexBody).c_str(),
                                                             SceneSource((batched + slots).c_str(), kFragmentBody).c_str(), why))) {
            if (!first) {
                error = why;
                return false;
            }
            m_ShadowsBroken = true; // said below, with the shadow pass's own shader
        }
    }
    v.built = true;
    return true;
}

bool SceneRenderer::Init(std::string& error)
{
    if (!BuildVariants(m_Variants[0], "", error))
        return false;
    std::string why;
    if (!m_BloomBroken && (!m_BrightPass.Build(kFullscreenVertex, kBrightFragment, why) || !m_BlurPass.Build(kFullscreenVertex, kBlurFragment, why) ||
                           !m_Composite.Build(kFullscreenVertex, kCompositeFragment, why))) {
        Log::Warningf("[Render] - no bloom on this device: {}", why);
        m_BloomBroken = true;
    }
    if (!m_BatchingBroken && !m_DepthShader.Build(kDepthVertex, kShadowFragment, why)) {
        // The depth pass is a saving: without it every batch is shaded where it is hidden too.
        Log::Warningf("[Render] - no depth pass on this device: {}", why);
    }
    if (m_ShadowsBroken || !m_ShadowShader.Build(kShadowVertex, kShadowFragment, why)) {
        // Shadows are a nicety: the picture goes on without them.
        Log::Warningf("[Render] - no shadows on this device: {}", why);
        m_ShadowsBroken = true;
    }
    return true;
}

SceneRenderer::~SceneRenderer()
{
    FreeTarget();
    FreeBloom();
    FreeShadowMap();
}

void SceneRenderer::FreeShadowMap()
{
    if (m_ShadowFbo && m_ShadowGeneration == GpuContext::Generation()) {
        glDeleteFramebuffers(1, &m_ShadowFbo);
        glDeleteTextures(1, &m_ShadowTex);
    }
    m_ShadowFbo = m_ShadowTex = 0;
}

bool SceneRenderer::EnsureShadowMap()
{
    if (m_ShadowsBroken)
        return false;
    if (m_ShadowFbo && m_ShadowGeneration == GpuContext::Generation())
        return true;
    m_ShadowFbo = m_ShadowTex = 0; // a lost context took them with it
    m_ShadowGeneration = GpuContext::Generation();
    glGenTextures(1, &m_ShadowTex);
    glBindTexture(GL_TEXTURE_2D, m_ShadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize * kMaxShadowMaps, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_ShadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!ok) {
        Log::Warning("[Render] - no depth texture target on this device; drawing without shadows");
        FreeShadowMap();
        m_ShadowsBroken = true;
        return false;
    }
    return true;
}

// The shadow maps of this frame, up to Render::ShadowMaps(): the first shining spot light marked
// for shadows (the flashlight), then the shining marked lamps around the main camera, nearest
// first: those of the room the eye is in (Light::InShadowRoom; a lamp without a room: whose
// range plus kLampReach holds the eye) whose light reaches into its view (a lamp lighting
// nothing in view casts no shadow in view either). A lamp of the next room is left out even
// where its light passes through the wall: the rooms are lit as they were authored, seen from
// inside. Every opaque renderer in each cone is drawn depth-only into its map of the atlas.
// Leaves m_ShadowCount 0 when there is none (or shadows are off).
void SceneRenderer::RenderShadowMap(GLint targetFbo, int width, int height, RenderStats& stats)
{
    m_ShadowCount = 0;
    const int maps = std::min(Render::ShadowMaps(), kMaxShadowMaps);
    if (maps <= 0)
        return;
    const Camera* main = Camera::main();
    const Light* spot = nullptr;
    std::array<std::pair<float, const Light*>, kMaxShadowMaps> lamps{};
    int lampCount = 0;
    const Vector3 eye = main ? main->transform()->position() : Vector3(0.f);
    std::array<Vector4, 6> view{};
    if (main) {
        const Vector4 rect = glm::clamp(main->rect(), Vector4(0.f), Vector4(1.f));
        const float aspect = std::max(rect.z * static_cast<float>(width), 1.f) / std::max(rect.w * static_cast<float>(height), 1.f);
        const float n = std::max(main->nearClipPlane(), 1e-4f);
        const Matrix4 proj = glm::perspective(std::clamp(main->fieldOfView(), 1.f, 179.f) * Math::Deg2Rad, aspect, n,
                                              std::max(main->farClipPlane(), n + 1e-3f));
        view = FrustumPlanes(proj * main->worldToCameraMatrix());
    }
    for (const Light* l : RenderRegistry::Lights()) {
        if (!l->shadows() || l->intensity() <= 0.f || l->range() <= 0.f || !l->gameObject()->activeInHierarchy())
            continue;
        if (l->type() == LightType::Spot && !spot)
            spot = l;
        if (l->type() != LightType::Point || !main)
            continue;
        const Vector3 at = l->transform()->position();
        const float d = Math::Magnitude(at - eye);
        const Vector3 room = l->shadowRoomSize();
        const bool hasRoom = room.x > 0.f && room.y > 0.f && room.z > 0.f;
        if ((hasRoom ? !l->InShadowRoom(eye) : d > l->range() + kLampReach) || !SphereVisible(view, at, l->range()))
            continue;
        // The nearest `maps` of them; the flashlight, when there is one, takes the first map.
        if (lampCount < maps) {
            lamps[static_cast<size_t>(lampCount++)] = {d, l};
        } else {
            auto far = std::max_element(lamps.begin(), lamps.begin() + lampCount, [](auto& x, auto& y) { return x.first < y.first; });
            if (d < far->first)
                *far = {d, l};
        }
    }
    for (int i = 1; i < lampCount; ++i)
        for (int j = i; j > 0 && lamps[static_cast<size_t>(j)].first < lamps[static_cast<size_t>(j - 1)].first; --j)
            std::swap(lamps[static_cast<size_t>(j)], lamps[static_cast<size_t>(j - 1)]);
    if (spot)
        m_ShadowCasters[static_cast<size_t>(m_ShadowCount++)] = spot;
    for (int i = 0; i < lampCount && m_ShadowCount < maps; ++i)
        m_ShadowCasters[static_cast<size_t>(m_ShadowCount++)] = lamps[static_cast<size_t>(i)].second;
    if (m_ShadowCount == 0 || !EnsureShadowMap()) {
        m_ShadowCount = 0;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
    // Only the maps this frame draws are cleared (and read).
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, m_ShadowCount * kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces: thin walls and one-sided quads still cast.
    glDisable(GL_CULL_FACE);
    m_ShadowShader.Use();
    for (int k = 0; k < m_ShadowCount; ++k) {
        const Light* caster = m_ShadowCasters[static_cast<size_t>(k)];
        const Vector3 pos = caster->transform()->position();
        const bool lamp = caster->type() == LightType::Point;
        const Vector3 fwd = lamp ? Vector3(0.f, -1.f, 0.f) : Math::Normalize(caster->transform()->forward());
        const Vector3 up = std::fabs(fwd.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        // glm's look-at is right-handed (looks down -z): aim it at pos + fwd, the result is the same.
        const Matrix4 view = glm::lookAt(pos, pos + fwd, up);
        const float fov = (lamp ? kLampConeDegrees : std::clamp(caster->spotAngle(), 1.f, 170.f)) * Math::Deg2Rad;
        const float farPlane = std::max(caster->range(), 0.5f);
        const Matrix4 proj = glm::perspective(fov, 1.f, lamp ? kLampNear : 0.05f, farPlane);
        const Matrix4 viewProj = proj * view;
        const Matrix4 bias = glm::translate(Matrix4(1.f), Vector3(0.5f)) * glm::scale(Matrix4(1.f), Vector3(0.5f));
        m_ShadowMatrices[static_cast<size_t>(k)] = bias * viewProj;
        m_ShadowPlanes[static_cast<size_t>(k)] = FrustumPlanes(viewProj);
        glViewport(k * kShadowSize, 0, kShadowSize, kShadowSize);
        DrawShadowCasters(viewProj, main, stats);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
}

// Every opaque renderer the main camera draws (the held items' own layer casts nothing) in
// the cone of `viewProj`, depth only.
void SceneRenderer::DrawShadowCasters(const Matrix4& viewProj, const Camera* main, RenderStats& stats)
{
    const auto planes = FrustumPlanes(viewProj);
    const GLint mvpAt = m_ShadowShader.Location("u_LightViewProjModel");
    const unsigned mask = main ? static_cast<unsigned>(main->cullingMask()) : ~0u;
    // Merged still geometry from the batches' own buffers: a batch wholly inside the cone in one
    // draw, one the cone cuts as runs of neighbouring members the cone sees (one draw a run), so
    // a pass costs about the draws of the batches in its cone and sends nothing it cannot see.
    // Unlit batches cast nothing; their members are skipped below as well.
    glUniformMatrix4fv(mvpAt, 1, GL_FALSE, glm::value_ptr(viewProj));
    for (StaticBatches::Batch& b : m_Static.batches()) {
        b.drawnAlone = false;
        if (!(mask & (1u << static_cast<unsigned>(b.layer))) || b.indices.empty() || b.unlit ||
            !SphereVisible(planes, b.bounds.center, b.radius))
            continue;
        bool bound = false;
        const auto range = [&](uint32_t first, uint32_t end) {
            if (end <= first)
                return;
            if (!bound) {
                m_Static.Bind(b);
                bound = true;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(end - first) / 3;
        };
        if (SphereInside(planes, b.bounds.center, b.radius) || b.firsts.size() != b.spheres.size() + 1) {
            range(0, static_cast<uint32_t>(b.indices.size()));
            continue;
        }
        // Runs a few hidden members apart are joined: sending their triangles (clipped, depth
        // only) costs less than another draw.
        uint32_t runFirst = 0, runEnd = 0;
        bool open = false;
        for (size_t i = 0; i < b.spheres.size(); ++i) {
            const Vector4& m = b.spheres[i];
            if (!SphereVisible(planes, Vector3(m), m.w))
                continue;
            const uint32_t first = b.firsts[i], end = b.firsts[i + 1];
            if (open && first - runEnd <= kShadowJoinIndices) {
                runEnd = end;
                continue;
            }
            if (open)
                range(runFirst, runEnd);
            runFirst = first;
            runEnd = end;
            open = true;
        }
        if (open)
            range(runFirst, runEnd);
    }
    for (Renderer* r : RenderRegistry::Renderers()) {
        if (!(mask & (1u << static_cast<unsigned>(r->gameObject()->layer()))) || r->translucent())
            continue;
        const Mesh* mesh = r->drawMesh();
        if (!mesh || mesh->triangleCount() == 0 || m_Static.Covers(*r))
            continue;
        const Bounds b = r->bounds();
        if (!SphereVisible(planes, b.center, glm::length(b.extents)))
            continue;
        const Matrix4 mvp = viewProj * r->drawMatrix();
        glUniformMatrix4fv(mvpAt, 1, GL_FALSE, glm::value_ptr(mvp));
        BindMesh(*mesh);
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& idx = mesh->subMeshIndices(s);
            const int batch = m_Static.BatchOf(*r, s);
            if (idx.empty() || r->materialFor(s).IsTransparent() || r->materialFor(s).unlit ||
                (batch >= 0 && !m_Static.batches()[static_cast<size_t>(batch)].drawnAlone))
                continue;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(mesh->gpu().first[static_cast<size_t>(s)]) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += static_cast<int>(idx.size()) / 3;
        }
    }
}

void SceneRenderer::FreeTarget()
{
    if (m_Fbo)
        glDeleteFramebuffers(1, &m_Fbo);
    if (m_ColorRb)
        glDeleteRenderbuffers(1, &m_ColorRb);
    if (m_DepthRb)
        glDeleteRenderbuffers(1, &m_DepthRb);
    m_Fbo = m_ColorRb = m_DepthRb = 0;
    m_FboWidth = m_FboHeight = 0;
}

bool SceneRenderer::EnsureTarget(int width, int height)
{
    if (m_Fbo && width == m_FboWidth && height == m_FboHeight)
        return true;
    FreeTarget();
    glGenFramebuffers(1, &m_Fbo);
    glGenRenderbuffers(1, &m_ColorRb);
    glGenRenderbuffers(1, &m_DepthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthRb);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Warning("[Render] - no offscreen target for the render scale on this device; drawing at full size");
        FreeTarget();
        return false;
    }
    m_FboWidth = width;
    m_FboHeight = height;
    return true;
}

void SceneRenderer::FreeBloom()
{
    if (m_PostFbo) {
        glDeleteFramebuffers(1, &m_PostFbo);
        glDeleteTextures(1, &m_PostColor);
        glDeleteRenderbuffers(1, &m_PostDepth);
        glDeleteFramebuffers(2, m_BloomFbo);
        glDeleteTextures(2, m_BloomTex);
    }
    if (m_EmptyVao)
        glDeleteVertexArrays(1, &m_EmptyVao);
    m_PostFbo = m_PostColor = m_PostDepth = m_EmptyVao = 0;
    m_BloomFbo[0] = m_BloomFbo[1] = m_BloomTex[0] = m_BloomTex[1] = 0;
    m_PostWidth = m_PostHeight = 0;
}

namespace {
GLuint ColorTexture(int width, int height)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}
} // namespace

bool SceneRenderer::EnsureBloom(int width, int height)
{
    if (m_PostFbo && width == m_PostWidth && height == m_PostHeight)
        return true;
    FreeBloom();
    m_PostColor = ColorTexture(width, height);
    glGenRenderbuffers(1, &m_PostDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_PostDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_PostFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_PostFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_PostColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_PostDepth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    m_BloomWidth = std::max(1, width / 4);
    m_BloomHeight = std::max(1, height / 4);
    glGenFramebuffers(2, m_BloomFbo);
    for (int i = 0; i < 2 && ok; ++i) {
        m_BloomTex[i] = ColorTexture(m_BloomWidth, m_BloomHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_BloomFbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_BloomTex[i], 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenVertexArrays(1, &m_EmptyVao);
    if (!ok) {
        Log::Warning("[Render] - no offscreen colour target for bloom on this device; drawing without it");
        FreeBloom();
        m_BloomBroken = true;
        return false;
    }
    m_PostWidth = width;
    m_PostHeight = height;
    return true;
}

// From the finished scene in m_PostColor: bright pass to a quarter size, blur across and
// down, then the composite over the whole window (stretched when the scene was drawn smaller).
void SceneRenderer::DrawBloom(int width, int height, const RenderSettings& settings, RenderStats& stats)
{
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_EmptyVao);
    glActiveTexture(GL_TEXTURE0);
    auto pass = [&](ShaderProgram& p, GLuint target, int w, int h, GLuint source) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
        p.Use();
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(p.Location("u_Src"), 0);
    };
    const auto draw = [&] {
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
    };
    pass(m_BrightPass, m_BloomFbo[0], m_BloomWidth, m_BloomHeight, m_PostColor);
    glUniform2f(m_BrightPass.Location("u_Texel"), 1.f / static_cast<float>(m_PostWidth), 1.f / static_cast<float>(m_PostHeight));
    glUniform1f(m_BrightPass.Location("u_Threshold"), Math::Clamp01(settings.bloomThreshold));
    draw();
    pass(m_BlurPass, m_BloomFbo[1], m_BloomWidth, m_BloomHeight, m_BloomTex[0]);
    glUniform2f(m_BlurPass.Location("u_Step"), 1.f / static_cast<float>(m_BloomWidth), 0.f);
    draw();
    pass(m_BlurPass, m_BloomFbo[0], m_BloomWidth, m_BloomHeight, m_BloomTex[1]);
    glUniform2f(m_BlurPass.Location("u_Step"), 0.f, 1.f / static_cast<float>(m_BloomHeight));
    draw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    m_Composite.Use();
    glBindTexture(GL_TEXTURE_2D, m_PostColor);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_BloomTex[0]);
    glUniform1i(m_Composite.Location("u_Scene"), 0);
    glUniform1i(m_Composite.Location("u_Bloom"), 1);
    glUniform1f(m_Composite.Location("u_Intensity"), std::clamp(settings.bloomIntensity, 0.f, 2.f));
    glUniform2f(m_Composite.Location("u_Grain"), std::clamp(settings.grain, 0.f, 0.5f), static_cast<float>(m_FrameNumber % 64));
    glUniform1f(m_Composite.Location("u_Brightness"), Render::Brightness());
    draw();
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // The canvas tests depth against nothing, but a later camera-free pass expects a clear one.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::RenderFrame(int width, int height, const RenderSettings& settings, RenderStats& stats, float scale)
{
    ++m_FrameNumber;
    m_Static.SetEnabled(Render::StaticBatching() && !m_BatchingBroken);
    m_Static.Update();
    RenderShadowMap(0, width, height, stats);
    scale = std::clamp(scale, 0.25f, 1.f);
    const int sw = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
    if (!m_BloomBroken && Render::Bloom() && settings.bloomIntensity > 0.f && EnsureBloom(sw, sh)) {
        m_PostFrame = true;
        glBindFramebuffer(GL_FRAMEBUFFER, m_PostFbo);
        RenderCameras(sw, sh, settings, stats);
        m_PostFrame = false;
        DrawBloom(width, height, settings, stats);
        return;
    }
    if (scale < 1.f && (sw < width || sh < height) && EnsureTarget(sw, sh)) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
        RenderCameras(sw, sh, settings, stats);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The canvas tests depth against nothing, but a later camera-free pass expects a clear one.
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    RenderCameras(width, height, settings, stats);
}

void SceneRenderer::RenderCameras(int width, int height, const RenderSettings& settings, RenderStats& stats)
{
    glDisable(GL_SCISSOR_TEST);
    std::vector<Camera*> cams = Camera::allCameras();
    if (cams.empty()) {
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (Camera* cam : cams)
        RenderCamera(*cam, width, height, settings, stats);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

int SceneRenderer::ChooseLights(const Vector3& centre, const Vector3& extents)
{
    std::array<std::pair<float, Light*>, kMaxLights> best{};
    int count = 0;
    for (Light* l : m_ActiveLights) {
        float w = l->Influence(centre, extents);
        if (w <= 0.f)
            continue;
        if (count < kMaxLights) {
            best[static_cast<size_t>(count++)] = {w, l};
        } else {
            auto weakest = std::min_element(best.begin(), best.end(), [](auto& a, auto& b) { return a.first < b.first; });
            if (w > weakest->first)
                *weakest = {w, l};
        }
    }
    // Same lights in the same order share a set: fewer uniform uploads. At most 8 entries: an
    // insertion sort (GCC 12 misreads std::sort's bounds on a fixed array at -O2).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && best[static_cast<size_t>(j)].second < best[static_cast<size_t>(j - 1)].second; --j)
            std::swap(best[static_cast<size_t>(j)], best[static_cast<size_t>(j - 1)]);
    std::array<Light*, kMaxLights> set{};
    for (int i = 0; i < count; ++i)
        set[static_cast<size_t>(i)] = best[static_cast<size_t>(i)].second;
    return InternLightSet(set, count, ShadowReach(centre, glm::length(extents)));
}

unsigned SceneRenderer::ShadowReach(const Vector3& centre, float radius) const
{
    unsigned reach = 0;
    for (int k = 0; k < m_ShadowCount; ++k)
        if (SphereVisible(m_ShadowPlanes[static_cast<size_t>(k)], centre, radius))
            reach |= 1u << static_cast<unsigned>(k);
    return reach;
}

int SceneRenderer::InternLightSet(const std::array<Light*, kMaxLights>& set, int count, unsigned reach)
{
    for (size_t i = 0; i < m_LightSets.size(); ++i)
        if (m_LightCounts[i] == count && m_SetReach[i] == reach && m_LightSets[i] == set)
            return static_cast<int>(i);
    m_LightSets.push_back(set);
    m_LightCounts.push_back(count);
    m_SetReach.push_back(reach);
    // Which of its lights cast this frame (their maps were drawn before any camera) where the
    // draw can be in their light's frustum.
    SetShadows cast;
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < m_ShadowCount; ++k)
            if ((reach & (1u << static_cast<unsigned>(k))) && set[static_cast<size_t>(i)] == m_ShadowCasters[static_cast<size_t>(k)]) {
                cast.light[static_cast<size_t>(cast.count)] = i;
                cast.map[static_cast<size_t>(cast.count++)] = k;
            }
    m_SetShadows.push_back(cast);
    return static_cast<int>(m_LightSets.size()) - 1;
}

// Every light that reaches one of the batch's members, as each would choose on its own (a
// light that reaches none of them cannot reach its pixels, so leaving it out adds nothing).
// -1 when more than 8 do: the members then choose their own.
int SceneRenderer::ChooseBatchLights(const StaticBatches::Batch& b)
{
    std::array<Light*, kMaxLights> set{};
    int count = 0;
    for (Light* l : m_ActiveLights) {
        if (l->Influence(b.bounds.center, b.bounds.extents) <= 0.f)
            continue;
        bool reaches = false;
        for (size_t i = 0; i < b.spheres.size() && i < b.extents.size() && !reaches; ++i)
            reaches = l->Influence(Vector3(b.spheres[i]), b.extents[i]) > 0.f;
        if (!reaches)
            continue;
        if (count == kMaxLights)
            return -1;
        set[static_cast<size_t>(count++)] = l;
    }
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && set[static_cast<size_t>(j)] < set[static_cast<size_t>(j - 1)]; --j)
            std::swap(set[static_cast<size_t>(j)], set[static_cast<size_t>(j - 1)]);
    return InternLightSet(set, count, ShadowReach(b.bounds.center, b.radius));
}

void SceneRenderer::RenderCamera(Camera& cam, int width, int height, const RenderSettings& settings, RenderStats& stats)
{
    const Vector4 rect = glm::clamp(cam.rect(), Vector4(0.f), Vector4(1.f));
    const int vx = static_cast<int>(rect.x * static_cast<float>(width) + 0.5f);
    const int vy = static_cast<int>(rect.y * static_cast<float>(height) + 0.5f);
    const int vw = std::max(1, static_cast<int>(rect.z * static_cast<float>(width) + 0.5f));
    const int vh = std::max(1, static_cast<int>(rect.w * static_cast<float>(height) + 0.5f));
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags()) {
    case CameraClearFlags::Skybox:
        glClearColor(settings.sky.r, settings.sky.g, settings.sky.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor: {
        Color c = cam.backgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    const Vector3 camPos = cam.transform()->position();
    const Quaternion camRot = cam.transform()->rotation();
    const Vector3 fwd = camRot * Math::Forward(), right = camRot * Math::Right(), up = camRot * Math::Up();
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const float n = std::max(cam.nearClipPlane(), 1e-4f);
    const float f = std::max(cam.farClipPlane(), n + 1e-3f);
    const Matrix4 proj = glm::perspective(std::clamp(cam.fieldOfView(), 1.f, 179.f) * Math::Deg2Rad, aspect, n, f);
    const Matrix4 viewProj = proj * cam.worldToCameraMatrix();
    const auto planes = FrustumPlanes(viewProj);

    m_ActiveLights = RenderRegistry::Lights();
    m_LightSets.clear();
    m_LightCounts.clear();
    m_SetShadows.clear();
    m_SetReach.clear();
    m_BoundLightSet = -2;
    m_Items.clear();
    m_BatchItems.clear();
    const unsigned mask = static_cast<unsigned>(cam.cullingMask());
    // A batch is drawn whole when every light reaching it fits in one set: then each member
    // gets every light that reaches its pixels, as on its own (the others add exactly 0).
    // Otherwise its members are drawn one by one with their own sets.
    auto& batches = m_Static.batches();
    for (StaticBatches::Batch& b : batches) {
        b.drawnAlone = false;
        if (!(mask & (1u << static_cast<unsigned>(b.layer))) || b.indices.empty() || !SphereVisible(planes, b.bounds.center, b.radius))
            continue;
        const int lightSet = b.unlit ? -1 : ChooseBatchLights(b);
        if (!b.unlit && lightSet < 0) {
            b.drawnAlone = true;
            continue;
        }
        ++stats.renderers;
        m_BatchItems.push_back({static_cast<int>(&b - batches.data()), lightSet, Math::Dot(b.bounds.center - camPos, fwd)});
    }
    for (Renderer* r : RenderRegistry::Renderers()) {
        if (!(mask & (1u << static_cast<unsigned>(r->gameObject()->layer()))))
            continue;
        if (m_Static.Covers(*r))
            continue;
        r->PrepareForCamera(camPos, right, up);
        const Mesh* mesh = r->drawMesh();
        if (!mesh || mesh->triangleCount() == 0)
            continue;
        const Bounds b = r->bounds();
        const float radius = glm::length(b.extents);
        if (!SphereVisible(planes, b.center, radius))
            continue;
        ++stats.renderers;
        const float depth = Math::Dot(b.center - camPos, fwd);
        int lightSet = -1;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->subMeshIndices(s).empty())
                continue;
            const int batch = m_Static.BatchOf(*r, s);
            if (batch >= 0 && !batches[static_cast<size_t>(batch)].drawnAlone)
                continue;
            const Material& m = r->materialFor(s);
            const bool transparent = m.IsTransparent() || r->translucent();
            if (!m.unlit && lightSet < 0)
                lightSet = ChooseLights(b.center, b.extents);
            m_Items.push_back({r, mesh, &m, s, m.unlit ? -1 : lightSet, depth, transparent});
        }
    }
    auto mid = std::stable_partition(m_Items.begin(), m_Items.end(), [](const DrawItem& d) { return !d.transparent; });
    std::stable_sort(m_Items.begin(), mid, [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::stable_sort(mid, m_Items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // Merged still geometry first (the big occluders, front to back), then the rest.
    std::sort(m_BatchItems.begin(), m_BatchItems.end(), [](const BatchItem& a, const BatchItem& b) { return a.depth < b.depth; });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Every variant a draw may pick gets this camera's uniforms up front; a draw then only
    // switches programs (Select).
    const auto prepare = [&](ShaderProgram& plain, std::array<ShaderProgram, kMaxShadowMaps>& shadowed) {
        SetCameraUniforms(plain, viewProj, camPos, settings, vx, vy, vw, vh);
        for (int n = 0; n < m_ShadowCount; ++n)
            SetCameraUniforms(shadowed[static_cast<size_t>(n)], viewProj, camPos, settings, vx, vy, vw, vh);
    };
    // The player's brightness goes into this camera's draws unless it is 1 or the bloom's
    // composite applies it.
    m_Active = &m_Variants[0];
    if (!m_PostFrame && Render::Brightness() != 1.f) {
        Variants& bright = m_Variants[1];
        if (!bright.tried) {
            std::string why;
            if (!BuildVariants(bright, "#define BRIGHTNESS 1\n", why))
                Log::Warningf("[Render] - the brightness setting cannot be applied on this device: {}", why);
        }
        if (bright.built)
            m_Active = &bright;
    }
    m_Shader = nullptr;
    if (!m_BatchItems.empty())
        DrawOccluders(mask, viewProj, stats);
    if (!m_BatchItems.empty()) {
        prepare(m_Active->batched, m_Active->batchedShadowed);
        for (const BatchItem& item : m_BatchItems)
            DrawBatch(item, stats);
    }
    prepare(m_Active->plain, m_Active->shadowed);
    for (const DrawItem& item : m_Items)
        Draw(item, stats);
}

void SceneRenderer::DrawOccluders(unsigned mask, const Matrix4& viewProj, RenderStats& stats)
{
    if (m_DepthShader.id() == 0)
        return;
    const auto& batches = m_Static.batches();
    bool used = false;
    for (StaticBatches::Occluders& o : m_Static.occluders()) {
        if (!(mask & (1u << static_cast<unsigned>(o.layer))) || o.indices.empty())
            continue;
        // A batch this camera draws member by member draws through each member's own matrix,
        // whose depths may differ in the last bit from the merged positions: no depth pass then.
        if (std::any_of(o.batches.begin(), o.batches.end(), [&](int b) { return batches[static_cast<size_t>(b)].drawnAlone; }))
            continue;
        if (!used) {
            used = true;
            m_DepthShader.Use();
            glUniformMatrix4fv(m_DepthShader.Location("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glFrontFace(GL_CW);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        m_Static.Bind(o);
        const auto count = static_cast<GLsizei>(o.indices.size());
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }
    if (used)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneRenderer::Select(bool batched, int lightSet)
{
    const int n = lightSet >= 0 ? m_SetShadows[static_cast<size_t>(lightSet)].count : 0;
    Variants& v = *m_Active;
    ShaderProgram* p = n == 0 ? (batched ? &v.batched : &v.plain) : &(batched ? v.batchedShadowed : v.shadowed)[static_cast<size_t>(n - 1)];
    if (p == m_Shader)
        return;
    m_Shader = p;
    m_Shader->Use();
    m_BoundLightSet = -2;
}

void SceneRenderer::SetCameraUniforms(ShaderProgram& shader, const Matrix4& viewProj, const Vector3& camPos,
                                      const RenderSettings& settings, int vx, int vy, int vw, int vh)
{
    shader.Use();
    glUniformMatrix4fv(shader.Location("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(shader.Location("u_CameraPos"), camPos.x, camPos.y, camPos.z);
    const Vector3 ambient = Linear(settings.ambient);
    glUniform3f(shader.Location("u_Ambient"), ambient.x, ambient.y, ambient.z);
    const Color fog = settings.FogColorAt(camPos);
    glUniform3f(shader.Location("u_FogColor"), fog.r, fog.g, fog.b);
    glUniform4f(shader.Location("u_Grade"), std::clamp(settings.exposure, 0.1f, 8.f), Math::Clamp01(settings.vignette),
                m_PostFrame ? 0.f : std::clamp(settings.grain, 0.f, 0.5f), static_cast<float>(m_FrameNumber % 64));
    glUniform4f(shader.Location("u_Screen"), static_cast<float>(vx), static_cast<float>(vy), 1.f / static_cast<float>(vw),
                1.f / static_cast<float>(vh));
    glUniform3f(shader.Location("u_Fog"), settings.fogStart, settings.fogEnd, settings.fog ? 1.f : 0.f);
    glUniform1f(shader.Location("u_Brightness"), Render::Brightness()); // read by the brightness variants only
    glUniform1i(shader.Location("u_MainTex"), 0);
    glUniform1i(shader.Location("u_MainTexArray"), 0);
    glUniform1i(shader.Location("u_ShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_ShadowCount > 0 ? m_ShadowTex : 0);
    glActiveTexture(GL_TEXTURE0);
    m_Shader = nullptr; // whichever Select picks next is made current again
}

void SceneRenderer::DrawBatch(const BatchItem& item, RenderStats& stats)
{
    StaticBatches::Batch& b = m_Static.batches()[static_cast<size_t>(item.batch)];
    Select(true, b.unlit ? -1 : item.lightSet);
    glUniform1i(m_Shader->Location("u_Unlit"), b.unlit ? 1 : 0);
    glUniform1i(m_Shader->Location("u_Additive"), 0);
    if (!b.unlit)
        UploadLights(item.lightSet);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW); // mirrored members were turned round when merged
    if (b.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    m_Static.Bind(b);
    const auto count = static_cast<GLsizei>(b.indices.size());
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += count / 3;
}

void SceneRenderer::UploadLights(int lightSet)
{
    if (lightSet == m_BoundLightSet)
        return;
    m_BoundLightSet = lightSet;
    int count = lightSet >= 0 ? m_LightCounts[static_cast<size_t>(lightSet)] : 0;
    Vector4 pos[kMaxLights], dir[kMaxLights], col[kMaxLights], spot[kMaxLights];
    Vector3 boxMin[kMaxLights], boxMax[kMaxLights];
    for (int i = 0; i < count; ++i) {
        const Light* l = m_LightSets[static_cast<size_t>(lightSet)][static_cast<size_t>(i)];
        const Transform* t = l->transform();
        const float type = l->type() == LightType::Spot ? 0.f : l->type() == LightType::Directional ? 1.f : 2.f;
        pos[i] = Vector4(t->position(), type);
        dir[i] = Vector4(Math::Normalize(t->forward()), std::max(l->range(), 0.f));
        const float k = std::max(l->intensity(), 0.f);
        col[i] = Vector4(Linear(l->color()) * k, 1.f);
        const float half = 0.5f * std::clamp(l->spotAngle(), 1.f, 179.f) * Math::Deg2Rad;
        // A blend read from data is not clamped on the way in.
        const float blend = std::clamp(l->spotBlend(), 0.01f, 1.f);
        spot[i] = Vector4(std::cos(half), std::cos(half * (1.f - blend)), 0.f, 0.f);
        if (l->RoomBox(boxMin[i], boxMax[i])) {
            // A room thinner than two fades keeps its middle, where the light is then 1.
            const Vector3 mid = (boxMin[i] + boxMax[i]) * 0.5f;
            boxMin[i] = glm::min(boxMin[i] + Vector3(Light::kRoomSlack), mid);
            boxMax[i] = glm::max(boxMax[i] - Vector3(Light::kRoomSlack), mid);
        } else {
            boxMin[i] = Vector3(-1e30f);
            boxMax[i] = Vector3(1e30f);
        }
    }
    const SetShadows none;
    const SetShadows& cast = lightSet >= 0 ? m_SetShadows[static_cast<size_t>(lightSet)] : none;
    if (cast.count > 0) {
        GLint light[kMaxShadowMaps];
        float tile[kMaxShadowMaps];
        Matrix4 matrix[kMaxShadowMaps];
        Vector3 at[kMaxShadowMaps];
        for (int j = 0; j < cast.count; ++j) {
            const auto k = static_cast<size_t>(cast.map[static_cast<size_t>(j)]);
            light[j] = cast.light[static_cast<size_t>(j)];
            tile[j] = static_cast<float>(k);
            matrix[j] = m_ShadowMatrices[k];
            at[j] = m_ShadowCasters[k]->transform()->position();
        }
        glUniform1iv(m_Shader->Location("u_ShadowLight"), cast.count, light);
        glUniform1fv(m_Shader->Location("u_ShadowTile"), cast.count, tile);
        glUniformMatrix4fv(m_Shader->Location("u_ShadowMatrix"), cast.count, GL_FALSE, glm::value_ptr(matrix[0]));
        glUniform3fv(m_Shader->Location("u_ShadowPos"), cast.count, glm::value_ptr(at[0]));
    }
    glUniform1i(m_Shader->Location("u_LightCount"), count);
    if (count > 0) {
        glUniform4fv(m_Shader->Location("u_LightPos"), count, glm::value_ptr(pos[0]));
        glUniform4fv(m_Shader->Location("u_LightDir"), count, glm::value_ptr(dir[0]));
        glUniform4fv(m_Shader->Location("u_LightColor"), count, glm::value_ptr(col[0]));
        glUniform4fv(m_Shader->Location("u_LightSpot"), count, glm::value_ptr(spot[0]));
        glUniform3fv(m_Shader->Location("u_LightBoxMin"), count, glm::value_ptr(boxMin[0]));
        glUniform3fv(m_Shader->Location("u_LightBoxMax"), count, glm::value_ptr(boxMax[0]));
    }
}

void SceneRenderer::Draw(const DrawItem& item, RenderStats& stats)
{
    const Material& m = *item.material;
    Select(false, m.unlit ? -1 : item.lightSet);
    const Matrix4 model = item.renderer->drawMatrix();
    const glm::mat3 m3(model);
    const float det = glm::determinant(m3);
    const glm::mat3 normalMatrix = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
    glUniformMatrix4fv(m_Shader->Location("u_Model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(m_Shader->Location("u_NormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(m_Shader->Location("u_Color"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(m_Shader->Location("u_Emission"), m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
    glUniform2f(m_Shader->Location("u_Specular"), Math::Clamp01(m.specular), std::clamp(m.shininess, 1.f, 256.f));
    glUniform4f(m_Shader->Location("u_UvTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glUniform1i(m_Shader->Location("u_Unlit"), m.unlit ? 1 : 0);
    glUniform1i(m_Shader->Location("u_Additive"), m.blend == BlendMode::Additive ? 1 : 0);
    if (!m.unlit)
        UploadLights(item.lightSet);

    if (item.transparent) {
        glEnable(GL_BLEND);
        if (m.blend == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Clockwise is front as the viewer sees it; a mirroring transform turns that round. Set for
    // double-sided materials too: the shader turns back faces' normals by it.
    glFrontFace(det < 0.f ? GL_CCW : GL_CW);
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    BindTexture(m.mainTexture.get());
    BindMesh(*item.mesh);
    const GpuMesh& gpu = item.mesh->gpu();
    const auto count = static_cast<GLsizei>(item.mesh->subMeshIndices(item.subMesh).size());
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(gpu.first[static_cast<size_t>(item.subMesh)]) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += count / 3;
}

void SceneRenderer::BindMesh(const Mesh& mesh)
{
    GpuMesh& gpu = mesh.gpu();
    const uint64_t gen = GpuContext::Generation();
    if (gpu.generation != gen) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        gpu.generation = gen;
        gpu.version = 0;
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, nrm)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, col)));
    } else {
        glBindVertexArray(gpu.vao);
    }
    if (gpu.version == mesh.version())
        return;
    gpu.version = mesh.version();
    const auto& p = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    std::vector<Vertex> verts(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector3 nn = i < nrm.size() ? nrm[i] : Vector3(0.f, 1.f, 0.f);
        const Vector2 t = i < uv.size() ? uv[i] : Vector2(0.f);
        const Color c = i < col.size() ? col[i] : Color::White();
        verts[i] = {{p[i].x, p[i].y, p[i].z}, {nn.x, nn.y, nn.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}};
    }
    std::vector<uint32_t> indices;
    gpu.first.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        gpu.first.push_back(static_cast<uint32_t>(indices.size()));
        const auto& sub = mesh.subMeshIndices(s);
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_DYNAMIC_DRAW);
}

void SceneRenderer::BindTexture(const Texture2D* tex)
{
    if (!tex)
        tex = Texture2D::White().get();
    GpuTexture& gpu = tex->gpu();
    const uint64_t gen = GpuContext::Generation();
    if (gpu.generation != gen) {
        glGenTextures(1, &gpu.id);
        gpu.generation = gen;
        gpu.version = 0;
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    if (gpu.version == tex->version())
        return;
    gpu.version = tex->version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    const bool point = tex->filterMode == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = tex->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace Platform
