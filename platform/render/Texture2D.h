#pragma once
// An RGBA8 image used as a texture. Plain pixel data, usable headless; the renderer uploads a
// GPU copy (with mipmaps) on first use and after Apply(). Pixel (0, 0) is the bottom-left
// corner, as texture coordinates (0, 0) are. Shared through std::shared_ptr.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

struct GpuTexture {
    unsigned id = 0;
    uint64_t generation = 0; // GpuContext generation
    uint64_t version = 0;    // Texture2D::version() uploaded
};

class Texture2D {
public:
    // Transparent black pixels; width and height clamp to 1..8192.
    Texture2D(int width, int height);
    ~Texture2D();
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D&) = delete;

    static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<Color32> pixels);
    // Pixels made by `fill` (given width * height entries, bottom row first) on their first read:
    // the renderer's upload, GetPixel, pixels(). A headless run that never draws never makes them.
    static std::shared_ptr<Texture2D> Deferred(int width, int height, std::function<void(std::vector<Color32>&)> fill);
    // A PNG (or any stb_image format) under the content root, e.g. "textures/door.png".
    // Null, with an error naming the file, when the path is refused or the file unreadable.
    static std::shared_ptr<Texture2D> Load(std::string_view contentPath);
    // 1 x 1 opaque white, what materials without a texture sample.
    static std::shared_ptr<Texture2D> White();

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    const std::string& name() const { return m_Name; }
    void setName(std::string n) { m_Name = std::move(n); }

    // Coordinates wrap (Repeat) or clamp, like sampling does.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Bottom row first, width * height entries; a wrong length is refused (false, logged).
    bool SetPixels(std::vector<Color32> pixels);
    const std::vector<Color32>& pixels() const
    {
        Realize();
        return m_Pixels;
    }
    // Runs `more` over the pixels after the ones they are made from: at once when they exist,
    // otherwise chained after the deferred fill (so a headless run still makes none).
    void ThenFill(std::function<void(std::vector<Color32>&)> more);
    // True until a deferred texture's pixels have been made (again, after DropPixels).
    bool isDeferred() const { return static_cast<bool>(m_Fill); }
    // Frees the CPU copy once the GPU holds the pixels, when they can be made again from the
    // recipe they came from (a deferred texture nobody edited since): the next read, a lost
    // context's upload among them, remakes the same pixels. Pixels loaded from a file or set by
    // hand stay, since nothing could make them again.
    void DropPixels() const;
    // Marks the pixels changed: the GPU copy is refreshed on the next draw.
    void Apply() { ++m_Version; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    uint64_t version() const { return m_Version; }
    GpuTexture& gpu() const { return m_Gpu; }

private:
    int Index(int x, int y) const;
    void Realize() const
    {
        if (m_Fill)
            MakeDeferredPixels();
    }
    void MakeDeferredPixels() const;
    std::string m_Name;
    int m_Width;
    int m_Height;
    mutable std::vector<Color32> m_Pixels; // empty while m_Fill waits
    mutable std::function<void(std::vector<Color32>&)> m_Fill;
    // What the present pixels were made from; null once they are edited by hand.
    mutable std::function<void(std::vector<Color32>&)> m_Recipe;
    uint64_t m_Version = 1;
    mutable GpuTexture m_Gpu;
};

} // namespace Platform
