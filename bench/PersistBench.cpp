// Reading and writing the two text files: projects of one and ten million
// lines (distance records, or one long comment in Japanese), and the small
// hostile files of the tests. Each run is a fresh process, so that peak
// memory is that process's own.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persist/SettingsFile.h"
#include "platform/MessageBox.h"
#include "tests/persist/HostileTextFiles.h"
#include "tests/persist/ProjectFiles.h"

namespace {

constexpr int kLinesPerRecord = 5;  // "/DATA", data, "/OPTION", two colours

// A project of about `lines` lines, all of them distance records.
void WriteRecords(const std::string& path, long lines) {
    std::ofstream out(path, std::ios::binary);
    out << "/IMAGEPATH\n/home/user/scans/sheet.tif\n/RULERLIST\n/COMMENT\nc\n/DISTANCEDATA\n";
    char data[128];
    // One million lines give 1000000 / 5 = 200000 records; the header and "/END" come on top of
    // them.
    for (long id = 1; id <= lines / kLinesPerRecord; ++id) {
        // The largest id is 2000000, whose line takes 82 characters, so the 128-byte buffer holds
        // it.
        std::snprintf(data, sizeof data, "%ld,%f,%f,%f,%f,%f\n", id, id * 0.25, id * 1.5, id * 0.75,
                      id * 1.5 + 300, id * 0.75 + 150);
        out << "/DATA\n" << data << "/OPTION\n0,255,0,0\n1,0,255,255\n";
    }
    out << "/END\n";
}

// A project whose comment has `lines` lines of CP932 text.
void WriteComment(const std::string& path, long lines) {
    std::ofstream out(path, std::ios::binary);
    out << "/IMAGEPATH\n/home/user/scans/sheet.tif\n/RULERLIST\n/COMMENT\n";
    // "測定値 No." in CP932, then the line's number.
    const char text[] = "\x91\xaa\x92\xe8\x92\x6c No.";
    for (long i = 0; i < lines; ++i)
        out << text << i << "\r\n";
    out << "/DISTANCEDATA\n/END\n";
}

// Finds the line that starts with field and reads the number after it: atol skips the blanks and
// stops at the unit, so "VmHWM:   5120 kB" gives 5120. Without such a line the result is -1.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n);
    return -1;
}

// In a child process: reads (or reads, then writes) one file and prints
// seconds, peak and starting resident memory in KiB.
int MeasureInChild(const std::string& what, const std::string& path) {
    // A message box raised by the reading or writing gets OK from this handler instead of waiting
    // for a user.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    // VmHWM is the highest resident size so far and does not fall when memory is freed, so the
    // start must be read before the file is touched.
    const long startKb = StatusKb("VmHWM:");
    auto start = std::chrono::steady_clock::now();
    if (what == "settings") {
        CImageRecord settings;
        std::string folder = path.substr(0, path.rfind('/') + 1);
        CSettingsFile(folder.c_str(), (folder + "none/").c_str()).Load(settings);
    } else if (what == "write") {
        Project project = ReadProject(path);
        // The clock starts again, which leaves the read out of the time; the peak memory still
        // covers it.
        start = std::chrono::steady_clock::now();
        if (!WriteProject(path + ".saved", project))
            return 1;
    } else {
        Project project = ReadProject(path);
        benchmark::DoNotOptimize(project.ok);
    }
    // Each branch's block has closed by now, so the time includes destroying the project or the
    // settings.
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%f %ld %ld\n", s, StatusKb("VmHWM:"), startKb);
    return 0;
}

std::string g_self;

bool RunChild(const std::string& what, const std::string& path, double& seconds, long& peakKb,
              long& startKb) {
    const std::string command = "'" + g_self + "' --measure " + what + " '" + path + "'";
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return false;
    const int got = std::fscanf(child, "%lf %ld %ld", &seconds, &peakKb, &startKb);
    // pclose stands first so that the child is waited for even when fewer than three numbers came.
    // A non-zero exit, as after a failed write, counts as failure too.
    return ::pclose(child) == 0 && got == 3;
}

void FileBench(benchmark::State& state, std::string what, std::string path) {
    double peak = 0, startMb = 0;
    for (auto _ : state) {
        double s = 0;
        long peakKb = 0, startKb = 0;
        if (!RunChild(what, path, s, peakKb, startKb)) {
            state.SkipWithError("the child failed");
            return;
        }
        // The seconds are the child's own measurement, so starting the shell and the process stays
        // out of the result.
        state.SetIterationTime(s);
        peak = peakKb / 1024.0, startMb = startKb / 1024.0;
    }
    state.counters["peak_MiB"] = peak;
    state.counters["start_MiB"] = startMb;
    state.counters["file_MiB"] = std::filesystem::file_size(path) / double(1 << 20);
}

void Register(const std::string& name, const std::string& what, const std::string& path,
              int iterations) {
    benchmark::RegisterBenchmark(name.c_str(), FileBench, what, path)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

// The program plays two parts. Called with --measure, a kind and a path, it does one measurement
// and exits; otherwise it writes the inputs and registers benchmarks whose runs start it again in
// the first part. The test comes first so that a child makes no folder of its own.
int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0)
        return MeasureInChild(argv[2], argv[3]);
    // readlink adds no terminating zero; the zeroed array, with its last byte kept out of reach,
    // supplies it.
    char self[4096] = {};
    g_self = readlink("/proc/self/exe", self, sizeof self - 1) > 0 ? self : "/proc/self/exe";

    std::string dir = (std::filesystem::temp_directory_path() / "mensora-persist-XXXXXX").string();
    if (!mkdtemp(dir.data()))
        return 1;
    for (long lines : {1000000L, 10000000L}) {
        const std::string count = std::to_string(lines / 1000000) + "M";
        WriteRecords(dir + "/records-" + count + ".cld", lines);
        WriteComment(dir + "/comment-" + count + ".cld", lines);
        Register("Read/records/" + count + "_lines", "project", dir + "/records-" + count + ".cld",
                 3);
        Register("Read/comment/" + count + "_lines", "project", dir + "/comment-" + count + ".cld",
                 3);
        Register("Write/records/" + count + "_lines", "write", dir + "/records-" + count + ".cld",
                 3);
    }
    for (const HostileTextFile& f : HostileProjectFiles()) {
        std::ofstream(dir + "/" + f.name + ".cld", std::ios::binary) << f.bytes;
        Register("Read/hostile/" + f.name, "project", dir + "/" + f.name + ".cld", 1);
    }
    for (const HostileTextFile& f : HostileSettingsFiles()) {
        // The settings file has one fixed name, so each input needs a folder of its own.
        const std::string folder = dir + "/settings-" + f.name;
        std::filesystem::create_directory(folder);
        const std::string file = folder + "/" + CSettingsFile::FileName().str();
        std::ofstream(file, std::ios::binary) << f.bytes;
        Register("Settings/hostile/" + f.name, "settings", file, 1);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // This waits until the benchmarks are done, since the children open these files during the
    // runs; the ".saved" copies go with the folder.
    std::filesystem::remove_all(dir);
    return 0;
}
