// Linked into test programs (an object library, so it is never dropped):
// installs the system layer's OS-error source before main, as the programs'
// own main functions do.
#include "platform/win/oserrorsource.h"

namespace {
const bool installed = [] {
    win::installOSErrorSource();
    return true;
}();
} // namespace
