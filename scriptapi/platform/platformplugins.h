#pragma once
// The import plug-ins of the platform bindings built so far, in the script
// host's place order. The host and the runner create a fresh set for every
// script host.

#include "platform/pascal/importset.h"

#include <memory>
#include <vector>

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> platformPlugins();
// The same with the visual plug-ins (places 6 to 15, see visualplugins.h)
// in their places, after TPSImport_Classes.
std::vector<std::unique_ptr<pascal::TPSPlugin>>
platformPlugins(std::vector<std::unique_ptr<pascal::TPSPlugin>> visual);

} // namespace scriptapi
