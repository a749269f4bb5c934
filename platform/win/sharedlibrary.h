#pragma once
// SharedLibrary: a dlopen'ed library that is closed when the object goes.
// openTrusted first checks what a plug-in library must be before any of its
// code runs: a regular file owned by the user or by root, not writable by
// others, an ELF shared object of this machine. The checks and the load work
// on one open descriptor, so the file checked is the file loaded.

#include <QString>

namespace win {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary() { close(); }
    SharedLibrary(SharedLibrary&& other) noexcept : handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads path (RTLD_NOW | RTLD_LOCAL) after the checks above. False with
    // a reason in *error when a check fails or the loader refuses.
    bool openTrusted(const QString& path, QString* error);
    // The address of an exported symbol, or nullptr.
    void* symbol(const char* name) const;
    // Unloads; nothing when not loaded.
    void close() noexcept;
    bool isOpen() const noexcept { return handle_ != nullptr; }

    // The ownership and mode rule alone, on a file's status (tests, and
    // folders that want the same rule). Empty when acceptable, else why not.
    static QString checkTrust(unsigned mode, unsigned owner, unsigned user);

private:
    void* handle_ = nullptr;
};

} // namespace win
