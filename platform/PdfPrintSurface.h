// A PDF document drawn page by page through the toolkit's 2D library (cairo), so
// that a printout can be written to a PDF file without a printer. The bytes are
// kept in memory and written through the atomic writer when the document ends.
#pragma once

#include <memory>
#include <string>

namespace platform {

class PdfPrintSurface {
public:
    // A document whose pages measure widthPt x heightPt points (1/72 inch).
    PdfPrintSurface(double widthPt, double heightPt);
    ~PdfPrintSurface();
    PdfPrintSurface(const PdfPrintSurface&) = delete;
    PdfPrintSurface& operator=(const PdfPrintSurface&) = delete;

    // False when the 2D library could not be loaded or the surface not created;
    // Error() then tells why.
    bool IsOk() const;
    const std::string& Error() const;

    // The library's drawing context (a cairo_t*), for wxGraphicsRenderer.
    void* NativeContext() const;

    // Ends the current page and starts the next one.
    void ShowPage();

    // Ends the document and writes it to `path`. Returns false (with the cause in
    // `error`) when drawing failed or the file could not be written.
    bool Finish(const std::string& path, std::string* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// One page drawn once and shown at any resolution: what is drawn on its context
// is kept as drawing operations and replayed onto a printer, a preview or a PDF
// page. Text on it is laid out with the glyph advances the screen gives (whole
// units, the units being the screen's pixels when the page measures
// `width` x `height` of them), so that a printed line has the columns and tab
// stops the editor shows; the glyph outlines are kept unhinted.
class PageRecording {
public:
    PageRecording(double width, double height);
    ~PageRecording();
    PageRecording(const PageRecording&) = delete;
    PageRecording& operator=(const PageRecording&) = delete;

    bool IsOk() const;
    // The library's drawing context (a cairo_t*), for wxGraphicsRenderer.
    void* NativeContext() const;
    // Draws the page onto `target` (a cairo_t*) with one unit of the page as
    // scaleX x scaleY of the target's current units.
    void PaintOnto(void* target, double scaleX, double scaleY) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
