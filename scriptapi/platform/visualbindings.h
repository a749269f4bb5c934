#pragma once
// The member bindings of the visual plug-ins: one table per C++ class of
// the visual layer, holding the properties that class introduces, each
// bound once. A plug-in's script classes publish them by name,
// `KS_PUB("Align")`, in their declaration order; the row is found on the
// script class's run-time class or its nearest ancestor that binds the name.

#include "scriptapi/platform/bindingtables.h"

#include <span>

namespace scriptapi::visual {

// Every table of the visual plug-ins, the ones of each plug-in together.
std::span<const MemberBindings> memberBindings();

// Each plug-in's tables, for the classes it declares first.
std::span<const MemberBindings> controlsBindings();
std::span<const MemberBindings> formsBindings();
std::span<const MemberBindings> stdCtrlsBindings();
std::span<const MemberBindings> extCtrlsBindings();
std::span<const MemberBindings> comCtrlsBindings();

} // namespace scriptapi::visual

// A table row: a property the script class publishes by name.
#define KS_PUB(Name) ::scriptapi::published(Name, &::scriptapi::visual::memberBindings)
