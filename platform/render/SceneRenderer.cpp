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

namespace Platform {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_ViewProj;
uniform vec4 u_UvTransform; // xy scale, zw offset
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Uv = a_Uv * u_UvTransform.xy + u_UvTransform.zw;
    v_Color = a_Color;
    gl_Position = u_ViewProj * world;
}
)";

// World-space lighting (handedness does not matter to dot products). Lights: w of u_LightPos is
// the type (0 spot, 1 directional, 2 point); u_LightDir.xyz is where the light shines, .w its
// range; u_LightSpot.xy the cosines of the outer and inner half-angles.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform vec3 u_Emission;
uniform vec2 u_Specular; // strength, shininess
uniform int u_Unlit;
uniform int u_Additive;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPos;
uniform vec3 u_FogColor;
uniform vec3 u_Fog; // start, end, on
uniform int u_LightCount;
uniform vec4 u_LightPos[8];
uniform vec4 u_LightDir[8];
uniform vec4 u_LightColor[8];
uniform vec4 u_LightSpot[8];
uniform float u_Brightness; // the player's setting: 1 / gamma of the lit colour
out vec4 o_Color;
void main() {
    vec4 base = texture(u_MainTex, v_Uv) * u_Color * v_Color;
    vec3 rgb = base.rgb;
    if (u_Unlit == 0) {
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing) n = -n;
        vec3 toEye = normalize(u_CameraPos - v_WorldPos);
        vec3 diffuse = u_Ambient;
        vec3 highlight = vec3(0.0);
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
            }
            float ndl = max(dot(n, l), 0.0);
            diffuse += u_LightColor[i].rgb * (ndl * att);
            if (ndl > 0.0) {
                vec3 h = normalize(l + toEye);
                highlight += u_LightColor[i].rgb * (pow(max(dot(n, h), 0.0), u_Specular.y) * u_Specular.x * att);
            }
        }
        rgb = base.rgb * diffuse + highlight;
    }
    rgb += u_Emission;
    if (u_Fog.z > 0.5) {
        float d = length(u_CameraPos - v_WorldPos);
        float f = clamp((u_Fog.y - d) / max(u_Fog.y - u_Fog.x, 1e-4), 0.0, 1.0);
        rgb = u_Additive == 1 ? rgb * f : mix(u_FogColor, rgb, f);
    }
    rgb = pow(max(rgb, vec3(0.0)), vec3(1.0 / u_Brightness));
    o_Color = vec4(rgb, base.a);
}
)";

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

bool SphereVisible(const std::array<Vector4, 6>& planes, const Vector3& c, float r)
{
    for (const auto& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -r)
            return false;
    return true;
}

} // namespace

bool SceneRenderer::Init(std::string& error) { return m_Shader.Build(kVertex, kFragment, error); }

SceneRenderer::~SceneRenderer() { FreeTarget(); }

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

