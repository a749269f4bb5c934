#pragma once
// The visual import plug-ins, places 6 to 14 of the script host's list:
// graphics, image lists, actions, menus, the clipboard, controls, forms,
// the standard and the extended controls. They need the
// visual layer (and a QApplication to run), so they live in their own
// library, ks_scriptapi_visual; the non-visual list stays free of widgets.

#include "platform/pascal/importset.h"

#include <memory>
#include <vector>

namespace scriptapi {

// Building the list also makes the visual layer's nested loops (ShowModal,
// HandleMessage, ProcessMessages) hold the engine's event pump
// (installNestedLoopPump), so a script handler's exception inside them goes
// to the executor's callback error handler, which the program points at
// Application.HandleException.
std::vector<std::unique_ptr<pascal::TPSPlugin>> visualPlugins();
void installNestedLoopPump();
// Every platform plug-in built so far, visual ones included, in place order.
std::vector<std::unique_ptr<pascal::TPSPlugin>> platformPluginsWithVisual();

} // namespace scriptapi
