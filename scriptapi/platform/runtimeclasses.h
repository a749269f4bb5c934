#pragma once
// The run-time classes behind script classes: one engine class descriptor
// per class of the runtime library (so that bindings, handles and casts agree
// on identity), and the factories that constructors use to make an object of
// the class a script names ("TStringList.Create" reaches TObject's
// constructor, which must still make a string list).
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

    // Registers how constructor (the declaring script class and constructor,
    // "TObject.Create") makes an object of cls. Registering again replaces.
    static void registerFactory(const char* constructor, const rtl::ClassInfo& cls, Factory f);
    // The class a constructor call creates (its argument 0), or nullptr when
    // the script class is not bound to one of ours.
    static const rtl::ClassInfo* classBeingCreated(pascal::NativeCall& call);
    // Makes the object through the factory registered for the class being
    // created; raises EInvalidOperation when there is none.
    static rtl::TObject* construct(pascal::NativeCall& call, const char* constructor);
};

} // namespace scriptapi
