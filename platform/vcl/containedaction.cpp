/*
 * Lets an action belong to an action list. Moving, indexing and removal are delegated to the list.
 * Running and updating try the list, then the Application object, then the base action.
 */
#include "platform/vcl/containedaction.h"

#include "platform/vcl/application.h"
#include "platform/vcl/customactionlist.h"

namespace vcl {

TContainedAction::~TContainedAction() {
    if (actionList_) actionList_->RemoveAction(this);
}

// actionList_ is not assigned here. The list's AddAction and RemoveAction manage it, since
// TCustomActionList is a friend.
void TContainedAction::SetActionList(TCustomActionList* list) {
    if (list == actionList_) return;
    if (actionList_) actionList_->RemoveAction(this);
    if (list) list->AddAction(this);
}

int TContainedAction::Index() const {
    return actionList_ ? actionList_->indexOf(this) : -1;
}

void TContainedAction::SetIndex(int index) {
    if (actionList_) actionList_->moveAction(this, index);
}

bool TContainedAction::Execute() {
    // The first of these that reports the action as handled ends the chain.
    if (actionList_ && actionList_->ExecuteAction(this)) return true;
    if (Application && Application->ExecuteAction(this)) return true;
    return rtl::TBasicAction::Execute();
}

bool TContainedAction::Update() {
    if (actionList_ && actionList_->UpdateAction(this)) return true;
    if (Application && Application->UpdateAction(this)) return true;
    return rtl::TBasicAction::Update();
}

} // namespace vcl
