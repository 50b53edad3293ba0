#pragma once
// An RGBA8 picture with the top row first (screen captures, screenshots).
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, row 0 at the top

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    // (x, y) from the top-left; x and y must be inside the image.
    Color32 pixel(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // Writes a PNG; false (and an error naming the file) when the image is empty or the file
    // cannot be written.
    bool SavePng(const std::string& path) const;
};

} // namespace Platform
