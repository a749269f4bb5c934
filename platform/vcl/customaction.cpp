/*
 * Holds an action's visible state and pushes every change to its clients, the controls and menu
 * items recorded through link, then to its action list. Setters store the value and call Changed
 * only when it differs. The list's state gates the action: Execute refuses and Update skips its
 * handlers while the list is not in its normal state, and SetEnabled is ignored while it is
 * suspended. Group checking is done by SetChecked walking the action list.
 */
#include "platform/vcl/customaction.h"

#include "platform/vcl/control.h"
#include "platform/vcl/customactionlist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/shortcutlist.h"

#include <algorithm>

namespace vcl {

TCustomAction::TCustomAction(rtl::TComponent* owner) : TContainedAction(owner) {}

TCustomAction::~TCustomAction() {
    // Clients drop their link through free notification.
    clients_.clear();
}

void TCustomAction::addClient(rtl::TComponent* client) {
    if (client && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

void TCustomAction::removeClient(rtl::TComponent* client) {
    std::erase(clients_, client);
}

TCustomAction* TCustomAction::link(rtl::TComponent* client, rtl::TBasicAction*& slot,
                                   rtl::TBasicAction* action) {
    // Unchanged: there is nothing to move, and nullptr tells the caller there are no properties to
    // take over.
    if (action == slot) return nullptr;
    if (auto* old = dynamic_cast<TCustomAction*>(slot)) old->removeClient(client);
    if (slot) slot->RemoveFreeNotification(client);
    slot = action;
    if (!action) return nullptr;
    action->FreeNotification(client);
    auto* a = dynamic_cast<TCustomAction*>(action);
    if (a) a->addClient(client);
    return a;
}

void TCustomAction::Changed() {
    // A client's ActionChange may free this action or unlink clients, so a copy is walked, the
    // weak self is checked on each pass and clients no longer listed are skipped.
    rtl::TWeak<TCustomAction> self(this);
    const std::vector<rtl::TComponent*> clients = clients_;
    for (rtl::TComponent* c : clients) {
        if (!self.get()) return;
        if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) continue;
        if (auto* control = dynamic_cast<TControl*>(c))
            control->ActionChange(this);
        else if (auto* item = dynamic_cast<TMenuItem*>(c))
            item->ActionChange(this);
    }
    if (TCustomActionList* list = ActionList()) list->actionChanged(this);
}

void TCustomAction::SetCaption(const QString& s) {
    if (s == caption_) return;
    caption_ = s;
    Changed();
}

void TCustomAction::SetChecked(bool v) {
    // checking_ blocks re-entry while the group is being unchecked, for instance from a client's
    // handler reached through another action's Changed.
    if (v == checked_ || checking_) return;
    checking_ = true;
    checked_ = v;
    // The others of the group go unchecked.
    if (v && groupIndex_ > 0)
        if (TCustomActionList* list = ActionList())
            for (int i = 0; i < list->ActionCount(); ++i)
                if (auto* other = dynamic_cast<TCustomAction*>(list->Actions(i));
                    other && other != this && other->groupIndex_ == groupIndex_)
                    other->SetChecked(false);
    checking_ = false;
    Changed();
}

void TCustomAction::SetEnabled(bool v) {
    if (v == enabled_) return;
    if (TCustomActionList* list = ActionList();
        list && list->State() == TActionListState::asSuspended)
        return;
    enabled_ = v;
    Changed();
}

void TCustomAction::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Changed();
}

void TCustomAction::SetHint(const QString& s) {
    if (s == hint_) return;
    hint_ = s;
    Changed();
}

void TCustomAction::SetImageIndex(int v) {
    if (v == imageIndex_) return;
    imageIndex_ = v;
    Changed();
}

void TCustomAction::SetShortCut(TShortCut sc) {
    if (sc == shortCut_) return;
    shortCut_ = sc;
    Changed();
}

TShortCutList* TCustomAction::SecondaryShortCuts() {
    if (!secondary_) {
        secondary_ = std::make_unique<TShortCutList>();
        secondary_->setProgramOwned(true);
    }
    return secondary_.get();
}

void TCustomAction::SetSecondaryShortCuts(TShortCutList* list) {
    SecondaryShortCuts()->Assign(list);
}

void TCustomAction::SetGroupIndex(int v) {
    if (v == groupIndex_) return;
    groupIndex_ = v;
    // A checked action moved into a group is rechecked so the others of the new group go
    // unchecked: in group 3 with another member checked, only this one stays checked.
    if (checked_ && v > 0) {
        checked_ = false;
        SetChecked(true);
    }
}

void TCustomAction::SetHelpContext(int v) {
    if (v == helpContext_) return;
    helpContext_ = v;
    Changed();
}

bool TCustomAction::DoHint(QString& hint) {
    bool canShow = true;
    if (onHint_) onHint_(hint, canShow);
    return canShow;
}

bool TCustomAction::Suspended() const {
    TCustomActionList* list = ActionList();
    return list && list->State() != TActionListState::asNormal;
}

bool TCustomAction::Execute() {
    if (Suspended()) return false;
    rtl::TWeak<TCustomAction> self(this);
    Update();
    // Update may free the action through a handler.
    if (!self.get()) return false;
    // AutoCheck toggles, except that a checked action in a group stays checked, as a radio choice
    // would: in group 2 and checked, it runs without unchecking.
    if (enabled_ && autoCheck_ && (!checked_ || groupIndex_ == 0)) SetChecked(!checked_);
    return enabled_ && TContainedAction::Execute();
}

bool TCustomAction::Update() {
    if (TCustomActionList* list = ActionList();
        list && list->State() != TActionListState::asNormal) {
        // A list suspended with asSuspendedEnabled turns a disabled action on; the update itself
        // is skipped.
        if (list->State() == TActionListState::asSuspendedEnabled && !enabled_) {
            enabled_ = true;
            Changed();
        }
        return false;
    }
    const bool handled = TContainedAction::Update();
    // Not handled anywhere: enablement follows whether OnExecute is set.
    if (!handled && disableIfNoHandler_) SetEnabled(static_cast<bool>(OnExecute()));
    return handled;
}

bool TCustomAction::HandlesShortCut(TShortCut sc) {
    // Shortcut 0 never matches, so an action without a shortcut handles no key.
    if (sc == 0) return false;
    return sc == shortCut_ || (secondary_ && secondary_->IndexOfShortCut(sc) >= 0);
}

} // namespace vcl
