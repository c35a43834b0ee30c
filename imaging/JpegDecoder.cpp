// JPEG through libjpeg-turbo's own interface: it reports a premature end of
// the data, which a viewer for measuring must not pass over, and it decodes
// straight into the kept pixels without a second full-size copy. What the
// library holds of its own is bounded too: its working memory by our limits,
// the scans of a progressive file by number, the saved markers to one.

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "imaging/Decoders.h"
#include "imaging/MappedFile.h"
#include "imaging/PixelMemory.h"
#include "imaging/Prefault.h"
#include "imaging/Pyramid.h"
#include "imaging/Resolution.h"

namespace {

// Encoders write up to a dozen scans; each scan is one more pass over all
// the blocks of its components, so that a few kilobytes of empty scans could
// keep the decoder busy for minutes.
constexpr int kMaxScans = 100;

// The length field of a marker segment is 16 bits.
constexpr std::size_t kMaxSegmentBytes = 65535;

struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool incomplete = false;    // data ended early or a scan broke off
    bool tooManyScans = false;  // more than kMaxScans
    bool outOfMemory = false;   // the working memory would pass our limits
};

void OnJpegError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    // libjpeg keeps no image on disk: arrays beyond max_memory_to_use fail so.
    if (errors->mgr.msg_code == JERR_NO_BACKING_STORE || errors->mgr.msg_code == JERR_OUT_OF_MEMORY)
        errors->outOfMemory = true;
    std::longjmp(errors->jump, 1);
}

// Called before each row of input is consumed, so a scan beyond the limit
// stops at its first row.
void OnJpegProgress(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        errors->tooManyScans = true;
        std::longjmp(errors->jump, 1);
    }
}

// The first EXIF segment (APP1 starting "Exif\0\0"), the only marker read
// for its content beyond what libjpeg parses itself.
struct ExifSegment {
    std::unique_ptr<unsigned char[]> bytes{new unsigned char[kMaxSegmentBytes]};
    unsigned int length = 0;
};

unsigned NextByte(j_decompress_ptr cinfo) {
    jpeg_source_mgr* src = cinfo->src;
    // The memory source never suspends: at the end it supplies an end marker.
    if (src->bytes_in_buffer == 0)
        src->fill_input_buffer(cinfo);
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

// Marker processor of APP1: keeps the first EXIF segment and skips the rest,
// where saving markers would keep every one of them.
boolean KeepFirstExif(j_decompress_ptr cinfo) {
    auto* exif = static_cast<ExifSegment*>(cinfo->client_data);
    const unsigned hi = NextByte(cinfo), lo = NextByte(cinfo);
    const long length = static_cast<long>(hi << 8 | lo) - 2;
    if (length <= 0)
        return TRUE;
    if (exif->length != 0) {
        cinfo->src->skip_input_data(cinfo, length);
        return TRUE;
    }
    for (long i = 0; i < length; ++i)
        exif->bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(NextByte(cinfo));
    if (length > 6 && std::memcmp(exif->bytes.get(), "Exif\0\0", 6) == 0)
        exif->length = static_cast<unsigned int>(length);
    return TRUE;
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    // Level -1 is a warning about the data. These two mean that libjpeg filled
    // missing data with grey; the rest (extraneous bytes and the like) leave
    // every pixel decoded.
    if (level == -1) {
        int code = errors->mgr.msg_code;
        if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
            errors->incomplete = true;
    }
}

// The steps that can longjmp hold no C++ objects with destructors.
bool ReadHeader(j_decompress_ptr cinfo, JpegErrors& errors, jpeg_progress_mgr* progress,
                const CMappedFile& file) {
    if (setjmp(errors.jump))
        return false;
    // Creating clears every field but the error handler and the client data.
    jpeg_create_decompress(cinfo);
    cinfo->progress = progress;
    // From the mapped bytes: libjpeg-turbo's fast Huffman decoding runs only
    // while a whole block's worth of data is buffered, which a file stream's
    // small buffer often is not.
    jpeg_mem_src(cinfo, file.Bytes(), static_cast<unsigned long>(file.Size()));
    jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, KeepFirstExif);
    return jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK;
}

bool ChooseOutput(j_decompress_ptr cinfo, PixelKind& kind) {
    switch (cinfo->jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo->out_color_space = JCS_GRAYSCALE;
            kind = PixelKind::Grey;
            return true;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo->out_color_space = JCS_CMYK;
            kind = PixelKind::Colour;
            return true;
        default:
            // Blue, green, red, alpha bytes: 0xAARRGGBB on little-endian machines.
            cinfo->out_color_space = JCS_EXT_BGRA;
            kind = PixelKind::Colour;
            return true;
    }
}

// CMYK from Adobe's writers is stored inverted (255 means no ink).
void CmykRowToRgb(const JSAMPLE* in, std::uint32_t* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, in += 4) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted)
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        unsigned r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
        out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

// Where the rows go: the kept pixels, and the pyramid's first level, whose
// rows are halved from each two rows decoded while those are in the cache.
struct RowTargets {
    const CPixelLevel* full;
    std::uint8_t* pixels;
    const CPixelLevel* halved;  // null: none made here
    std::uint8_t* halvedPixels;
    JSAMPLE* cmykRow;  // null unless the file is CMYK
};

