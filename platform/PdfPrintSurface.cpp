/*
 * Loads cairo's PDF, recording and font-option functions once at run time and wraps them in two
 * owners of a surface and its drawing context. PdfPrintSurface streams the PDF into an in-memory
 * string through AppendBytes. On Finish it closes the context and surface and hands the bytes to
 * WriteFileAtomic. PageRecording keeps drawing as operations on a recording surface with the
 * screen's advance metrics and replays them scaled onto another cairo context. Both report failure
 * through IsOk, with a null context when the library or surface could not be had.
 */
#include "platform/PdfPrintSurface.h"

#include "platform/AtomicFile.h"

#include <dlfcn.h>
#include <gdk/gdk.h>

namespace platform {

namespace {

// The few cairo entry points used here, looked up in the copy of the library that
// the toolkit already loaded (the build links no cairo of its own).
struct CairoApi {
    using WriteFunc = int (*)(void* closure, const unsigned char* data, unsigned int length);
    void* (*pdfSurfaceCreateForStream)(WriteFunc, void*, double, double) = nullptr;
    void* (*create)(void*) = nullptr;
    void (*destroy)(void*) = nullptr;
    void (*showPage)(void*) = nullptr;
    int (*status)(void*) = nullptr;
    void (*surfaceFinish)(void*) = nullptr;
    void (*surfaceDestroy)(void*) = nullptr;
    int (*surfaceStatus)(void*) = nullptr;
    const char* (*statusToString)(int) = nullptr;
    struct Rectangle {
        double x, y, width, height;
    };
    void* (*recordingSurfaceCreate)(int content, const Rectangle* extents) = nullptr;
    void (*save)(void*) = nullptr;
    void (*restore)(void*) = nullptr;
    void (*scale)(void*, double, double) = nullptr;
    void (*setSourceSurface)(void*, void*, double, double) = nullptr;
    void (*paint)(void*) = nullptr;
    void* (*fontOptionsCreate)() = nullptr;
    void* (*fontOptionsCopy)(const void*) = nullptr;
    void (*fontOptionsDestroy)(void*) = nullptr;
    int (*fontOptionsGetHintStyle)(const void*) = nullptr;
    void (*fontOptionsSetHintStyle)(void*, int) = nullptr;
    int (*fontOptionsGetHintMetrics)(const void*) = nullptr;
    void (*fontOptionsSetHintMetrics)(void*, int) = nullptr;
    void (*setFontOptions)(void*, const void*) = nullptr;
    bool ok = false;
    std::string error;

    CairoApi() {
        // RTLD_LOCAL keeps these symbols out of the global lookup; the handle is never closed, so
        // the pointers stay valid for the life of the program.
        void* lib = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            error = std::string("The PDF library (cairo) could not be loaded: ") + (why ? why : "unknown cause");
            return;
        }
        // The && chain stops at the first missing symbol and leaves ok false, so ok must be
        // checked before any pointer is called; some may still be null.
        ok = Load(lib, "cairo_pdf_surface_create_for_stream", pdfSurfaceCreateForStream) &&
             Load(lib, "cairo_create", create) && Load(lib, "cairo_destroy", destroy) &&
             Load(lib, "cairo_show_page", showPage) && Load(lib, "cairo_status", status) &&
             Load(lib, "cairo_surface_finish", surfaceFinish) &&
             Load(lib, "cairo_surface_destroy", surfaceDestroy) &&
             Load(lib, "cairo_surface_status", surfaceStatus) &&
             Load(lib, "cairo_status_to_string", statusToString) &&
             Load(lib, "cairo_recording_surface_create", recordingSurfaceCreate) && Load(lib, "cairo_save", save) &&
             Load(lib, "cairo_restore", restore) && Load(lib, "cairo_scale", scale) &&
             Load(lib, "cairo_set_source_surface", setSourceSurface) && Load(lib, "cairo_paint", paint) &&
             Load(lib, "cairo_font_options_create", fontOptionsCreate) &&
             Load(lib, "cairo_font_options_copy", fontOptionsCopy) &&
             Load(lib, "cairo_font_options_destroy", fontOptionsDestroy) &&
             Load(lib, "cairo_font_options_get_hint_style", fontOptionsGetHintStyle) &&
             Load(lib, "cairo_font_options_set_hint_style", fontOptionsSetHintStyle) &&
             Load(lib, "cairo_font_options_get_hint_metrics", fontOptionsGetHintMetrics) &&
             Load(lib, "cairo_font_options_set_hint_metrics", fontOptionsSetHintMetrics) &&
             Load(lib, "cairo_set_font_options", setFontOptions);
        if (!ok) error = "The PDF library (cairo) lacks PDF output.";
    }

