#pragma once
// The Qt side of the virtual trees: the plain control widget, which paints
// through the tree, with a vertical scroll bar along its right edge that
// follows the tree's scroll range and position and tells the tree when the
// user moves it.

#include "platform/vcl/control.h"

namespace vtree {

// The aspect a tree pushes when its scroll range or position changed.
inline constexpr int kAspectTreeScroll = vcl::kAspectFamily + 40;

// Registers the backend for the tree classes (once; later calls do nothing).
void registerTreeBackend();

} // namespace vtree
