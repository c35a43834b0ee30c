#pragma once
// Writes a JPEG with libjpeg for the tests: grey or RGB, each sample from
// `sample` (x, y, channel), at a quality and a resolution in dots per inch.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

struct JpegPicture {
    int width = 0, height = 0;
    bool grey = false;
    int quality = 75;
    int dpiX = 0, dpiY = 0;  // 0: no density stated
    std::function<int(int x, int y, int channel)> sample;
};

inline void WriteJpeg(const std::string& path, const JpegPicture& picture) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = picture.width, cinfo.image_height = picture.height;
    cinfo.input_components = picture.grey ? 1 : 3;
    cinfo.in_color_space = picture.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, picture.quality, TRUE);
    if (picture.dpiX > 0)
        cinfo.density_unit = 1, cinfo.X_density = picture.dpiX, cinfo.Y_density = picture.dpiY;
    jpeg_start_compress(&cinfo, TRUE);
    const int channels = cinfo.input_components;
    std::vector<unsigned char> row(std::size_t(picture.width) * channels);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < channels; ++c)
                row[std::size_t(x) * channels + c] =
                    static_cast<unsigned char>(picture.sample(x, y, c));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}
