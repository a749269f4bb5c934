/*
 * Exposes the upload manager to scripts: the TWideStringArray and TPluginInfo types, the
 * TUploadManager class with hand-written handlers, and a routine that returns the program's
 * manager. The handlers convert between the engine's wide strings and QString. Where the host may
 * change var texts or array elements, they write the changed values back after the host call and
 * before setting the result. Declaration happens in one step, while binding is split between the
 * class and the routine.
 */
#include "scriptapi/program/psimport_uploadmanager.h"

#include "codelib/product.h"
#include "host/uploadfiles.h"
#include "host/uploadmanager.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/types.h"
#include "platform/pascal/value.h"
#include "platform/rtl/stringswide.h"
#include "platform/vcl/imagelist.h"

#include <QStringList>
#include <cstring>

namespace scriptapi {

namespace {

using host::TPluginInfo;
using host::TUploadManager;
using pascal::NativeCall;

TUploadManager& manager(const NativeCall& c) {
    return self<TUploadManager>(c);
}

void TUploadManager_PluginCount(NativeCall& c) {
    c.returnInt(manager(c).PluginCount());
}

// The script's TPluginInfo is filled field by field at the offsets the
// compiler gave its fields (the script record is laid out by the engine,
// not as the program's struct), in the declared order.
void TUploadManager_GetPluginInfo(NativeCall& c) {
    // The host's description is fetched first, and then the declared result type is checked. It
    // must be a record of 19 fields: eight texts, MaxSize, three Integers and seven Booleans. On
    // any mismatch the handler returns without touching the result.
    const TPluginInfo info = manager(c).GetPluginInfo(static_cast<int>(c.intArg(1)));
    const pascal::Type* rec = c.sig ? c.sig->result : nullptr;
    if (!rec || rec->kind != pascal::TK::Record || rec->fields.size() != 19) return;
    char* base = static_cast<char*>(c.result->p);
    const QString* texts[] = {&info.FileName,  &info.Name, &info.URL,    &info.Version,
                              &info.Copyright, &info.Info, &info.Author, &info.Exts};
    const bool flags[] = {info.SupportImages, info.SupportAudio, info.SupportVideo,
                          info.SupportFiles,  info.SupportDesc,  info.SupportPass,
                          info.SupportDelete};
    // Fields 0–7 take the texts, 8 takes MaxSize, 9–11 take the Integers and 12–18 take the flags,
    // each stored as 1 or 0.
    const auto& f = rec->fields;
    for (int k = 0; k < 8; ++k)
        storeWide(base + f[size_t(k)].offset, *texts[k]);
    // memcpy writes at the engine's offsets without assuming they are aligned for the field's
    // type.
    std::memcpy(base + f[8].offset, &info.MaxSize, sizeof info.MaxSize);
    std::memcpy(base + f[9].offset, &info.MaxWidth, sizeof info.MaxWidth);
    std::memcpy(base + f[10].offset, &info.MaxHeight, sizeof info.MaxHeight);
    std::memcpy(base + f[11].offset, &info.ImageIndex, sizeof info.ImageIndex);
    for (int k = 0; k < 7; ++k)
        base[f[size_t(12 + k)].offset] = flags[k] ? 1 : 0;
}

// UploadFile( var FileName, ExtraInfo : WideString; PluginIndex : Integer)
void TUploadManager_UploadFile(NativeCall& c) {
    TUploadManager& m = manager(c);
    // Both var texts are copied into QStrings that the host may change. They are stored back into
    // the script's variables only after UploadFile returns.
    QString fileName = QString::fromUtf16(
        pascal::wstrView(*static_cast<void**>(c.varArg(1))).data(),
        static_cast<qsizetype>(pascal::wstrView(*static_cast<void**>(c.varArg(1))).size()));
    const std::u16string_view extraView = pascal::wstrView(*static_cast<void**>(c.varArg(2)));
    QString extra = QString::fromUtf16(extraView.data(), static_cast<qsizetype>(extraView.size()));
    const bool ok = m.UploadFile(fileName, extra, static_cast<int>(c.intArg(3)));
    storeWide(c.varArg(1), fileName);
    storeWide(c.varArg(2), extra);
    c.returnBool(ok);
}

// UploadFiles( Files : TWideStringList; ExtraInfoes : TWideStringArray;
// PluginIndex : Integer). A short ExtraInfoes is the manager's EListError
// before anything is uploaded. ExtraInfoes is in and out: a dynamic array
// passed by value is the caller's array, so its elements take what the
// plug-ins left in them, as the script's own code writing them would.
void TUploadManager_UploadFiles(NativeCall& c) {
    TUploadManager& m = manager(c);
    rtl::TWideStrings* files = objectArg<rtl::TWideStrings>(c, 1);
    if (!files) raiseNilObject();
    QStringList extra;
    // The argument is the dynamic array's element block, each element a wide-string pointer, and n
    // is its length.
    void** arr = static_cast<void**>(c.args[2].p);
    const std::int32_t n = pascal::rcLength(arr);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::u16string_view s = pascal::wstrView(arr[i]);
        extra << QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
    }
    const bool ok = m.UploadFiles(*files, extra, static_cast<int>(c.intArg(3)));
    // Only indices inside both the original array and the returned list are written back, so a
    // list the manager shortened never writes past the script's array.
    for (std::int32_t i = 0; i < n && i < extra.size(); ++i)
        storeWide(&arr[i], extra[i]);
    c.returnBool(ok);
}

void TUploadManager_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TUploadManager.Create");
}
void TUploadManager_ProgressCaption_Read(NativeCall& c) {
    returnWide(c, manager(c).ProgressCaption());
}
void TUploadManager_ProgressCaption_Write(NativeCall& c) {
    manager(c).SetProgressCaption(wideArg(c, 1));
}
// The plug-ins' icons belong to the manager.
void TUploadManager_ImageList_Read(NativeCall& c) {
    rtl::TObject* images = manager(c).ImageList();
    // Marking the image list program-owned keeps the script from freeing icons that belong to the
    // manager; a null list is returned as is.
    if (images) images->setProgramOwned(true);
    returnObject(c, images);
}

