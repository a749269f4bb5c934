/*
 * Keeps the single installed nested-loop hook in a function-local static; each NestedLoop calls it
 * when constructed and holds the token it returns until destroyed.
 */
#include "platform/vcl/nestedloop.h"

namespace vcl {

namespace {
NestedLoopHook& installed() {
    static NestedLoopHook hook;
    return hook;
}
} // namespace

NestedLoopHook setNestedLoopHook(NestedLoopHook hook) {
    NestedLoopHook previous = std::move(installed());
    installed() = std::move(hook);
    return previous;
}

NestedLoop::NestedLoop() {
    if (const NestedLoopHook& hook = installed()) token_ = hook();
}

NestedLoop::~NestedLoop() = default;

} // namespace vcl
