/*
 * Builds each small hostile image in memory and pairs it with the load result expected of it. The
 * table at the end holds plain function pointers, so no file is made until a caller runs its
 * entry. TIFFs are mostly assembled from a list of tags plus one block of data, and BMPs start as
 * tiny valid pictures whose header bytes are then patched. The JPEGs and the Deflate TIFF are
 * written by libjpeg and libtiff to a scratch file, which is read back and deleted; the JPEG bytes
 * are then redeclared, repeated or given extra segments. A scratch file that cannot be opened
 * yields an empty vector, which the test rejects before loading.
 */
#include "HostileFiles.h"

#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "BmpBuilder.h"
#include "TiffBuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- TIFF ------------------------------------------------------------------

// A blank page in CCITT Group 4: each row coded as "like the row above",
// one bit, whatever the width.
Bytes BlankG4(std::uint32_t w, std::uint32_t h) {
    // One byte of ones covers eight rows, rounded up: 180000 rows take 22500 bytes and 20000 take
    // 2500.
    const Bytes rows((h + 7) / 8, 0xFF);
    return MakeTiff({TiffPage(w, h, 1, 1, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE,
                              static_cast<std::uint32_t>(rows.size()))},
                    rows);
}

// At one bit a pixel this decodes to 4.05 GB, about four times the 1 GiB bound.
Bytes G4Blank180000Square() {
    return BlankG4(180000, 180000);
}
// Just past the bound: 100000 × 100000 / 8 is 1.25 GB, against 1.07 GB in 1 GiB.
Bytes G4Blank100000Square() {
    return BlankG4(100000, 100000);
}
// The counterpart that loads: 50 MB of bits, from 2500 bytes of data.
Bytes G4Blank20000Square() {
    return BlankG4(20000, 20000);
}

// The largest sides a 32-bit tag can state. Their product wraps to 1 in 32 bits and only just fits
// in 64 unsigned bits, so a size check has to avoid overflow to refuse this as too large.
Bytes TiffDeclares4294967295Square() {
    return MakeTiff(
        {TiffPage(0xFFFFFFFF, 0xFFFFFFFF, 1, 1, COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 8)},
        Bytes(8, 0));
}

// libtiff's RGBA reader would ask for 65535 samples of every pixel at once.
Bytes Tiff65535SamplesPerPixel() {
    // Decoded in full this would be 65535 × 900 × 65535 bytes, about 3.9 TB, from 16 bytes of
    // data. The expected reason is the sample count (Unsupported), not the size.
    return MakeTiff({TiffPage(65535, 900, 8, 65535, COMPRESSION_NONE, PHOTOMETRIC_RGB, 16)},
                    Bytes(16, 0));
}

// Twenty million strips of one row each, listed by a single offset.
Bytes TiffMoreStripsThanListed() {
    auto page = TiffPage(8, 20000000, 1, 1, COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 8);
    // Tag 278 is the number of rows per strip. The page needs only 20 MB at one byte a row, so the
    // size bound does not explain a refusal; the missing strip offsets do.
    SetField(page, TiffLong(278, 1));
    return MakeTiff({page}, Bytes(8, 0));
}

// 5000 strips of one row each, all listed: slow only if reading a strip
// costs far more than its bytes.
Bytes Tiff5000StripsOfOneRow() {
    const std::uint32_t rows = 5000;
    auto page = TiffPage(8, rows, 1, 1, COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 1);
    Bytes offsets, counts;
    // Pixel data starts at byte 8, after the TIFF header, and a row of 8 one-bit pixels is one
    // byte: strip 0 lies at 8, strip 4999 at 5007. The two lists take 20000 bytes each, so with
    // the 5000 data bytes the file stays under 64 KB.
    for (std::uint32_t y = 0; y < rows; ++y)
        PutLe(offsets, 8 + y, 4), PutLe(counts, 1, 4);
    SetField(page, TiffField{TIFFTAG_STRIPOFFSETS, kTiffLong, rows, offsets});
    SetField(page, TiffField{TIFFTAG_STRIPBYTECOUNTS, kTiffLong, rows, counts});
    SetField(page, TiffLong(TIFFTAG_ROWSPERSTRIP, 1));
    return MakeTiff({page}, Bytes(rows, 0x5A));
}

