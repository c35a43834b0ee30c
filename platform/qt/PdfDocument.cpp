// CPdfDocument over QPdfWriter, written through QSaveFile: the document
// grows in a temporary file beside its target and is renamed over it only
// when it is complete, as project files are saved.

#include "platform/PdfDocument.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <vector>

#include "platform/DC.h"
#include "platform/qt/DcHandle.h"
#include "platform/qt/DcPainting.h"

namespace {

// Device units of the writer per inch: fine enough that placing in whole
// units loses nothing visible.
constexpr int kWriterResolution = 1200;

// The page's device context, over the page's painter.
class CPageDC : public CDC {
public:
    explicit CPageDC(QPainter* painter) { AttachOwned(CreateVectorDCHandle(painter)); }
};

QRgb Grey(std::uint8_t g) {
    return qRgb(g, g, g);
}

// PDF's engine keeps a one-bit image at one bit only with this table, and
// writes it as a mask that paints its 0 bits in the pen's colour.
const QList<QRgb> kMaskTable = {qRgb(0, 0, 0), qRgb(255, 255, 255)};

// A bilevel raster as such a mask, its 0 bits the darker ink. Where the
// rows are that already they are wrapped, not copied; the engine only
// reads them.
QImage DarkMask(const PdfRaster& r, bool invert) {
    QImage mask;
    if (!invert) {
        mask = QImage(const_cast<uchar*>(r.bits), r.width, r.height, r.stride, QImage::Format_Mono);
    } else {
        mask = QImage(r.width, r.height, QImage::Format_Mono);
        const int bytes = (r.width + 7) / 8;
        for (int y = 0; !mask.isNull() && y < r.height; ++y) {
            const std::uint8_t* from = r.bits + y * r.stride;
            uchar* to = mask.scanLine(y);
            for (int i = 0; i < bytes; ++i) {
                to[i] = static_cast<uchar>(~from[i]);
            }
        }
    }
    if (!mask.isNull()) {
        mask.setColorTable(kMaskTable);
    }
    return mask;
}

}  // namespace

struct CPdfDocument::Impl {
    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<CPageDC> dc;

    void DrawBilevel(int x, int y, const PdfRaster& r) {
        const bool bitOneIsDark = r.ink[1] < r.ink[0];
        const std::uint8_t dark = bitOneIsDark ? r.ink[1] : r.ink[0];
        const std::uint8_t light = bitOneIsDark ? r.ink[0] : r.ink[1];
        const QImage mask = DarkMask(r, bitOneIsDark);
        if (mask.isNull()) {
            return;
        }
        const QRect target(x, y, r.width, r.height);
        painter->fillRect(target, QColor::fromRgb(Grey(light)));
        painter->setPen(QColor::fromRgb(Grey(dark)));
        painter->drawImage(target, mask);
    }

    void DrawPixels(int x, int y, const PdfRaster& r) {
        // Wraps the rows without copying them; the writer reads them at once.
        const QImage::Format format =
            r.kind == PdfRaster::Kind::Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
        const QImage rows(r.bits, r.width, r.height, r.stride, format);
        painter->drawImage(QRect(x, y, r.width, r.height), rows);
    }
};

CPdfDocument::CPdfDocument() : m_impl(std::make_unique<Impl>()) {}

CPdfDocument::~CPdfDocument() {
    Abandon();
}

bool CPdfDocument::Open(const CString& path) {
    Abandon();
    auto file = std::make_unique<QSaveFile>(QString::fromUtf8(path.GetString(), path.GetLength()));
    if (!file->open(QIODevice::WriteOnly)) {
        return false;
    }
    m_impl->file = std::move(file);
    m_impl->writer = std::make_unique<QPdfWriter>(m_impl->file.get());
    m_impl->writer->setResolution(kWriterResolution);
    m_impl->writer->setCreator(QStringLiteral("Mensora Viewer"));
    return true;
}

bool CPdfDocument::BeginPage(double widthPt, double heightPt, double unitsWide, double unitsHigh) {
    Impl& d = *m_impl;
    if (!d.writer || widthPt <= 0 || heightPt <= 0 || unitsWide <= 0 || unitsHigh <= 0) {
        return false;
    }
    // Exact: a fuzzy match would round a scan's size to the nearest paper size.
    const QPageSize size(QSizeF(widthPt, heightPt), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                             QPageLayout::Point);
    if (!d.writer->setPageLayout(layout)) {
        return false;
    }
    if (!d.painter) {
        d.painter = std::make_unique<QPainter>();
        if (!d.painter->begin(d.writer.get())) {
            d.painter.reset();
            return false;
        }
        d.painter->setRenderHint(QPainter::LosslessImageRendering);
        d.dc = std::make_unique<CPageDC>(d.painter.get());
    } else if (!d.writer->newPage()) {
        return false;
    }
    // The page's whole points, as the writer keeps them, span the units.
    const QSize points = d.writer->pageLayout().fullRectPoints().size();
    const double perPoint = kWriterResolution / 72.0;
    d.painter->resetTransform();
    d.painter->scale(points.width() * perPoint / unitsWide, points.height() * perPoint / unitsHigh);
    return true;
}

CDC* CPdfDocument::GetDC() {
    return m_impl->dc.get();
}

void CPdfDocument::DrawRaster(int x, int y, const PdfRaster& raster) {
    Impl& d = *m_impl;
    if (!d.painter || !raster.bits || raster.width <= 0 || raster.height <= 0) {
        return;
    }
    d.painter->save();
    if (raster.kind == PdfRaster::Kind::Bilevel) {
        d.DrawBilevel(x, y, raster);
    } else {
        d.DrawPixels(x, y, raster);
    }
    d.painter->restore();
}

bool CPdfDocument::Commit() {
    Impl& d = *m_impl;
    if (!d.file) {
        return false;
    }
    d.dc.reset();
    const bool painted = !d.painter || d.painter->end();
    d.painter.reset();
    d.writer.reset();
    const bool ok = painted && d.file->error() == QFileDevice::NoError && d.file->commit();
    d.file.reset();
    return ok;
}

void CPdfDocument::Abandon() {
    Impl& d = *m_impl;
    d.dc.reset();
    if (d.painter) {
        d.painter->end();
    }
    d.painter.reset();
    d.writer.reset();
    if (d.file) {
        d.file->cancelWriting();
    }
    d.file.reset();
}
