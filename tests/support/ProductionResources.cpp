// Registers the viewer's resources as the test program loads, as the viewer
// does at its start.
#include "platform/Resources.h"
#include "res/ResourceTables.h"

namespace {

const bool registered = [] {
    RegisterResources(res::Tables());
    return true;
}();

}  // namespace
