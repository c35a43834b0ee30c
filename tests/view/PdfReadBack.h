#pragma once
// Reads an exported PDF back with poppler's tools, as a reader of the file
// would: the page sizes, the text, the embedded images and a page rendered
// to pixels. Every file the tools write goes into the test's folder.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "tests/persist/TempFolder.h"

namespace pdftest {

inline std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The standard output of a shell command; empty when it failed.
inline std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        if (pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

inline std::string PageField(const std::string& pdf, int page, const std::string& field) {
    const std::string info = Output("pdfinfo -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " " + Quoted(pdf));
    std::istringstream lines(info);
    std::string line;
    const std::string key = "Page" + std::string(5 - std::to_string(page).size(), ' ') +
                            std::to_string(page) + " " + field + ":";
    while (std::getline(lines, line)) {
        if (line.rfind(key, 0) == 0) {
            const size_t start = line.find_first_not_of(' ', key.size());
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return std::string();
}

// "720 x 360 pts", as pdfinfo says it, without the paper's name.
inline std::string PageSize(const std::string& pdf, int page) {
    std::string size = PageField(pdf, page, "size");
    const size_t paren = size.find(" (");
    return paren == std::string::npos ? size : size.substr(0, paren);
}

inline int PageCount(const std::string& pdf) {
    const std::string info = Output("pdfinfo " + Quoted(pdf));
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

inline std::string PageText(const std::string& pdf, int page) {
    return Output("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) +
                  " " + Quoted(pdf) + " -");
}

// One line per embedded image of the page: width, height, colour, bits per component.
inline std::vector<std::string> PageImages(const std::string& pdf, int page) {
    std::istringstream lines(Output("pdfimages -list -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " " + Quoted(pdf)));
    std::vector<std::string> images;
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2)
            continue;  // the heading and its rule
        std::istringstream fields(line);
        std::string pageNo, num, type, width, height, color, comp, bpc;
        fields >> pageNo >> num >> type >> width >> height >> color >> comp >> bpc;
        images.push_back(width + "x" + height + " " + color + " " + bpc);
    }
    return images;
}

// Pixels of a binary PPM (P6) or PGM (P5) file.
struct Pixels {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> bytes;
    COLORREF At(int x, int y) const {
        const std::uint8_t* p = &bytes[(static_cast<size_t>(y) * width + x) * channels];
        return channels == 3 ? RGB(p[0], p[1], p[2]) : RGB(p[0], p[0], p[0]);
    }
};

inline Pixels ReadNetpbm(const std::string& path) {
    Pixels px;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> px.width >> px.height >> maxval;
    in.get();
    px.channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    if (!in || px.channels == 0 || maxval != 255)
        return Pixels();
    px.bytes.resize(static_cast<size_t>(px.width) * px.height * px.channels);
    in.read(reinterpret_cast<char*>(px.bytes.data()),
            static_cast<std::streamsize>(px.bytes.size()));
    return in ? px : Pixels();
}

// The page rendered at dpi, in colour.
inline Pixels RenderPage(const CTempFolder& folder, const std::string& pdf, int page, int dpi) {
    const std::string base = folder / ("page" + std::to_string(page));
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " +
                                std::to_string(page) + " -l " + std::to_string(page) +
                                " -singlefile " + Quoted(pdf) + " " + Quoted(base);
    if (std::system((command + " 2>/dev/null").c_str()) != 0)
        return Pixels();
    return ReadNetpbm(base + ".ppm");
}

inline bool IsRed(COLORREF c) {
    return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
}

inline bool IsWhite(COLORREF c) {
    return GetRValue(c) > 245 && GetGValue(c) > 245 && GetBValue(c) > 245;
}

inline bool IsBlack(COLORREF c) {
    return GetRValue(c) < 10 && GetGValue(c) < 10 && GetBValue(c) < 10;
}

}  // namespace pdftest
