/*
 * Builds the shared preset for the report-style lists and copies a preset onto a tree.
 * ReportListPreset returns one function-local static that is built on the first call, so every
 * caller gets the same object. ApplyOptionPreset sets the five option groups through the tree's
 * setters and then sets the header's options, keeping the header's current hoVisible bit in place
 * of the preset's.
 */
#include "platform/vtree/vtoptionpreset.h"

namespace vtree {

const TVTOptionPreset& ReportListPreset() {
    static const TVTOptionPreset preset{
        TVTAutoOptions{TVTAutoOption::toAutoDropExpand, TVTAutoOption::toAutoScroll,
                       TVTAutoOption::toAutoDeleteMovedNodes,
                       TVTAutoOption::toDisableAutoscrollOnFocus},
        TVTMiscOptions{TVTMiscOption::toAcceptOLEDrop, TVTMiscOption::toFullRepaintOnResize,
                       TVTMiscOption::toInitOnSave, TVTMiscOption::toReportMode,
                       TVTMiscOption::toToggleOnDblClick, TVTMiscOption::toWheelPanning},
        TVTPaintOptions{TVTPaintOption::toHideFocusRect, TVTPaintOption::toShowButtons,
                        TVTPaintOption::toShowDropmark, TVTPaintOption::toShowVertGridLines,
                        TVTPaintOption::toThemeAware, TVTPaintOption::toUseBlendedImages,
                        TVTPaintOption::toFullVertGridLines},
        TVTSelectionOptions{
            TVTSelectionOption::toFullRowSelect, TVTSelectionOption::toLevelSelectConstraint,
            TVTSelectionOption::toMiddleClickSelect, TVTSelectionOption::toMultiSelect},
        TVTStringOptions{TVTStringOption::toSaveCaptions, TVTStringOption::toAutoAcceptEditChange},
        TVTHeaderOptions{TVTHeaderOption::hoColumnResize, TVTHeaderOption::hoDblClickResize,
                         TVTHeaderOption::hoDrag, TVTHeaderOption::hoRestrictDrag},
    };
    return preset;
}

void ApplyOptionPreset(TVirtualStringTree& tree, const TVTOptionPreset& preset) {
    tree.SetAutoOptions(preset.Auto);
    tree.SetMiscOptions(preset.Misc);
    tree.SetPaintOptions(preset.Paint);
    tree.SetSelectionOptions(preset.Selection);
    tree.SetStringOptions(preset.String);
    TVTHeader* header = tree.Header();
    TVTHeaderOptions options = preset.Header;
    // The preset's hoVisible is cleared first and set again only when the header already has it,
    // so applying a preset never shows or hides a header.
    options.exclude(TVTHeaderOption::hoVisible);
    if (header->Options().has(TVTHeaderOption::hoVisible))
        options.include(TVTHeaderOption::hoVisible);
    header->SetOptions(options);
}

} // namespace vtree
