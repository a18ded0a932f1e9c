/*
 * Moves images to and from PNG by way of cairo surfaces. Write premultiplies each pixel into a
 * surface and saves it; Read goes the other way, through a second surface of known format. Where
 * cairo reports a failure, its status text goes into error.
 */
#include "engine/platform/sdl/PngFile.h"

#include <cairo.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

// Frees the surface on every way out, early returns included; cairo accepts its error surfaces
// here too.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

} // namespace

bool PngFile::Write(const std::filesystem::path& file, const PixelImage& image,
                    std::string& error) {
    if (image.empty()) {
        error = "the image is empty";
        return false;
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    // Cairo asks for a flush before its pixels are touched directly, and for mark_dirty after they
    // change.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by cairo's stride, which may be wider than width * 4.
        auto* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = PixelImage::Premultiply(image.at(x, y));
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &p, sizeof p);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::optional<PixelImage> PngFile::Read(const std::filesystem::path& file, std::string& error) {
    // A failed load gives a surface in an error state, not a null pointer, so the status has to be
    // asked.
    Surface loaded(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(loaded.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(loaded.get()));
        return std::nullopt;
    }
    const int width = cairo_image_surface_get_width(loaded.get());
    const int height = cairo_image_surface_get_height(loaded.get());
    // An opaque PNG loads as RGB24 with an undefined alpha byte; paint it onto ARGB32 to have
    // one layout to read.
    Surface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(argb.get());
    // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, loaded.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(argb.get());
    // The pixels are copied out before argb frees its surface at return.
    return PixelImage::FromPremultiplied(cairo_image_surface_get_data(argb.get()), width, height,
                                         cairo_image_surface_get_stride(argb.get()));
}

} // namespace engine
