#pragma once
// The engine's published-property fallback over the runtime library's
// tables: a property a script uses whose class binding has no helper for it
// reads and writes the published property of the same name of the binding's
// run-time class (RegisterPublishedProperties). Resolved when a program is
// loaded; a property the class does not publish, one with index parameters,
// an event, or one whose kind does not fit the script type stays unresolved
// (the load fails with "Cannot Import").

#include "platform/pascal/executor.h"

namespace scriptapi {

class PublishedProperties {
public:
    // The fallback as the engine asks it (Executor::setPropertyFallback).
    static bool resolve(const pascal::NativeClass* cls, const pascal::PropertyRequest& request,
                        pascal::NativeRoutine& accessor);
};

} // namespace scriptapi
