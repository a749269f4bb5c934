#pragma once
// The 53 properties that the virtual list, the file list (through its script
// parent) and the uploader list share: the tree control's own settings and
// the platform control properties, in the order the plug-ins declare them
// after their own members. Every row acts on any tree control (the helpers
// reach the object as TControl, TWinControl or TBaseVirtualTree), so a file
// list answers them too. CANVAS is the row of Canvas, which differs per
// class (read-only on the virtual list, read-write without a write helper
// on the uploader list).

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualbindings.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/rtl/basicaction.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vtree/basevirtualtree.h"

#include <span>

#define KS_TREE_COMMON_PROPERTIES(CANVAS)                                                          \
    KS_PUB("Action"), KS_PUB("Align"),                                                             \
        KS_RW("Alignment", "TAlignment", &vtree::TBaseVirtualTree::Alignment,                      \
              &vtree::TBaseVirtualTree::SetAlignment),                                             \
        KS_PUB("Anchors"), KS_PUB("BiDiMode"), KS_PUB("BevelEdges"), KS_PUB("BevelInner"),         \
        KS_PUB("BevelKind"), KS_PUB("BevelOuter"), KS_PUB("BevelWidth"),                           \
        KS_RW("BorderStyle", "TBorderStyle", &vtree::TBaseVirtualTree::BorderStyle,                \
              &vtree::TBaseVirtualTree::SetBorderStyle),                                           \
        KS_PUB("BorderWidth"), CANVAS, KS_PUB("Color"), KS_PUB("Constraints"), KS_PUB("Ctl3D"),    \
        KS_PUB("DragCursor"), KS_PUB("DragKind"), KS_PUB("DragMode"), KS_PUB("Enabled"),           \
        ::scriptapi::property("Font", "TFont", 0,                                                  \
                              &::scriptapi::visual::owned<&vcl::TControl::Font>,                   \
                              &::scriptapi::visual::call<&vcl::TControl::SetFont>),                \
        KS_RW("Images", "TCustomImageList", &vtree::TBaseVirtualTree::Images,                      \
              &vtree::TBaseVirtualTree::SetImages),                                                \
        KS_PUB("ParentBiDiMode"), KS_PUB("ParentColor"), KS_PUB("ParentCtl3D"),                    \
        KS_PUB("ParentFont"), KS_PUB("ParentShowHint"), KS_PUB("PopupMenu"), KS_PUB("ShowHint"),   \
        KS_PUB("TabOrder"), KS_PUB("TabStop"), KS_PUB("Visible"),                                  \
        KS_RWA("AccessibleName", "string", &vtree::TBaseVirtualTree::AccessibleName,               \
               &vtree::TBaseVirtualTree::SetAccessibleName),                                       \
        KS_SUB("Background", "TPicture", &vtree::TBaseVirtualTree::Background),                    \
        KS_RW("BackgroundOffsetX", "Integer", &vtree::TBaseVirtualTree::BackgroundOffsetX,         \
              &vtree::TBaseVirtualTree::SetBackgroundOffsetX),                                     \
        KS_RW("BackgroundOffsetY", "Integer", &vtree::TBaseVirtualTree::BackgroundOffsetY,         \
              &vtree::TBaseVirtualTree::SetBackgroundOffsetY),                                     \
        KS_RW("ChangeDelay", "Cardinal", &vtree::TBaseVirtualTree::ChangeDelay,                    \
              &vtree::TBaseVirtualTree::SetChangeDelay),                                           \
        KS_RW("DefaultNodeHeight", "Cardinal", &vtree::TBaseVirtualTree::DefaultNodeHeight,        \
              &vtree::TBaseVirtualTree::SetDefaultNodeHeight),                                     \
        KS_RW("Indent", "Cardinal", &vtree::TBaseVirtualTree::Indent,                              \
              &vtree::TBaseVirtualTree::SetIndent),                                                \
        KS_RW("Margin", "Integer", &vtree::TBaseVirtualTree::Margin,                               \
              &vtree::TBaseVirtualTree::SetMargin),                                                \
        KS_RW("TextMargin", "Integer", &vtree::TBaseVirtualTree::TextMargin,                       \
              &vtree::TBaseVirtualTree::SetTextMargin),                                            \
        KS_PUB("OnContextPopup"), KS_PUB("OnDblClick"), KS_PUB("OnEnter"), KS_PUB("OnExit"),       \
        KS_PUB("OnKeyDown"), KS_PUB("OnKeyPress"), KS_PUB("OnKeyUp"), KS_PUB("OnMouseDown"),       \
        KS_PUB("OnMouseMove"), KS_PUB("OnMouseUp"), KS_PUB("OnMouseWheel"), KS_PUB("OnResize")

namespace scriptapi {
// The rows above as the virtual list declares them, Canvas read-only
// (psimport_virtuallist_tree.cpp).
std::span<const MemberDecl> virtualListTreeMembers();
} // namespace scriptapi
