/*
 * Exposes the action-list classes to scripts. Each property and method helper gets its object from
 * argument 0 through self<T>, which raises on nil or on the wrong class. It reads any further
 * arguments by position and converts values between script and native form. Member tables pair
 * each helper with a script declaration, factory tables supply constructors, and each ClassTable
 * ties these to the native class info and a script parent class. DeclareScriptUnit declares the
 * classes and their event and enumeration types in dependency order at compile time.
 * BindScriptUnit attaches the same four tables at run time.
 */
#include "scriptapi/platform/psimport_actnlist.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualargs.h"
#include "scriptapi/platform/visualcells.h"

#include "platform/rtl/codepage.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/shortcutlist.h"

namespace scriptapi {

namespace {

using namespace visual;
using pascal::NativeCall;
using vcl::TAction;
using vcl::TActionList;
using vcl::TContainedAction;
using vcl::TShortCutList;

// --- TContainedAction and TShortCutList -----------------------------------------------------

void TContainedAction_Index_Read(NativeCall& c) {
    // The position of the action in its list, as a plain Integer.
    c.returnInt(self<TContainedAction>(c).Index());
}
void TContainedAction_Index_Write(NativeCall& c) {
    self<TContainedAction>(c).SetIndex(i32(c, 1));
}
void TContainedAction_Category_Read(NativeCall& c) {
    // The script type is the 8-bit string, so the UTF-16 category goes back as cp1251 text, with
    // '?' for characters cp1251 lacks.
    returnWideAsAnsi(c, self<TContainedAction>(c).Category());
}
void TContainedAction_Category_Write(NativeCall& c) {
    // The 8-bit script text is widened to UTF-16 before it is stored, so reading it back only
    // changes characters that were already '?'.
    self<TContainedAction>(c).SetCategory(ansiArgWide(c, 1));
}

void TShortCutList_IndexOfShortCut(NativeCall& c) {
    // A TShortCut is declared as Word in the script. The integer slot is cast to the native
    // shortcut type.
    c.returnInt(self<TShortCutList>(c).IndexOfShortCut(static_cast<vcl::TShortCut>(c.intArg(1))));
}
void TShortCutList_ShortCuts_Read(NativeCall& c) {
    // Indexed read: argument 1 is the index into the list's shortcuts.
    c.returnInt(self<TShortCutList>(c).ShortCuts(i32(c, 1)));
}

// --- TActionList -----------------------------------------------------------------------------

void TActionList_Actions_Read(NativeCall& c) {
    // The action at index argument 1 comes back as a handle; returnObject raises instead of
    // answering nil when the handle table is full.
    returnObject(c, self<TActionList>(c).Actions(i32(c, 1)));
}
void TActionList_Actions_Write(NativeCall& c) {
    // In an indexed property write the value comes before the index, so the action is argument 1
    // and the index is argument 2. A nil or wrong-class action raises through required.
    self<TActionList>(c).SetActions(i32(c, 2), &required<TContainedAction>(c, 1));
}
void TActionList_ActionCount_Read(NativeCall& c) {
    // Read-only in the table below, so it has no write helper.
    c.returnInt(self<TActionList>(c).ActionCount());
}
void TActionList_Images_Read(NativeCall& c) {
    // The list's image list, or nil when none is set.
    returnObject(c, self<TActionList>(c).Images());
}
void TActionList_Images_Write(NativeCall& c) {
    // Nil is accepted and passed through, so a script can detach the image list. Any other class
    // raises EInvalidCast.
    self<TActionList>(c).SetImages(objectArg<vcl::TCustomImageList>(c, 1));
}
void TActionList_State_Read(NativeCall& c) {
    // The state is handed back as the ordinal of TActionListState. For example, asSuspended gives
    // 1.
    c.returnInt(static_cast<int>(self<TActionList>(c).State()));
}
void TActionList_State_Write(NativeCall& c) {
    // The script ordinal in argument 1 is read as the native enumeration through en.
    self<TActionList>(c).SetState(en<vcl::TActionListState>(c, 1));
}
// Generates the Read and Write pair for one event property, named Class_Name_Read and
// Class_Name_Write. The Event type says how argument 1 is read as a handler.
#define KS_EVENT(Class, Name, Event)                                                               \
    void Class##_##Name##_Read(NativeCall& c) {                                                    \
        returnEvent(c, self<Class>(c).Name());                                                     \
    }                                                                                              \
    void Class##_##Name##_Write(NativeCall& c) {                                                   \
        self<Class>(c).Set##Name(eventArg<Event>(c, 1));                                           \
    }
