/*
 * Writes an image out as a four-channel PNG with tightly packed rows, turning an empty one away
 * before the encoder is called.
 */
#include "platform/render/Image.h"

#include "platform/core/Log.h"

#include <stb_image_write.h>

namespace Platform {

bool Image::SavePng(const std::string& path) const
{
    if (empty()) {
        Log::Errorf("{}: no frame to write (nothing was rendered)", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Errorf("{}: the PNG could not be written", path);
        return false;
    }
    return true;
}

} // namespace Platform
