// The viewer's executable.

#include <cstdlib>
#include <vector>

#include "app/ViewerApp.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/ResourceTables.h"
#include "res/StringTable.h"

namespace {
CViewerApp theApp;
}

int main(int argc, char** argv) {
    // What ends before any window needs no display: registering from a
    // terminal without one, or from a package script, must work. A platform
    // the user chose stays.
    if (CViewerApp::EndsWithoutWindow(std::vector<CString>(argv + 1, argv + argc)))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RegisterResources(res::Tables());
    SetMessageBoxCaption(res::LoadString(res::IDS_PRODUCT_NAME));
    return AfxWinMain(argc, argv);
}
