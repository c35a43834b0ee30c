// The viewer's executable.

#include "app/ViewerApp.h"
#include "platform/Resources.h"
#include "res/ResourceTables.h"

namespace {
CViewerApp theApp;
}

int main(int argc, char** argv) {
    RegisterResources(res::Tables());
    return AfxWinMain(argc, argv);
}
