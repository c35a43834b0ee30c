#pragma once
// Helpers of the imaging tests: a fresh temporary folder, running the image
// tools, and reading back single pixels through the drawing core.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/Image.h"

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/imaging_test.XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made)
            m_path = made;
    }
    ~TempDir() {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Sets an environment variable (or unsets it, for null) for its lifetime.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        value ? (void)setenv(name, value, 1) : (void)unsetenv(name);
    }
    ~EnvGuard() { m_had ? (void)setenv(m_name, m_old.c_str(), 1) : (void)unsetenv(m_name); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// Runs a shell command in folder dir; true when it succeeded.
inline bool RunIn(const TempDir& dir, const std::string& command) {
    return std::system(("cd '" + dir.File("") + "' && " + command + " >/dev/null 2>&1").c_str()) ==
           0;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A frame of 0xFFRRGGBB pixels that starts in a colour of its own.
struct Frame {
    Frame(int w, int h, std::uint32_t fill = 0xFF123456u)
        : pixels(static_cast<std::size_t>(w) * h, fill), buffer{pixels.data(), w, h, w * 4} {}
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * buffer.width + x];
    }
    std::vector<std::uint32_t> pixels;
    PixelBuffer buffer;
};

// The image pixel (x, y) as drawn at zoom 1.
inline std::uint32_t PixelAt(const CImage& image, int x, int y) {
    Frame f(1, 1);
    image.DrawToBuffer(f.buffer, RECT{0, 0, 1, 1}, RECT{x, y, x + 1, y + 1});
    return f.At(0, 0);
}

inline int Red(std::uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline int Green(std::uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline int Blue(std::uint32_t p) {
    return p & 0xFF;
}

// True when every channel is within tolerance of the expected 0xRRGGBB.
inline bool Near(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
    return std::abs(Red(pixel) - Red(rgb)) <= tolerance &&
           std::abs(Green(pixel) - Green(rgb)) <= tolerance &&
           std::abs(Blue(pixel) - Blue(rgb)) <= tolerance;
}
