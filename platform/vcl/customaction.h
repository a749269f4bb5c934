#pragma once
// TCustomAction: an action with the looks its clients show - caption,
// checked and enabled state, visibility, hint, image, shortcut. A change
// reaches every control and menu item that uses the action. Checking an
// action of a group (GroupIndex > 0) unchecks the others of its list.

#include "platform/vcl/containedaction.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/types.h"

#include <memory>
#include <vector>

namespace vcl {

class TShortCutList;
class TControl;
class TMenuItem;

using THintEvent = rtl::TEvent<void(QString& hintStr, bool& canShow)>;

class TCustomAction : public TContainedAction {
    KS_RTL_CLASS(TCustomAction, "TCustomAction", TContainedAction)
public:
    explicit TCustomAction(rtl::TComponent* owner = nullptr);
    ~TCustomAction() override;

    const QString& Caption() const noexcept { return caption_; }
    void SetCaption(const QString& s);
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool v);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool v);
    const QString& Hint() const noexcept { return hint_; }
    void SetHint(const QString& s);
    int ImageIndex() const noexcept { return imageIndex_; }
    void SetImageIndex(int v);
    TShortCut ShortCut() const noexcept { return shortCut_; }
    void SetShortCut(TShortCut sc);
    TShortCutList* SecondaryShortCuts();
    void SetSecondaryShortCuts(TShortCutList* list);
    bool AutoCheck() const noexcept { return autoCheck_; }
    void SetAutoCheck(bool v) { autoCheck_ = v; }
    int GroupIndex() const noexcept { return groupIndex_; }
    void SetGroupIndex(int v);
    bool DisableIfNoHandler() const noexcept { return disableIfNoHandler_; }
    void SetDisableIfNoHandler(bool v) { disableIfNoHandler_ = v; }
    int HelpContext() const noexcept { return helpContext_; }
    void SetHelpContext(int v);
    const QString& HelpKeyword() const noexcept { return helpKeyword_; }
    void SetHelpKeyword(const QString& s) { helpKeyword_ = s; }
    THelpType HelpType() const noexcept { return helpType_; }
    void SetHelpType(THelpType t) { helpType_ = t; }
    const THintEvent& OnHint() const noexcept { return onHint_; }
    void SetOnHint(THintEvent e) { onHint_ = std::move(e); }
    // OnHint may change or refuse the hint.
    bool DoHint(QString& hint);
    // True while the action list is suspended.
    bool Suspended() const;

    // Updates first; a disabled action does not run; AutoCheck toggles.
    bool Execute() override;
    // While suspended nothing updates; with no handler anywhere and
    // DisableIfNoHandler, the action is enabled only when it has OnExecute.
    bool Update() override;
    // The shortcut or one of the secondary shortcuts runs the action.
    bool HandlesShortCut(TShortCut sc);

    // The controls and menu items that show this action.
    void addClient(rtl::TComponent* client);
    void removeClient(rtl::TComponent* client);

    // The Action property of a control or menu item: moves `client` from the
    // action in `slot` to `action` (free notification and client list) and
    // returns the new action as a TCustomAction when it is one, so the
    // caller can take over its properties; nullptr otherwise or unchanged.
    static TCustomAction* link(rtl::TComponent* client, rtl::TBasicAction*& slot,
                               rtl::TBasicAction* action);

protected:
    void Changed();

private:
    QString caption_, hint_, helpKeyword_;
    bool checked_ = false, enabled_ = true, visible_ = true, autoCheck_ = false;
    bool disableIfNoHandler_ = true;
    bool checking_ = false;
    int imageIndex_ = -1, groupIndex_ = 0, helpContext_ = 0;
    TShortCut shortCut_ = 0;
    THelpType helpType_ = THelpType::htContext;
    std::unique_ptr<TShortCutList> secondary_;
    std::vector<rtl::TComponent*> clients_;
    THintEvent onHint_;
};

} // namespace vcl
