// cldtool: reads project files (.cld) for scripts.

#include <cstdio>
#include <cstring>
#include <string>

#include "imaging/MemoryBound.h"
#include "tools/Commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const CommandArgs& args);
    const char* usage;
    bool loadsImages;  // then an unusable memory bound stops it before it starts
};

// A new subcommand is one more row here.
const Command kCommands[] = {
    {"dump", RunDump, "dump FILE.cld", false},
    {"export", RunExport,
     "export FILE.cld --unit NAME [--scale N] [--decimals D] [--show-unit] [--dpi X,Y]", false},
    {"info", RunInfo, "info IMAGE", true},
    {"pdf", RunPdf, "pdf FILE.cld OUT.pdf [--unit NAME] [--scale N] [--decimals D] [--show-unit]",
     true},
};

// Exit status of a command refused because of how it was run.
constexpr int kUsageStatus = 2;

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage:\n");
    for (const Command& c : kCommands)
        std::fprintf(to, "  cldtool %s\n", c.usage);
}

// Output that does not reach its file (a full disk) fails the command.
int Finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "cldtool: cannot write the output\n");
        return 1;
    }
    return status;
}

}  // namespace

int ReportError(const std::string& text) {
    std::fprintf(stderr, "cldtool: %s\n", text.c_str());
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 1;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
        PrintUsage(stdout);
        return Finish(0);
    }
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name))
            continue;
        // A script that set the bound wrongly must hear of it rather than
        // run with some other bound.
        const CMemoryBound bound = CMemoryBound::OfProcess();
        if (c.loadsImages && !bound.Problem().empty()) {
            ReportError(bound.Problem());
            return kUsageStatus;
        }
        return Finish(c.run(CommandArgs(argv + 2, argv + argc)));
    }
    ReportError(std::string("unknown command '") + argv[1] + "'");
    PrintUsage(stderr);
    return 1;
}