// An 8 × 8 page in one tile of 65536 × 65536 grey pixels.
Bytes TiffTile65536Square() {
    auto page = TiffPage(8, 8, 8, 1, COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 64);
    // Tags 273, 278 and 279 are the strip offsets, rows per strip and strip byte counts. They go
    // because the page is to be described by tiles alone.
    for (std::uint16_t strip : {273, 278, 279})
        page.erase(std::remove_if(page.begin(), page.end(),
                                  [&](const TiffField& f) { return f.tag == strip; }),
                   page.end());
    // Appended in ascending tag order, as a TIFF directory requires. The tile decodes to 2^32
    // bytes, a count that wraps to 0 in 32 bits, although the page itself has only 64 pixels.
    page.push_back(TiffLong(TIFFTAG_TILEWIDTH, 65536));
    page.push_back(TiffLong(TIFFTAG_TILELENGTH, 65536));
    page.push_back(TiffLong(TIFFTAG_TILEOFFSETS, 8));
    page.push_back(TiffLong(TIFFTAG_TILEBYTECOUNTS, 64));
    return MakeTiff({page}, Bytes(64, 0));
}

// A private tag claiming 2^28 doubles (2 GiB) where the file holds 16 bytes.
Bytes TiffTagCountBeyondFile() {
    auto page = TiffPage(8, 8, 1, 1, COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 8);
    // The picture's own tags and data are intact, so the table expects this file to load in spite
    // of the claim. The claimed size, 2^31 bytes, is also one more than a signed 32-bit integer
    // can hold.
    page.push_back(TiffField{65000, kTiffDouble, 1u << 28, Bytes(16, 1)});
    return MakeTiff({page}, Bytes(8, 0));
}

Bytes TiffStripByteCount4Gb() {
    // The strip claims 4294967280 bytes, 16 short of 4 GiB, and the file holds 8 of them. The 8 ×
    // 8 page is tiny, so only the byte count can give the fault away.
    auto page = TiffPage(8, 8, 1, 1, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE, 0xFFFFFFF0u);
    return MakeTiff({page}, Bytes(8, 0));
}

// The pages are identical and the callers supply a single data byte for all of them, so a long
// chain costs little more than its directories.
std::vector<std::vector<TiffField>> OnePixelPages(int n) {
    return std::vector<std::vector<TiffField>>(
        n, TiffPage(1, 1, 1, 1, COMPRESSION_NONE, PHOTOMETRIC_MINISWHITE, 1));
}

Bytes Tiff500ChainedPages() {
    return MakeTiff(OnePixelPages(500), Bytes(1, 0));
}

// The last argument asks MakeTiff for the loop. A reader that counts pages by following links
// until they end would never finish, yet the file is expected to load.
Bytes TiffPagesInALoop() {
    return MakeTiff(OnePixelPages(3), Bytes(1, 0), true);
}

// A file written by libtiff, read back.
Bytes ReadBack(const std::string& path) {
    // Reads to the end before the file is unlinked. If it cannot be opened, the result is empty
    // rather than an error.
    std::ifstream in(path, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    unlink(path.c_str());
    return bytes;
}

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same path, so two builders sharing a name must run one after the other.
std::string ScratchPath(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "." + std::to_string(getpid());
}

// 7000 × 7000 grey zeros in one Deflate strip: 49 MB from 48 KB.
Bytes TiffDeflateZeros7000Square() {
    const std::string path = ScratchPath("deflate-zeros");
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return {};
    const int side = 7000;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, side);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, side);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // A setting of the Deflate codec, which libtiff knows only once the compression has been
    // chosen above. Deflate shrinks by about 1030 to 1 at best, so the strongest level is what
    // keeps 49 MB of zeros under 64 KB.
    TIFFSetField(t, TIFFTAG_ZIPQUALITY, 9);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, side);
    std::vector<unsigned char> row(side, 0);
    for (int y = 0; y < side; ++y)
        TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0);
    // Closing writes the directory, so it has to come before the file is read back.
    TIFFClose(t);
    return ReadBack(path);
}

