#include "scriptapi/program/programplugins.h"

#include "scriptapi/program/psimport_balloonhint.h"
#include "scriptapi/program/psimport_basicdialog.h"
#include "scriptapi/program/psimport_clipboardmonitor.h"
#include "scriptapi/program/psimport_ficlasses.h"
#include "scriptapi/program/psimport_freeimage.h"
#include "scriptapi/program/psimport_functions.h"
#include "scriptapi/program/psimport_htmlviewer.h"
#include "scriptapi/program/psimport_mainform.h"
#include "scriptapi/program/psimport_xmlutils.h"

namespace scriptapi {

std::vector<std::unique_ptr<pascal::TPSPlugin>> programPlugins() {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_Functions>());        // 21
    list.push_back(std::make_unique<TPSImport_XMLUtils>());         // 22
    list.push_back(std::make_unique<TPSImport_FreeImage>());        // 30
    list.push_back(std::make_unique<TPSImport_FIClasses>());        // 31
    list.push_back(std::make_unique<TPSImport_BasicDialog>());      // 36
    list.push_back(std::make_unique<TPSImport_MainForm>());         // 37
    list.push_back(std::make_unique<TPSImport_HTMLViewer>());       // 44
    list.push_back(std::make_unique<TPSImport_BalloonHint>());      // 45
    list.push_back(std::make_unique<TPSImport_ClipboardMonitor>()); // 46
    return list;
}

} // namespace scriptapi
