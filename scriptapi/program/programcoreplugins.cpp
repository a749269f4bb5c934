/*
 * Builds a new list of the import plug-ins that need no widget each time it is called: the buffer
 * list at place 19 and the network and coding units at places 47 to 53. The caller owns the
 * returned plug-ins.
 */
#include "scriptapi/program/programcoreplugins.h"

#include "scriptapi/program/psimport_blcksock.h"
#include "scriptapi/program/psimport_bufferlist.h"
#include "scriptapi/program/psimport_ftpsend.h"
#include "scriptapi/program/psimport_httpsend.h"
#include "scriptapi/program/psimport_synachar.h"
#include "scriptapi/program/psimport_synacode.h"
#include "scriptapi/program/psimport_synaip.h"
#include "scriptapi/program/psimport_synautil.h"

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> programCorePlugins() {
    // The entries are pushed in ascending place order, as the trailing numbers show, so the group
    // is already ordered before programPlugins() joins it to the others.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_BufferList>()); // 19
    list.push_back(std::make_unique<TPSImport_SynaUtil>());   // 47
    list.push_back(std::make_unique<TPSImport_SynaCode>());   // 48
    list.push_back(std::make_unique<TPSImport_SynaIP>());     // 49
    list.push_back(std::make_unique<TPSImport_SynaChar>());   // 50
    list.push_back(std::make_unique<TPSImport_BlckSock>());   // 51
    list.push_back(std::make_unique<TPSImport_FTPSend>());    // 52
    list.push_back(std::make_unique<TPSImport_HTTPSend>());   // 53
    return list;
}

} // namespace scriptapi