    template <typename F>
    static bool Load(void* lib, const char* name, F& fn) {
        fn = reinterpret_cast<F>(dlsym(lib, name));
        return fn != nullptr;
    }
};

const CairoApi& Cairo() {
    // A function-local static: the library is opened on first use only, and every later caller
    // shares the result, a failure included.
    static const CairoApi api;
    return api;
}

int AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    // Every write is accepted, so the PDF grows in memory until Finish.
    return 0;  // CAIRO_STATUS_SUCCESS
}

}  // namespace

struct PdfPrintSurface::Impl {
    // The surface writes here through AppendBytes. This string lives in the same Impl, so it
    // outlasts the surface, which the destructor body destroys first.
    std::string bytes;
    void* surface = nullptr;
    void* cr = nullptr;
    std::string error;
};

PdfPrintSurface::PdfPrintSurface(double widthPt, double heightPt) : m_impl(new Impl) {
    const CairoApi& cairo = Cairo();
    if (!cairo.ok) {
        m_impl->error = cairo.error;
        return;
    }
    m_impl->surface = cairo.pdfSurfaceCreateForStream(&AppendBytes, &m_impl->bytes, widthPt, heightPt);
    if (!m_impl->surface || cairo.surfaceStatus(m_impl->surface) != 0) {
        m_impl->error = "The PDF document could not be started.";
        return;
    }
    m_impl->cr = cairo.create(m_impl->surface);
}

PdfPrintSurface::~PdfPrintSurface() {
    const CairoApi& cairo = Cairo();
    // The context goes before the surface it draws on; after a successful Finish both are null and
    // nothing is left to free.
    if (m_impl->cr) cairo.destroy(m_impl->cr);
    if (m_impl->surface) cairo.surfaceDestroy(m_impl->surface);
}

bool PdfPrintSurface::IsOk() const { return m_impl->cr != nullptr && Cairo().status(m_impl->cr) == 0; }

const std::string& PdfPrintSurface::Error() const { return m_impl->error; }

void* PdfPrintSurface::NativeContext() const { return m_impl->cr; }

void PdfPrintSurface::ShowPage() {
    if (m_impl->cr) Cairo().showPage(m_impl->cr);
}

bool PdfPrintSurface::Finish(const std::string& path, std::string* error) {
    const CairoApi& cairo = Cairo();
    if (!m_impl->cr) {
        if (error) *error = m_impl->error;
        return false;
    }
    // The drawing status is read while the context still exists; a drawing error wins over a later
    // surface error in the message.
    const int drawStatus = cairo.status(m_impl->cr);
    cairo.destroy(m_impl->cr);
    m_impl->cr = nullptr;
    // Finishing flushes the rest of the PDF through AppendBytes, so bytes is complete only after
    // this call.
    cairo.surfaceFinish(m_impl->surface);
    const int status = drawStatus != 0 ? drawStatus : cairo.surfaceStatus(m_impl->surface);
    cairo.surfaceDestroy(m_impl->surface);
    m_impl->surface = nullptr;
    if (status != 0) {
        if (error) *error = std::string("The PDF document could not be made: ") + cairo.statusToString(status);
        return false;
    }
    // Only a document that ended without error reaches the file; a second Finish finds no context
    // and returns false with the stored error.
    return WriteFileAtomic(path, m_impl->bytes, error);
}

