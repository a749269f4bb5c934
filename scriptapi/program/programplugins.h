#pragma once
// The import plug-ins of the program bindings built so far, in the script
// host's place order: TPSImport_FreeImage (30), TPSImport_FIClasses (31).
// The host joins them to the platform's list (platformPluginsWithVisual)
// after the places before them; each script host gets a fresh set.

#include "platform/pascal/importset.h"

#include <memory>
#include <vector>

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> programPlugins();

} // namespace scriptapi
