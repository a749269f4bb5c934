#pragma once
// Helpers over any virtual tree that the program's lists share.

#include "platform/vtree/basevirtualtree.h"

namespace vtree {

// Selects node: a null node does nothing; without multi-select the
// selection is cleared first; then, when asked, the node is scrolled into
// view (by the least amount, not centred) and becomes the focused node.
void SelectNode(TBaseVirtualTree* tree, PVirtualNode node, bool scrollIntoView, bool focus);

// Every node whose check type is a check box becomes unchecked, directly,
// without OnChecking or OnChecked.
void UncheckAllNodes(TBaseVirtualTree* tree);

} // namespace vtree
