#include "scriptapi/platform/visualplugins.h"

#include "scriptapi/platform/platformplugins.h"
#include "scriptapi/platform/psimport_graphics.h"

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> visualPlugins() {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_Graphics>()); // 6
    return list;
}

std::vector<std::unique_ptr<pascal::TPSPlugin>> platformPluginsWithVisual() {
    return platformPlugins(visualPlugins());
}

} // namespace scriptapi
