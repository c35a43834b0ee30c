#pragma once
// The subcommands of cldtool. Each takes the arguments after its own name,
// writes its result to standard output and its errors to standard error,
// and returns the exit status: 0 on success, 1 on any failure (cldtool itself
// answers a wrong command line or a bad setting with 2).

#include <string>
#include <vector>

using CommandArgs = std::vector<std::string>;

// dump FILE.cld: what the project reader gives, one item per line.
int RunDump(const CommandArgs& args);
// export FILE.cld --unit NAME [--scale N] [--decimals D] [--show-unit] [--dpi X,Y]:
// the distance lines as CSV with their labels.
int RunExport(const CommandArgs& args);
// pdf FILE.cld OUT.pdf [--unit NAME] [--scale N] [--decimals D] [--show-unit]:
// the image with its measurements drawn over it, and the measurement table.
int RunPdf(const CommandArgs& args);
// info IMAGE: format, size and resolution of an image file as the viewer reads it.
int RunInfo(const CommandArgs& args);

// One line "cldtool: TEXT" on standard error; returns 1.
int ReportError(const std::string& text);