// ---- BMP -------------------------------------------------------------------

Bytes Rle8Bmp(int side, Bytes runs) {
    // Makes a valid 1 × 1 picture, swaps its pixel data for `runs`, then declares the real side in
    // the header. MakeBmp therefore never has to produce the full picture.
    BmpSpec s;
    s.width = 1, s.height = 1, s.bitsPerPixel = 8, s.compression = 1;
    for (std::uint32_t i = 0; i < 256; ++i)
        s.palette.push_back(i * 0x010101u);
    s.pixel = [](int, int) { return 0u; };
    Bytes bmp = MakeBmp(s);
    // File header, info header and 256 palette entries of 4 bytes: pixel data starts at 1078.
    // Cutting there drops the data of the single pixel.
    const std::size_t offset = 14 + 40 + 4 * 256;
    bmp.resize(offset);
    bmp.insert(bmp.end(), runs.begin(), runs.end());
    // Little-endian width at 18, height at 22 and file size at 2: 30000 is 0x7530, stored as 30 75
    // 00 00. This follows the insertion because the file size must include the runs.
    for (int k = 0; k < 4; ++k) {
        bmp[18 + k] = bmp[22 + k] = static_cast<std::uint8_t>(side >> (8 * k));
        bmp[2 + k] = static_cast<std::uint8_t>(bmp.size() >> (8 * k));
    }
    return bmp;
}

// Run-length coded, ending at once: the rest of the picture is left blank.
Bytes BmpRle8EndAtOnce30000Square() {
    // The pair 0, 1 is the end-of-bitmap code. As grey the pixels take 900 MB, which alone would
    // fit in 1 GiB; the pyramid adds about a third and takes the total past it.
    return Rle8Bmp(30000, {0, 1});
}
Bytes BmpRle8EndAtOnce8000Square() {
    return Rle8Bmp(8000, {0, 1});
}

Bytes BmpDeclares100000Square() {
    BmpSpec s;
    s.width = 1, s.height = 1;
    s.pixel = [](int, int) { return 0u; };
    Bytes bmp = MakeBmp(s);
    // Only the two sides change, so the file still carries the data of one pixel. 100000 is
    // 0x000186A0, stored as A0 86 01 00.
    for (int k = 0; k < 4; ++k)
        bmp[18 + k] = bmp[22 + k] = static_cast<std::uint8_t>(100000 >> (8 * k));
    return bmp;
}

Bytes BmpPaletteOf2147483647Colours() {
    BmpSpec s;
    s.width = 8, s.height = 8, s.bitsPerPixel = 8;
    s.palette.assign(256, 0);
    s.pixel = [](int, int) { return 0u; };
    Bytes bmp = MakeBmp(s);
    // Offset 46 is the number of palette colours in the info header. At 4 bytes each the claimed
    // palette takes 8 GB, and in 32 bits that product wraps to -4; the file has 256 entries, all
    // that 8 bits can index.
    for (int k = 0; k < 4; ++k)
        bmp[46 + k] = static_cast<std::uint8_t>(0x7FFFFFFF >> (8 * k));
    return bmp;
}

// ---- JPEG ------------------------------------------------------------------

// A flat grey JPEG, baseline or progressive (libjpeg's own scan script).
Bytes FlatJpeg(int w, int h, int components, bool progressive) {
    const std::string path = ScratchPath("flat-jpeg");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return {};
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before the compressor is created, since creation can
    // already report through it. The standard one ends the process on a fatal error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w), c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the colour space set above, and the progressive script has to follow
    // them.
    jpeg_set_defaults(&c);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // 128 is the middle of the sample range, which JPEG shifts to zero, so the blocks code to
    // almost nothing.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * components, 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return ReadBack(path);
}

