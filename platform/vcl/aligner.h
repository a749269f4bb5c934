#pragma once
// The alignment computation: where the children of a container go, given
// their Align, Anchors, Margins and Constraints, in fixed passes - top,
// bottom, left, right, client - and then the anchored ones. A pure function
// of its input, so it can be tested on tables; TWinControl feeds it its
// children and applies the result.

#include "platform/vcl/types.h"

#include <vector>

namespace vcl {

struct AlignSpec {
    TAlign align = TAlign::alNone;
    TAnchors anchors = kDefaultAnchors;
    TRect bounds;        // current bounds in the parent's client coordinates
    bool visible = true; // invisible children keep their bounds and take no room
    bool withMargins = false;
    int marginLeft = 3, marginTop = 3, marginRight = 3, marginBottom = 3;
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0; // 0: no limit
    // For anchoring: the bounds and the parent's client size when the child
    // was last placed by hand. An empty parent size means "not recorded".
    TRect anchorBounds;
    TSize anchorParentSize;
};

// Clamps a size to the constraints (0 is no limit; a maximum below the
// minimum loses).
int constrainExtent(int value, int minimum, int maximum);

// The new bounds of every child. client is the area the aligned children
// share (the parent's client rectangle less its padding); parentClient the
// parent's whole client size, against which anchors are measured. initiator
// is the index of the child whose change caused the alignment (it goes
// first among children at the same position), or -1.
std::vector<TRect> computeAlignment(const TRect& client, const TSize& parentClient,
                                    const std::vector<AlignSpec>& children, int initiator = -1);

} // namespace vcl
