#include "engine/platform/sdl/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace engine {

namespace {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

std::string TakeMessage(GError* error, const char* otherwise) {
    if (!error)
        return otherwise;
    std::string message = error->message;
    g_error_free(error);
    return message;
}

// Gives each transparent pixel the colour (not the alpha) of a visible 4-neighbour.
void BleedIntoTransparent(PixelImage& image) {
    const PixelImage source = image;
    const int dx[] = {-1, 1, 0, 0};
    const int dy[] = {0, 0, -1, 1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (source.at(x, y) >> 24)
                continue;
            for (int i = 0; i < 4; ++i) {
                const int nx = x + dx[i], ny = y + dy[i];
                if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height)
                    continue;
                const std::uint32_t n = source.at(nx, ny);
                if (n >> 24) {
                    image.at(x, y) = n & 0x00FFFFFFu;
                    break;
                }
            }
        }
}

} // namespace

std::optional<PixelImage> SvgRasterizer::Rasterize(const std::filesystem::path& file, int width,
                                                   int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to draw at " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_file(file.c_str(), &gerror));
    if (!handle) {
        error = TakeMessage(gerror, "cannot read the file");
        return std::nullopt;
    }
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface.get()));
        return std::nullopt;
    }
    {
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
            error = TakeMessage(gerror, "cannot render the document");
            return std::nullopt;
        }
    }
    cairo_surface_flush(surface.get());
    PixelImage image =
        PixelImage::FromPremultiplied(cairo_image_surface_get_data(surface.get()), width, height,
                                      cairo_image_surface_get_stride(surface.get()));
    BleedIntoTransparent(image);
    return image;
}

} // namespace engine
