#pragma once
// ScriptMethod: a script routine handed out to native code (an event
// handler). It holds a weak reference to its executor, so once the executor
// is freed the method is inert: calling it does nothing and answers false.

#include "platform/pascal/executor.h"

#include <memory>
#include <vector>

namespace pascal {

class ScriptMethod {
public:
    ScriptMethod() = default;
    // The routine funcIndex of exec's loaded program.
    ScriptMethod(Executor& exec, int funcIndex) : life_(exec.life()), func_(funcIndex) {}

    // The executor while it lives, else nullptr.
    Executor* executor() const {
        std::shared_ptr<Executor* const> p = life_.lock();
        return p ? *p : nullptr;
    }
    int function() const { return func_; }
    bool alive() const { return func_ >= 0 && executor() != nullptr; }
    // Calls the routine (Executor::call); false when the method is inert or
    // the call failed (the executor's lastError() says why).
    bool call(const std::vector<Slot>& args, Slot* result = nullptr) const {
        Executor* e = executor();
        return e && func_ >= 0 && e->call(func_, args, result);
    }
    friend bool operator==(const ScriptMethod& a, const ScriptMethod& b) {
        return a.func_ == b.func_ && !a.life_.owner_before(b.life_) &&
               !b.life_.owner_before(a.life_);
    }

private:
    std::weak_ptr<Executor* const> life_;
    int func_ = -1;
};

} // namespace pascal