void UploadManager(NativeCall& c) {
    returnObject(c, host::UploadManager()); // program-owned
}

const TypeDecl kTypes[] = {
    {"TWideStringArray", "array of WideString"},
    {"TPluginInfo",
     "record FileName : WideString; Name : WideString; URL : WideString; Version : WideString; "
     "Copyright : WideString; Info : WideString; Author : WideString; Exts : WideString; "
     "MaxSize : Int64; MaxWidth : Integer; MaxHeight : Integer; ImageIndex : Integer; "
     "SupportImages : Boolean; SupportAudio : Boolean; SupportVideo : Boolean; SupportFiles : "
     "Boolean; SupportDesc : Boolean; SupportPass : Boolean; SupportDelete : Boolean; end"},
};

const MemberDecl kMembers[] = {
    method("Function PluginCount : Integer", TUploadManager_PluginCount),
    method("Function GetPluginInfo( Index : Integer) : TPluginInfo", TUploadManager_GetPluginInfo),
    method("Function UploadFile( var FileName, ExtraInfo : WideString; PluginIndex : Integer) : "
           "Boolean",
           TUploadManager_UploadFile),
    method("Function UploadFiles( Files : TWideStringList; ExtraInfoes : TWideStringArray; "
           "PluginIndex : Integer) : Boolean",
           TUploadManager_UploadFiles),
    method("Constructor Create", TUploadManager_Create),
    property("ProgressCaption", "WideString", 0, TUploadManager_ProgressCaption_Read,
             TUploadManager_ProgressCaption_Write),
    property("ImageList", "TCustomImageList", 1, TUploadManager_ImageList_Read, nullptr),
};

// A manager a script makes lists the program's upload plug-ins afresh; it
// is the script's.
rtl::TObject* makeManager(NativeCall&) {
    // Each call builds a new manager over the program's upload path, separate from the one
    // UploadManager returns.
    return new TUploadManager(codelib::UploadPath());
}
const FactoryDecl kFactories[] = {{"TObject.Create", makeManager},
                                  {"TUploadManager.Create", makeManager}};

const ClassTable kTUploadManager = {"TUploadManager", "TOBJECT", &TUploadManager::staticClassInfo,
                                    kMembers,         nullptr,   kFactories};

const RoutineDecl kRoutines[] = {{"Function UploadManager : TUploadManager", UploadManager}};

} // namespace

// Types come first, because the class's members and the routine name TPluginInfo, TWideStringArray
// and TUploadManager.
void TPSImport_UploadManager::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes);
    DeclareScriptClass(c, kTUploadManager);
    declareRoutines(c, kRoutines);
}

// Binds only the class; the routine is bound separately by BindScriptRoutines.
void TPSImport_UploadManager::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTUploadManager);
}

void TPSImport_UploadManager::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
