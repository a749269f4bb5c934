#pragma once
// UploadPlugin: one upload plug-in library, loaded and checked, with the
// plug-in object it made. The destructor gives the object's reference back
// and then unloads the library, in that order, on every path. Strings that
// come from the plug-in are read bounded (64 KiB) with unpaired surrogates
// replaced, and freed with the contract's allocator.

#include "platform/win/sharedlibrary.h"
#include "sdk/kestrune_upload.h"

#include <QString>
#include <cstdint>

namespace host {

class UploadPlugin {
public:
    UploadPlugin() = default;
    ~UploadPlugin() { unload(); }
    UploadPlugin(const UploadPlugin&) = delete;
    UploadPlugin& operator=(const UploadPlugin&) = delete;

    // Loads and checks the library (platform/win's trust checks, both
    // exports, equal versions) and makes its object (non-null, with a
    // table). False with the reason in *error; nothing stays loaded then.
    bool load(const QString& path, QString* error);
    // Release, then unload.
    void unload() noexcept;
    bool isLoaded() const noexcept { return plugin_ != nullptr; }

    IUploadPlugin* object() const noexcept { return plugin_; }
    std::int64_t number(int index) const;
    QString text(int index) const;

    // Text the plug-in left in a string variable, and the variable freed.
    static QString take(ks_string& s);
    static QString read(const ks_string s);
    // A new contract string (NULL for empty).
    static ks_string make(const QString& text);

private:
    win::SharedLibrary library_;
    IUploadPlugin* plugin_ = nullptr;
};

} // namespace host
