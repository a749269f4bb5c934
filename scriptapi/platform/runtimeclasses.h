#pragma once
// The run-time classes behind script classes: one engine class descriptor
// per class of the runtime library, so that bindings, handles and casts agree
// on identity. How a constructor makes an object of the class a script names
// ("TStringList.Create" reaches TObject's constructor, which must still make a
// string list) is the engine's: each class binding registers its factories.
//
// Process-wide and filled as plug-ins bind; descriptors are never freed, so
// the pointers stay valid for every executor.

#include "platform/pascal/native.h"
#include "platform/rtl/object.h"

namespace scriptapi {

// Makes an object for a constructor call; reads the constructor's arguments
// from the call (argument 0 is the class being created).
using Factory = rtl::TObject* (*)(pascal::NativeCall& call);

class RuntimeClasses {
public:
    // The engine's descriptor of a runtime-library class (its parents too).
    static const pascal::NativeClass* nativeOf(const rtl::ClassInfo& info);
    template <class T> static const pascal::NativeClass* nativeOf() {
        return nativeOf(T::staticClassInfo());
    }
    // The runtime-library class of a descriptor made here, or nullptr.
    static const rtl::ClassInfo* rtlOf(const pascal::NativeClass* cls);

    // The constructor's own entry point: the engine calls it when the class
    // being created registered no factory for the constructor ("TObject.Create"),
    // and it raises EInvalidOperation, since it cannot make that class's object.
    [[noreturn]] static void noFactory(pascal::NativeCall& call, const char* constructor);
};

} // namespace scriptapi
