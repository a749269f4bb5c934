#pragma once
// TContainedAction: an action that belongs to an action list, under a
// category. Running and updating ask the list first (its OnExecute and
// OnUpdate), then the application, then the action's own handlers.

#include "platform/rtl/basicaction.h"

#include <QString>

namespace vcl {

class TCustomActionList;

class TContainedAction : public rtl::TBasicAction {
    KS_RTL_CLASS(TContainedAction, "TContainedAction", rtl::TBasicAction)
public:
    explicit TContainedAction(rtl::TComponent* owner = nullptr) : rtl::TBasicAction(owner) {}
    ~TContainedAction() override;

    TCustomActionList* ActionList() const noexcept { return actionList_; }
    // Moves the action into list (out of its old one; nullptr: none).
    void SetActionList(TCustomActionList* list);
    const QString& Category() const noexcept { return category_; }
    void SetCategory(const QString& s) { category_ = s; }
    // The position in the action list (-1 without one); setting moves it.
    int Index() const;
    void SetIndex(int index);

    bool Execute() override;
    bool Update() override;
    bool HasParent() const override { return actionList_ != nullptr; }

private:
    friend class TCustomActionList;
    TCustomActionList* actionList_ = nullptr;
    QString category_;
};

} // namespace vcl