// The two TActionEvent properties below take the Action and var Handled signature from kTypes1.
KS_EVENT(TActionList, OnStateChange, rtl::TNotifyEvent)
KS_EVENT(TActionList, OnChange, rtl::TNotifyEvent)
KS_EVENT(TActionList, OnExecute, vcl::TActionEvent)
KS_EVENT(TActionList, OnUpdate, vcl::TActionEvent)

// --- TAction ----------------------------------------------------------------------------------

#define KS_BOOL(Name)                                                                              \
    void TAction_##Name##_Read(NativeCall& c) {                                                    \
        c.returnBool(self<TAction>(c).Name());                                                     \
    }                                                                                              \
    void TAction_##Name##_Write(NativeCall& c) {                                                   \
        self<TAction>(c).Set##Name(c.boolArg(1));                                                  \
    }
#define KS_INT(Name)                                                                               \
    void TAction_##Name##_Read(NativeCall& c) {                                                    \
        c.returnInt(self<TAction>(c).Name());                                                      \
    }                                                                                              \
    void TAction_##Name##_Write(NativeCall& c) {                                                   \
        self<TAction>(c).Set##Name(i32(c, 1));                                                     \
    }
#define KS_WIDE(Name)                                                                              \
    void TAction_##Name##_Read(NativeCall& c) {                                                    \
        returnWide(c, self<TAction>(c).Name());                                                    \
    }                                                                                              \
    void TAction_##Name##_Write(NativeCall& c) {                                                   \
        self<TAction>(c).Set##Name(wideArg(c, 1));                                                 \
    }
KS_BOOL(AutoCheck)
KS_WIDE(Caption)
KS_BOOL(Checked)
KS_BOOL(DisableIfNoHandler)
KS_BOOL(Enabled)
KS_INT(GroupIndex)
KS_INT(HelpContext)
void TAction_HelpKeyword_Read(NativeCall& c) {
    // HelpKeyword is an 8-bit string to scripts, like Category, unlike the WideString Caption and
    // Hint.
    returnWideAsAnsi(c, self<TAction>(c).HelpKeyword());
}
void TAction_HelpKeyword_Write(NativeCall& c) {
    // Same widening as Category_Write.
    self<TAction>(c).SetHelpKeyword(ansiArgWide(c, 1));
}
void TAction_HelpType_Read(NativeCall& c) {
    // The ordinal of THelpType: htKeyword is 0 and htContext is 1.
    c.returnInt(static_cast<int>(self<TAction>(c).HelpType()));
}
void TAction_HelpType_Write(NativeCall& c) {
    // The ordinal in argument 1 is read as THelpType through en.
    self<TAction>(c).SetHelpType(en<vcl::THelpType>(c, 1));
}
KS_WIDE(Hint)
KS_INT(ImageIndex)
void TAction_ShortCut_Read(NativeCall& c) {
    // The primary shortcut; the secondary ones live in the separate TShortCutList below.
    c.returnInt(self<TAction>(c).ShortCut());
}
void TAction_ShortCut_Write(NativeCall& c) {
    self<TAction>(c).SetShortCut(static_cast<vcl::TShortCut>(c.intArg(1)));
}
void TAction_SecondaryShortCuts_Read(NativeCall& c) {
    // The action's own shortcut list goes back through returnOwned, not returnObject.
    returnOwned(c, self<TAction>(c).SecondaryShortCuts());
}
void TAction_SecondaryShortCuts_Write(NativeCall& c) {
    // Nil is accepted here. Anything that is not a TShortCutList raises EInvalidCast.
    self<TAction>(c).SetSecondaryShortCuts(objectArg<TShortCutList>(c, 1));
}
KS_BOOL(Visible)
void TAction_OnExecute_Read(NativeCall& c) {
    // Goes through the same returnEvent as the list's events.
    returnEvent(c, self<TAction>(c).OnExecute());
}
void TAction_OnExecute_Write(NativeCall& c) {
    // Read with notifyEventArg, not with the generic eventArg the list's events use.
    self<TAction>(c).SetOnExecute(notifyEventArg(c, 1));
}
void TAction_OnHint_Read(NativeCall& c) {
    // The script's THintEvent (kTypes2) passes HintStr by var as an 8-bit string. The action's
    // handler is therefore converted by toAnsiHint before it is returned.
    returnEvent(c, toAnsiHint(self<TAction>(c).OnHint()));
}
void TAction_OnHint_Write(NativeCall& c) {
    // The reverse path: the script handler is read as an AnsiHintEvent and adapted by fromAnsiHint
    // before it is stored.
    self<TAction>(c).SetOnHint(fromAnsiHint(eventArg<AnsiHintEvent>(c, 1)));
}
void TAction_OnUpdate_Read(NativeCall& c) {
    // Same path as OnExecute.
    returnEvent(c, self<TAction>(c).OnUpdate());
}
void TAction_OnUpdate_Write(NativeCall& c) {
    // Same path as OnExecute_Write.
    self<TAction>(c).SetOnUpdate(notifyEventArg(c, 1));
}

