#pragma once
// The program's import plug-ins that need no widget (library
// ks_scriptapi_program_core, part of the sanitizer build): the coding, IP
// and character-set routines (places 47 to 50) so far. programPlugins()
// joins them to the visual ones in place order; the core test program runs
// them over the platform's plug-ins alone.

#include "platform/pascal/importset.h"

#include <memory>
#include <vector>

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> programCorePlugins();

} // namespace scriptapi
