/*
 * Keeps an ordered list of actions it does not own, each pointing back at the list through
 * actionList_, and routes execute and update requests and shortcuts through shared handlers.
 * AddAction and RemoveAction keep the vector, the back pointer and a free notification in step.
 * Notification drops a destroyed action or image list without raising OnChange. Other changes to
 * the contents, order or image list raise OnChange, and SetState raises OnStateChange. SetState,
 * IsShortCut and GetChildren loop over a copy of the vector, since the calls they make may add or
 * remove actions.
 */
#include "platform/vcl/customactionlist.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/customaction.h"
#include "platform/vcl/customimagelist.h"

#include <algorithm>

namespace vcl {

// Each RemoveAction erases the last entry and clears its back pointer, so the loop ends once the
// vector is empty.
TCustomActionList::~TCustomActionList() {
    // The actions stay with their owner; they only leave the list.
    while (!actions_.empty())
        RemoveAction(actions_.back());
}

TContainedAction* TCustomActionList::Actions(int index) const {
    if (index < 0 || index >= ActionCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return actions_[static_cast<std::size_t>(index)];
}

void TCustomActionList::SetActions(int index, TContainedAction* action) {
    // Actions checks the index first, so a bad index throws before anything is removed.
    TContainedAction* old = Actions(index);
    if (old == action) return;
    RemoveAction(old);
    // With null the slot is not refilled: the old action is removed and the later ones move up.
    if (action) {
        // The new action goes to the end and is then moved into the freed slot, e.g. [A,B,C] with
        // X at index 1 becomes [A,C], then [A,C,X], then [A,X,C]. An action already in this list
        // is not added again, only moved.
        AddAction(action);
        moveAction(action, index);
    }
}

void TCustomActionList::AddAction(TContainedAction* action) {
    // An action from another list is first taken out of it, so it belongs to one list at a time.
    if (!action || action->actionList_ == this) return;
    if (action->actionList_) action->actionList_->RemoveAction(action);
    actions_.push_back(action);
    action->actionList_ = this;
    // The free notification lets Notification drop the action if it is destroyed while listed.
    action->FreeNotification(this);
    if (onChange_) onChange_(this);
}

void TCustomActionList::RemoveAction(TContainedAction* action) {
    if (!action || action->actionList_ != this) return;
    std::erase(actions_, action);
    action->actionList_ = nullptr;
    action->RemoveFreeNotification(this);
    if (onChange_ && !ComponentState().has(rtl::TComponentStateE::csDestroying)) onChange_(this);
}

int TCustomActionList::indexOf(const TContainedAction* action) const {
    const auto it = std::find(actions_.begin(), actions_.end(), action);
    return it == actions_.end() ? -1 : static_cast<int>(it - actions_.begin());
}

void TCustomActionList::moveAction(TContainedAction* action, int index) {
    const int from = indexOf(action);
    if (from < 0) return;
    // An index past either end goes to the nearest end: with three actions, 9 becomes 2 and -4
    // becomes 0.
    index = std::clamp(index, 0, ActionCount() - 1);
    if (index == from) return;
    actions_.erase(actions_.begin() + from);
    actions_.insert(actions_.begin() + index, action);
    if (onChange_) onChange_(this);
}

void TCustomActionList::actionChanged(TCustomAction*) {
    if (onChange_) onChange_(this);
}

TCustomImageList* TCustomActionList::Images() const {
    return static_cast<TCustomImageList*>(images_);
}

void TCustomActionList::SetImages(TCustomImageList* images) {
    if (images == images_) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images) images->FreeNotification(this);
    if (onChange_) onChange_(this);
}

void TCustomActionList::SetState(TActionListState s) {
    if (s == state_) return;
    state_ = s;
    if (s == TActionListState::asSuspendedEnabled)
        for (TContainedAction* a : std::vector<TContainedAction*>(actions_))
            if (auto* c = dynamic_cast<TCustomAction*>(a)) c->Update();
    if (onStateChange_) onStateChange_(this);
}

bool TCustomActionList::ExecuteAction(rtl::TBasicAction* action) {
    bool handled = false;
    if (onExecute_) onExecute_(action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(rtl::TBasicAction* action) {
    bool handled = false;
    // A suspended list reports the update as not handled without asking OnUpdate.
    if (state_ != TActionListState::asNormal) return false;
    if (onUpdate_) onUpdate_(action, handled);
    return handled;
}

bool TCustomActionList::IsShortCut(TShortCut sc) {
    if (sc == 0 || state_ != TActionListState::asNormal) return false;
    for (TContainedAction* a : std::vector<TContainedAction*>(actions_)) {
        auto* c = dynamic_cast<TCustomAction*>(a);
        if (!c || !c->HandlesShortCut(sc)) continue;
        // Update may destroy the action; the weak reference detects that, and the shortcut then
        // counts as handled.
        rtl::TWeak<TCustomAction> alive(c);
        c->Update();
        if (!alive.get()) return true;
        // An invisible action keeps its shortcut: hiding an action takes it
        // out of menus and button rows, not off the keyboard.
        if (c->Enabled()) {
            c->Execute();
            return true;
        }
        // Only the first action that answers to the shortcut is tried; when it is disabled the
        // search stops there.
        return false;
    }
    return false;
}

void TCustomActionList::GetChildren(const std::function<void(rtl::TComponent*)>& proc,
                                    rtl::TComponent* root) {
    for (TContainedAction* a : std::vector<TContainedAction*>(actions_))
        if (a->Owner() == root) proc(a);
}

void TCustomActionList::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    if (component == images_) images_ = nullptr;
    // The action is going away, so its free notification is not removed and OnChange is not
    // raised.
    if (auto* a = dynamic_cast<TContainedAction*>(component); a && a->actionList_ == this) {
        std::erase(actions_, a);
        a->actionList_ = nullptr;
    }
}

} // namespace vcl
