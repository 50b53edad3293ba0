/*
 * Turns a UI image's content path into a GL texture handle. Resolve() looks in g_Cache, loads on a
 * miss, and uploads when the context or the texture's version has changed. It makes GL calls, so
 * the context must be current while the canvas draws.
 */
#include "platform/render/UiTextures.h"

#include "platform/render/GpuContext.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UI.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Platform {

namespace {

std::unordered_map<std::string, std::shared_ptr<Texture2D>> g_Cache; // null: could not be loaded

void* Resolve(const std::string& path)
{
    auto it = g_Cache.find(path);
    if (it == g_Cache.end())
        it = g_Cache.emplace(path, Texture2D::Load(path)).first; // Load logs a failure once
    Texture2D* tex = it->second.get();
    if (!tex)
        return nullptr;
    GpuTexture& gpu = tex->gpu();
    const uint64_t gen = GpuContext::Generation();
    if (gen == 0)
        return nullptr;
    // An id from an earlier context means nothing in this one. Version 0 forces the upload below,
    // since texture versions start at 1.
    if (gpu.generation != gen) {
        glGenTextures(1, &gpu.id);
        gpu.generation = gen;
        gpu.version = 0;
    }
    if (gpu.version != tex->version()) {
        gpu.version = tex->version();
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped so that linear filtering does not blend in the opposite edge of the picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return reinterpret_cast<void*>(static_cast<uintptr_t>(gpu.id));
}

} // namespace

void UiTextures::Install() { UI::SetTextureResolver(Resolve); }

void UiTextures::Uninstall()
{
    UI::SetTextureResolver(nullptr);
    // Failed paths are forgotten too, so they are tried again after the next Install().
    g_Cache.clear();
}

int UiTextures::CachedCount() { return static_cast<int>(g_Cache.size()); }

} // namespace Platform
