// cldtool: reads project files (.cld) for scripts.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/Commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const CommandArgs& args);
    const char* usage;
};

// A new subcommand is one more row here.
const Command kCommands[] = {
    {"dump", RunDump, "dump FILE.cld"},
    {"export", RunExport,
     "export FILE.cld --unit NAME [--scale N] [--decimals D] [--show-unit] [--dpi X,Y]"},
    {"info", RunInfo, "info IMAGE"},
};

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
        if (!std::strcmp(argv[1], c.name))
            return Finish(c.run(CommandArgs(argv + 2, argv + argc)));
    }
    ReportError(std::string("unknown command '") + argv[1] + "'");
    PrintUsage(stderr);
    return 1;
}
