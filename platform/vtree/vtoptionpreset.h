#pragma once
// Tree option presets: the five option groups and the header's options of
// a tree, kept together so that lists which must behave alike take them from
// one place instead of repeating the sets in each constructor.

#include "platform/vtree/basevirtualtree.h"
#include "platform/vtree/virtualstringtree.h"
#include "platform/vtree/vtheader.h"

namespace vtree {

struct TVTOptionPreset {
    TVTAutoOptions Auto;
    TVTMiscOptions Misc;
    TVTPaintOptions Paint;
    TVTSelectionOptions Selection;
    TVTStringOptions String;
    // The header's options, without hoVisible: whether a list shows its
    // header is the list's own choice and survives ApplyOptionPreset.
    TVTHeaderOptions Header;
};

// The report-style lists of the program (the ID list, the file list and the
// music list): file drops with the link effect, full-row multi-selection,
// vertical grid lines, no check boxes, resizable and draggable columns
// that stay right of the main column.
const TVTOptionPreset& ReportListPreset();

// Sets every option group of tree (and its header's options, keeping
// hoVisible as it is) to the preset's.
void ApplyOptionPreset(TVirtualStringTree& tree, const TVTOptionPreset& preset);

} // namespace vtree
