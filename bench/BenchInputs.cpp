/*
 * Generates a synthetic sheet and stores it as a TIFF that later runs reuse. SheetInk decides each
 * pixel from its coordinates and the sheet's size alone, so the picture is repeatable;
 * WriteSheetG4 packs its answers into rows, and A0SheetG4 calls that only when no filled file
 * exists.
 */
#include "bench/BenchInputs.h"

#include <sys/stat.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

std::string BenchInputDir() {
    const char* env = std::getenv("MENSORA_BENCH_INPUTS");
    std::string dir = env ? env : "/tmp/mensora_bench_inputs";
    mkdir(dir.c_str(), 0700);
    return dir;
}

bool BenchInputExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

bool SheetInk(int x, int y, int w, int h) {
    // A blank margin of 32 pixels, then a frame 8 pixels thick; the content starts at 40.
    if (x < 40 || y < 40 || x >= w - 40 || y >= h - 40)
        return x >= 32 && y >= 32 && x < w - 32 && y < h - 32;
    if (x % 79 == 0 || y % 79 == 0)
        return true;
    if (std::abs(x * h / w - y) <= 2 || std::abs((w - x) * h / w - y) <= 1)
        return true;
    const int row = y / 60, col = x / 24;
    if (row % 5 == 1 && (y % 60) > 20 && (y % 60) < 50 && (x % 24) < 18) {
        unsigned hash = static_cast<unsigned>(row * 7919 + col * 104729);
        hash ^= hash >> 7;
        // gx / 6 and gy / 10 pick one of nine cells and with it hash bit 0 to 8: gx 13 and gy 25
        // give 2 + 3 × 2 = 8.
        const int gx = x % 24, gy = y % 60 - 20;
        return ((hash >> (gx / 6 + 3 * (gy / 10))) & 1) && (gx % 6 < 3 || gy % 10 < 3);
    }
    return false;
}

void WriteSheetG4(const std::string& path, int w, int h) {
    WriteSheetG4(path, w, h, 400.0);
}

void WriteSheetG4(const std::string& path, int w, int h, double dpi) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Rounded up to whole bytes: 13244 pixels take 1656. The leftmost pixel is the highest bit, so
    // x = 10 sets 0x20 in byte 1.
    std::vector<unsigned char> row((w + 7) / 8);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x)
            if (SheetInk(x, y, w, h))
                row[x >> 3] |= 0x80 >> (x & 7);
        TIFFWriteScanline(t, row.data(), y, 0);
    }
    TIFFClose(t);
}

std::string A0SheetG4() {
    const std::string path = BenchInputDir() + "/a0_400dpi_g4.tif";
    if (BenchInputExists(path))
        return path;
    // Renamed only after writing, so an interrupted run leaves no half-written file under the name
    // that BenchInputExists accepts.
    const std::string partial = path + ".part";
    WriteSheetG4(partial, kA0Width, kA0Height);
    return std::rename(partial.c_str(), path.c_str()) == 0 ? path : std::string();
}