void SceneRenderer::RenderFrame(int width, int height, const RenderSettings& settings, RenderStats& stats, float scale)
{
    scale = std::clamp(scale, 0.25f, 1.f);
    const int sw = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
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

int SceneRenderer::ChooseLights(const Vector3& centre, float radius)
{
    std::array<std::pair<float, Light*>, kMaxLights> best{};
    int count = 0;
    for (Light* l : m_ActiveLights) {
        float w = l->Influence(centre, radius);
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
    for (size_t i = 0; i < m_LightSets.size(); ++i)
        if (m_LightCounts[i] == count && m_LightSets[i] == set)
            return static_cast<int>(i);
    m_LightSets.push_back(set);
    m_LightCounts.push_back(count);
    return static_cast<int>(m_LightSets.size()) - 1;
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
    m_BoundLightSet = -2;
    m_Items.clear();
    const unsigned mask = static_cast<unsigned>(cam.cullingMask());
    for (Renderer* r : RenderRegistry::Renderers()) {
        if (!(mask & (1u << static_cast<unsigned>(r->gameObject()->layer()))))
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
            const Material& m = r->materialFor(s);
            const bool transparent = m.IsTransparent() || r->translucent();
            if (!m.unlit && lightSet < 0)
                lightSet = ChooseLights(b.center, radius);
            m_Items.push_back({r, mesh, &m, s, m.unlit ? -1 : lightSet, depth, transparent});
        }
    }
    auto mid = std::stable_partition(m_Items.begin(), m_Items.end(), [](const DrawItem& d) { return !d.transparent; });
    std::stable_sort(m_Items.begin(), mid, [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::stable_sort(mid, m_Items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    m_Shader.Use();
    glUniformMatrix4fv(m_Shader.Location("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(m_Shader.Location("u_CameraPos"), camPos.x, camPos.y, camPos.z);
    glUniform3f(m_Shader.Location("u_Ambient"), settings.ambient.r, settings.ambient.g, settings.ambient.b);
    glUniform3f(m_Shader.Location("u_FogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glUniform3f(m_Shader.Location("u_Fog"), settings.fogStart, settings.fogEnd, settings.fog ? 1.f : 0.f);
    glUniform1f(m_Shader.Location("u_Brightness"), Render::Brightness());
    glUniform1i(m_Shader.Location("u_MainTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (const DrawItem& item : m_Items)
        Draw(item, stats);
}

void SceneRenderer::UploadLights(int lightSet)
{
    if (lightSet == m_BoundLightSet)
        return;
    m_BoundLightSet = lightSet;
    int count = lightSet >= 0 ? m_LightCounts[static_cast<size_t>(lightSet)] : 0;
    Vector4 pos[kMaxLights], dir[kMaxLights], col[kMaxLights], spot[kMaxLights];
    for (int i = 0; i < count; ++i) {
        const Light* l = m_LightSets[static_cast<size_t>(lightSet)][static_cast<size_t>(i)];
        const Transform* t = l->transform();
        const float type = l->type() == LightType::Spot ? 0.f : l->type() == LightType::Directional ? 1.f : 2.f;
        pos[i] = Vector4(t->position(), type);
        dir[i] = Vector4(Math::Normalize(t->forward()), std::max(l->range(), 0.f));
        const float k = std::max(l->intensity(), 0.f);
        col[i] = Vector4(l->color().r * k, l->color().g * k, l->color().b * k, 1.f);
        const float half = 0.5f * std::clamp(l->spotAngle(), 1.f, 179.f) * Math::Deg2Rad;
        // A blend read from data is not clamped on the way in.
        const float blend = std::clamp(l->spotBlend(), 0.01f, 1.f);
        spot[i] = Vector4(std::cos(half), std::cos(half * (1.f - blend)), 0.f, 0.f);
    }
    glUniform1i(m_Shader.Location("u_LightCount"), count);
    if (count > 0) {
        glUniform4fv(m_Shader.Location("u_LightPos"), count, glm::value_ptr(pos[0]));
        glUniform4fv(m_Shader.Location("u_LightDir"), count, glm::value_ptr(dir[0]));
        glUniform4fv(m_Shader.Location("u_LightColor"), count, glm::value_ptr(col[0]));
        glUniform4fv(m_Shader.Location("u_LightSpot"), count, glm::value_ptr(spot[0]));
    }
}

void SceneRenderer::Draw(const DrawItem& item, RenderStats& stats)
{
    const Material& m = *item.material;
    const Matrix4 model = item.renderer->drawMatrix();
    const glm::mat3 m3(model);
    const float det = glm::determinant(m3);
    const glm::mat3 normalMatrix = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
    glUniformMatrix4fv(m_Shader.Location("u_Model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(m_Shader.Location("u_NormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(m_Shader.Location("u_Color"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(m_Shader.Location("u_Emission"), m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
    glUniform2f(m_Shader.Location("u_Specular"), Math::Clamp01(m.specular), std::clamp(m.shininess, 1.f, 256.f));
    glUniform4f(m_Shader.Location("u_UvTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glUniform1i(m_Shader.Location("u_Unlit"), m.unlit ? 1 : 0);
    glUniform1i(m_Shader.Location("u_Additive"), m.blend == BlendMode::Additive ? 1 : 0);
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
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Clockwise is front as the viewer sees it; a mirroring transform turns that round.
        glFrontFace(det < 0.f ? GL_CCW : GL_CW);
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
