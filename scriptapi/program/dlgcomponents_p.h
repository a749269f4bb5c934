#pragma once
// The script's view of a program dialog's components (places 38 to 42), as
// the main window has it: reading a component property answers the
// dialog's own component, program-owned so that a script's Free of it is
// refused, until the script assigns the property; from then on it answers
// the reference the script assigned (nil once that object is freed). The
// dialog's own code keeps its components, so it never meets a nil or a
// foreign object the script put there.

#include "platform/pascal/native.h"
#include "platform/rtl/object.h"
#include "scriptapi/platform/nativeargs.h"

#include <functional>

namespace scriptapi::dialogs {

// slot names the property within its dialog class.
void readComponent(pascal::NativeCall& c, int slot, rtl::TObject* own);
void writeComponent(pascal::NativeCall& c, int slot);

// The property helpers of component Get (a member function or a function
// of the dialog) of dialog class D.
template <class D, auto Get, int Slot> void componentRead(pascal::NativeCall& c) {
    D& dialog = self<D>(c);
    readComponent(c, Slot, std::invoke(Get, dialog));
}
template <class D, int Slot> void componentWrite(pascal::NativeCall& c) {
    (void)self<D>(c); // nil raises
    writeComponent(c, Slot);
}

// A read-only sub-object the dialog keeps: program-owned.
template <class D, auto Get> void ownedRead(pascal::NativeCall& c) {
    D& dialog = self<D>(c);
    rtl::TObject* o = std::invoke(Get, dialog);
    if (o) o->setProgramOwned(true);
    returnObject(c, o);
}

} // namespace scriptapi::dialogs

// A read-write component property; the line number keeps the slots of one
// class apart.
#define KS_DLG_COMPONENT(Class, Name, Type, Get)                                                   \
    ::scriptapi::property(Name, Type, 0,                                                           \
                          &::scriptapi::dialogs::componentRead<Class, Get, __LINE__>,              \
                          &::scriptapi::dialogs::componentWrite<Class, __LINE__>)
