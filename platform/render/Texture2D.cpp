/*
 * Holds an image's CPU pixels and tracks whether they can be made again. A waiting m_Fill means
 * there are no pixels yet; the first read runs it and keeps it as m_Recipe, and DropPixels() turns
 * the recipe back into a waiting fill. Edits through SetPixel() or SetPixels() discard the recipe,
 * because rerunning it would lose them. Changes to existing pixels raise m_Version, which an
 * uploader compares with the version it last sent.
 */
#include "platform/render/Texture2D.h"

#include <climits>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/GpuContext.h"
#include "platform/resources/Resources.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <algorithm>

namespace Platform {

// m_Pixels is sized from the clamped members, which works because they are declared before it.
Texture2D::Texture2D(int width, int height)
    : m_Width(std::clamp(width, 1, 8192)), m_Height(std::clamp(height, 1, 8192)),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), Color32{0, 0, 0, 0})
{
}

// Reading o.pixels() makes a deferred source's pixels now. The copy gets no recipe, so
// DropPixels() leaves it alone, and it starts with its own empty GPU record.
Texture2D::Texture2D(const Texture2D& o)
    : filterMode(o.filterMode), wrapMode(o.wrapMode), m_Name(o.m_Name), m_Width(o.m_Width), m_Height(o.m_Height),
      m_Pixels(o.pixels())
{
}

Texture2D::~Texture2D()
{
    if (GpuContext::IsLive(m_Gpu.generation))
        glDeleteTextures(1, &m_Gpu.id);
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<Color32> pixels)
{
    auto t = std::make_shared<Texture2D>(width, height);
    // The count is checked against the clamped size: 9000 x 1 with 9000 pixels returns null, since
    // the width became 8192.
    if (!t->SetPixels(std::move(pixels)))
        return nullptr;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height, std::function<void(std::vector<Color32>&)> fill)
{
    auto t = std::make_shared<Texture2D>(width, height);
    if (fill) {
        t->m_Pixels.clear();
        t->m_Pixels.shrink_to_fit();
        t->m_Fill = std::move(fill);
    }
    return t;
}

void Texture2D::ThenFill(std::function<void(std::vector<Color32>&)> more)
{
    if (!more)
        return;
    if (!m_Fill) {
        // Wrapped before `more` runs below, and with a copy of it, since it is still needed for
        // the present pixels.
        if (m_Recipe) // the pixels stay remakeable: the recipe now ends with `more` too
            m_Recipe = [first = std::move(m_Recipe), then = more](std::vector<Color32>& px) {
                first(px);
                then(px);
            };
        more(m_Pixels);
        Apply();
        return;
    }
    m_Fill = [first = std::move(m_Fill), then = std::move(more)](std::vector<Color32>& px) {
        first(px);
        then(px);
    };
}

void Texture2D::MakeDeferredPixels() const
{
    // The fill is moved out and cleared before it runs, so a read of this texture from inside it
    // does not start it again. m_Version stays put: remaking pixels is not a change.
    m_Recipe = std::move(m_Fill);
    m_Fill = nullptr;
    m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), Color32{0, 0, 0, 0});
    m_Recipe(m_Pixels);
}

void Texture2D::DropPixels() const
{
    if (m_Fill || !m_Recipe)
        return;
    m_Fill = std::move(m_Recipe);
    m_Recipe = nullptr;
    // clear() alone would keep the capacity. References handed out by pixels() see an empty vector
    // until the next read.
    m_Pixels.clear();
    m_Pixels.shrink_to_fit();
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view contentPath)
{
    const BytesResult file = Resources::ReadBytes(contentPath);
    if (!file.ok) {
        Log::Errorf("{}: image could not be read ({})", contentPath, file.error);
        return nullptr;
    }
    // Decoded from memory: the bytes may come from inside a package.
    int w = 0, h = 0, channels = 0;
    if (file.bytes.size() > static_cast<size_t>(INT_MAX)) {
        Log::Errorf("{}: image file is too large", contentPath);
        return nullptr;
    }
    stbi_uc* data = stbi_load_from_memory(file.bytes.data(), static_cast<int>(file.bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Errorf("{}: image could not be read ({})", contentPath, stbi_failure_reason());
        return nullptr;
    }
    // Must come before the texture is made: the constructor would clamp the size and the copy loop
    // would then write past m_Pixels.
    if (w > 8192 || h > 8192) {
        stbi_image_free(data);
        Log::Errorf("{}: image is larger than 8192 pixels", contentPath);
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(w, h);
    // Files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With h = 4, texture row 0 reads file row 3.
            const stbi_uc* p = data + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            t->m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {p[0], p[1], p[2], p[3]};
        }
    stbi_image_free(data);
    t->setName(std::string(contentPath));
    return t;
}

std::shared_ptr<Texture2D> Texture2D::White()
{
    static std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->SetPixel(0, 0, {255, 255, 255, 255});
        t->setName("White");
        return t;
    }();
    return white;
}

int Texture2D::Index(int x, int y) const
{
    if (wrapMode == TextureWrapMode::Repeat) {
        // The second modulo handles negatives, as % keeps the sign: for width 4, x = -1 gives -1,
        // then 3, then 3.
        x = ((x % m_Width) + m_Width) % m_Width;
        y = ((y % m_Height) + m_Height) % m_Height;
    } else {
        x = std::clamp(x, 0, m_Width - 1);
        y = std::clamp(y, 0, m_Height - 1);
    }
    return y * m_Width + x;
}

Color32 Texture2D::GetPixel(int x, int y) const { return pixels()[static_cast<size_t>(Index(x, y))]; }

void Texture2D::SetPixel(int x, int y, Color32 c)
{
    // Unlike GetPixel(), writes outside the image are ignored, whatever the wrap mode.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    Realize();
    m_Recipe = nullptr; // edited by hand: only the CPU copy holds these pixels now
    m_Pixels[static_cast<size_t>(y * m_Width + x)] = c;
    ++m_Version;
}

bool Texture2D::SetPixels(std::vector<Color32> pixels)
{
    if (!HH_ASSERT(pixels.size() == static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height),
                   fmt::format("give SetPixels width x height pixels: '{}' is {} x {}, not {} pixels", m_Name, m_Width, m_Height,
                               pixels.size())))
        return false;
    // A fill left waiting would overwrite the new pixels on the next read.
    m_Fill = nullptr; // replaced before it was made
    m_Recipe = nullptr;
    m_Pixels = std::move(pixels);
    ++m_Version;
    return true;
}

} // namespace Platform
