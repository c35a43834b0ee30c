// The viewer's executable.

#include "app/ViewerApp.h"

namespace {
CViewerApp theApp;
}

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
