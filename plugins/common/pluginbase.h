#pragma once
// What our upload plug-ins share: the object behind IUploadPlugin (atomic
// reference count, the function table, no C++ exception crossing into the
// program), the contract's strings as QString, the plug-in's own file and
// the ini beside it.
//
// A plug-in derives from PluginBase, fills in its texts and numbers and
// overrides initialize, upload and finalize; its factory hands
// PluginBase::create<Derived>() to the program.

#include "sdk/kestrune_upload.h"

#include <QString>
#include <atomic>
#include <cstdint>

namespace plugins {

// The contract's string as text (NULL is empty; at most the contract's
// text bound is read).
QString fromKs(const ks_string s);
// A new contract string (NULL for an empty text).
ks_string toKs(const QString& text);
// Frees what *var holds and stores text there.
void assignKs(ks_string* var, const QString& text);

// The full path of the library this code is linked into.
QString ownLibraryPath();
// That path with its extension replaced by ".ini".
QString ownIniPath();

class PluginBase {
public:
    virtual ~PluginBase() = default;

    template <class T> static IUploadPlugin* create() noexcept {
        try {
            return &(new T)->header_.base;
        } catch (...) {
            return nullptr;
        }
    }

protected:
    PluginBase();
    // Number 0..10 and text 0..6; others answer 0 / empty.
    virtual std::int64_t number(int index) const = 0;
    virtual QString text(int index) const = 0;
    // log is in/out (the proxy lines on entry); pluginWnd the cancel
    // descriptor (0: none). True on success.
    virtual bool initialize(QString& log, std::int32_t& pluginWnd) = 0;
    virtual bool finalize(QString& log) = 0;
    virtual bool upload(IUploadStream* stream, const QString& fileName, QString& extraInfo,
                        QString& result) = 0;

private:
    static PluginBase* self(IUploadPlugin* p) noexcept;
    static int32_t queryInterface(IUploadPlugin* p, const ks_guid* iid, void** object);
    static uint32_t addRef(IUploadPlugin* p);
    static uint32_t release(IUploadPlugin* p);
    static int64_t getInteger(IUploadPlugin* p, int32_t index);
    static void getString(ks_string* result, IUploadPlugin* p, int32_t index);
    static int32_t initializeEntry(IUploadPlugin* p, int32_t reserved, ks_string* log,
                                   int32_t* pluginWnd);
    static int32_t finalizeEntry(IUploadPlugin* p, int32_t reserved, ks_string* log);
    static int32_t uploadEntry(IUploadPlugin* p, IUploadStream* stream, const ks_string fileName,
                               ks_string* extraInfo, ks_string* result);
    static const IUploadPluginVtbl table_;

    struct Header {
        IUploadPlugin base;
        PluginBase* owner;
    } header_;
    std::atomic<std::uint32_t> refs_{1};
};

} // namespace plugins

// The two exports of a plug-in whose class is T.
#define KS_UPLOAD_PLUGIN(T)                                                                        \
    extern "C" KS_UPLOAD_EXPORT uint32_t Kestrune_UploadPlugin_AbiVersion(void) {                  \
        return KESTRUNE_UPLOAD_ABI_VERSION;                                                        \
    }                                                                                              \
    extern "C" KS_UPLOAD_EXPORT void Kestrune_UploadPlugin_CreateInterface(IUploadPlugin** p) {    \
        if (p) *p = plugins::PluginBase::create<T>();                                              \
    }
