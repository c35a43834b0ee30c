// The PDF and PNG exports of an image window.

#include "view/ImageExport.h"

#include <algorithm>
#include <vector>

#include "model/MeasurementTable.h"
#include "platform/DC.h"
#include "platform/PdfDocument.h"
#include "platform/PngFile.h"
#include "view/ImageWnd.h"

namespace {

constexpr double kPointsPerInch = 72.0;

// The table pages: A4 across, in units of 1/96 inch, the size of a screen
// pixel, so that the table's text is as large as on the screen.
constexpr double kTablePageWidthPt = 842.0;
constexpr double kTablePageHeightPt = 595.0;
constexpr double kTableUnitsPerPoint = 96.0 / 72.0;
constexpr int kTableMargin = 48;
constexpr int kTableColumnGap = 16;
constexpr int kTableRowStep = 18;

PdfRaster RasterOf(const CPixelLevel& level, int top, int rows) {
    PdfRaster r;
    switch (level.kind) {
        case PixelKind::Bilevel:
            r.kind = PdfRaster::Kind::Bilevel;
            break;
        case PixelKind::Grey:
            r.kind = PdfRaster::Kind::Grey;
            break;
        case PixelKind::Colour:
            r.kind = PdfRaster::Kind::Colour;
            break;
    }
    r.width = level.width;
    r.height = rows;
    r.stride = level.stride;
    r.bits = level.Row(top);
    r.ink[0] = level.ink[0];
    r.ink[1] = level.ink[1];
    return r;
}

double DpiOr72(double dpi) {
    return dpi > 0.0 ? dpi : 72.0;
}

// The image page; false when stopped or when the page cannot be made.
bool WriteImagePage(CImageWnd& wnd, CPdfDocument& doc, IExportProgress* progress, int steps,
                    bool& cancelled) {
    const CImageRecord& record = *wnd.GetRecord();
    const CPixelLevel* pixels = wnd.GetImage() ? wnd.GetImage()->GetFullPixels() : nullptr;
    const int w = record.GetWidth();
    const int h = record.GetHeight();
    if (!pixels || w <= 0 || h <= 0)
        return false;
    const C2DVector& dpi = record.GetResolution();
    if (!doc.BeginPage(w / DpiOr72(dpi.x) * kPointsPerInch, h / DpiOr72(dpi.y) * kPointsPerInch, w,
                       h))
        return false;
    int step = 0;
    for (int top = 0; top < pixels->height; top += kExportBandRows) {
        if (progress && !progress->Advance(step++, steps)) {
            cancelled = true;
            return false;
        }
        doc.DrawRaster(0, top,
                       RasterOf(*pixels, top, std::min(kExportBandRows, pixels->height - top)));
    }
    if (progress && !progress->Advance(step, steps)) {
        cancelled = true;
        return false;
    }
    wnd.DrawOverlaysAtImageScale(doc.GetDC());
    return true;
}

// The table's lines of cells: the header, every row and the total row.
std::vector<std::vector<CString>> TableLines(const CMeasurementTable& table) {
    std::vector<std::vector<CString>> lines;
    lines.push_back(table.GetHeader());
    auto cells = [](const CMeasurementTable::Row& row) {
        return std::vector<CString>(row.m_cells, row.m_cells + CMeasurementTable::COLUMN_COUNT);
    };
    for (int i = 0; i < table.GetRowCount(); ++i)
        lines.push_back(cells(table.GetRow(i)));
    lines.push_back(cells(table.GetTotalRow()));
    return lines;
}

// Left edge of each column, in table units from the margin.
std::vector<int> ColumnLefts(CDC& dc, const std::vector<std::vector<CString>>& lines) {
    std::vector<int> widths;
    for (const auto& line : lines) {
        widths.resize(std::max(widths.size(), line.size()), 0);
        for (size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], static_cast<int>(dc.GetTextExtent(line[c]).cx));
    }
    std::vector<int> lefts;
    int x = 0;
    for (int width : widths) {
        lefts.push_back(x);
        x += width + kTableColumnGap;
    }
    return lefts;
}

bool BeginTablePage(CPdfDocument& doc) {
    return doc.BeginPage(kTablePageWidthPt, kTablePageHeightPt,
                         kTablePageWidthPt * kTableUnitsPerPoint,
                         kTablePageHeightPt * kTableUnitsPerPoint);
}

// The measurement table: the image's title, the notice of an assumed
// resolution, then the header (repeated on every page), rows and total.
bool WriteTablePages(const CImageRecord& record, CPdfDocument& doc) {
    CMeasurementTable table;
    table.Refresh(record);
    const std::vector<std::vector<CString>> lines = TableLines(table);
    const int bottom = static_cast<int>(kTablePageHeightPt * kTableUnitsPerPoint) - kTableMargin;
    size_t next = 1;  // the header is lines[0]
    do {
        if (!BeginTablePage(doc))
            return false;
        CDC& dc = *doc.GetDC();
        const std::vector<int> lefts = ColumnLefts(dc, lines);
        int y = kTableMargin;
        if (next == 1) {
            dc.TextOut(kTableMargin, y, record.GetTitle());
            y += kTableRowStep;
            if (!table.GetNotice().IsEmpty()) {
                dc.TextOut(kTableMargin, y, table.GetNotice());
                y += kTableRowStep;
            }
            y += kTableRowStep / 2;
        }
        auto writeLine = [&](const std::vector<CString>& cells) {
            for (size_t c = 0; c < cells.size() && c < lefts.size(); ++c)
                dc.TextOut(kTableMargin + lefts[c], y, cells[c]);
            y += kTableRowStep;
        };
        writeLine(lines[0]);
        dc.MoveTo(kTableMargin, y - 2);
        dc.LineTo(kTableMargin + lefts.back() + 64, y - 2);
        while (next < lines.size() && y + kTableRowStep <= bottom)
            writeLine(lines[next++]);
    } while (next < lines.size());
    return true;
}

}  // namespace

ExportResult ExportPdf(CImageWnd& wnd, const CString& path, IExportProgress* progress) {
    const CImageRecord* record = wnd.GetRecord();
    const CPixelLevel* pixels = wnd.GetImage() ? wnd.GetImage()->GetFullPixels() : nullptr;
    if (!record || !pixels)
        return ExportResult::Failed;
    CPdfDocument doc;
    if (!doc.Open(path))
        return ExportResult::Failed;
    // One step per band, one for the overlays and one for the table.
    const int steps = (pixels->height + kExportBandRows - 1) / kExportBandRows + 2;
    bool cancelled = false;
    if (!WriteImagePage(wnd, doc, progress, steps, cancelled))
        return cancelled ? ExportResult::Cancelled : ExportResult::Failed;
    if (progress && !progress->Advance(steps - 1, steps))
        return ExportResult::Cancelled;
    if (!WriteTablePages(*record, doc) || !doc.Commit())
        return ExportResult::Failed;
    if (progress)
        progress->Advance(steps, steps);
    return ExportResult::Done;
}

bool ExportPng(CImageWnd& wnd, const CString& path) {
    PixelBuffer frame;
    if (!GetDCPixelBuffer(wnd.GetFrameDC().GetSafeHdc(), frame))
        return false;
    // The frame may be larger than the view while the view keeps its size;
    // the view's part is what the window shows.
    const CRect& view = wnd.GetViewRect();
    frame.width = std::min(frame.width, view.Width());
    frame.height = std::min(frame.height, view.Height());
    return WritePngFile(frame, path);
}
