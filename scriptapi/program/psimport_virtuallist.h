#pragma once
// TPSImport_VirtualList (place 34): the ID-based list control of
// media/virtuallist.h with its header and column wrappers: TColID,
// TColIndex, TItemID, TItemIndex, TItem, TIDsArray, TIndexesArray, the
// classes TVirtualColumn, TVirtualHeader and TVirtualList, TVirtualColumnArray
// and the list's five event types.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_VirtualList final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_VirtualList"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
