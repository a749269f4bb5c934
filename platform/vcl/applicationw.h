#pragma once
// TApplicationW: the UTF-16 view of the application that scripts create
// (it runs as the Unicode control set's "TTntApplication"): the title and
// hint as UTF-16 and the program file's full name. The application's own
// texts are UTF-16 here, so the view reads and writes them directly;
// SettingChangeTime is the tick count when the desktop's settings (palette,
// fonts) last changed while the view lived, 0 before.

#include "platform/rtl/component.h"

#include <QObject>
#include <memory>

namespace vcl {

class TApplicationW : public rtl::TComponent {
    KS_RTL_CLASS(TApplicationW, "TTntApplication", rtl::TComponent)
public:
    explicit TApplicationW(rtl::TComponent* owner = nullptr);
    ~TApplicationW() override;

    QString Title() const;
    void SetTitle(const QString& s);
    QString Hint() const;
    void SetHint(const QString& s);
    QString ExeName() const;
    std::uint32_t SettingChangeTime() const noexcept { return settingChangeTime_; }

private:
    std::uint32_t settingChangeTime_ = 0;
    std::unique_ptr<QObject> watcher_;
};

} // namespace vcl
