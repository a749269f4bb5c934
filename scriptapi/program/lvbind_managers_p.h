#pragma once
// The script classes of the list view's supporting objects: its managers
// (background, checks, dragging, editing, hot tracking, incremental search,
// scroll bars, selection, sorting), its cell sizes, and the alpha blender
// and hint description that drawing and hint events hand to a handler.
// Each table holds the class's members in declaration order with their
// texts as stored, access flags, entry points and property helpers, over
// platform/listview's managers (lvmanagers.h). The list-view plug-in
// declares the types the texts name first, then walks these tables.
//
// None of these classes has a constructor for scripts. The managers and
// cell sizes belong to their list view; Free on one is a script error. The
// blender and hint description live only for the handler's call.

#include "scriptapi/platform/bindingtables.h"

namespace scriptapi::lvbind {

const ClassTable& backgroundManagerTable();        // TLVBackgroundManager
const ClassTable& cellSizeTable();                 // TLVCellSize
const ClassTable& cellSizesTable();                // TLVCellSizes
const ClassTable& checkManagerTable();             // TLVCheckManager
const ClassTable& headerDragManagerTable();        // TLVHeaderDragManager
const ClassTable& dragManagerTable();              // TLVDragManager (parent TLVHeaderDragManager)
const ClassTable& editManagerTable();              // TLVEditManager
const ClassTable& hotTrackManagerTable();          // TLVHotTrackManager
const ClassTable& incrementalSearchManagerTable(); // TLVIncrementalSearchManager
const ClassTable& scrollbarManagerTable();         // TLVScrollbarManager
const ClassTable& selectionManagerTable();         // TLVSelectionManager
const ClassTable& sortManagerTable();              // TLVSortManager
const ClassTable& alphaBlenderTable();             // TLVAlphaBlender
const ClassTable& hintInfoTable();                 // TLVHintInfo (field-backed)

} // namespace scriptapi::lvbind
