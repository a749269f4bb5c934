#pragma once
// The script classes through which a script fills and walks a list view:
// the item, group and column objects (TLVItem, TLVGroup, TLVColumn), the
// collections that hold them (TLVItems, TLVGlobalItems, TLVGroups,
// TLVColumns), the header (TLVHeader) and a column's drop-down button
// (TLVColumnDropDownButton). Each table holds the class's members in
// declaration order with their texts as stored, access flags, entry points
// and property helpers, over platform/listview's object model (lvmodel.h,
// lvmanagers.h). The list-view plug-in declares the types the texts name
// first, then walks these tables.
//
// Every index a script hands in is checked (a script exception, never a
// guess), and every item, group or column argument must belong to the list
// the collection serves. Items, groups and columns belong to their
// collections: a script removes them through Delete, DeleteGroup, ... or
// Free on an item (see elementHandedOut); the collections, the header and
// the buttons belong to the list view and Free on one is a script error.

#include "scriptapi/platform/bindingtables.h"

namespace rtl {
class TObject;
}

namespace scriptapi::lvbind {

const ClassTable& groupsTable();               // TLVGroups
const ClassTable& columnsTable();              // TLVColumns
const ClassTable& headerTable();               // TLVHeader
const ClassTable& itemsTable();                // TLVItems
const ClassTable& globalItemsTable();          // TLVGlobalItems (parent text "TOBJECT")
const ClassTable& columnDropDownButtonTable(); // TLVColumnDropDownButton
const ClassTable& itemTable();                 // TLVItem
const ClassTable& groupTable();                // TLVGroup
const ClassTable& columnTable();               // TLVColumn

// Every path that hands a list view's item, group or column to a script
// (these tables, and the plug-in's event parameters) passes it here first:
// an item then leaves its collection when a script frees it, a group or
// column is marked the program's, so that no script Free reaches an element
// its collection still holds. Null and other objects are left alone.
void elementHandedOut(rtl::TObject* element);

} // namespace scriptapi::lvbind
