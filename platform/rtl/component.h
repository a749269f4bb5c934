#pragma once
// TComponent: named objects in an ownership tree. An owner frees the
// components it owns when it is freed; free notification tells interested
// components (also across owners) when one goes away, so they can drop their
// references. Names are Pascal identifiers, unique (without regard to ASCII
// case) among the components of one owner.

#include "platform/rtl/persistent.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace rtl {

class TBasicAction;

enum class TOperation : std::uint8_t { opInsert, opRemove };

enum class TComponentStateE : std::uint8_t {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
using TComponentState = TSet<TComponentStateE>;

enum class TComponentStyleE : std::uint8_t {
    csInheritable,
    csCheckPropAvail,
    csSubComponent,
    csTransient
};
using TComponentStyle = TSet<TComponentStyleE>;

class TComponent : public TPersistent {
    KS_RTL_CLASS(TComponent, "TComponent", TPersistent)
public:
    // Inserts the new component into owner's list when an owner is given.
    explicit TComponent(TComponent* owner = nullptr);
    ~TComponent() override;

    void BeforeDestruction() override;

    TComponent* Owner() const noexcept { return owner_; }
    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    TComponent* Components(int index) const;
    // Position in the owner's list, -1 without owner; setting clamps to the list.
    int ComponentIndex() const;
    void SetComponentIndex(int index);

    const QString& Name() const noexcept { return name_; }
    // Raises EComponentError for an invalid identifier or a name already
    // used by another component of the same owner.
    virtual void SetName(const QString& name);
    std::int32_t Tag() const noexcept { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }
    std::int32_t DesignInfo() const noexcept { return designInfo_; }
    void SetDesignInfo(std::int32_t v) { designInfo_ = v; }
    TComponentState ComponentState() const noexcept { return state_; }
    TComponentStyle ComponentStyle() const noexcept { return style_; }

    // The owned component of that name (ASCII case ignored), or nullptr.
    TComponent* FindComponent(const QString& name) const;
    // Makes this the owner of component (taking it from its previous owner).
    void InsertComponent(TComponent* component);
    // Releases component from this owner without freeing it.
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last first.
    void DestroyComponents();
    // Marks this and its owned components as being destroyed.
    virtual void Destroying();

    // component is told (Notification opRemove) when this one is freed, and
    // the other way round.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    void FreeOnRelease() {}

    virtual bool ExecuteAction(TBasicAction* action);
    virtual bool UpdateAction(TBasicAction* action);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }
    void SetSubComponent(bool isSubComponent);

    // Calls proc for each component streamed as a child of this one when
    // root is being written: here, when this is root, the owned components
    // that have no parent. Visual containers give their child controls.
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);
    // Makes parent the component's parent (for components that HasParent);
    // the component reader calls it for the children it reads.
    virtual void SetParentComponent(TComponent* parent) { (void)parent; }

    QString GetNamePath() const override { return name_; }
    TPersistent* GetOwner() const override { return owner_; }

    // True for a Pascal identifier: a letter or "_", then letters, digits, "_".
    static bool IsValidIdent(const QString& name);

protected:
    // Told of insertions into and removals from this owner, and (opRemove)
    // of the destruction of components that asked for free notification.
    // Overrides call the base, which passes the news to the owned components.
    virtual void Notification(TComponent* component, TOperation operation);
    virtual void ValidateRename(TComponent* component, const QString& curName,
                                const QString& newName) const;
    virtual void Loaded();
    void setState(TComponentStateE s, bool on);
    void setStyle(TComponentStyleE s, bool on);

private:
    friend class TReader;
    void insert(TComponent* component);
    void remove(TComponent* component);
    void removeNotification(TComponent* component);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    QString name_;
    std::int32_t tag_ = 0;
    std::int32_t designInfo_ = 0;
    TComponentState state_;
    TComponentStyle style_{TComponentStyleE::csInheritable};
};

} // namespace rtl
