#pragma once
// A small class family bound to scripts for the engine's tests: TObject,
// a string list with an indexed default property, and the platform's
// exception classes. Objects live in a generation-checked handle table of
// the test's own, standing in for the runtime library's.

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"

#include <memory>
#include <string>
#include <vector>

namespace toy {

class Objects : public pascal::ObjectModel {
public:
    struct Obj {
        const pascal::NativeClass* cls = nullptr;
        uint32_t gen = 1;
        bool alive = false;
        bool owned = false; // belongs to the host: scripts cannot free it
        std::vector<std::string> items;
        std::string message;
    };
    uint32_t create(const pascal::NativeClass* cls);
    Obj* get(uint32_t h);
    void destroy(uint32_t h);
    size_t liveCount() const;

    const pascal::NativeClass* classOf(uint32_t h) override;
    std::string exceptionMessage(uint32_t h) override;
    uint32_t makeException(const std::string& className, const std::string& message) override;
    void releaseException(uint32_t h) override;

private:
    std::vector<Obj> slots_;
};

// Declares the family on a compiler and binds it on an executor.
void declare(pascal::Compiler& c);
void bind(pascal::Executor& e, Objects& objects);

} // namespace toy
