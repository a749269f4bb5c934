/*
 * Gathers every import plug-in of the program's script bindings into one list for a script host.
 * programPlugins() builds the visual and program plug-ins at places 20 to 37 and 43 to 46. It
 * takes the widget-free ones from programCorePlugins() (19 and 47 to 53) and the dialogs from
 * dialogPlugins() (38 to 42). It passes the three groups to host::MergePluginGroups, which joins
 * them so each lands at its place. Each call creates new plug-in objects, and the caller takes
 * ownership of them.
 */
#include "scriptapi/program/programplugins.h"

#include "host/pluginplaces.h"
#include "scriptapi/program/programcoreplugins.h"
#include "scriptapi/program/psimport_audioconverter.h"
#include "scriptapi/program/psimport_audiotrack.h"
#include "scriptapi/program/psimport_audiotracklist.h"
#include "scriptapi/program/psimport_balloonhint.h"
#include "scriptapi/program/psimport_basicdialog.h"
#include "scriptapi/program/psimport_clipboardmonitor.h"
#include "scriptapi/program/psimport_connectsettings.h"
#include "scriptapi/program/psimport_dlgabout.h"
#include "scriptapi/program/psimport_dlgaddimage.h"
#include "scriptapi/program/psimport_dlgmusiclist.h"
#include "scriptapi/program/psimport_dlgselectgenre.h"
#include "scriptapi/program/psimport_dlgselectuploader.h"
#include "scriptapi/program/psimport_extlist.h"
#include "scriptapi/program/psimport_ficlasses.h"
#include "scriptapi/program/psimport_filelist.h"
#include "scriptapi/program/psimport_freeimage.h"
#include "scriptapi/program/psimport_functions.h"
#include "scriptapi/program/psimport_htmlviewer.h"
#include "scriptapi/program/psimport_imageex.h"
#include "scriptapi/program/psimport_imageslist.h"
#include "scriptapi/program/psimport_listview.h"
#include "scriptapi/program/psimport_mainform.h"
#include "scriptapi/program/psimport_mediainfo.h"
#include "scriptapi/program/psimport_uploaderlist.h"
#include "scriptapi/program/psimport_uploadmanager.h"
#include "scriptapi/program/psimport_virtuallist.h"
#include "scriptapi/program/psimport_xmlutils.h"

namespace scriptapi {

namespace {

// Places 38 to 42, the program's dialogs.
host::PluginList dialogPlugins() {
    // Kept in ascending place order like the other two groups, so each group on its own is already
    // ordered.
    host::PluginList list;
    list.push_back(std::make_unique<TPSImport_DlgAbout>());
    list.push_back(std::make_unique<TPSImport_DlgAddImage>());
    list.push_back(std::make_unique<TPSImport_DlgMusicList>());
    list.push_back(std::make_unique<TPSImport_DlgSelectGenre>());
    list.push_back(std::make_unique<TPSImport_DlgSelectUploader>());
    return list;
}

} // namespace

std::vector<std::unique_ptr<pascal::TPSPlugin>> programPlugins() {
    // Holds only places 20 to 37 and 43 to 46. dialogPlugins() fills the gap from 38 to 42, and
    // programCorePlugins() supplies 19 and 47 to 53.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> list;
    list.push_back(std::make_unique<TPSImport_ConnectSettings>());  // 20
    list.push_back(std::make_unique<TPSImport_Functions>());        // 21
    list.push_back(std::make_unique<TPSImport_XMLUtils>());         // 22
    list.push_back(std::make_unique<TPSImport_ImageEx>());          // 23
    list.push_back(std::make_unique<TPSImport_MediaInfo>());        // 24
    list.push_back(std::make_unique<TPSImport_AudioTrack>());       // 25
    list.push_back(std::make_unique<TPSImport_AudioTrackList>());   // 26
    list.push_back(std::make_unique<TPSImport_UploadManager>());    // 27
    list.push_back(std::make_unique<TPSImport_UploaderList>());     // 28
    list.push_back(std::make_unique<TPSImport_ExtList>());          // 29
    list.push_back(std::make_unique<TPSImport_FreeImage>());        // 30
    list.push_back(std::make_unique<TPSImport_FIClasses>());        // 31
    list.push_back(std::make_unique<TPSImport_ListView>());         // 32
    list.push_back(std::make_unique<TPSImport_ImagesList>());       // 33
    list.push_back(std::make_unique<TPSImport_VirtualList>());      // 34
    list.push_back(std::make_unique<TPSImport_FileList>());         // 35
    list.push_back(std::make_unique<TPSImport_BasicDialog>());      // 36
    list.push_back(std::make_unique<TPSImport_MainForm>());         // 37
    list.push_back(std::make_unique<TPSImport_AudioConverter>());   // 43
    list.push_back(std::make_unique<TPSImport_HTMLViewer>());       // 44
    list.push_back(std::make_unique<TPSImport_BalloonHint>());      // 45
    list.push_back(std::make_unique<TPSImport_ClipboardMonitor>()); // 46
    // The plug-ins without widgets join them, each at its place.
    std::vector<host::PluginList> groups;
    // Moved, not copied: the list holds std::unique_ptr, so it can only be moved, and list is
    // empty after this line.
    groups.push_back(std::move(list));
    groups.push_back(programCorePlugins());
    groups.push_back(dialogPlugins());
    // Appending the groups one after another would not give place order. The core group's place 19
    // must come before ConnectSettings at 20, and the dialogs' 38 to 42 fall between MainForm at
    // 37 and AudioConverter at 43.
    return host::MergePluginGroups(std::move(groups));
}

} // namespace scriptapi