// Offset of the first marker `code` (after its FF), or 0.
std::size_t FindMarker(const Bytes& j, std::uint8_t code, std::size_t from = 2) {
    // Starting at 2 skips the start marker and leaves 0 free to mean "not found". Coded data
    // cannot match by accident, because JPEG follows an FF there with 00 or a restart marker.
    for (std::size_t i = from; i + 1 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == code)
            return i;
    return 0;
}

// The same data under another declared size: the data runs out early.
Bytes Redeclared(Bytes j, std::uint16_t w, std::uint16_t h) {
    // C0 opens a baseline frame header, C2 a progressive one; `j` must hold one of them. After
    // marker, length and precision come height, then width, high byte first: 30000 is written as
    // 75 30.
    std::size_t sof = FindMarker(j, 0xC0);
    if (!sof)
        sof = FindMarker(j, 0xC2);
    j[sof + 5] = static_cast<std::uint8_t>(h >> 8), j[sof + 6] = static_cast<std::uint8_t>(h);
    j[sof + 7] = static_cast<std::uint8_t>(w >> 8), j[sof + 8] = static_cast<std::uint8_t>(w);
    return j;
}

// 65500 is the largest side libjpeg accepts, so the library itself would not turn this down. At 4
// bytes a pixel it needs about 17 GB.
Bytes JpegDeclares65500SquareColour() {
    return Redeclared(FlatJpeg(16, 16, 3, false), 65500, 65500);
}

// The grey pixels alone take 900 MB, and a progressive decoder also keeps the coefficients of the
// whole picture, at 2 bytes each another 1.8 GB.
Bytes JpegProgressiveDeclares30000Square() {
    return Redeclared(FlatJpeg(16, 16, 1, true), 30000, 30000);
}

// A flat progressive grey JPEG whose last scan (one refinement of every
// block) is repeated until the file has `scans` scans or is 64 KB long.
Bytes JpegWithScans(int side, int scans) {
    Bytes j = FlatJpeg(side, side, 1, true);
    std::size_t last = 0, at = 0;
    int have = 0;
    // Steps from one start-of-scan marker to the next, leaving the last one's offset in `last` and
    // the number of scans in `have`.
    while ((at = FindMarker(j, 0xDA, at + 2)) != 0)
        last = at, ++have;
    const std::size_t end = j.size() - 2;  // the end marker
    // The copy runs from the scan's marker up to the end marker. Tables defined before it stay in
    // force, so a repeated scan needs none of its own.
    const Bytes scan(j.begin() + static_cast<std::ptrdiff_t>(last),
                     j.begin() + static_cast<std::ptrdiff_t>(end));
    Bytes out(j.begin(), j.begin() + static_cast<std::ptrdiff_t>(end));
    // The 2 keeps room for the end marker added below, so the finished file is at most 65536
    // bytes.
    for (; have < scans && out.size() + scan.size() + 2 <= kHostileFileMaxBytes; ++have)
        out.insert(out.end(), scan.begin(), scan.end());
    out.push_back(0xFF), out.push_back(0xD9);
    return out;
}

// The scan count is out of reach in 64 KB, so the size limit ends the repetition.
Bytes JpegProgressiveScansFilling64Kb() {
    return JpegWithScans(1024, 1 << 30);
}
// As many blocks as fit beside 100 scans.
Bytes JpegProgressive3000Square100Scans() {
    return JpegWithScans(3000, 100);
}

