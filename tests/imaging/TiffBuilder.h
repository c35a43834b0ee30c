#pragma once
// Writes small little-endian TIFF files field by field, so that a test can
// declare whatever it likes: sizes, sample layouts, strip lists that the file
// cannot hold, chains of pages.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BmpBuilder.h"

enum TiffType : std::uint16_t { kTiffAscii = 2, kTiffShort = 3, kTiffLong = 4, kTiffDouble = 12 };

struct TiffField {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::vector<std::uint8_t> value;  // as stored; may be shorter than count says
};

inline TiffField TiffShort(std::uint16_t tag, std::uint16_t v) {
    return {tag, kTiffShort, 1, {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}};
}

inline TiffField TiffLong(std::uint16_t tag, std::uint32_t v) {
    std::vector<std::uint8_t> b;
    PutLe(b, v, 4);
    return {tag, kTiffLong, 1, b};
}

// The fields of a one-strip page; its pixel data lies at offset 8.
inline std::vector<TiffField> TiffPage(std::uint32_t w, std::uint32_t h, std::uint16_t bits,
                                       std::uint16_t samples, std::uint16_t compression,
                                       std::uint16_t photometric, std::uint32_t dataBytes) {
    return {TiffLong(256, w),
            TiffLong(257, h),
            TiffShort(258, bits),
            TiffShort(259, compression),
            TiffShort(262, photometric),
            TiffLong(273, 8),
            TiffShort(277, samples),
            TiffLong(278, h),
            TiffLong(279, dataBytes)};
}

inline TiffField* FindField(std::vector<TiffField>& page, std::uint16_t tag) {
    for (TiffField& f : page)
        if (f.tag == tag)
            return &f;
    return nullptr;
}

// Sets or adds a field.
inline void SetField(std::vector<TiffField>& page, TiffField field) {
    if (TiffField* f = FindField(page, field.tag))
        *f = std::move(field);
    else
        page.push_back(std::move(field));
}

// Header, data at offset 8, then each page's directory followed by its
// values that do not fit in a field; pages chained in order (the last back
// to the first when loop is set).
inline std::vector<std::uint8_t> MakeTiff(std::vector<std::vector<TiffField>> pages,
                                          const std::vector<std::uint8_t>& data,
                                          bool loop = false) {
    std::vector<std::uint8_t> out(8 + data.size(), 0);
    out[0] = out[1] = 'I', out[2] = 42;
    std::copy(data.begin(), data.end(), out.begin() + 8);
    if (out.size() % 2)
        out.push_back(0);
    std::size_t link = 4;  // where the offset of the next directory goes
    std::uint32_t firstDirectory = 0;
    for (auto& page : pages) {
        std::sort(page.begin(), page.end(),
                  [](const TiffField& a, const TiffField& b) { return a.tag < b.tag; });
        const auto at = static_cast<std::uint32_t>(out.size());
        firstDirectory = firstDirectory ? firstDirectory : at;
        for (int k = 0; k < 4; ++k)
            out[link + k] = static_cast<std::uint8_t>(at >> (8 * k));
        std::uint32_t values = at + 2 + 12 * static_cast<std::uint32_t>(page.size()) + 4;
        std::vector<std::uint8_t> extra;
        PutLe(out, static_cast<std::uint32_t>(page.size()), 2);
        for (const TiffField& f : page) {
            PutLe(out, f.tag, 2), PutLe(out, f.type, 2), PutLe(out, f.count, 4);
            if (f.value.size() <= 4) {
                std::vector<std::uint8_t> inline4 = f.value;
                inline4.resize(4, 0);
                out.insert(out.end(), inline4.begin(), inline4.end());
            } else {
                PutLe(out, values + static_cast<std::uint32_t>(extra.size()), 4);
                extra.insert(extra.end(), f.value.begin(), f.value.end());
                if (extra.size() % 2)
                    extra.push_back(0);
            }
        }
        link = out.size();
        PutLe(out, 0, 4);
        out.insert(out.end(), extra.begin(), extra.end());
    }
    if (loop)
        for (int k = 0; k < 4; ++k)
            out[link + k] = static_cast<std::uint8_t>(firstDirectory >> (8 * k));
    return out;
}
