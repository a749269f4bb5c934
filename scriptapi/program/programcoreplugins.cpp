#include "scriptapi/program/programcoreplugins.h"

#include "scriptapi/program/psimport_synachar.h"
#include "scriptapi/program/psimport_synacode.h"
#include "scriptapi/program/psimport_synaip.h"
#include "scriptapi/program/psimport_synautil.h"

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> programCorePlugins() {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_SynaUtil>()); // 47
    list.push_back(std::make_unique<TPSImport_SynaCode>()); // 48
    list.push_back(std::make_unique<TPSImport_SynaIP>());   // 49
    list.push_back(std::make_unique<TPSImport_SynaChar>()); // 50
    return list;
}

} // namespace scriptapi
