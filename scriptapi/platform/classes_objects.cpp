// TPSImport_Classes: bits, persistent objects, collections, components and
// basic actions.
#include "scriptapi/platform/classes_p.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"

#include "platform/rtl/basicaction.h"
#include "platform/rtl/bits.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"

#include <climits>

namespace scriptapi::classes {

namespace {

using pascal::NativeCall;

// Binds the script classes TBits, TPersistent, TCollectionItem, TCollection, TComponent and
// TBasicAction to their native rtl counterparts. Each handler takes a NativeCall, gets the target
// object through self<T>, reads its arguments by position, forwards them to the rtl method and
// passes any result back through the matching return helper. The member tables pair a Pascal-style
// declaration string with its handler. The factory tables pair a constructor name with a function
// that allocates the native object. The exported ClassTable constants tie each class name, parent
// name, class info, members and factories together.
int index(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}

// Unlike objectArg, whose nil result is handed straight to the rtl call, this calls raiseNilObject
// when the argument is nil before dereferencing. It is used where the rtl method takes a component
// by pointer, as in FreeNotification, RemoveFreeNotification, InsertComponent and RemoveComponent.
template <class T> T& required(const NativeCall& c, int k) {
    T* t = objectArg<T>(c, k);
    if (!t) raiseNilObject();
    return *t;
}

// --- TBits -----------------------------------------------------------------------------

void TBits_OpenBit(NativeCall& c) {
    c.returnInt(self<rtl::TBits>(c).OpenBit());
}
void TBits_Bits_Read(NativeCall& c) {
    // For the indexed Bits property, the getter reads its index from argument 1; the setter moves
    // the index to argument 2.
    c.returnBool(self<rtl::TBits>(c).Bits(index(c, 1)));
}
// The list grows to index + 1 bits, so the largest index has no room.
void TBits_Bits_Write(NativeCall& c) {
    // Argument 1 carries the new Boolean value, so the index comes second. With i = 2147483647,
    // the size i + 1 does not fit in an int, so the guard runs before SetBits is reached.
    const int i = index(c, 2);
    if (i == INT_MAX) throw rtl::EBitsError(QStringLiteral("Bits index out of range"));
    self<rtl::TBits>(c).SetBits(i, c.boolArg(1));
}
void TBits_Size_Read(NativeCall& c) {
    c.returnInt(self<rtl::TBits>(c).Size());
}
void TBits_Size_Write(NativeCall& c) {
    // index() is used for any plain Integer argument, not just positions, because all it does is
    // narrow intArg to int.
    self<rtl::TBits>(c).SetSize(index(c, 1));
}

// --- TPersistent ---------------------------------------------------------------------------

void TPersistent_Assign(NativeCall& c) {
    // The argument is read with objectArg rather than required, so a nil Source from script
    // reaches Assign and is left to the rtl method.
    self<rtl::TPersistent>(c).Assign(objectArg<rtl::TPersistent>(c, 1));
}
void TPersistent_GetNamePath(NativeCall& c) {
    // The rtl returns a wide string, and the script side receives it through the ansi return path;
    // DisplayName and Name use the same conversion.
    returnWideAsAnsi(c, self<rtl::TPersistent>(c).GetNamePath());
}

// --- TCollectionItem and TCollection ----------------------------------------------------

void TCollectionItem_Create(NativeCall& c) {
    // This handler does not construct anything and defers to RuntimeClasses::noFactory. Instances
    // come from the factory table below, which registers makeItem under the same constructor name.
    RuntimeClasses::noFactory(c, "TCollectionItem.Create");
}
void TCollectionItem_Collection_Read(NativeCall& c) {
    returnObject(c, self<rtl::TCollectionItem>(c).Collection());
}
void TCollectionItem_Collection_Write(NativeCall& c) {
    // A nil collection is passed through unchanged to SetCollection.
    self<rtl::TCollectionItem>(c).SetCollection(objectArg<rtl::TCollection>(c, 1));
}
void TCollectionItem_ID_Read(NativeCall& c) {
    c.returnInt(self<rtl::TCollectionItem>(c).ID());
}
void TCollectionItem_Index_Read(NativeCall& c) {
    c.returnInt(self<rtl::TCollectionItem>(c).Index());
}
void TCollectionItem_Index_Write(NativeCall& c) {
    self<rtl::TCollectionItem>(c).SetIndex(index(c, 1));
}
void TCollectionItem_DisplayName_Read(NativeCall& c) {
    returnWideAsAnsi(c, self<rtl::TCollectionItem>(c).DisplayName());
}
void TCollectionItem_DisplayName_Write(NativeCall& c) {
    self<rtl::TCollectionItem>(c).SetDisplayName(ansiArgWide(c, 1));
}

void TCollection_Owner(NativeCall& c) {
    returnObject(c, self<rtl::TCollection>(c).Owner());
}
void TCollection_Add(NativeCall& c) {
    returnObject(c, self<rtl::TCollection>(c).Add());
}
void TCollection_BeginUpdate(NativeCall& c) {
    self<rtl::TCollection>(c).BeginUpdate();
}
void TCollection_Clear(NativeCall& c) {
    self<rtl::TCollection>(c).Clear();
}
void TCollection_Delete(NativeCall& c) {
    // The position is forwarded as given; range handling belongs to the rtl Delete, as it does for
    // Insert, Items and Components.
    self<rtl::TCollection>(c).Delete(index(c, 1));
}
void TCollection_EndUpdate(NativeCall& c) {
    self<rtl::TCollection>(c).EndUpdate();
}
void TCollection_FindItemID(NativeCall& c) {
    // FindItemID looks up by the item's ID, not by its position, so its result can differ from
    // Items with the same number.
    returnObject(c, self<rtl::TCollection>(c).FindItemID(index(c, 1)));
}
void TCollection_Insert(NativeCall& c) {
    returnObject(c, self<rtl::TCollection>(c).Insert(index(c, 1)));
}
void TCollection_Capacity_Read(NativeCall& c) {
    c.returnInt(self<rtl::TCollection>(c).Capacity());
}
void TCollection_Capacity_Write(NativeCall& c) {
    self<rtl::TCollection>(c).SetCapacity(index(c, 1));
}
void TCollection_Count_Read(NativeCall& c) {
    c.returnInt(self<rtl::TCollection>(c).Count());
}
void TCollection_Items_Read(NativeCall& c) {
    returnObject(c, self<rtl::TCollection>(c).Items(index(c, 1)));
}
void TCollection_Items_Write(NativeCall& c) {
    // As in TBits_Bits_Write, the new item is argument 1 and the position is argument 2.
    self<rtl::TCollection>(c).SetItems(index(c, 2), objectArg<rtl::TCollectionItem>(c, 1));
}

// --- TComponent ------------------------------------------------------------------------

void TComponent_Create(NativeCall& c) {
    // Construction is left to the TComponent.Create factory, which passes the owner to the rtl
    // constructor.
    RuntimeClasses::noFactory(c, "TComponent.Create");
}
void TComponent_DestroyComponents(NativeCall& c) {
    self<rtl::TComponent>(c).DestroyComponents();
}
void TComponent_Destroying(NativeCall& c) {
    self<rtl::TComponent>(c).Destroying();
}
void TComponent_ExecuteAction(NativeCall& c) {
    c.returnBool(self<rtl::TComponent>(c).ExecuteAction(objectArg<rtl::TBasicAction>(c, 1)));
}
void TComponent_FindComponent(NativeCall& c) {
    returnObject(c, self<rtl::TComponent>(c).FindComponent(ansiArgWide(c, 1)));
}
void TComponent_FreeNotification(NativeCall& c) {
    // The other component must be non-nil, so required raises before the rtl method sees a null
    // pointer.
    self<rtl::TComponent>(c).FreeNotification(&required<rtl::TComponent>(c, 1));
}
void TComponent_RemoveFreeNotification(NativeCall& c) {
    self<rtl::TComponent>(c).RemoveFreeNotification(&required<rtl::TComponent>(c, 1));
}
void TComponent_FreeOnRelease(NativeCall& c) {
    self<rtl::TComponent>(c).FreeOnRelease();
}
void TComponent_GetParentComponent(NativeCall& c) {
    returnObject(c, self<rtl::TComponent>(c).GetParentComponent());
}
void TComponent_HasParent(NativeCall& c) {
    c.returnBool(self<rtl::TComponent>(c).HasParent());
}
void TComponent_InsertComponent(NativeCall& c) {
    // required keeps a nil component from being inserted into the owner's list; RemoveComponent
    // applies the same check.
    self<rtl::TComponent>(c).InsertComponent(&required<rtl::TComponent>(c, 1));
}
void TComponent_RemoveComponent(NativeCall& c) {
    self<rtl::TComponent>(c).RemoveComponent(&required<rtl::TComponent>(c, 1));
}
void TComponent_SetSubComponent(NativeCall& c) {
    self<rtl::TComponent>(c).SetSubComponent(c.boolArg(1));
}
void TComponent_UpdateAction(NativeCall& c) {
    c.returnBool(self<rtl::TComponent>(c).UpdateAction(objectArg<rtl::TBasicAction>(c, 1)));
}
void TComponent_Components_Read(NativeCall& c) {
    returnObject(c, self<rtl::TComponent>(c).Components(index(c, 1)));
}
void TComponent_ComponentCount_Read(NativeCall& c) {
    c.returnInt(self<rtl::TComponent>(c).ComponentCount());
}
void TComponent_ComponentIndex_Read(NativeCall& c) {
    c.returnInt(self<rtl::TComponent>(c).ComponentIndex());
}
void TComponent_ComponentIndex_Write(NativeCall& c) {
    self<rtl::TComponent>(c).SetComponentIndex(index(c, 1));
}
void TComponent_ComponentState_Read(NativeCall& c) {
    // ComponentState is a flag set. Its raw bits go to returnSet so the script sees a set matching
    // the TComponentState declaration; ComponentStyle works the same way.
    returnSet(c, self<rtl::TComponent>(c).ComponentState().bits());
}
void TComponent_ComponentStyle_Read(NativeCall& c) {
    returnSet(c, self<rtl::TComponent>(c).ComponentStyle().bits());
}
void TComponent_DesignInfo_Read(NativeCall& c) {
    c.returnInt(self<rtl::TComponent>(c).DesignInfo());
}
void TComponent_DesignInfo_Write(NativeCall& c) {
    // The value is cast to std::int32_t instead of going through index(), matching the Longint
    // type declared for DesignInfo; Tag follows the same pattern.
    self<rtl::TComponent>(c).SetDesignInfo(static_cast<std::int32_t>(c.intArg(1)));
}
void TComponent_Owner_Read(NativeCall& c) {
    returnObject(c, self<rtl::TComponent>(c).Owner());
}
void TComponent_Name_Read(NativeCall& c) {
    returnWideAsAnsi(c, self<rtl::TComponent>(c).Name());
}
void TComponent_Name_Write(NativeCall& c) {
    self<rtl::TComponent>(c).SetName(ansiArgWide(c, 1));
}
void TComponent_Tag_Read(NativeCall& c) {
    c.returnInt(self<rtl::TComponent>(c).Tag());
}
void TComponent_Tag_Write(NativeCall& c) {
    self<rtl::TComponent>(c).SetTag(static_cast<std::int32_t>(c.intArg(1)));
}

// --- TBasicAction ----------------------------------------------------------------------

void TBasicAction_HandlesTarget(NativeCall& c) {
    // The target is read with objectArg, so nil is passed on; HandlesTarget, UpdateTarget and
    // ExecuteTarget are all treated this way.
    c.returnBool(self<rtl::TBasicAction>(c).HandlesTarget(objectArg<rtl::TObject>(c, 1)));
}
void TBasicAction_UpdateTarget(NativeCall& c) {
    self<rtl::TBasicAction>(c).UpdateTarget(objectArg<rtl::TObject>(c, 1));
}
void TBasicAction_ExecuteTarget(NativeCall& c) {
    self<rtl::TBasicAction>(c).ExecuteTarget(objectArg<rtl::TObject>(c, 1));
}
void TBasicAction_Execute(NativeCall& c) {
    c.returnBool(self<rtl::TBasicAction>(c).Execute());
}
void TBasicAction_Update(NativeCall& c) {
    c.returnBool(self<rtl::TBasicAction>(c).Update());
}
void TBasicAction_ActionComponent_Read(NativeCall& c) {
    returnObject(c, self<rtl::TBasicAction>(c).ActionComponent());
}
void TBasicAction_ActionComponent_Write(NativeCall& c) {
    self<rtl::TBasicAction>(c).SetActionComponent(objectArg<rtl::TComponent>(c, 1));
}
void TBasicAction_OnExecute_Read(NativeCall& c) {
    // The event is read with returnEvent and written with notifyEventArg, so a handler assigned
    // from script can be read back as an event value.
    returnEvent(c, self<rtl::TBasicAction>(c).OnExecute());
}
void TBasicAction_OnExecute_Write(NativeCall& c) {
    self<rtl::TBasicAction>(c).SetOnExecute(notifyEventArg(c, 1));
}
void TBasicAction_OnUpdate_Read(NativeCall& c) {
    returnEvent(c, self<rtl::TBasicAction>(c).OnUpdate());
}
void TBasicAction_OnUpdate_Write(NativeCall& c) {
    self<rtl::TBasicAction>(c).SetOnUpdate(notifyEventArg(c, 1));
}

// --- factories ------------------------------------------------------------------------

template <class T> rtl::TObject* make(NativeCall&) {
    // The call is ignored and T is default-constructed. This suits classes whose script
    // constructor takes no arguments.
    return new T;
}
template <class T> rtl::TObject* makeItem(NativeCall& c) {
    // Argument 1 is the owning collection, and a nil collection is passed to the constructor
    // unchanged.
    return new T(objectArg<rtl::TCollection>(c, 1));
}
template <class T> rtl::TObject* makeComponent(NativeCall& c) {
    // Argument 1 is the owner, and nil is passed through, giving an unowned component.
    return new T(objectArg<rtl::TComponent>(c, 1));
}

// Read-only properties get flag 1 and no setter, while read-write ones get flag 0. Token pasting
// means every handler must be named Class_Name_Read or Class_Name_Write; for example, KS_RW(TBits,
// Size, ...) expands to TBits_Size_Read and TBits_Size_Write.
#define KS_RO(Class, Name, Type) property(#Name, Type, 1, Class##_##Name##_Read, nullptr)
#define KS_RW(Class, Name, Type)                                                                   \
    property(#Name, Type, 0, Class##_##Name##_Read, Class##_##Name##_Write)

// In "Boolean Integer" the value type comes first and the index type follows, matching the
// argument order the Bits handlers read.
const MemberDecl kTBitsMembers[] = {
    method("Function OpenBit : Integer", TBits_OpenBit),
    KS_RW(TBits, Bits, "Boolean Integer"),
    KS_RW(TBits, Size, "Integer"),
};
const FactoryDecl kTBitsFactories[] = {{"TObject.Create", make<rtl::TBits>}};

const MemberDecl kTPersistentMembers[] = {
    method("Procedure Assign( Source : TPersistent)", TPersistent_Assign),
    method("Function GetNamePath : string", TPersistent_GetNamePath),
};
const FactoryDecl kTPersistentFactories[] = {{"TObject.Create", make<rtl::TPersistent>}};

const MemberDecl kTCollectionItemMembers[] = {
    method("Constructor Create( Collection : TCollection)", TCollectionItem_Create),
    KS_RW(TCollectionItem, Collection, "TCollection"),
    KS_RO(TCollectionItem, ID, "Integer"),
    KS_RW(TCollectionItem, Index, "Integer"),
    KS_RW(TCollectionItem, DisplayName, "string"),
};
// This factory is keyed to the constructor declared in the member table, and makeItem reads that
// constructor's Collection argument.
const FactoryDecl kTCollectionItemFactories[] = {
    {"TCollectionItem.Create", makeItem<rtl::TCollectionItem>}};

// The Create, GetEnumerator and ItemClass entries carry null handlers, so they are declared to
// script with no native code bound to them.
const MemberDecl kTCollectionMembers[] = {
    method("Constructor Create( ItemClass : TCollectionItemClass)", nullptr),
    method("Function Owner : TPersistent", TCollection_Owner),
    method("Function Add : TCollectionItem", TCollection_Add),
    method("Procedure BeginUpdate", TCollection_BeginUpdate),
    method("Procedure Clear", TCollection_Clear),
    method("Procedure Delete( Index : Integer)", TCollection_Delete),
    method("Procedure EndUpdate", TCollection_EndUpdate),
    method("Function FindItemID( ID : Integer) : TCollectionItem", TCollection_FindItemID),
    method("Function GetEnumerator : TCollectionEnumerator", nullptr),
    method("Function Insert( Index : Integer) : TCollectionItem", TCollection_Insert),
    KS_RW(TCollection, Capacity, "Integer"),
    KS_RO(TCollection, Count, "Integer"),
    property("ItemClass", "TCollectionItemClass", 1, nullptr, nullptr),
    KS_RW(TCollection, Items, "TCollectionItem Integer"),
};
// Without an item class, TObject's constructor makes a collection of plain items.
const FactoryDecl kTCollectionFactories[] = {{"TObject.Create", make<rtl::TCollection>}};

const MemberDecl kTComponentMembers[] = {
    method("Constructor Create( AOwner : TComponent)", TComponent_Create),
    method("Procedure DestroyComponents", TComponent_DestroyComponents),
    method("Procedure Destroying", TComponent_Destroying),
    method("Function ExecuteAction( Action : TBasicAction) : Boolean", TComponent_ExecuteAction),
    method("Function FindComponent( const AName : string) : TComponent", TComponent_FindComponent),
    method("Procedure FreeNotification( AComponent : TComponent)", TComponent_FreeNotification),
    method("Procedure RemoveFreeNotification( AComponent : TComponent)",
           TComponent_RemoveFreeNotification),
    method("Procedure FreeOnRelease", TComponent_FreeOnRelease),
    method("Function GetParentComponent : TComponent", TComponent_GetParentComponent),
    method("Function HasParent : Boolean", TComponent_HasParent),
    method("Procedure InsertComponent( AComponent : TComponent)", TComponent_InsertComponent),
    method("Procedure RemoveComponent( AComponent : TComponent)", TComponent_RemoveComponent),
    method("Procedure SetSubComponent( IsSubComponent : Boolean)", TComponent_SetSubComponent),
    method("Function UpdateAction( Action : TBasicAction) : Boolean", TComponent_UpdateAction),
    KS_RO(TComponent, Components, "TComponent Integer"),
    KS_RO(TComponent, ComponentCount, "Integer"),
    KS_RW(TComponent, ComponentIndex, "Integer"),
    KS_RO(TComponent, ComponentState, "TComponentState"),
    KS_RO(TComponent, ComponentStyle, "TComponentStyle"),
    KS_RW(TComponent, DesignInfo, "Longint"),
    KS_RO(TComponent, Owner, "TComponent"),
    KS_RW(TComponent, Name, "TComponentName"),
    KS_RW(TComponent, Tag, "Longint"),
};
// The factory key matches the declared Create(AOwner), and makeComponent takes that owner from
// argument 1.
const FactoryDecl kTComponentFactories[] = {{"TComponent.Create", makeComponent<rtl::TComponent>}};

const MemberDecl kTBasicActionMembers[] = {
    method("Function HandlesTarget( Target : TObject) : Boolean", TBasicAction_HandlesTarget),
    method("Procedure UpdateTarget( Target : TObject)", TBasicAction_UpdateTarget),
    method("Procedure ExecuteTarget( Target : TObject)", TBasicAction_ExecuteTarget),
    method("Function Execute : Boolean", TBasicAction_Execute),
    method("Function Update : Boolean", TBasicAction_Update),
    KS_RW(TBasicAction, ActionComponent, "TComponent"),
    KS_RW(TBasicAction, OnExecute, "TNotifyEvent"),
    KS_RW(TBasicAction, OnUpdate, "TNotifyEvent"),
};
const FactoryDecl kTBasicActionFactories[] = {
    {"TComponent.Create", makeComponent<rtl::TBasicAction>}};

} // namespace

// The fields are, in order: the script class name, the parent class name, the rtl class info, the
// members, an optional property name, and the factories. Only TBits fills the fifth slot, with its
// Bits property.
const ClassTable kTBits = {"TBits",       "TObject", &rtl::TBits::staticClassInfo,
                           kTBitsMembers, "Bits",    kTBitsFactories};
// TPersistent hangs off TObject, and the remaining tables chain through it. TBasicAction names
// TComponent as its parent, so the parent names form a single inheritance line.
const ClassTable kTPersistent = {"TPersistent",       "TObject", &rtl::TPersistent::staticClassInfo,
                                 kTPersistentMembers, nullptr,   kTPersistentFactories};
const ClassTable kTCollectionItem = {
    "TCollectionItem",       "TPersistent", &rtl::TCollectionItem::staticClassInfo,
    kTCollectionItemMembers, nullptr,       kTCollectionItemFactories};
const ClassTable kTCollection = {
    "TCollection",       "TPersistent", &rtl::TCollection::staticClassInfo,
    kTCollectionMembers, nullptr,       kTCollectionFactories};
const ClassTable kTComponent = {
    "TComponent",       "TPersistent", &rtl::TComponent::staticClassInfo,
    kTComponentMembers, nullptr,       kTComponentFactories};
const ClassTable kTBasicAction = {
    "TBasicAction",       "TComponent", &rtl::TBasicAction::staticClassInfo,
    kTBasicActionMembers, nullptr,      kTBasicActionFactories};

} // namespace scriptapi::classes
