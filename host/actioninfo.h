#pragma once
// TActionInfo: the saved state of one wizard action while a script runs, so
// that whatever the script does to the action is undone afterwards.

#include "platform/rtl/basicaction.h"
#include "platform/vcl/shortcuts.h"

#include <QString>
#include <cstdint>

namespace vcl {
class TCustomAction;
}

namespace host {

struct TActionInfo {
    bool AutoCheck = false;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    QString Caption;
    QString Hint;
    std::int32_t GroupIndex = 0;
    std::int32_t ImageIndex = -1;
    std::int32_t Tag = 0;
    vcl::TShortCut ShortCut = 0;
    rtl::TNotifyEvent OnUpdate;
    rtl::TNotifyEvent OnExecute;
};

// Copies the action's state into info (nothing for a null action).
void SaveActionState(const vcl::TCustomAction* action, TActionInfo& info);
// Puts the saved state back, in the order AutoCheck, Caption, Checked,
// Enabled, GroupIndex, Hint, ImageIndex, ShortCut, Tag, Visible, OnExecute,
// OnUpdate (nothing for a null action).
void RestoreActionState(vcl::TCustomAction* action, const TActionInfo& info);

} // namespace host
