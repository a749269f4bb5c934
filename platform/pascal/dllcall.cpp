/*
 * Keeps, per executor, one DllState that opens each library name once and resolves routine symbols
 * into their DllRoutine records, which it owns. It also caches one wrapper type per interface
 * class for objects that libraries return. registerDllImportKind installs a load-time preparer: it
 * reads the import text, prepares the call shape, resolves the symbol unless loading is delayed,
 * and binds callExternal with the routine as its data. callExternal checks the shape, resolves a
 * delayed or unloaded routine, and hands the call to the shape. A library handle closes when the
 * last shared_ptr to it is dropped, whether routines or wrapped interface objects hold it.
 */
#include "platform/pascal/dllcall.h"

#include "platform/pascal/dllexternal.h"
#include "platform/pascal/dllfind.h"
#include "platform/pascal/dllinterface.h"
#include "platform/pascal/dllstate.h"
#include "platform/pascal/executor.h"
#include "platform/pascal/program.h"
#include "platform/rtl/codepage.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace pascal {

// Runs only when the last shared_ptr to this library goes: the state's list, each resolved
// routine, and each wrapped object of the library.
DllLibrary::~DllLibrary() {
    if (handle) dlclose(handle);
}

DllState::DllState(std::string programFolder) : programFolder_(std::move(programFolder)) {}

// Routines and wrapper types first: the libraries close when the last
// object made by them goes, which may be later.
DllState::~DllState() = default;

std::shared_ptr<DllLibrary> DllState::library(const std::string& name) {
    // Matches the name exactly as written, so a different spelling or letter case of the same
    // library gets an entry of its own.
    for (const auto& l : libraries_)
        if (l->name == name) return l;
    // Scripts written for Windows separate folders with '\'.
    std::string file = rtl::utf16ToUtf8(rtl::ansiToWide(name));
    std::replace(file.begin(), file.end(), '\\', '/');
    // With a program folder, that folder and this process's PATH are searched; without one, the
    // single-argument overload uses the executable's folder instead.
    file = programFolder_.empty() ? FindDllFile(file) : FindDllFile(file, programFolder_, [] {
        const char* path = std::getenv("PATH");
        return path ? std::string(path) : std::string();
    }());
    // A failure caches nothing, so a later lookUp tries to find and open the library again.
    if (file.empty()) return nullptr;
    // RTLD_NOW binds all of the library's symbols at open, so a missing dependency fails here
    // rather than in the middle of a call; RTLD_LOCAL keeps its symbols from resolving other
    // libraries.
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return nullptr;
    auto lib = std::make_shared<DllLibrary>(name, h);
    libraries_.push_back(lib);
    return lib;
}

// Only the list and the routines let go of the library; wrapped objects it made still hold it, so
// the handle closes when the last of them is freed. The next lookUp opens the library anew.
void DllState::unload(const std::string& name) {
    for (auto& r : routines_)
        if (r->ext.library == name) {
            r->address = nullptr;
            r->lib.reset();
        }
    libraries_.erase(std::remove_if(libraries_.begin(), libraries_.end(),
                                    [&](const auto& l) { return l->name == name; }),
                     libraries_.end());
}

// Returns at once for a routine that is already resolved; otherwise it stores both the address and
// a library reference in the routine, so the code stays mapped while the routine can call it.
bool DllState::lookUp(DllRoutine& r) {
    if (r.address) return true;
    std::shared_ptr<DllLibrary> lib = library(r.ext.library);
    if (!lib) return false;
    // The symbol is looked up by the routine name exactly as written, with no conversion.
    void* address = dlsym(lib->handle, r.ext.routine.c_str());
    if (!address) return false;
    r.lib = std::move(lib);
    r.address = address;
    return true;
}

void DllState::add(std::unique_ptr<DllRoutine> r) {
    routines_.push_back(std::move(r));
}

// Caches one wrapper type per class by weak reference, so a type lives only while some interface
// value uses it. Each miss also sweeps out the expired entries, so the map does not grow with dead
// ones.
std::shared_ptr<const ForeignInterface> DllState::interfaceOf(const ClassInfo* cls) {
    if (auto it = interfaces_.find(cls); it != interfaces_.end())
        if (auto f = it->second.lock()) return f;
    std::erase_if(interfaces_, [](const auto& e) { return e.second.expired(); });
    auto f = std::make_shared<const ForeignInterface>(cls);
    interfaces_[cls] = f;
    return f;
}

namespace {

// The native entry point of every "dll" routine; n.data is the DllRoutine that the import kind
// bound to it.
void callExternal(NativeCall& n) {
    auto& r = *static_cast<DllRoutine*>(n.data);
    // A signature that could not be prepared still loads, and each call of it fails here.
    if (!r.shape.passable()) {
        n.raise("Exception",
                "Cannot pass " + r.shape.problem() + " of " + r.member + " to a library");
        return;
    }
    // Delayed routines, and routines whose library was unloaded, are resolved on this path.
    if (!r.address && !r.state->lookUp(r)) {
        n.raise("Exception", "Cannot Import " + r.member);
        return;
    }
    // A plain routine has no self, and its arguments start at slot 0.
    r.shape.call(r.address, nullptr, n, 0, *r.state, r.lib);
}

} // namespace

// The name is not used. The import text carries the signature's result and var marks after the
// library and routine.
bool dllExternalHandler(const std::string&, const Signature& sig, const std::string& externalText,
                        std::string& importText, std::string& error) {
    DllExternal ext;
    if (!parseDllExternal(externalText, ext, error)) return false;
    importText = dllImportText(ext, sig);
    return true;
}

void registerDllImportKind(Executor& exec, const std::string& programFolder) {
    // The import-kind lambda holds a shared_ptr to the state, which keeps it alive; the two
    // routines get only its raw pointer as data.
    auto state = std::make_shared<DllState>(programFolder);
    exec.registerRoutine(
        "DLLGETLASTERROR",
        [](NativeCall& n) { n.returnInt(static_cast<DllState*>(n.data)->lastError); }, state.get());
    exec.registerRoutine(
        "UNLOADDLL",
        [](NativeCall& n) { static_cast<DllState*>(n.data)->unload(std::string(n.strArg(0))); },
        state.get());
    exec.registerImportKind(
        "dll", [state](Executor&, const Import& imp, NativeRoutine& routine, std::string& error) {
            auto r = std::make_unique<DllRoutine>();
            std::string marks;
            // A missing signature or an import text that does not read back fails the load with
            // the same message as a missing symbol.
            if (!imp.sig || !parseDllImportText(imp.text, r->ext, marks)) {
                error = "Cannot Import " + imp.member;
                return false;
            }
            r->state = state.get();
            r->member = imp.member;
            // A failed prepare does not fail the load; the shape records its problem, and
            // callExternal reports it on each call.
            r->shape.prepare(*imp.sig, false);
            // Without DELAYLOAD the symbol must resolve now, or the program fails to load.
            if (!r->ext.delayLoad && !state->lookUp(*r)) {
                error = "Cannot Import " + imp.member;
                return false;
            }
            // The raw pointer is taken before ownership moves. It stays valid because the state
            // keeps the DllRoutine on the heap for its whole life.
            routine = {callExternal, r.get()};
            state->add(std::move(r));
            return true;
        });
}

} // namespace pascal
