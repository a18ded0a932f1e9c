#pragma once

#include "engine/platform/sdl/PixelImage.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// PNG files through cairo, which the SVG rasteriser links already.
class PngFile {
public:
    // False, with the reason in error, when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const PixelImage& image,
                      std::string& error);
    // Null, with the reason in error, when the file is missing or not a PNG.
    static std::optional<PixelImage> Read(const std::filesystem::path& file, std::string& error);
};

} // namespace engine
