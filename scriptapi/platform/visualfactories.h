#pragma once
// How the visual plug-ins make controls for scripts: the constructor of
// TComponent (Create(AOwner)) and TWinControl's CreateParented(ParentWindow)
// on any windowed class, and the handle checks of the bindings (a window
// handle must be a live one of the handle table, 0 meaning none).

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/rtl/component.h"
#include "platform/rtl/handles.h"

#include <array>

namespace scriptapi::visual {

// A window handle argument: 0 or a live window of the program; any other
// number raises EInvalidOperation "Invalid window handle %d".
rtl::Handle windowArg(const pascal::NativeCall& c, int k);

template <class T> rtl::TObject* makeOwned(pascal::NativeCall& c) {
    return new T(objectArg<rtl::TComponent>(c, 1));
}
// CreateParented: the control made without owner as the child of a window.
template <class T> rtl::TObject* makeParented(pascal::NativeCall& c) {
    const rtl::Handle window = windowArg(c, 1);
    T* o = new T(nullptr);
    o->CreateParented(window);
    return o;
}

template <class T>
inline constexpr std::array<FactoryDecl, 1> controlFactories = {
    FactoryDecl{"TComponent.Create", makeOwned<T>}};
template <class T>
inline constexpr std::array<FactoryDecl, 2> winControlFactories = {
    FactoryDecl{"TComponent.Create", makeOwned<T>},
    FactoryDecl{"TWinControl.CreateParented", makeParented<T>}};

} // namespace scriptapi::visual
