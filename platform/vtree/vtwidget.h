#pragma once
// The Qt side of the virtual trees: the plain control widget, which paints
// through the tree, with a vertical scroll bar along its right edge that
// follows the tree's scroll range and position and tells the tree when the
// user moves it.

#include "platform/vcl/control.h"

#include <QtCore/qnamespace.h>
#include <memory>

class QMimeData;

namespace vtree {

// The aspect a tree pushes when its scroll range or position changed.
inline constexpr int kAspectTreeScroll = vcl::kAspectFamily + 40;

// Registers the backend for the tree classes (once; later calls do nothing).
void registerTreeBackend();

class TBaseVirtualTree;
// The default drag runner: a QDrag on the tree's widget carrying data, copy
// or link offered; waits until the drag ends and answers the action taken.
Qt::DropAction execTreeDrag(TBaseVirtualTree& tree, std::unique_ptr<QMimeData> data);

} // namespace vtree
