#pragma once
// NestedLoop marks an event loop that runs while its caller waits
// (HandleMessage, ProcessMessages, ShowModal, and the program's own waits).
// The program installs a hook that makes a token held for the time the loop
// runs; the script bindings install one that holds the engine's event pump,
// so that an exception of a script handler fired from inside the loop goes
// to the program's error handling instead of unwinding into the script that
// waits in the loop.

#include <functional>
#include <memory>

namespace vcl {

using NestedLoopHook = std::function<std::shared_ptr<void>()>;

// Installs the hook and returns the one it replaces.
NestedLoopHook setNestedLoopHook(NestedLoopHook hook);

class NestedLoop {
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

private:
    std::shared_ptr<void> token_;
};

} // namespace vcl
