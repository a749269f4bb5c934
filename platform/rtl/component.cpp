/*
 * Builds the ownership tree of TComponent objects: an owner holds its components in components_,
 * each component points back through owner_, and destroying an owner frees everything it owns.
 * Components that are not siblings can ask to hear of each other's destruction; each such link is
 * stored in the freeNotifies_ lists of both sides and removed from both at once. Insertions and
 * removals are broadcast with Notification, which also forwards down through the owned components.
 * Names are validated as identifiers and compared with sameName when checking for duplicates under
 * one owner.
 */
#include "platform/rtl/component.h"

#include "platform/rtl/basicaction.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

#include <algorithm>

namespace rtl {

namespace {
bool sameTextAscii(const QString& a, const QString& b) {
    return sameName(QStringView(a), QStringView(b));
}
} // namespace

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Free already ran Destroying through BeforeDestruction; plain delete
    // reaches it here, at the TComponent level.
    if (!state_.has(TComponentStateE::csDestroying)) Destroying();
    // Each notified component removes itself from our list while told.
    while (!freeNotifies_.empty()) {
        TComponent* c = freeNotifies_.back();
        const std::size_t before = freeNotifies_.size();
        c->Notification(this, TOperation::opRemove);
        if (freeNotifies_.size() == before && !freeNotifies_.empty() && freeNotifies_.back() == c)
            freeNotifies_.pop_back(); // an override that did not call the base
    }
    // Owned components go before leaving our own owner, which then hears opRemove for us.
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
    if (!state_.has(TComponentStateE::csDestroying)) Destroying();
    TPersistent::BeforeDestruction();
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return components_[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    const auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int index) {
    if (!owner_) return;
    auto& list = owner_->components_;
    const int current = ComponentIndex();
    if (current < 0) return;
    const int count = static_cast<int>(list.size());
    // Out-of-range positions are clamped, not rejected: with three components, 10 becomes 2 and -5
    // becomes 0.
    index = std::clamp(index, 0, count - 1);
    if (index == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

// The first character must be an ASCII letter or '_', later ones may also be ASCII digits: "_a1"
// passes, while "1abc" and any non-ASCII letter fail.
bool TComponent::IsValidIdent(const QString& name) {
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (i > 0 && digit))) return false;
    }
    return true;
}

void TComponent::SetName(const QString& name) {
    if (name == name_) return;
    // An empty name is accepted without the identifier check.
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    if (owner_)
        owner_->ValidateRename(this, name_, name);
    else
        ValidateRename(nullptr, name_, name);
    name_ = name;
}

void TComponent::ValidateRename(TComponent* component, const QString& curName,
                                const QString& newName) const {
    // A rename that only changes case compares equal under sameName and skips the lookup, which
    // would otherwise find the component itself.
    if (component && !sameTextAscii(curName, newName) && component->owner_ == this &&
        FindComponent(newName))
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(newName));
}

TComponent* TComponent::FindComponent(const QString& name) const {
    // Unnamed components never match, so any number of them can share an owner.
    if (name.isEmpty()) return nullptr;
    for (TComponent* c : components_)
        if (sameTextAscii(c->name_, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this) return;
    // Owning oneself or an owner up the chain would free a component twice.
    for (const TComponent* o = this; o; o = o->owner_)
        if (o == component)
            throw EComponentError(
                QStringLiteral("A component cannot own itself or one of its owners"));
    // Checked before any change, so a name clash leaves the component with its old owner.
    if (!component->name_.isEmpty() && FindComponent(component->name_))
        throw EComponentError(
            QStringLiteral("A component named %1 already exists").arg(component->name_));
    if (component->owner_) component->owner_->RemoveComponent(component);
    insert(component);
    // Only turns csDesigning on; a component moving to a non-designing owner keeps the flag.
    if (state_.has(TComponentStateE::csDesigning))
        component->setState(TComponentStateE::csDesigning, true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->owner_ != this) return;
    // Sent before removal, so handlers still see the component in this owner's list.
    Notification(component, TOperation::opRemove);
    remove(component);
}

void TComponent::insert(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
}

void TComponent::remove(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) components_.erase(it);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Components that asked for free notifications get the full opRemove broadcast; the rest
        // are detached silently. Either way owner_ is null before Free, so the component's
        // destructor does not call RemoveComponent again.
        if (c->state_.has(TComponentStateE::csFreeNotification))
            RemoveComponent(c);
        else
            remove(c);
        c->Free();
    }
}

void TComponent::Destroying() {
    if (state_.has(TComponentStateE::csDestroying)) return;
    // The flag is set before recursing, so each component in the owned tree is marked once.
    state_.include(TComponentStateE::csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // A removed component's free-notification links are dropped on both sides before forwarding.
    if (operation == TOperation::opRemove && component) RemoveFreeNotification(component);
    // A handler may free components of ours: walk down and re-clamp.
    int i = ComponentCount() - 1;
    while (i >= 0) {
        components_[static_cast<std::size_t>(i)]->Notification(component, operation);
        --i;
        // If a handler freed components, the index is pulled back under the new count: with five
        // components, freeing two at i=4 gives i=3 after the decrement, then 2.
        if (i >= ComponentCount()) i = ComponentCount() - 1;
    }
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    // Components of one owner hear of each other through the owner already.
    if (!owner_ || component->owner_ != owner_) {
        if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) ==
            freeNotifies_.end()) {
            freeNotifies_.push_back(component);
            // Registers the reverse link; the nested call finds this component already listed and
            // stops there.
            component->FreeNotification(this);
        }
    }
    state_.include(TComponentStateE::csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    removeNotification(component);
    component->removeNotification(this);
}

void TComponent::removeNotification(TComponent* component) {
    // Removes every occurrence of the component, not only the first.
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component),
                        freeNotifies_.end());
}

bool TComponent::ExecuteAction(TBasicAction* action) {
    // Returns true only when the action accepts this component as its target.
    if (action && action->HandlesTarget(this)) {
        action->ExecuteTarget(this);
        return true;
    }
    return false;
}

bool TComponent::UpdateAction(TBasicAction* action) {
    if (action && action->HandlesTarget(this)) {
        action->UpdateTarget(this);
        return true;
    }
    return false;
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    // Lists children only when asked about itself as root; components reporting a parent are
    // skipped.
    if (root != this) return;
    // A copy: proc may not change the list, but a careless one must not crash it.
    const std::vector<TComponent*> owned = components_;
    for (TComponent* c : owned)
        if (!c->HasParent()) proc(c);
}

void TComponent::SetSubComponent(bool isSubComponent) {
    setStyle(TComponentStyleE::csSubComponent, isSubComponent);
}

void TComponent::Loaded() {
    state_.exclude(TComponentStateE::csLoading);
}

void TComponent::setState(TComponentStateE s, bool on) {
    if (on)
        state_.include(s);
    else
        state_.exclude(s);
}

void TComponent::setStyle(TComponentStyleE s, bool on) {
    if (on)
        style_.include(s);
    else
        style_.exclude(s);
}

} // namespace rtl
