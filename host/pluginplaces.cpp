/*
 * Gives each import plug-in class a fixed place from a 53-entry table and reorders plug-ins from
 * several groups by that place. PluginPlace searches the table linearly and returns a 1-based
 * place. MergePluginGroups moves each plug-in into the slot for its place and throws on an unknown
 * name or a repeated place. It then collects the filled slots in table order, skipping empty ones,
 * so the result holds only the plug-ins actually supplied.
 */
#include "host/pluginplaces.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace host {

const std::string_view kPluginPlaces[53] = {
    "TPSImport_System",            // 1
    "TPSImport_Types",             // 2
    "TPSImport_Windows",           // 3
    "TPSImport_SysUtils",          // 4
    "TPSImport_Classes",           // 5
    "TPSImport_Graphics",          // 6
    "TPSImport_ImgList",           // 7
    "TPSImport_ActnList",          // 8
    "TPSImport_Menus",             // 9
    "TPSImport_Clipbrd",           // 10
    "TPSImport_Controls",          // 11
    "TPSImport_Forms",             // 12
    "TPSImport_StdCtrls",          // 13
    "TPSImport_ExtCtrls",          // 14
    "TPSImport_ComCtrls",          // 15
    "TPSImport_IniFiles",          // 16
    "TPSDllEx",                    // 17
    "TPSImport_ComObj",            // 18
    "TPSImport_BufferList",        // 19
    "TPSImport_ConnectSettings",   // 20
    "TPSImport_Functions",         // 21
    "TPSImport_XMLUtils",          // 22
    "TPSImport_ImageEx",           // 23
    "TPSImport_MediaInfo",         // 24
    "TPSImport_AudioTrack",        // 25
    "TPSImport_AudioTrackList",    // 26
    "TPSImport_UploadManager",     // 27
    "TPSImport_UploaderList",      // 28
    "TPSImport_ExtList",           // 29
    "TPSImport_FreeImage",         // 30
    "TPSImport_FIClasses",         // 31
    "TPSImport_ListView",          // 32
    "TPSImport_ImagesList",        // 33
    "TPSImport_VirtualList",       // 34
    "TPSImport_FileList",          // 35
    "TPSImport_BasicDialog",       // 36
    "TPSImport_MainForm",          // 37
    "TPSImport_DlgAbout",          // 38
    "TPSImport_DlgAddImage",       // 39
    "TPSImport_DlgMusicList",      // 40
    "TPSImport_DlgSelectGenre",    // 41
    "TPSImport_DlgSelectUploader", // 42
    "TPSImport_AudioConverter",    // 43
    "TPSImport_HTMLViewer",        // 44
    "TPSImport_BalloonHint",       // 45
    "TPSImport_ClipboardMonitor",  // 46
    "TPSImport_SynaUtil",          // 47
    "TPSImport_SynaCode",          // 48
    "TPSImport_SynaIP",            // 49
    "TPSImport_SynaChar",          // 50
    "TPSImport_BlckSock",          // 51
    "TPSImport_FTPSend",           // 52
    "TPSImport_HTTPSend",          // 53
};

int PluginPlace(std::string_view className) {
    // The comparison is exact and case-sensitive. For example, "TPSImport_Types" is found at index
    // 1, which gives place 2.
    const auto* it = std::find(std::begin(kPluginPlaces), std::end(kPluginPlaces), className);
    return it == std::end(kPluginPlaces) ? 0 : int(it - std::begin(kPluginPlaces)) + 1;
}

PluginList MergePluginGroups(std::vector<PluginList> groups) {
    // There is one slot per place, all empty at first; a slot's index is its place minus one.
    std::vector<std::unique_ptr<pascal::TPSPlugin>> byPlace(std::size(kPluginPlaces));
    for (PluginList& group : groups)
        for (auto& plugin : group) {
            // The name is kept as a std::string so that it can be joined into either exception
            // message.
            const std::string name = plugin->name();
            const int place = PluginPlace(name);
            // A throw leaves the groups partly emptied; plug-ins already moved into byPlace are
            // destroyed along with it.
            if (place == 0) throw std::logic_error("plug-in " + name + " has no place in the host");
            if (byPlace[place - 1])
                throw std::logic_error("plug-in " + name + " is registered twice");
            byPlace[place - 1] = std::move(plugin);
        }
    PluginList list;
    // Walking the slots in index order gives the table's order, whatever order the groups supplied
    // their plug-ins in.
    for (auto& plugin : byPlace)
        if (plugin) list.push_back(std::move(plugin));
    return list;
}

} // namespace host
