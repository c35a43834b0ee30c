#pragma once
// CPdfDocument: a PDF file written page by page. Each page has a device
// context whose units the caller chooses (an image's pixels, say), so that
// what the windows draw on the screen is drawn on the page as paths and
// text, and rows of pixels go in at their own resolution. Nothing appears
// under the file's name until Commit: an abandoned or failed document leaves
// no partial file, and an older file of that name stays as it was.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/String.h"
#include "platform/Types.h"

class CDC;

// Rows of pixels as an imaging library keeps them, top-down.
struct PdfRaster {
    enum class Kind {
        Bilevel,  // 1 bit per pixel, most significant bit first; ink[bit] gives the grey
        Grey,     // 8 bits per pixel
        Colour,   // 32 bits per pixel, 0x??RRGGBB
    };
    Kind kind = Kind::Grey;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next
    const std::uint8_t* bits = nullptr;
    std::uint8_t ink[2] = {0, 255};
};

class CPdfDocument {
public:
    CPdfDocument();
    ~CPdfDocument();  // abandons what was not committed
    CPdfDocument(const CPdfDocument&) = delete;
    CPdfDocument& operator=(const CPdfDocument&) = delete;

    // Starts the document that Commit will put at path; false when the
    // folder cannot take a file.
    bool Open(const CString& path);
    // Starts a page widthPt × heightPt points (1/72 inch; PDF keeps whole
    // points) on which the device context's units run unitsWide across and
    // unitsHigh down. False without an open document.
    bool BeginPage(double widthPt, double heightPt, double unitsWide, double unitsHigh);
    // The current page's device context; null before the first page.
    CDC* GetDC();
    // The rows with their top-left corner at (x, y), one unit per pixel. A
    // bilevel raster goes in at one bit per pixel.
    void DrawRaster(int x, int y, const PdfRaster& raster);
    // Ends the document and puts it in place; false (and nothing in place)
    // when it could not be written in full.
    bool Commit();
    // Drops the document; nothing is left behind.
    void Abandon();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
