#pragma once
// The annotated export of an image window. The PDF's first page is the
// image at its own resolution, as large as the image is on paper (pixels
// over dots per inch, calibration included), so that a scan prints at 1:1;
// over it go the distance lines, labels, rulers, grid and comment as the
// window shows them, drawn as paths and text with the geometry of zoom 1:
// a one-pixel line is one image pixel wide, a label as many image pixels
// high as it is screen pixels. The next page (more when it is long) holds
// the measurement table. The PNG is the window's frame as it is rendered.

#include "platform/String.h"

class CImageWnd;

// Told before each step of a PDF export; false stops it.
class IExportProgress {
public:
    virtual ~IExportProgress() = default;
    virtual bool Advance(int done, int total) = 0;
};

enum class ExportResult { Done, Cancelled, Failed };

// Image rows per step: a band of an A0 scan at 600 dpi is a few megabytes
// at one bit per pixel, and takes a fraction of a second.
constexpr int kExportBandRows = 2048;

// Shown when the file cannot be written, with its name on the next line.
constexpr const char kPdfExportFailed[] = "PDFファイルを書き出せませんでした。";
constexpr const char kPngExportFailed[] = "PNGファイルを書き出せませんでした。";

// Writes the PDF; a cancelled or failed export leaves no file at path (and
// an older file there as it was). progress may be null.
ExportResult ExportPdf(CImageWnd& wnd, const CString& path, IExportProgress* progress);
// Writes the frame the window shows; false when it cannot.
bool ExportPng(CImageWnd& wnd, const CString& path);
