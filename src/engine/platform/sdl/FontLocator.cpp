/*
 * Finds a font file by trying a fixed path first and asking fontconfig only when no regular file
 * is there.
 */
#include "engine/platform/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace engine {

namespace {

std::filesystem::path AskFontconfig(bool bold) {
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (!pattern)
        return {};
    // Both substitutions must fill in the pattern before FcFontMatch, which picks the nearest font
    // and so may return another family.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return {};
    std::filesystem::path file;
    FcChar8* name = nullptr;
    // The name belongs to the match, so it is copied into the path before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name)
        file = reinterpret_cast<const char*>(name);
    FcPatternDestroy(match);
    return file;
}

} // namespace

std::filesystem::path FontLocator::DejaVuSans(bool bold) {
    const std::filesystem::path debian = bold ? kBoldPath : kRegularPath;
    std::error_code ec;
    if (std::filesystem::is_regular_file(debian, ec))
        return debian;
    return AskFontconfig(bold);
}

} // namespace engine
