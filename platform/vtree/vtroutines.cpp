/*
 * Two helpers over a TBaseVirtualTree: one selects a node and can scroll it into view and focus
 * it, the other walks every node and unchecks those of check-box type. Both return at once for a
 * null tree.
 */
#include "platform/vtree/vtroutines.h"

namespace vtree {

void SelectNode(TBaseVirtualTree* tree, PVirtualNode node, bool scrollIntoView, bool focus) {
    if (!tree || !node) return;
    if (!tree->SelectionOptions().has(TVTSelectionOption::toMultiSelect)) tree->ClearSelection();
    tree->SetSelected(node, true);
    if (scrollIntoView) tree->ScrollIntoView(node, false, false);
    if (focus) tree->SetFocusedNode(node);
}

void UncheckAllNodes(TBaseVirtualTree* tree) {
    if (!tree) return;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (tree->CheckType(n) == TCheckType::ctCheckBox)
            tree->SetCheckStateQuiet(n, TCheckState::csUncheckedNormal);
}

} // namespace vtree
