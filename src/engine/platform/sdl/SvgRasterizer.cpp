/*
 * Loads an SVG with librsvg and has cairo draw it into the memory of a PixelImage, then converts
 * that memory to straight alpha in place. Each step that can fail leaves its reason in error and
 * returns nullopt. The image owns the pixels and the cairo surface only borrows them, so drawing
 * has to be over before the conversion starts.
 */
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

// Copies the text out before freeing the error, which it takes over from the caller; a null error
// gives the fallback text.
std::string TakeMessage(GError* error, const char* otherwise) {
    if (!error)
        return otherwise;
    std::string message = error->message;
    g_error_free(error);
    return message;
}

} // namespace

std::optional<PixelImage> SvgRasterizer::Rasterize(const std::filesystem::path& file, int width,
                                                   int height, std::string& error, Fit fit) {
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
    // Cairo draws straight into the image's pixels (its ARGB32 is the same native 0xAARRGGBB,
    // premultiplied), which are then converted where they lie: no second copy of a large layer.
    PixelImage image(width, height);
    // Cairo answers -1 for a width it cannot handle, so that case fails here too, along with any
    // row length other than the image's.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != image.pitch()) {
        error = "no cairo surface of " + std::to_string(width) + " pixels a row";
        return std::nullopt;
    }
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, width, height, image.pitch()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface.get()));
        return std::nullopt;
    }
    {
        // The context holds its own reference to the surface; this block ends it, so that the
        // reset below drops the last one.
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
        RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        double ownWidth = 0, ownHeight = 0;
        if (fit == Fit::Stretch &&
            rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &ownWidth, &ownHeight) &&
            ownWidth > 0 && ownHeight > 0) {
            // A 100 x 50 document asked for at 200 x 200 is scaled by 2 and 4, and its viewport
            // goes back to 100 x 50 units, which then cover the whole image. A document without a
            // pixel size of its own keeps the plain viewport.
            cairo_scale(cr.get(), width / ownWidth, height / ownHeight);
            viewport = {0, 0, ownWidth, ownHeight};
        }
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
            error = TakeMessage(gerror, "cannot render the document");
            return std::nullopt;
        }
    }
    cairo_surface_flush(surface.get());
    surface.reset();
    image.Unpremultiply();
    image.BleedIntoTransparent();
    return image;
}

} // namespace engine
