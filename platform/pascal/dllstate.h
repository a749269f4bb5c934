#pragma once
// What the "dll" import kind keeps for one executor: the libraries it
// opened, the last error, and the foreign interface types it has wrapped
// objects of. Shared with the interface values made from library objects,
// which may be released after the executor (their library and their type
// stay until the last of them goes).

#include "platform/pascal/dllexternal.h"
#include "platform/pascal/dllmarshal.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pascal {

struct ClassInfo;
class ForeignInterface;

// An open library; freeing the last reference closes it.
struct DllLibrary {
    std::string name; // as written in the script
    void* handle = nullptr;
    DllLibrary(std::string n, void* h) : name(std::move(n)), handle(h) {}
    ~DllLibrary();
    DllLibrary(const DllLibrary&) = delete;
    DllLibrary& operator=(const DllLibrary&) = delete;
};

class DllState;

// One external routine of a loaded program.
struct DllRoutine {
    DllState* state = nullptr;
    DllExternal ext;
    std::string member; // the name the script declared, for messages
    std::shared_ptr<DllLibrary> lib;
    void* address = nullptr; // nullptr until looked up (and after UNLOADDLL)
    DllCallShape shape;
};

class DllState : public std::enable_shared_from_this<DllState> {
public:
    // programFolder: where FindDllFile looks first (UTF-8; empty: the
    // executable's folder).
    explicit DllState(std::string programFolder);
    ~DllState();

    // The library of that name as written, opened on first use; nullptr when
    // it cannot be found or loaded.
    std::shared_ptr<DllLibrary> library(const std::string& name);
    // Every routine of the library forgets its address (its next call looks
    // it up again) and the records of that exact name are dropped; the
    // library closes once no object made by it is left either.
    void unload(const std::string& name);
    // Finds the routine's library and address unless it has them.
    bool lookUp(DllRoutine& r);
    void add(std::unique_ptr<DllRoutine> r);

    // The wrapper type of an interface: made when an object of it first
    // reaches the script, kept while objects of it live.
    std::shared_ptr<const ForeignInterface> interfaceOf(const ClassInfo* cls);

    uint32_t lastError = 0; // errno right after the latest call into a library

private:
    std::string programFolder_;
    std::vector<std::shared_ptr<DllLibrary>> libraries_;
    std::vector<std::unique_ptr<DllRoutine>> routines_;
    // Weak: a program loaded later may have its types where freed ones were.
    std::map<const ClassInfo*, std::weak_ptr<const ForeignInterface>> interfaces_;
};

} // namespace pascal
