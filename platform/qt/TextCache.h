#pragma once
// Private: the texts device contexts draw, kept as ready pixels. Labels and
// status texts are drawn again on every pointer move with the same words and
// colours; laying them out and rasterising their glyphs each time costs far
// more than copying the cell they produced the first time.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRgb>
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

class TextCache {
public:
    // Remembers the cells of up to capacity texts and at most byteBudget of
    // pixels, the least recently drawn going first; widths are remembered for
    // capacity texts.
    TextCache(const QFont& font, std::size_t capacity, std::size_t byteBudget = 8u << 20);
    // The cache of every device context, in their one font: IPAPGothic at
    // 12 pixels, the size of the 9-point dialog font at 96 dots per inch.
    static TextCache& Shared();

    const QFont& Font() const { return m_font; }
    int Height() const { return m_metrics.height(); }
    // The advance of a UTF-8 text in pixels.
    int Width(const std::string& utf8);

    // The text's cell (its width by Height()) in text colour on an opaque bk,
    // pixel for pixel what DrawInPlace makes there; null where glyphs reach
    // outside the cell, whose pixels then depend on what lies beneath. Above
    // a device pixel ratio of 1 the cell is in device pixels, its glyphs
    // drawn at that resolution, for a frame of that ratio.
    const QImage* OpaqueCell(const std::string& utf8, QRgb text, QRgb bk, double ratio = 1.0);

    // Draws text with its cell's top-left corner at (x, y) straight through
    // the painter, on an opaque background when bk is given.
    void DrawInPlace(QPainter& p, int x, int y, const QString& text, int width, QRgb textColour,
                     const QRgb* bk) const;

private:
    struct Cell {
        std::string key;
        QImage pixels;  // null: the glyphs overhang the cell
    };
    QImage RenderCell(const QString& text, int width, QRgb textColour, QRgb bk, double ratio) const;
    void Evict();

    QFont m_font;
    QFontMetrics m_metrics;
    std::size_t m_capacity;
    std::size_t m_byteBudget;
    std::size_t m_bytes = 0;
    std::list<Cell> m_cells;  // most recently drawn first
    std::unordered_map<std::string, std::list<Cell>::iterator> m_index;
    std::unordered_map<std::string, int> m_widths;
};
