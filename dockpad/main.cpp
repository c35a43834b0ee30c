// The tool-bar program's executable.

#include "dockpad/DockPadApp.h"

namespace {
CDockPadApp theApp;
}

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
