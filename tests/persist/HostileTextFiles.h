#pragma once
// Small text files (64 KiB at most) built to make a reader of the project or
// the settings file grow, loop or stall: many short lines, one long line,
// numbers of absurd length, bytes that are no CP932. The tests read each of
// them under a memory limit; bench/ times them.

#include <string>
#include <vector>

struct HostileTextFile {
    std::string name;  // after the fault it provokes
    std::string bytes;
};

constexpr size_t kHostileFileBytes = 64 * 1024;

namespace hostile {

// piece repeated after head until the file would pass kHostileFileBytes.
inline std::string Filled(const std::string& head, const std::string& piece,
                          const std::string& tail = "") {
    std::string bytes = head;
    while (bytes.size() + piece.size() + tail.size() <= kHostileFileBytes)
        bytes += piece;
    return bytes + tail;
}

}  // namespace hostile

inline std::vector<HostileTextFile> HostileProjectFiles() {
    using hostile::Filled;
    const std::string head = "/IMAGEPATH\n/a.tif\n";
    const std::string digits(kHostileFileBytes - 200, '9');
    return {
        {"empty-comment-lines", Filled(head + "/RULERLIST\n/COMMENT\n", "\n", "/END\n")},
        {"comment-of-carriage-returns", Filled(head + "/COMMENT\n", "\r", "\n/END\n")},
        {"one-long-path-line", Filled("/IMAGEPATH\n", "p")},
        {"lead-bytes-only", Filled(head + "/COMMENT\n", "\x81", "\n/END\n")},
        {"invalid-single-bytes", Filled(head + "/COMMENT\n", "\x80\xA0\xFD\xFE\xFF\n", "/END\n")},
        {"many-rulers", Filled(head + "/RULERLIST\n", "1,1,0,0,0,0,0\n", "/END\n")},
        {"many-records", Filled(head + "/DISTANCEDATA\n", "/DATA\n1,1,0,0,1,1\n", "/END\n")},
        {"many-ids", Filled(head + "/DISTANCEDATA\n", "/DATA\n2147483646,1,0,0,1,1\n", "/END\n")},
        {"many-colour-lines",
         Filled(head + "/DISTANCEDATA\n/DATA\n1,1,0,0,1,1\n/OPTION\n", "1,2,3,4\n", "/END\n")},
        {"many-passes", Filled(head, "/RULERLIST\n")},
        {"keyword-lines-without-end", Filled("", "/IMAGEPATH\n/COMMENT\n")},
        {"number-of-64k-digits", head + "/DISTANCEDATA\n/DATA\n1," + digits + ",0,0,1,1\n/END\n"},
        {"fraction-of-64k-digits",
         head + "/RULERLIST\n0." + digits + ",1,0,0,0,0,0\n/COMMENT\n/END\n"},
        {"nul-bytes", Filled(head + "/COMMENT\n", std::string(1, '\0'), "\n/END\n")},
        {"utf8-mark-then-invalid-utf8",
         Filled("\xEF\xBB\xBF" + head + "/COMMENT\n", "\xC3\x28\xF0\x9F\n", "/END\n")},
    };
}

inline std::vector<HostileTextFile> HostileSettingsFiles() {
    using hostile::Filled;
    const std::string digits(kHostileFileBytes - 100, '9');
    return {
        {"empty-lines", Filled("", "\n")},
        {"unit-headings", Filled("", "[unit]\n")},
        {"one-long-line", Filled("", "x")},
        {"scale-of-64k-digits", "[unit]\nmm\n[decimal]\n4\n[scale]\n" + digits + "\n[END]"},
        {"colour-of-64k-digits",
         "[unit]\nmm\n[decimal]\n4\n[scale]\n1\n[IsShowUnit]\nfalse\n[DrawLineColor]\n" + digits +
             "\n[END]"},
        {"lead-bytes-only", Filled("", "\x81")},
    };
}
