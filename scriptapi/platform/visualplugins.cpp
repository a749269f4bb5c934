#include "scriptapi/platform/visualplugins.h"

#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/psimport_actnlist.h"
#include "scriptapi/platform/psimport_clipbrd.h"
#include "scriptapi/platform/psimport_graphics.h"
#include "scriptapi/platform/psimport_imglist.h"
#include "scriptapi/platform/psimport_menus.h"

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> visualPlugins() {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_Graphics>()); // 6
    list.push_back(std::make_unique<TPSImport_ImgList>());  // 7
    list.push_back(std::make_unique<TPSImport_ActnList>()); // 8
    list.push_back(std::make_unique<TPSImport_Menus>());    // 9
    list.push_back(std::make_unique<TPSImport_Clipbrd>());  // 10
    return list;
}

std::vector<std::unique_ptr<pascal::TPSPlugin>> platformPluginsWithVisual() {
    return platformPlugins(visualPlugins());
}

} // namespace scriptapi