struct PageRecording::Impl {
    void* surface = nullptr;
    void* cr = nullptr;
};

namespace {

// cairo's hint values.
enum { kHintStyleDefault = 0, kHintStyleSlight = 2, kHintMetricsDefault = 0, kHintMetricsOn = 2 };

// The screen's font options as a recording takes them. A recording surface,
// like every paper surface, measures glyphs unhinted, with fractional
// advances, where the screen rounds each advance to a whole pixel: the
// widths of a font and of its blank then differ from the screen's by a few
// per cent, and a tab stop (a number of the default style's blanks) no
// longer falls on the column the screen shows. The advances are taken as the
// screen rounds them; outlines are hinted at most slightly, which leaves the
// advances alone and the shapes as the font draws them at any size.
void* ScreenMetricsOptions(const CairoApi& cairo) {
    // The screen's options belong to GDK and are copied. Without a screen or its options, a fresh
    // set with every value at its default is made. The caller destroys the result.
    GdkScreen* screen = gdk_screen_get_default();
    const cairo_font_options_t* own = screen ? gdk_screen_get_font_options(screen) : nullptr;
    void* options = own ? cairo.fontOptionsCopy(own) : cairo.fontOptionsCreate();
    if (cairo.fontOptionsGetHintMetrics(options) == kHintMetricsDefault)
        cairo.fontOptionsSetHintMetrics(options, kHintMetricsOn);
    const int style = cairo.fontOptionsGetHintStyle(options);
    // No hinting and slight are kept; the default and any style stronger than slight become
    // slight.
    if (style == kHintStyleDefault || style > kHintStyleSlight) cairo.fontOptionsSetHintStyle(options, kHintStyleSlight);
    return options;
}

}  // namespace

PageRecording::PageRecording(double width, double height) : m_impl(new Impl) {
    const CairoApi& cairo = Cairo();
    if (!cairo.ok) return;
    const CairoApi::Rectangle extents{0, 0, width, height};
    const int kContentColorAlpha = 0x3000;
    m_impl->surface = cairo.recordingSurfaceCreate(kContentColorAlpha, &extents);
    // On any failure cr stays null, which IsOk reports; a surface that was made is freed by the
    // destructor.
    if (!m_impl->surface || cairo.surfaceStatus(m_impl->surface) != 0) return;
    m_impl->cr = cairo.create(m_impl->surface);
    void* options = ScreenMetricsOptions(cairo);
    cairo.setFontOptions(m_impl->cr, options);
    cairo.fontOptionsDestroy(options);
}

PageRecording::~PageRecording() {
    const CairoApi& cairo = Cairo();
    if (m_impl->cr) cairo.destroy(m_impl->cr);
    if (m_impl->surface) cairo.surfaceDestroy(m_impl->surface);
}

bool PageRecording::IsOk() const { return m_impl->cr != nullptr && Cairo().status(m_impl->cr) == 0; }

void* PageRecording::NativeContext() const { return m_impl->cr; }

void PageRecording::PaintOnto(void* target, double scaleX, double scaleY) const {
    const CairoApi& cairo = Cairo();
    // Nothing is drawn without a target or when the recording never got a surface.
    if (!target || !m_impl->surface) return;
    // save and restore keep the scale and source from outliving this call on the target. Example:
    // a page measured in 96-per-inch pixels shown at 600 dots per inch uses scale 6.25, so one
    // page unit covers 6.25 target units.
    cairo.save(target);
    cairo.scale(target, scaleX, scaleY);
    // Set after the scale, so the page's origin lies at the target's current origin and its units
    // are scaled.
    cairo.setSourceSurface(target, m_impl->surface, 0, 0);
    cairo.paint(target);
    cairo.restore(target);
}

}  // namespace platform
