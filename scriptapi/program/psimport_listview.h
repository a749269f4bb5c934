#pragma once
// TPSImport_ListView (place 32): the program's list view (media/listview.h)
// with the item, group, column, collection, header and manager classes of
// the list-view layer (platform/listview), each seen by scripts under a
// TLV name. Declares the layer's 45 plain types, the 112 event types (the
// sender is the list view in all but TIncrementalSearchEvent), the 23 TLV
// classes and TListView last, whose event properties need the event types.
//
// The item, group, column, collection and header tables are
// lvbind_parts_p.h's, the managers' lvbind_managers_p.h's; this plug-in
// declares what their texts name before it walks them.

#include "platform/pascal/psplugin.h"
#include "scriptapi/platform/bindingtables.h"

#include <span>

namespace scriptapi {

class TPSImport_ListView final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_ListView"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

namespace lvbind {
// TListView's 137 event properties in declaration order, each with its
// read and write helper (psimport_listview_events.cpp).
std::span<const MemberDecl> listViewEventMembers();
// The members of TListView that follow the events: the drop support.
std::span<const MemberDecl> listViewDropMembers();
} // namespace lvbind

} // namespace scriptapi
