/*
 * Builds the list of import plug-ins for one script host, one fresh object per plug-in. The list
 * is in the place order the numbered comments give: five fixed plug-ins, then whatever visual
 * plug-ins the caller passes, then three more fixed ones. Ownership of every plug-in, the caller's
 * included, ends up in the returned vector.
 */
#include "scriptapi/platform/platformplugins.h"

#include "scriptapi/platform/psdllex.h"
#include "scriptapi/platform/psimport_classes.h"
#include "scriptapi/platform/psimport_comobj.h"
#include "scriptapi/platform/psimport_inifiles.h"
#include "scriptapi/platform/psimport_system.h"
#include "scriptapi/platform/psimport_sysutils.h"
#include "scriptapi/platform/psimport_types.h"
#include "scriptapi/platform/psimport_windows.h"

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> platformPlugins() {
    // With no visual plug-ins the list holds eight entries, and TPSImport_IniFiles follows
    // TPSImport_Classes directly.
    return platformPlugins({});
}

std::vector<std::unique_ptr<pascal::TPSPlugin>>
platformPlugins(std::vector<std::unique_ptr<pascal::TPSPlugin>> visual) {
    // Visual plug-ins are moved in the order given, which leaves the caller's vector holding null
    // pointers. They must already be in place order 6 to 15.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_System>());   // 1
    list.push_back(std::make_unique<TPSImport_Types>());    // 2
    list.push_back(std::make_unique<TPSImport_Windows>());  // 3
    list.push_back(std::make_unique<TPSImport_SysUtils>()); // 4
    list.push_back(std::make_unique<TPSImport_Classes>());  // 5
    // Places 6 to 15 (graphics, image lists, actions, menus, clipboard,
    // controls, forms, standard, extended and common controls) come with the
    // visual layer.
    for (auto& p : visual)
        list.push_back(std::move(p));
    // Places 16 to 18 come after the visual block.
    list.push_back(std::make_unique<TPSImport_IniFiles>()); // 16
    list.push_back(std::make_unique<TPSDllEx>());           // 17
    list.push_back(std::make_unique<TPSImport_ComObj>());   // 18
    return list;
}

} // namespace scriptapi