bool DecodeRows(j_decompress_ptr cinfo, JpegErrors& errors, const RowTargets& to) {
    if (setjmp(errors.jump))
        return false;
    jpeg_start_decompress(cinfo);
    bool inverted = cinfo->saw_Adobe_marker;
    const std::ptrdiff_t stride = to.full->stride;
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        std::uint8_t* row = to.pixels + static_cast<std::ptrdiff_t>(y) * stride;
        JSAMPROW target = to.cmykRow ? to.cmykRow : row;
        if (jpeg_read_scanlines(cinfo, &target, 1) != 1)
            return false;
        if (to.cmykRow)
            CmykRowToRgb(to.cmykRow, reinterpret_cast<std::uint32_t*>(row),
                         static_cast<int>(cinfo->output_width), inverted);
        if (errors.incomplete)
            return false;
        if (to.halved && (y % 2 == 1 || y + 1 == to.full->height))
            HalveRows(*to.full, *to.halved, to.halvedPixels, y / 2, y / 2 + 1);
    }
    // No jpeg_finish_decompress: every row is in, and a file that lacks only
    // its end marker is whole.
    return true;
}

void JfifOrExifDpi(j_decompress_ptr cinfo, const ExifSegment& exif, CImageData& out) {
    int dx = 0, dy = 0;
    // JFIF units: 0 states an aspect ratio only, 1 dots per inch, 2 per centimetre.
    if (cinfo->saw_JFIF_marker && (cinfo->density_unit == 1 || cinfo->density_unit == 2)) {
        double perInch = cinfo->density_unit == 2 ? 2.54 : 1.0;
        bool hasX = DensityToDpi(cinfo->X_density, perInch, dx);
        bool hasY = DensityToDpi(cinfo->Y_density, perInch, dy);
        if (hasX || hasY) {
            ResolveDpi(hasX, dx, hasY, dy, out.dpiX, out.dpiY);
            SettleDpi(true, CImageInfo::Source::Jfif, out);
            return;
        }
    }
    SettleDpi(exif.length != 0 && ReadExifDpi(exif.bytes.get(), exif.length, out.dpiX, out.dpiY),
              CImageInfo::Source::Exif, out);
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    jpeg_progress_mgr progress{};
    ExifSegment exif;
    Decompressor() {
        cinfo.err = jpeg_std_error(&errors.mgr);
        errors.mgr.error_exit = OnJpegError;
        errors.mgr.emit_message = OnJpegMessage;
        progress.progress_monitor = OnJpegProgress;
        cinfo.client_data = &exif;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

// What libjpeg holds of its own while it decodes: with more than one scan,
// the coefficients of the whole image (64 of 2 bytes a block), else a few
// rows of blocks of each component, upsampled and converted.
std::uint64_t ScratchBytes(j_decompress_ptr cinfo) {
    std::uint64_t bytes = 0;
    const bool wholeImage = jpeg_has_multiple_scans(cinfo);
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& comp = cinfo->comp_info[c];
        const std::uint64_t blocks =
            wholeImage
                ? MultiplyBytes(comp.width_in_blocks, comp.height_in_blocks + comp.v_samp_factor)
                : MultiplyBytes(comp.width_in_blocks, 4 * comp.v_samp_factor);
        bytes = AddBytes(bytes, MultiplyBytes(blocks, DCTSIZE2 * sizeof(JCOEF)));
    }
    const std::uint64_t rows =
        MultiplyBytes(cinfo->image_width, 4 * 4 * DCTSIZE * cinfo->max_v_samp_factor);
    return AddBytes(bytes, rows);
}

LoadError DecodeError(const Decompressor& d) {
    if (d.errors.tooManyScans)
        return LoadError::Unsupported;
    if (d.errors.outOfMemory)
        return LoadError::TooLarge;
    return LoadError::Damaged;
}

LoadError HeaderError(const Decompressor& d) {
    if (d.errors.outOfMemory)
        return LoadError::TooLarge;
    int code = d.errors.mgr.msg_code;
    if (code == JERR_BAD_PRECISION || code == JERR_NOT_COMPILED ||
        code == JERR_CONVERSION_NOTIMPL || code == JERR_BAD_J_COLORSPACE ||
        code == JERR_ARITH_NOTIMPL)
        return LoadError::Unsupported;
    return LoadError::Damaged;
}

// Asks for the output at 1 / 2^shift of the image's size. A preview wants it
// soon, not smooth: the fastest inverse DCT, no smoothed upsampling.
bool ScaleOutput(j_decompress_ptr cinfo, JpegErrors& errors, int shift) {
    if (setjmp(errors.jump))
        return false;
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1u << shift;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
    jpeg_calc_output_dimensions(cinfo);
    return true;
}

// Decodes the file in full (reduceShift 0) or at 1 / 2^reduceShift of its
// size, through libjpeg's scaled inverse DCT, as a level of that shift.
LoadError DecodeJpegAt(const CImageFile& file, const CLoadLimits& limits, int reduceShift,
                       CImageData& out) {
    const CMappedFile mapped(file);
    if (!mapped.Bytes())
        return file.Size() == 0 ? LoadError::Damaged : LoadError::CannotOpen;
    Decompressor d;
    if (!ReadHeader(&d.cinfo, d.errors, &d.progress, mapped))
        return HeaderError(d);
    PixelKind kind = PixelKind::Colour;
    if (!ChooseOutput(&d.cinfo, kind))
        return LoadError::Unsupported;
    if (d.cinfo.image_width == 0 || d.cinfo.image_height == 0)
        return LoadError::Damaged;
    // A preview is kept while the full image decodes beside it: the bound
    // counts both.
    const std::uint64_t alongside =
        reduceShift == 0
            ? 0
            : CLoadLimits::PeakBytes(CompactBytes(d.cinfo.image_width, d.cinfo.image_height,
                                                  kind == PixelKind::Grey ? 8 : 32),
                                     AddBytes(ScratchBytes(&d.cinfo), file.Size()), 0,
                                     PyramidBytes(d.cinfo.image_width, d.cinfo.image_height, kind));
    if (reduceShift > 0 && !ScaleOutput(&d.cinfo, d.errors, reduceShift))
        return HeaderError(d);
    // libjpeg works out the output's size only when asked (or when it starts).
    const std::uint64_t width = reduceShift > 0 ? d.cinfo.output_width : d.cinfo.image_width;
    const std::uint64_t height = reduceShift > 0 ? d.cinfo.output_height : d.cinfo.image_height;
    const int bpp = kind == PixelKind::Grey ? 8 : 32;
    const std::uint64_t bytes = CompactBytes(width, height, bpp);
    // The mapping's pages count as the decoder's own while it runs.
    const std::uint64_t scratch = AddBytes(ScratchBytes(&d.cinfo), file.Size());
    const LoadError e = limits.Admit(AddBytes(
        alongside, CLoadLimits::PeakBytes(bytes, scratch, 0, PyramidBytes(width, height, kind))));
    if (e != LoadError::None)
        return e;
    // What we counted for libjpeg, and no more: beyond it, it fails instead
    // of growing (0 would mean no bound at all).
    d.cinfo.mem->max_memory_to_use =
        static_cast<long>(std::max<std::uint64_t>(1, limits.MostAdmitted() - bytes));

    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(bytes / height);
    std::shared_ptr<std::uint8_t> pixels = AllocatePixels(bytes);
    std::unique_ptr<JSAMPLE[]> cmyk;
    if (d.cinfo.out_color_space == JCS_CMYK)
        cmyk.reset(new (std::nothrow) JSAMPLE[width * 4]);
    if (!pixels || (d.cinfo.out_color_space == JCS_CMYK && !cmyk))
        return LoadError::OutOfMemory;
    CPixelLevel level;
    level.kind = kind;
    level.width = static_cast<int>(width);
    level.height = static_cast<int>(height);
    level.stride = stride;
    level.bits = pixels.get();
    level.shift = reduceShift;
    // On one CPU the first level is halved from the rows while they are in
    // the cache; with more, the pyramid's threads halve it faster afterwards,
    // and the others get the pages of the buffer ready ahead of the decoder.
    const int threads = LoadThreads();
    CPixelLevel halved;
    std::shared_ptr<std::uint8_t> halvedPixels;
    const bool halving =
        threads == 1 && (width > 1 || height > 1) && NewHalvedLevel(level, halved, halvedPixels);
    const RowTargets targets{&level, pixels.get(), halving ? &halved : nullptr, halvedPixels.get(),
                             cmyk.get()};
    {
        const CPrefault prefault(pixels.get(), bytes, threads - 1);
        if (!DecodeRows(&d.cinfo, d.errors, targets))
            return DecodeError(d);
    }

    out.levels.assign(1, level);
    out.owners.assign(1, pixels);
    if (halving) {
        out.levels.push_back(halved);
        out.owners.push_back(halvedPixels);
    }
    out.width = static_cast<int>(d.cinfo.image_width);
    out.height = static_cast<int>(d.cinfo.image_height);
    out.format = "jpeg";
    JfifOrExifDpi(&d.cinfo, d.exif, out);
    return LoadError::None;
}

}  // namespace

LoadError DecodeJpeg(const CImageFile& file, const CLoadLimits& limits, CImageData& out) {
    return DecodeJpegAt(file, limits, 0, out);
}

LoadError DecodeJpegPreview(const CImageFile& file, const CLoadLimits& limits, CImageData& out) {
    return DecodeJpegAt(file, limits, kJpegPreviewShift, out);
}

bool ReadJpegSize(const CImageFile& file, std::uint64_t& width, std::uint64_t& height) {
    const CMappedFile mapped(file);
    Decompressor d;
    if (!mapped.Bytes() || !ReadHeader(&d.cinfo, d.errors, &d.progress, mapped))
        return false;
    width = d.cinfo.image_width, height = d.cinfo.image_height;
    return true;
}
