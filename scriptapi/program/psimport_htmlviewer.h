#pragma once
// TPSImport_HTMLViewer (place 44): the HTML pane for scripts: the class
// THTMLViewer (platform/html/htmlviewer.h) with its loaders, history,
// find, selection, positions, page size and pictures and the pack's
// events, TRightClickParameters, and the 25 types of its events and
// options. LoadFromString takes UTF-16 text unchanged; every other text of
// the viewer is 8-bit (cp1251).

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_HTMLViewer final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_HTMLViewer"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
