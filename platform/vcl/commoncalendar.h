#pragma once
// The calendars: TMonthCalendar (a month grid, "TTntMonthCalendar") and
// TDateTimePicker (a date or time field with a drop-down calendar,
// "TTntDateTimePicker"), both on TCommonCalendar, the platform's class
// that keeps what they share (the date range, the colours, the bold days).
// Their widgets are Qt's calendar and date-time edit (comctrlsbackend.cpp).
// OnGetMonthInfo asks for the bold days of each month shown, as a mask
// (bit 0 is the 1st); BoldDays builds such a mask from day numbers.

#include "platform/rtl/datetime.h"
#include "platform/rtl/persistent.h"
#include "platform/vcl/color.h"
#include "platform/vcl/events.h"
#include "platform/vcl/wincontrol.h"

#include <cmath>
#include <memory>
#include <span>

namespace vcl {

class TCommonCalendar;

// The colours of the calendar's parts (clWindow/clWindowText and the
// caption colours by default).
class TMonthCalColors : public rtl::TPersistent {
    KS_RTL_CLASS(TMonthCalColors, "TMonthCalColors", rtl::TPersistent)
public:
    explicit TMonthCalColors(TCommonCalendar* owner = nullptr) : owner_(owner) {}

#define KS_CAL_COLOR(Name, Default)                                                                \
    TColor Name() const noexcept {                                                                 \
        return Name##_;                                                                            \
    }                                                                                              \
    void Set##Name(TColor c) {                                                                     \
        Name##_ = c;                                                                               \
        changed();                                                                                 \
    }
    KS_CAL_COLOR(BackColor, clWindow)
    KS_CAL_COLOR(TextColor, clWindowText)
    KS_CAL_COLOR(TitleBackColor, clActiveCaption)
    KS_CAL_COLOR(TitleTextColor, clWhite)
    KS_CAL_COLOR(MonthBackColor, clWhite)
    KS_CAL_COLOR(TrailingTextColor, clInactiveCaptionText)
#undef KS_CAL_COLOR
    void Assign(rtl::TPersistent* source) override;
    rtl::TPersistent* GetOwner() const override;

private:
    void changed();
    TCommonCalendar* owner_;
    TColor BackColor_ = clWindow, TextColor_ = clWindowText, TitleBackColor_ = clActiveCaption,
           TitleTextColor_ = clWhite, MonthBackColor_ = clWhite,
           TrailingTextColor_ = clInactiveCaptionText;
};

enum class TCalDayOfWeek : std::uint8_t {
    dowMonday,
    dowTuesday,
    dowWednesday,
    dowThursday,
    dowFriday,
    dowSaturday,
    dowSunday,
    dowLocaleDefault
};
using TOnGetMonthInfoEvent =
    rtl::TEvent<void(rtl::TObject* sender, std::uint32_t month, std::uint32_t& monthBoldInfo)>;

// The mask of bold days: bit n-1 for each day n of 1..31 (others ignored).
std::uint32_t boldDaysMask(std::span<const std::uint32_t> days);

class TCommonCalendar : public TWinControl {
    KS_RTL_CLASS(TCommonCalendar, "TCommonCalendar", TWinControl)
public:
    explicit TCommonCalendar(rtl::TComponent* owner = nullptr);
    ~TCommonCalendar() override;

    // Both calendars' BoldDays: MonthBoldInfo becomes the mask of Days.
    void BoldDays(std::span<const std::uint32_t> days, std::uint32_t& monthBoldInfo) const {
        monthBoldInfo = boldDaysMask(days);
    }
    TMonthCalColors* CalColors() const noexcept { return calColors_.get(); }
    void SetCalColors(TMonthCalColors* v);
    rtl::TDateTime Date() const noexcept { return std::floor(dateTime_); }
    void SetDate(rtl::TDateTime v);
    rtl::TDateTime MinDate() const noexcept { return minDate_; }
    void SetMinDate(rtl::TDateTime v);
    rtl::TDateTime MaxDate() const noexcept { return maxDate_; }
    void SetMaxDate(rtl::TDateTime v);
    // The input method's mode (TImeMode's ordinal) and name, kept for scripts.
    std::uint8_t ImeMode() const noexcept { return imeMode_; }
    void SetImeMode(std::uint8_t v) { imeMode_ = v; }
    const QString& ImeName() const noexcept { return imeName_; }
    void SetImeName(const QString& v) { imeName_ = v; }
    const TOnGetMonthInfoEvent& OnGetMonthInfo() const noexcept { return onGetMonthInfo_; }
    void SetOnGetMonthInfo(TOnGetMonthInfoEvent e) { onGetMonthInfo_ = std::move(e); }
    // The bold days of a month (1..12) of a year: OnGetMonthInfo's mask.
    std::uint32_t monthInfo(int year, int month);
    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

    // The stored date and time (the picker's DateTime).
    rtl::TDateTime dateTime() const noexcept { return dateTime_; }
    // From the widget: the user picked a date (and time).
    void widgetDateTime(rtl::TDateTime v);
    void colorsChanged();

protected:
    // Sets the stored value within the range and pushes it; true when it changed.
    bool setDateTime(rtl::TDateTime v);
    virtual void Change();

private:
    std::unique_ptr<TMonthCalColors> calColors_;
    rtl::TDateTime dateTime_;
    rtl::TDateTime minDate_ = 0, maxDate_ = 0;
    std::uint8_t imeMode_ = 3; // imDontCare
    QString imeName_;
    TOnGetMonthInfoEvent onGetMonthInfo_;
    TNotifyEvent onChange_;
};

