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
    KS_RW("Action", "TBasicAction", &vcl::TControl::Action, &vcl::TControl::SetAction),            \
        KS_RW("Align", "TAlign", &vcl::TControl::Align, &vcl::TControl::SetAlign),                 \
        KS_RW("Alignment", "TAlignment", &vtree::TBaseVirtualTree::Alignment,                      \
              &vtree::TBaseVirtualTree::SetAlignment),                                             \
        KS_RW("Anchors", "TAnchors", &vcl::TControl::Anchors, &vcl::TControl::SetAnchors),         \
        KS_RW("BiDiMode", "TBiDiMode", &vcl::TControl::BiDiMode, &vcl::TControl::SetBiDiMode),     \
        KS_RW("BevelEdges", "TBevelEdges", &vcl::TWinControl::BevelEdges,                          \
              &vcl::TWinControl::SetBevelEdges),                                                   \
        KS_RW("BevelInner", "TBevelCut", &vcl::TWinControl::BevelInner,                            \
              &vcl::TWinControl::SetBevelInner),                                                   \
        KS_RW("BevelKind", "TBevelKind", &vcl::TWinControl::BevelKind,                             \
              &vcl::TWinControl::SetBevelKind),                                                    \
        KS_RW("BevelOuter", "TBevelCut", &vcl::TWinControl::BevelOuter,                            \
              &vcl::TWinControl::SetBevelOuter),                                                   \
        KS_RW("BevelWidth", "TBevelWidth", &vcl::TWinControl::BevelWidth,                          \
              &vcl::TWinControl::SetBevelWidth),                                                   \
        KS_RW("BorderStyle", "TBorderStyle", &vtree::TBaseVirtualTree::BorderStyle,                \
              &vtree::TBaseVirtualTree::SetBorderStyle),                                           \
        KS_RW("BorderWidth", "Integer", &vcl::TWinControl::BorderWidth,                            \
              &vcl::TWinControl::SetBorderWidth),                                                  \
        CANVAS, KS_RW("Color", "TColor", &vcl::TControl::Color, &vcl::TControl::SetColor),         \
        KS_SUB("Constraints", "TSizeConstraints", &vcl::TControl::Constraints),                    \
        KS_RW("Ctl3D", "Boolean", &vcl::TWinControl::Ctl3D, &vcl::TWinControl::SetCtl3D),          \
        KS_RW("DragCursor", "TCursor", &vcl::TControl::DragCursor, &vcl::TControl::SetDragCursor), \
        KS_RW("DragKind", "TDragKind", &vcl::TControl::DragKind, &vcl::TControl::SetDragKind),     \
        KS_RW("DragMode", "TDragMode", &vcl::TControl::DragMode, &vcl::TControl::SetDragMode),     \
        KS_RW("Enabled", "Boolean", &vcl::TControl::Enabled, &vcl::TControl::SetEnabled),          \
        ::scriptapi::property("Font", "TFont", 0,                                                  \
                              &::scriptapi::visual::owned<&vcl::TControl::Font>,                   \
                              &::scriptapi::visual::call<&vcl::TControl::SetFont>),                \
        KS_RW("Images", "TCustomImageList", &vtree::TBaseVirtualTree::Images,                      \
              &vtree::TBaseVirtualTree::SetImages),                                                \
        KS_RW("ParentBiDiMode", "Boolean", &vcl::TControl::ParentBiDiMode,                         \
              &vcl::TControl::SetParentBiDiMode),                                                  \
        KS_RW("ParentColor", "Boolean", &vcl::TControl::ParentColor,                               \
              &vcl::TControl::SetParentColor),                                                     \
        KS_RW("ParentCtl3D", "Boolean", &vcl::TWinControl::ParentCtl3D,                            \
              &vcl::TWinControl::SetParentCtl3D),                                                  \
        KS_RW("ParentFont", "Boolean", &vcl::TControl::ParentFont, &vcl::TControl::SetParentFont), \
        KS_RW("ParentShowHint", "Boolean", &vcl::TControl::ParentShowHint,                         \
              &vcl::TControl::SetParentShowHint),                                                  \
        KS_RW("PopupMenu", "TPopupMenu", &vcl::TControl::PopupMenu, &vcl::TControl::SetPopupMenu), \
        KS_RW("ShowHint", "Boolean", &vcl::TControl::ShowHint, &vcl::TControl::SetShowHint),       \
        KS_RW("TabOrder", "TTabOrder", &vcl::TWinControl::TabOrder,                                \
              &vcl::TWinControl::SetTabOrder),                                                     \
        KS_RW("TabStop", "Boolean", &vcl::TWinControl::TabStop, &vcl::TWinControl::SetTabStop),    \
        KS_RW("Visible", "Boolean", &vcl::TControl::Visible, &vcl::TControl::SetVisible),          \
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
        KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TControl::OnContextPopup,              \
              &vcl::TControl::SetOnContextPopup),                                                  \
        KS_RW("OnDblClick", "TNotifyEvent", &vcl::TControl::OnDblClick,                            \
              &vcl::TControl::SetOnDblClick),                                                      \
        KS_RW("OnEnter", "TNotifyEvent", &vcl::TWinControl::OnEnter,                               \
              &vcl::TWinControl::SetOnEnter),                                                      \
        KS_RW("OnExit", "TNotifyEvent", &vcl::TWinControl::OnExit, &vcl::TWinControl::SetOnExit),  \
        KS_RW("OnKeyDown", "TKeyEvent", &vcl::TWinControl::OnKeyDown,                              \
              &vcl::TWinControl::SetOnKeyDown),                                                    \
        KS_RW("OnKeyPress", "TKeyPressEvent", &vcl::TWinControl::OnKeyPress,                       \
              &vcl::TWinControl::SetOnKeyPress),                                                   \
        KS_RW("OnKeyUp", "TKeyEvent", &vcl::TWinControl::OnKeyUp, &vcl::TWinControl::SetOnKeyUp),  \
        KS_RW("OnMouseDown", "TMouseEvent", &vcl::TControl::OnMouseDown,                           \
              &vcl::TControl::SetOnMouseDown),                                                     \
        KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TControl::OnMouseMove,                       \
              &vcl::TControl::SetOnMouseMove),                                                     \
        KS_RW("OnMouseUp", "TMouseEvent", &vcl::TControl::OnMouseUp,                               \
              &vcl::TControl::SetOnMouseUp),                                                       \
        KS_RW("OnMouseWheel", "TMouseWheelEvent", &vcl::TControl::OnMouseWheel,                    \
              &vcl::TControl::SetOnMouseWheel),                                                    \
        KS_RW("OnResize", "TNotifyEvent", &vcl::TControl::OnResize, &vcl::TControl::SetOnResize)

namespace scriptapi {
// The rows above as the virtual list declares them, Canvas read-only
// (psimport_virtuallist_tree.cpp).
std::span<const MemberDecl> virtualListTreeMembers();
} // namespace scriptapi
