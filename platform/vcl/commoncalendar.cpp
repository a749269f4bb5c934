/*
 * Keeps the state of the month calendar and the date-time picker and sends each change to the
 * widget through pushAspect, with the calendar aspect for every calendar setting. User edits come
 * back through the widget* methods; these store the value and fire OnChange without pushing it
 * back. TMonthCalColors reports each colour change to its owning calendar through colorsChanged.
 * dateTimeFormatToQt turns the picker's Format string into a display format for Qt.
 */
#include "platform/vcl/commoncalendar.h"

#include "platform/vcl/comctrlsbackend.h"

#include <cmath>

namespace vcl {

// --- TMonthCalColors ------------------------------------------------------------------------

void TMonthCalColors::Assign(rtl::TPersistent* source) {
    auto* c = dynamic_cast<TMonthCalColors*>(source);
    // Any source that is not a TMonthCalColors is handed to the TPersistent base.
    if (!c) return rtl::TPersistent::Assign(source);
    BackColor_ = c->BackColor_;
    TextColor_ = c->TextColor_;
    TitleBackColor_ = c->TitleBackColor_;
    TitleTextColor_ = c->TitleTextColor_;
    MonthBackColor_ = c->MonthBackColor_;
    TrailingTextColor_ = c->TrailingTextColor_;
    // One notification to the owner for the whole copy.
    changed();
}

rtl::TPersistent* TMonthCalColors::GetOwner() const {
    return owner_;
}

// Without an owner, for example a free-standing copy, a change notifies nobody.
void TMonthCalColors::changed() {
    if (owner_) owner_->colorsChanged();
}

// Example: days {1, 3, 31} set bits 0, 2 and 30, giving 0x40000005. Zero, 32 and larger numbers
// are skipped.
std::uint32_t boldDaysMask(std::span<const std::uint32_t> days) {
    std::uint32_t mask = 0;
    for (std::uint32_t d : days)
        if (d >= 1 && d <= 31) mask |= 1u << (d - 1);
    return mask;
}

// --- TCommonCalendar ------------------------------------------------------------------------

TCommonCalendar::TCommonCalendar(rtl::TComponent* owner)
    : TWinControl(owner), calColors_(std::make_unique<TMonthCalColors>(this)),
      dateTime_(rtl::Now()) {
    SetTabStop(true);
}

TCommonCalendar::~TCommonCalendar() = default;

void TCommonCalendar::SetCalColors(TMonthCalColors* v) {
    // Copies the values into the calendar's own colour object, which it keeps owning. Passing
    // nullptr or the calendar's own object does nothing.
    if (v && v != calColors_.get()) calColors_->Assign(v);
}

// A bound of 0 means no bound. Only the day is moved into range and the time of day is kept.
// Example: v 45000.75 with MinDate 45010.2 has day 45000, below 45010, so v becomes 45010.75.
// Non-finite values are refused without a change.
bool TCommonCalendar::setDateTime(rtl::TDateTime v) {
    if (!std::isfinite(v)) return false;
    const double day = std::floor(v);
    if (minDate_ != 0 && day < std::floor(minDate_)) v = std::floor(minDate_) + (v - day);
    if (maxDate_ != 0 && day > std::floor(maxDate_)) v = std::floor(maxDate_) + (v - day);
    // Equal values push nothing and return false, so callers fire Change only on a real change.
    if (v == dateTime_) return false;
    dateTime_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
    return true;
}

void TCommonCalendar::SetDate(rtl::TDateTime v) {
    // The time of day stays.
    const double time = dateTime_ - std::floor(dateTime_);
    // Example: dateTime_ 45000.25 and v 45123.9 give 45123.25.
    if (setDateTime(std::floor(v) + time)) Change();
}

void TCommonCalendar::SetMinDate(rtl::TDateTime v) {
    minDate_ = v;
    // Narrowing the range can move the stored value, and OnChange fires only then.
    if (setDateTime(dateTime_)) Change();
    pushAspect(CalendarBackend::kAspectCalendar);
}

void TCommonCalendar::SetMaxDate(rtl::TDateTime v) {
    maxDate_ = v;
    if (setDateTime(dateTime_)) Change();
    pushAspect(CalendarBackend::kAspectCalendar);
}

std::uint32_t TCommonCalendar::monthInfo(int year, int month) {
    (void)year;
    std::uint32_t mask = 0;
    // The handler receives only the month and not the year. Without a handler the mask is 0,
    // meaning no bold days.
    if (onGetMonthInfo_) onGetMonthInfo_(this, static_cast<std::uint32_t>(month), mask);
    return mask;
}

// Comes from the widget, so it is neither clamped to the range nor pushed back to it.
void TCommonCalendar::widgetDateTime(rtl::TDateTime v) {
    if (v == dateTime_) return;
    dateTime_ = v;
    Change();
}

void TCommonCalendar::colorsChanged() {
    pushAspect(CalendarBackend::kAspectCalendar);
}

void TCommonCalendar::Change() {
    if (onChange_) onChange_(this);
}

// --- TMonthCalendar -------------------------------------------------------------------------

TMonthCalendar::TMonthCalendar(rtl::TComponent* owner) : TCommonCalendar(owner) {
    SetBounds(0, 0, 225, 160);
    // Today's date, with the time of day kept from dateTime_, which was set from Now.
    SetDate(rtl::Date());
}

void TMonthCalendar::SetEndDate(rtl::TDateTime v) {
    // Only the day is stored, and EndDate reports it only while MultiSelect is on.
    endDate_ = std::floor(v);
}
void TMonthCalendar::SetFirstDayOfWeek(TCalDayOfWeek v) {
    firstDayOfWeek_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}
void TMonthCalendar::SetMultiSelect(bool v) {
    multiSelect_ = v;
    // Turning selection on raises the end date to at least the start date.
    if (v && endDate_ < Date()) endDate_ = Date();
}
void TMonthCalendar::SetShowToday(bool v) {
    showToday_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}
void TMonthCalendar::SetShowTodayCircle(bool v) {
    showTodayCircle_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}
void TMonthCalendar::SetWeekNumbers(bool v) {
    weekNumbers_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}

// --- TDateTimePicker ------------------------------------------------------------------------

QString dateTimeFormatToQt(const QString& format) {
    // Example: "yyy 'at' h:mm tt" gives "yyyy 'at' h:mm AP", and "dddddd" gives "dddd".
    QString out;
    QString literal; // letters that are no field, quoted together
    auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        out += QLatin1Char('\'') + literal + QLatin1Char('\'');
        literal.clear();
    };
    const int n = format.size();
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        // The quoted text is copied with its quotes, so Qt treats it as literal too. An unclosed
        // quote runs to the end of the format.
        if (c == QLatin1Char('\'')) {
            // Quoted text, '' standing for one quote, copied as it is.
            flushLiteral();
            int j = i + 1;
            QString text;
            while (j < n) {
                if (format[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && format[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1String("''");
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += format[j++];
            }
            if (!text.isEmpty()) out += QLatin1Char('\'') + text + QLatin1Char('\'');
            // Steps past the closing quote. When the quote was unclosed, j is n and the loop ends.
            i = j + 1;
            continue;
        }
        // Counts how many times the letter repeats, so that "MMM" is read as one field.
        int run = 1;
        while (i + run < n && format[i + run] == c)
            ++run;
        const char16_t u = c.unicode();
        switch (u) {
        case u'd':
            flushLiteral();
            out += QString(std::min(run, 4), QLatin1Char('d'));
            break;
        case u'M':
            flushLiteral();
            out += QString(std::min(run, 4), QLatin1Char('M'));
            break;
        case u'y':
            flushLiteral();
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'h':
        case u'H':
        case u'm':
        case u's':
            flushLiteral();
            out += QString(std::min(run, 2), c);
            break;
        case u't':
            flushLiteral();
            // Both "t" and "tt" become Qt's AM/PM marker.
            out += QStringLiteral("AP");
            break;
        case u'g':
            flushLiteral();
            // The era letters are dropped and produce no output.
            break;
        default:
            // Letters that are not fields are collected and quoted together, since Qt could read
            // bare letters as fields. Other characters end the collected run and are copied as
            // they are.
            if (c.isLetter())
                literal += QString(run, c);
            else {
                flushLiteral();
                out += QString(run, c);
            }
            break;
        }
        i += run;
    }
    flushLiteral();
    return out;
}

TDateTimePicker::TDateTimePicker(rtl::TComponent* owner) : TCommonCalendar(owner) {
    SetBounds(0, 0, 186, 21);
    SetColor(clWindow);
}

void TDateTimePicker::SetDateTime(rtl::TDateTime v) {
    if (setDateTime(v)) Change();
}

rtl::TDateTime TDateTimePicker::Time() const noexcept {
    return dateTime() - std::floor(dateTime());
}

void TDateTimePicker::SetTime(rtl::TDateTime v) {
    // Keeps the date and takes only the fraction of v. Example: date 45000.25 with SetTime(1.5)
    // gives 45000.5.
    SetDateTime(std::floor(dateTime()) + (v - std::floor(v)));
}

void TDateTimePicker::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}

void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
    dateFormat_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}

void TDateTimePicker::SetDateMode(TDTDateMode v) {
    dateMode_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}

bool TDateTimePicker::DroppedDown() const {
    return droppedDown_;
}

void TDateTimePicker::SetFormat(const QString& v) {
    format_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}

void TDateTimePicker::SetKind(TDateTimeKind v) {
    kind_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}

void TDateTimePicker::SetShowCheckbox(bool v) {
    showCheckbox_ = v;
    pushAspect(CalendarBackend::kAspectCalendar);
}

QString TDateTimePicker::qtFormat() const {
    // An empty Format gives an empty string.
    if (!format_.isEmpty()) return dateTimeFormatToQt(format_);
    return QString();
}

void TDateTimePicker::widgetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    Change();
}

void TDateTimePicker::widgetDropDown(bool shown) {
    // Set before the handler runs, so OnDropDown and OnCloseUp see the new DroppedDown.
    droppedDown_ = shown;
    const TNotifyEvent& e = shown ? onDropDown_ : onCloseUp_;
    if (e) e(this);
}

} // namespace vcl
