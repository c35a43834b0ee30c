// JPEG through libjpeg-turbo's own interface: it reports a premature end of
// the data, which a viewer for measuring must not pass over, and it decodes
// straight into the kept pixels without a second full-size copy.

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "imaging/Decoders.h"
#include "imaging/Resolution.h"

namespace {

struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool incomplete = false;  // data ended early or a scan broke off
};

void OnJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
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

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The steps that can longjmp hold no C++ objects with destructors.
bool ReadHeader(j_decompress_ptr cinfo, JpegErrors& errors, std::FILE* file) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(cinfo);
    jpeg_stdio_src(cinfo, file);
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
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

bool DecodeRows(j_decompress_ptr cinfo, JpegErrors& errors, std::uint8_t* pixels,
                std::ptrdiff_t stride, JSAMPLE* cmykRow) {
    if (setjmp(errors.jump))
        return false;
    jpeg_start_decompress(cinfo);
    bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(cinfo->output_scanline) * stride;
        JSAMPROW target = cmykRow ? cmykRow : row;
        if (jpeg_read_scanlines(cinfo, &target, 1) != 1)
            return false;
        if (cmykRow)
            CmykRowToRgb(cmykRow, reinterpret_cast<std::uint32_t*>(row),
                         static_cast<int>(cinfo->output_width), inverted);
        if (errors.incomplete)
            return false;
    }
    // No jpeg_finish_decompress: every row is in, and a file that lacks only
    // its end marker is whole.
    return true;
}

void JfifOrExifDpi(j_decompress_ptr cinfo, CImageData& out) {
    int dx = 0, dy = 0;
    // JFIF units: 0 states an aspect ratio only, 1 dots per inch, 2 per centimetre.
    if (cinfo->saw_JFIF_marker && (cinfo->density_unit == 1 || cinfo->density_unit == 2)) {
        double perInch = cinfo->density_unit == 2 ? 2.54 : 1.0;
        bool hasX = DensityToDpi(cinfo->X_density, perInch, dx);
        bool hasY = DensityToDpi(cinfo->Y_density, perInch, dy);
        if (hasX || hasY) {
            ResolveDpi(hasX, dx, hasY, dy, out.dpiX, out.dpiY);
            return;
        }
    }
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0 &&
            ReadExifDpi(m->data, m->data_length, out.dpiX, out.dpiY))
            return;
    }
    out.dpiX = out.dpiY = 72;
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    Decompressor() {
        cinfo.err = jpeg_std_error(&errors.mgr);
        errors.mgr.error_exit = OnJpegError;
        errors.mgr.emit_message = OnJpegMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

LoadError HeaderError(const Decompressor& d) {
    int code = d.errors.mgr.msg_code;
    if (code == JERR_BAD_PRECISION || code == JERR_NOT_COMPILED ||
        code == JERR_CONVERSION_NOTIMPL || code == JERR_BAD_J_COLORSPACE ||
        code == JERR_ARITH_NOTIMPL)
        return LoadError::Unsupported;
    return LoadError::Damaged;
}

}  // namespace

LoadError DecodeJpeg(const char* path, std::uint64_t maxPixelBytes, CImageData& out) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return LoadError::CannotOpen;
    Decompressor d;
    if (!ReadHeader(&d.cinfo, d.errors, file.get()))
        return HeaderError(d);
    PixelKind kind = PixelKind::Colour;
    if (!ChooseOutput(&d.cinfo, kind))
        return LoadError::Unsupported;
    const std::uint64_t width = d.cinfo.image_width, height = d.cinfo.image_height;
    const int bpp = kind == PixelKind::Grey ? 8 : 32;
    if (width == 0 || height == 0)
        return LoadError::Damaged;
    const std::uint64_t bytes = CompactBytes(width, height, bpp);
    if (bytes > maxPixelBytes)
        return LoadError::TooLarge;

    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(bytes / height);
    std::shared_ptr<std::uint8_t> pixels(new (std::nothrow) std::uint8_t[bytes],
                                         std::default_delete<std::uint8_t[]>());
    std::unique_ptr<JSAMPLE[]> cmyk;
    if (d.cinfo.out_color_space == JCS_CMYK)
        cmyk.reset(new (std::nothrow) JSAMPLE[width * 4]);
    if (!pixels || (d.cinfo.out_color_space == JCS_CMYK && !cmyk))
        return LoadError::OutOfMemory;
    if (!DecodeRows(&d.cinfo, d.errors, pixels.get(), stride, cmyk.get()))
        return LoadError::Damaged;

    CPixelLevel level;
    level.kind = kind;
    level.width = static_cast<int>(width);
    level.height = static_cast<int>(height);
    level.stride = stride;
    level.bits = pixels.get();
    out.levels.assign(1, level);
    out.owners.assign(1, pixels);
    out.format = "jpeg";
    JfifOrExifDpi(&d.cinfo, out);
    return LoadError::None;
}
