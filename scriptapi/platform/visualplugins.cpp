/*
 * Builds the visual script-import plug-ins as a list of owned objects, in a fixed order. The first
 * call also installs a hook in the visual layer: each time the layer calls that hook, it gets a
 * new engine event pump. platformPluginsWithVisual passes that list to platformPlugins, so the
 * visual plug-ins join the rest of the platform list.
 */
#include "scriptapi/platform/visualplugins.h"

#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/psimport_actnlist.h"
#include "scriptapi/platform/psimport_clipbrd.h"
#include "scriptapi/platform/psimport_comctrls.h"
#include "scriptapi/platform/psimport_controls.h"
#include "scriptapi/platform/psimport_extctrls.h"
#include "scriptapi/platform/psimport_forms.h"
#include "scriptapi/platform/psimport_graphics.h"
#include "scriptapi/platform/psimport_imglist.h"
#include "scriptapi/platform/psimport_menus.h"
#include "scriptapi/platform/psimport_stdctrls.h"

#include "platform/pascal/procvalue.h"
#include "platform/vcl/nestedloop.h"

namespace scriptapi {

void installNestedLoopPump() {
    // Each call of the hook makes a new EventPump held by a shared pointer, so the caller keeps
    // the pump alive for as long as it holds the pointer.
    vcl::setNestedLoopHook([] { return std::make_shared<pascal::EventPump>(); });
}

std::vector<std::unique_ptr<pascal::TPSPlugin>> visualPlugins() {
    // Loops of the visual layer that a script waits in hold the engine's
    // event pump (once for the process; installing again is harmless).
    static const bool pumpInstalled = (installNestedLoopPump(), true);
    (void)pumpInstalled;
    // The push order below is the place order the plug-ins take in the host's list, so moving a
    // line moves a plug-in's place.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_Graphics>()); // 6
    list.push_back(std::make_unique<TPSImport_ImgList>());  // 7
    list.push_back(std::make_unique<TPSImport_ActnList>()); // 8
    list.push_back(std::make_unique<TPSImport_Menus>());    // 9
    list.push_back(std::make_unique<TPSImport_Clipbrd>());  // 10
    list.push_back(std::make_unique<TPSImport_Controls>()); // 11
    list.push_back(std::make_unique<TPSImport_Forms>());    // 12
    list.push_back(std::make_unique<TPSImport_StdCtrls>()); // 13
    list.push_back(std::make_unique<TPSImport_ExtCtrls>()); // 14
    list.push_back(std::make_unique<TPSImport_ComCtrls>()); // 15
    return list;
}

std::vector<std::unique_ptr<pascal::TPSPlugin>> platformPluginsWithVisual() {
    // Going through visualPlugins here also installs the pump hook, so callers of this function
    // need not install it themselves.
    return platformPlugins(visualPlugins());
}

} // namespace scriptapi