// --- tables ------------------------------------------------------------------------------------

template <class T> rtl::TObject* makeComponent(NativeCall& c) {
    // Argument 0 is not read here; the owner is argument 1 and may be nil, which makes a component
    // without an owner.
    return new T(objectArg<rtl::TComponent>(c, 1));
}
rtl::TObject* makeShortCutList(NativeCall&) {
    // The TObject.Create signature takes no parameters, so the call is ignored.
    return new TShortCutList;
}

// A read-only property: flag 1 and no writer.
#define KS_RO(Class, Name, Type) property(#Name, Type, 1, Class##_##Name##_Read, nullptr)
// A read-write property: flag 0 with both helpers.
#define KS_RW(Class, Name, Type)                                                                   \
    property(#Name, Type, 0, Class##_##Name##_Read, Class##_##Name##_Write)

// ActionList is declared with no helper on either side.
const MemberDecl kTContainedActionMembers[] = {
    property("ActionList", "TCustomActionList", 0, nullptr, nullptr),
    KS_RW(TContainedAction, Index, "Integer"),
    KS_RW(TContainedAction, Category, "string"),
};
// Components are built through the TComponent.Create signature, so the owner is the script's first
// parameter.
const FactoryDecl kTContainedActionFactories[] = {
    {"TComponent.Create", makeComponent<TContainedAction>}};

// The type string of an indexed property names the value type first and then the index type.
const MemberDecl kTShortCutListMembers[] = {
    method("Function IndexOfShortCut( const Shortcut : TShortCut) : Integer",
           TShortCutList_IndexOfShortCut),
    KS_RO(TShortCutList, ShortCuts, "TShortCut Integer"),
};
const FactoryDecl kTShortCutListFactories[] = {{"TObject.Create", makeShortCutList}};

// IsShortCut is declared with no native helper.
const MemberDecl kTActionListMembers[] = {
    method("Function IsShortCut( var Message : TWMKey) : Boolean", nullptr),
    KS_RW(TActionList, Actions, "TContainedAction Integer"),
    KS_RO(TActionList, ActionCount, "Integer"),
    KS_RW(TActionList, Images, "TCustomImageList"),
    KS_RW(TActionList, State, "TActionListState"),
    KS_RW(TActionList, OnStateChange, "TNotifyEvent"),
    KS_RW(TActionList, OnChange, "TNotifyEvent"),
    KS_RW(TActionList, OnExecute, "TActionEvent"),
    KS_RW(TActionList, OnUpdate, "TActionEvent"),
};
// Same component factory, instantiated for TActionList.
const FactoryDecl kTActionListFactories[] = {{"TComponent.Create", makeComponent<TActionList>}};

// The string properties split by width: Caption and Hint are WideString, HelpKeyword is 8-bit
// string. The helpers above match that split.
const MemberDecl kTActionMembers[] = {
    KS_RW(TAction, AutoCheck, "Boolean"),
    KS_RW(TAction, Caption, "WideString"),
    KS_RW(TAction, Checked, "Boolean"),
    KS_RW(TAction, DisableIfNoHandler, "Boolean"),
    KS_RW(TAction, Enabled, "Boolean"),
    KS_RW(TAction, GroupIndex, "Integer"),
    KS_RW(TAction, HelpContext, "THelpContext"),
    KS_RW(TAction, HelpKeyword, "string"),
    KS_RW(TAction, HelpType, "THelpType"),
    KS_RW(TAction, Hint, "WideString"),
    KS_RW(TAction, ImageIndex, "TImageIndex"),
    KS_RW(TAction, ShortCut, "TShortCut"),
    KS_RW(TAction, SecondaryShortCuts, "TShortCutList"),
    KS_RW(TAction, Visible, "Boolean"),
    KS_RW(TAction, OnExecute, "TNotifyEvent"),
    KS_RW(TAction, OnHint, "THintEvent"),
    KS_RW(TAction, OnUpdate, "TNotifyEvent"),
};
const FactoryDecl kTActionFactories[] = {{"TComponent.Create", makeComponent<TAction>}};

// Fields: script name, script parent, native class info, members, an extra name slot, factories.
const ClassTable kTContainedAction = {
    "TContainedAction",       "TBasicAction", &TContainedAction::staticClassInfo,
    kTContainedActionMembers, nullptr,        kTContainedActionFactories};
// The parent is the 8-bit TStringList, and construction goes through the parameterless
// TObject.Create.
const ClassTable kTShortCutList = {
    "TShortCutList",       "TStringList", &TShortCutList::staticClassInfo,
    kTShortCutListMembers, nullptr,       kTShortCutListFactories};
// Only this table fills the fifth field, with the indexed Actions property; the others leave it
// nullptr.
const ClassTable kTActionList = {"TActionList",       "TComponent", &TActionList::staticClassInfo,
                                 kTActionListMembers, "Actions",    kTActionListFactories};
// Declared under TContainedAction, which must therefore be declared first.
const ClassTable kTAction = {
    "TAction", "TContainedAction", &TAction::staticClassInfo, kTActionMembers,
    nullptr,   kTActionFactories};

// TActionList's OnExecute, OnUpdate and State name these types, so they are declared before
// kTActionList.
const TypeDecl kTypes1[] = {
    {"TActionEvent", "Procedure ( Action : TBasicAction; var Handled : Boolean)"},
    {"TActionListState", "( asNormal, asSuspended, asSuspendedEnabled )"},
};
// Only TAction's OnHint needs this type, so it is declared after the list and before TAction.
const TypeDecl kTypes2[] = {
    {"THintEvent", "Procedure ( var HintStr : string; var CanShow : Boolean)"}};

} // namespace

// Classes come before the types and classes that name them: TContainedAction before TActionList's
// Actions property and before TAction's parent.
void TPSImport_ActnList::DeclareScriptUnit(pascal::Compiler& c) {
    DeclareScriptClass(c, kTContainedAction);
    DeclareScriptClass(c, kTShortCutList);
    // After TShortCutList and before TActionList, which uses both types.
    declareTypes(c, kTypes1);
    DeclareScriptClass(c, kTActionList);
    declareTypes(c, kTypes2);
    DeclareScriptClass(c, kTAction);
}

// Types need no run-time binding, so only the four class tables are bound, in the declaration
// order.
void TPSImport_ActnList::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTContainedAction);
    BindScriptClass(exec, kTShortCutList);
    BindScriptClass(exec, kTActionList);
    BindScriptClass(exec, kTAction);
}

} // namespace scriptapi