// Nine hundred EXIF segments before the image (each an empty directory).
Bytes Jpeg900ExifSegments() {
    Bytes j = FlatJpeg(16, 16, 3, false);
    // An APP1 marker, a length filled in below, the EXIF signature and a little-endian TIFF header
    // pointing to a directory at 8. The zeros added by the resize give that directory no entries
    // and no successor.
    Bytes exif = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    exif.resize(64, 0);
    // The length counts itself but not the marker, so 64 bytes give 62. Nine hundred segments take
    // 57600 bytes, leaving room for the small image.
    exif[3] = static_cast<std::uint8_t>(exif.size() - 2);
    Bytes out(j.begin(), j.begin() + 2);
    for (int i = 0; i < 900; ++i)
        out.insert(out.end(), exif.begin(), exif.end());
    out.insert(out.end(), j.begin() + 2, j.end());
    return out;
}

// A segment whose length runs past the end of the file.
Bytes JpegSegmentLongerThanFile() {
    Bytes j = FlatJpeg(16, 16, 3, false);
    Bytes out(j.begin(), j.begin() + 2);
    // The length FF FF claims 65535 bytes, far more than this small file holds. The valid picture
    // that follows therefore lies inside the claimed segment.
    const Bytes app1 = {0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x', 'i', 'f', 0, 0};
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), j.begin() + 2, j.end());
    return out;
}

}  // namespace

// Built on the first call and kept until the program ends, so references into it stay valid. Names
// must be unique and use only letters, digits and hyphens: the test turns hyphens into underscores
// to form test names.
const std::vector<HostileFile>& HostileFiles() {
    static const std::vector<HostileFile> files = {
        {"tiff-g4-blank-180000-square", G4Blank180000Square, LoadError::TooLarge},
        {"tiff-g4-blank-100000-square", G4Blank100000Square, LoadError::TooLarge},
        {"tiff-g4-blank-20000-square", G4Blank20000Square, LoadError::None},
        {"tiff-declares-4294967295-square", TiffDeclares4294967295Square, LoadError::TooLarge},
        {"tiff-65535-samples-per-pixel", Tiff65535SamplesPerPixel, LoadError::Unsupported},
        {"tiff-more-strips-than-listed", TiffMoreStripsThanListed, LoadError::Damaged},
        {"tiff-5000-strips-of-one-row", Tiff5000StripsOfOneRow, LoadError::None},
        {"tiff-tile-65536-square", TiffTile65536Square, LoadError::TooLarge},
        {"tiff-tag-count-beyond-file", TiffTagCountBeyondFile, LoadError::None},
        {"tiff-strip-byte-count-4gb", TiffStripByteCount4Gb, LoadError::Damaged},
        {"tiff-500-chained-pages", Tiff500ChainedPages, LoadError::None},
        {"tiff-pages-in-a-loop", TiffPagesInALoop, LoadError::None},
        {"tiff-deflate-zeros-7000-square", TiffDeflateZeros7000Square, LoadError::None},
        {"bmp-rle8-end-at-once-30000-square", BmpRle8EndAtOnce30000Square, LoadError::TooLarge},
        {"bmp-rle8-end-at-once-8000-square", BmpRle8EndAtOnce8000Square, LoadError::None},
        {"bmp-declares-100000-square", BmpDeclares100000Square, LoadError::TooLarge},
        {"bmp-palette-of-2147483647-colours", BmpPaletteOf2147483647Colours, LoadError::Damaged},
        {"jpeg-declares-65500-square-colour", JpegDeclares65500SquareColour, LoadError::TooLarge},
        {"jpeg-progressive-declares-30000-square", JpegProgressiveDeclares30000Square,
         LoadError::TooLarge},
        {"jpeg-progressive-scans-filling-64kb", JpegProgressiveScansFilling64Kb,
         LoadError::Unsupported},
        {"jpeg-progressive-3000-square-100-scans", JpegProgressive3000Square100Scans,
         LoadError::None},
        {"jpeg-900-exif-segments", Jpeg900ExifSegments, LoadError::None},
        {"jpeg-segment-longer-than-file", JpegSegmentLongerThanFile, LoadError::Damaged},
    };
    return files;
}
