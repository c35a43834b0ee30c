#include "platform/qt/TextCache.h"

#include <algorithm>
#include <memory>

#include "platform/DeviceScale.h"
#include "platform/qt/PlatformState.h"

namespace {

QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A cell is found by its colours, its device pixel ratio and its text.
std::string CellKey(const std::string& utf8, QRgb text, QRgb bk, double ratio) {
    std::string key(reinterpret_cast<const char*>(&text), sizeof text);
    key.append(reinterpret_cast<const char*>(&bk), sizeof bk);
    key.append(reinterpret_cast<const char*>(&ratio), sizeof ratio);
    key += utf8;
    return key;
}

// Whether every pixel of the image outside `inside` is rgb: the rows above
// and below it, then the columns left and right of it.
bool MarginIs(const QImage& image, const QRect& inside, QRgb rgb) {
    auto span = [&](int y, int x0, int x1) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        return std::all_of(row + x0, row + x1, [rgb](QRgb p) { return p == rgb; });
    };
    for (int y = 0; y < image.height(); ++y) {
        const bool beside = y >= inside.top() && y <= inside.bottom();
        if (!beside && !span(y, 0, image.width()))
            return false;
        if (beside && !(span(y, 0, inside.left()) && span(y, inside.right() + 1, image.width())))
            return false;
    }
    return true;
}

// The colour whose every channel lies farthest from the text's: any trace of
// a glyph on it changes it.
QRgb FarthestFrom(QRgb text) {
    auto far = [](int c) { return c < 128 ? 255 : 0; };
    return qRgb(far(qRed(text)), far(qGreen(text)), far(qBlue(text)));
}

}  // namespace

TextCache::TextCache(const QFont& font, std::size_t capacity, std::size_t byteBudget)
    : m_font(font), m_metrics(font), m_capacity(capacity), m_byteBudget(byteBudget) {}

TextCache& TextCache::Shared() {
    std::unique_ptr<TextCache>& cache = platform_qt::State().textCache;
    if (!cache) {
        QFont font(QStringLiteral("IPAPGothic"));
        font.setPixelSize(12);
        font.setStyleHint(QFont::SansSerif);
        // A frame shows a few hundred labels, a drawing's full view some
        // thousands; each cell is a few kilobytes.
        cache = std::make_unique<TextCache>(font, 4096, 16u << 20);
    }
    return *cache;
}

int TextCache::Width(const std::string& utf8) {
    auto it = m_widths.find(utf8);
    if (it != m_widths.end()) {
        return it->second;
    }
    if (m_widths.size() >= m_capacity) {
        m_widths.clear();  // cheaper than ordering them: a width is quick to remake
    }
    const int width = m_metrics.horizontalAdvance(ToQString(utf8));
    m_widths.emplace(utf8, width);
    return width;
}

void TextCache::DrawInPlace(QPainter& p, int x, int y, const QString& text, int width,
                            QRgb textColour, const QRgb* bk) const {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (bk) {
        p.fillRect(QRect(x, y, width, m_metrics.height()), QColor::fromRgb(*bk));
    }
    p.setFont(m_font);
    p.setPen(QColor::fromRgb(textColour));
    p.drawText(x, y + m_metrics.ascent(), text);
}

// Renders the cell inside a margin of the colour farthest from the text's:
// a glyph that reaches outside the cell shows in the margin.
QImage TextCache::RenderCell(const QString& text, int width, QRgb textColour, QRgb bk,
                             double ratio) const {
    const int margin = m_metrics.height();
    auto device = [ratio](int v) { return ToDevicePixels(v, ratio); };
    const QRect cell(device(margin), device(margin), device(margin + width) - device(margin),
                     device(margin + m_metrics.height()) - device(margin));
    QImage canvas(device(width + 2 * margin), device(m_metrics.height() + 2 * margin),
                  QImage::Format_RGB32);
    if (canvas.isNull()) {
        return QImage();
    }
    canvas.setDevicePixelRatio(ratio);
    const QRgb around = FarthestFrom(textColour);
    canvas.fill(around);
    {
        QPainter p(&canvas);
        DrawInPlace(p, margin, margin, text, width, textColour, &bk);
    }
    if (!MarginIs(canvas, cell, around)) {
        return QImage();
    }
    return canvas.copy(cell);
}

const QImage* TextCache::OpaqueCell(const std::string& utf8, QRgb text, QRgb bk, double ratio) {
    std::string key = CellKey(utf8, text, bk, ratio);
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        m_cells.splice(m_cells.begin(), m_cells, it->second);
    } else {
        const int width = Width(utf8);
        m_cells.push_front(Cell{key, RenderCell(ToQString(utf8), width, text, bk, ratio)});
        m_bytes += static_cast<std::size_t>(m_cells.front().pixels.sizeInBytes());
        m_index.emplace(std::move(key), m_cells.begin());
        Evict();
    }
    const QImage& pixels = m_cells.front().pixels;
    return pixels.isNull() ? nullptr : &pixels;
}

// The newest cell always stays: OpaqueCell hands it out.
void TextCache::Evict() {
    while (m_cells.size() > 1 && (m_cells.size() > m_capacity || m_bytes > m_byteBudget)) {
        m_bytes -= static_cast<std::size_t>(m_cells.back().pixels.sizeInBytes());
        m_index.erase(m_cells.back().key);
        m_cells.pop_back();
    }
}