class TMonthCalendar : public TCommonCalendar {
    KS_RTL_CLASS(TMonthCalendar, "TTntMonthCalendar", TCommonCalendar)
public:
    explicit TMonthCalendar(rtl::TComponent* owner = nullptr);

    // The last day of the selected range (the date itself without MultiSelect).
    rtl::TDateTime EndDate() const noexcept { return multiSelect_ ? endDate_ : Date(); }
    void SetEndDate(rtl::TDateTime v);
    TCalDayOfWeek FirstDayOfWeek() const noexcept { return firstDayOfWeek_; }
    void SetFirstDayOfWeek(TCalDayOfWeek v);
    int MaxSelectRange() const noexcept { return maxSelectRange_; }
    void SetMaxSelectRange(int v) { maxSelectRange_ = v; }
    bool MultiSelect() const noexcept { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool ShowToday() const noexcept { return showToday_; }
    void SetShowToday(bool v);
    bool ShowTodayCircle() const noexcept { return showTodayCircle_; }
    void SetShowTodayCircle(bool v);
    bool WeekNumbers() const noexcept { return weekNumbers_; }
    void SetWeekNumbers(bool v);

private:
    rtl::TDateTime endDate_ = 0;
    TCalDayOfWeek firstDayOfWeek_ = TCalDayOfWeek::dowLocaleDefault;
    int maxSelectRange_ = 31;
    bool multiSelect_ = false, showToday_ = true, showTodayCircle_ = true, weekNumbers_ = false;
};

enum class TDateTimeKind : std::uint8_t { dtkDate, dtkTime };
enum class TDTDateMode : std::uint8_t { dmComboBox, dmUpDown };
enum class TDTDateFormat : std::uint8_t { dfShort, dfLong };
enum class TDTCalAlignment : std::uint8_t { dtaLeft, dtaRight };
using TDTParseInputEvent = rtl::TEvent<void(rtl::TObject* sender, const QString& userString,
                                            rtl::TDateTime& dateAndTime, bool& allowChange)>;

// The picker's Format (the platform's letters: d dd ddd dddd, M MM MMM MMMM,
// y yy yyy yyyy, h hh (12-hour), H HH, m mm, s ss, t tt, 'literal') as a
// display format of Qt's date-time edit. Letters that are no field stay
// literal; the era (g, gg) is left out; a one-letter year shows two digits.
QString dateTimeFormatToQt(const QString& format);

class TDateTimePicker : public TCommonCalendar {
    KS_RTL_CLASS(TDateTimePicker, "TTntDateTimePicker", TCommonCalendar)
public:
    explicit TDateTimePicker(rtl::TComponent* owner = nullptr);

    rtl::TDateTime DateTime() const noexcept { return dateTime(); }
    void SetDateTime(rtl::TDateTime v);
    rtl::TDateTime Time() const noexcept;
    void SetTime(rtl::TDateTime v);
    TDTCalAlignment CalAlignment() const noexcept { return calAlignment_; }
    void SetCalAlignment(TDTCalAlignment v) { calAlignment_ = v; }
    // With ShowCheckbox: whether the box is ticked (the fields are off without).
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool v);
    TDTDateFormat DateFormat() const noexcept { return dateFormat_; }
    void SetDateFormat(TDTDateFormat v);
    TDTDateMode DateMode() const noexcept { return dateMode_; }
    void SetDateMode(TDTDateMode v);
    bool DroppedDown() const;
    const QString& Format() const noexcept { return format_; }
    void SetFormat(const QString& v);
    TDateTimeKind Kind() const noexcept { return kind_; }
    void SetKind(TDateTimeKind v);
    bool ParseInput() const noexcept { return parseInput_; }
    void SetParseInput(bool v) { parseInput_ = v; }
    bool ShowCheckbox() const noexcept { return showCheckbox_; }
    void SetShowCheckbox(bool v);
    // Qt's display format of the field now.
    QString qtFormat() const;

    const TNotifyEvent& OnCloseUp() const noexcept { return onCloseUp_; }
    void SetOnCloseUp(TNotifyEvent e) { onCloseUp_ = std::move(e); }
    const TNotifyEvent& OnDropDown() const noexcept { return onDropDown_; }
    void SetOnDropDown(TNotifyEvent e) { onDropDown_ = std::move(e); }
    const TDTParseInputEvent& OnUserInput() const noexcept { return onUserInput_; }
    void SetOnUserInput(TDTParseInputEvent e) { onUserInput_ = std::move(e); }

    // From the widget.
    void widgetChecked(bool v);
    void widgetDropDown(bool shown);

private:
    TDTCalAlignment calAlignment_ = TDTCalAlignment::dtaLeft;
    TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
    TDTDateMode dateMode_ = TDTDateMode::dmComboBox;
    TDateTimeKind kind_ = TDateTimeKind::dtkDate;
    QString format_;
    bool checked_ = true, parseInput_ = false, showCheckbox_ = false, droppedDown_ = false;
    TNotifyEvent onCloseUp_, onDropDown_;
    TDTParseInputEvent onUserInput_;
};

} // namespace vcl
