/*
 * Builds and updates the Qt widgets behind the calendar controls. A TMonthCalendar gets a
 * QCalendarWidget; any other calendar gets a PickerWidget, which holds a check box and a
 * QDateTimeEdit. Widget signals reach the control through the shared ControlLink, looked up again
 * on each signal, and a handler does nothing when link->control is not of the expected type. push
 * copies the control's properties onto the widget while the widget's signals are blocked, so that
 * copy is never reported back as a user edit. Bold days come from monthInfo bit masks, and the
 * tab-bar backend only adjusts the focus policy.
 */
#include "platform/vcl/comctrlsbackend.h"

#include "platform/vcl/color.h"
#include "platform/vcl/commoncalendar.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/pagecontrol.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLocale>
#include <QTextCharFormat>
#include <cmath>

namespace vcl {

namespace {

QDate qDate(rtl::TDateTime v) {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(v, y, m, d);
    return QDate(y, m, d);
}

rtl::TDateTime fromQDate(const QDate& d) {
    rtl::TDateTime v = 0;
    // The result of TryEncodeDate is ignored, so a date it cannot encode gives 0.
    rtl::TryEncodeDate(d.year(), d.month(), d.day(), v);
    return v;
}

rtl::TDateTime fromQTime(const QTime& t) {
    rtl::TDateTime v = 0;
    // Gives only the time-of-day part, which callers add to a date value.
    rtl::TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), v);
    return v;
}

QTime qTime(rtl::TDateTime v) {
    int h = 0, m = 0, s = 0, ms = 0;
    rtl::DecodeTime(v, h, m, s, ms);
    return QTime(h, m, s, ms);
}

Qt::DayOfWeek dayOf(TCalDayOfWeek d) {
    if (d == TCalDayOfWeek::dowLocaleDefault) return QLocale().firstDayOfWeek();
    // Any value other than dowLocaleDefault is shifted by one, so an enumerator with value 0
    // becomes Qt::Monday (1).
    return static_cast<Qt::DayOfWeek>(static_cast<int>(d) + 1);
}

// Bold days of the months around the page shown (the grid shows parts of
// the months before and after).
void applyBold(TCommonCalendar& cal, QCalendarWidget& w) {
    // A null date clears every earlier format, so days that are no longer bold lose their bold.
    w.setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const QDate page(w.yearShown(), w.monthShown(), 1);
    if (!page.isValid()) return;
    for (int k = -1; k <= 1; ++k) {
        const QDate first = page.addMonths(k);
        // Bit d of the mask stands for day d + 1. For example, mask 0x5 bolds days 1 and 3.
        const std::uint32_t mask = cal.monthInfo(first.year(), first.month());
        for (int d = 0; d < first.daysInMonth(); ++d)
            if (mask & (1u << d)) w.setDateTextFormat(first.addDays(d), bold);
    }
    if (auto* mc = dynamic_cast<TMonthCalendar*>(&cal); mc && mc->ShowTodayCircle()) {
        // Today's existing format is kept and only underlined, so a bold today stays bold.
        QTextCharFormat today = w.dateTextFormat(QDate::currentDate());
        today.setFontUnderline(true);
        w.setDateTextFormat(QDate::currentDate(), today);
    }
}

void pushRange(TCommonCalendar& cal, QCalendarWidget& w) {
    // A MinDate or MaxDate of 0 means no bound, and the fixed limits are used instead.
    const QDate lo = cal.MinDate() != 0 ? qDate(cal.MinDate()) : QDate(1752, 9, 14);
    const QDate hi = cal.MaxDate() != 0 ? qDate(cal.MaxDate()) : QDate(9999, 12, 31);
    w.setDateRange(lo, hi);
}

// The picker's widget: the check box (when shown) and the date-time field
// beside it.
class PickerWidget : public QWidget {
public:
    explicit PickerWidget(QWidget* parent) : QWidget(parent) {
        check = new QCheckBox(this);
        edit = new QDateTimeEdit(this);
    }
    void place() {
        // A hidden check box takes no width, so the edit fills the whole widget.
        const int box = check->isVisible() ? check->sizeHint().width() + 2 : 0;
        check->setGeometry(2, 0, box, height());
        edit->setGeometry(box, 0, std::max(0, width() - box), height());
    }
    QCheckBox* check;
    QDateTimeEdit* edit;

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
};

// Tells the picker when its drop-down calendar opens and closes.
class PopupWatcher : public QObject {
public:
    PopupWatcher(std::shared_ptr<ControlLink> link, QObject* parent)
        : QObject(parent), link_(std::move(link)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
            if (auto* p = dynamic_cast<TDateTimePicker*>(link_->control))
                guarded(p, [&] { p->widgetDropDown(e->type() == QEvent::Show); });
        }
        // Show and Hide are only observed; the filter never consumes the event.
        return QObject::eventFilter(o, e);
    }

private:
    std::shared_ptr<ControlLink> link_;
};

} // namespace

QWidget* CalendarBackend::createWidget(TControl& control, QWidget* parent) const {
    std::shared_ptr<ControlLink> link = control.link();
    if (dynamic_cast<TMonthCalendar*>(&control)) {
        auto* w = new QCalendarWidget(parent);
        QObject::connect(w, &QCalendarWidget::selectionChanged, w, [link, w] {
            auto* c = dynamic_cast<TCommonCalendar*>(link->control);
            if (!c) return;
            // Only the date is taken from the grid, and the control's fractional (time) part is
            // added back. Selecting a new day therefore keeps the time of day.
            const double time = c->dateTime() - std::floor(c->dateTime());
            guarded(c, [&] { c->widgetDateTime(fromQDate(w->selectedDate()) + time); });
        });
        QObject::connect(w, &QCalendarWidget::currentPageChanged, w, [link, w](int, int) {
            if (auto* c = dynamic_cast<TCommonCalendar*>(link->control))
                guarded(c, [&] { applyBold(*c, *w); });
        });
        QObject::connect(w, &QCalendarWidget::clicked, w, [link](const QDate&) {
            if (auto* c = link->control) guarded(c, [&] { c->Click(); });
        });
        return w;
    }
    auto* w = new PickerWidget(parent);
    QObject::connect(w->edit, &QDateTimeEdit::dateTimeChanged, w, [link](const QDateTime& v) {
        auto* c = dynamic_cast<TDateTimePicker*>(link->control);
        if (!c) return;
        guarded(c, [&] { c->widgetDateTime(fromQDate(v.date()) + fromQTime(v.time())); });
    });
    // The edit is enabled only while the box is on and the control is enabled. Without a control
    // it is disabled.
    QObject::connect(w->check, &QCheckBox::toggled, w, [link, w](bool on) {
        auto* c = dynamic_cast<TDateTimePicker*>(link->control);
        w->edit->setEnabled(on && c && c->Enabled());
        if (c) guarded(c, [&] { c->widgetChecked(on); });
    });
    // The popup is turned on here so calendarWidget() exists for the hooks below; push may later
    // turn it off according to DateMode.
    w->edit->setCalendarPopup(true);
    if (QCalendarWidget* cal = w->edit->calendarWidget()) {
        // The watcher is parented to the popup calendar, so it is deleted together with it.
        cal->installEventFilter(new PopupWatcher(link, cal));
        QObject::connect(cal, &QCalendarWidget::currentPageChanged, cal, [link, cal](int, int) {
            if (auto* c = dynamic_cast<TCommonCalendar*>(link->control))
                guarded(c, [&] { applyBold(*c, *cal); });
        });
    }
    return w;
}

void CalendarBackend::push(TControl& control, QWidget& widget, int aspect) const {
    // Other aspects go to the base. The enabled aspect also re-runs the calendar part, because the
    // picker edit's enabled state depends on both Enabled and Checked.
    if (aspect != kAspectCalendar) {
        WidgetBackend::push(control, widget, aspect);
        if (aspect != kAspectEnabled) return;
    }
    if (auto* w = qobject_cast<QCalendarWidget*>(&widget)) {
        // createWidget makes a QCalendarWidget only for TMonthCalendar, so this cast matches the
        // widget's type.
        auto& c = static_cast<TMonthCalendar&>(control);
        // The blocker stops setSelectedDate from firing selectionChanged back into widgetDateTime.
        const QSignalBlocker block(w);
        pushRange(c, *w);
        w->setSelectedDate(qDate(c.Date()));
        w->setFirstDayOfWeek(dayOf(c.FirstDayOfWeek()));
        w->setVerticalHeaderFormat(c.WeekNumbers() ? QCalendarWidget::ISOWeekNumbers
                                                   : QCalendarWidget::NoVerticalHeader);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, toQColor(c.CalColors()->MonthBackColor()));
        pal.setColor(QPalette::Text, toQColor(c.CalColors()->TextColor()));
        pal.setColor(QPalette::AlternateBase, toQColor(c.CalColors()->TitleBackColor()));
        w->setPalette(pal);
        applyBold(c, *w);
        return;
    }
    auto* w = dynamic_cast<PickerWidget*>(&widget);
    if (!w) return;
    auto& p = static_cast<TDateTimePicker&>(control);
    const QSignalBlocker block1(w->edit), block2(w->check);
    const bool isDate = p.Kind() == TDateTimeKind::dtkDate;
    QString format = p.qtFormat();
    // With no format from qtFormat, the locale supplies one: a long or short date format for the
    // date kind, and the long time format for any other kind.
    if (format.isEmpty()) {
        const QLocale locale;
        format = isDate ? locale.dateFormat(p.DateFormat() == TDTDateFormat::dfLong
                                                ? QLocale::LongFormat
                                                : QLocale::ShortFormat)
                        : locale.timeFormat(QLocale::LongFormat);
    }
    w->edit->setDisplayFormat(format);
    // The drop-down calendar appears only for date pickers in dmComboBox mode.
    w->edit->setCalendarPopup(isDate && p.DateMode() == TDTDateMode::dmComboBox);
    // The picker's default lower bound is year 100, not the month calendar's lower bound.
    const QDate lo = p.MinDate() != 0 ? qDate(p.MinDate()) : QDate(100, 1, 1);
    const QDate hi = p.MaxDate() != 0 ? qDate(p.MaxDate()) : QDate(9999, 12, 31);
    w->edit->setDateRange(lo, hi);
    w->edit->setDateTime(QDateTime(qDate(p.DateTime()), qTime(p.DateTime())));
    w->check->setVisible(p.ShowCheckbox());
    w->check->setChecked(p.Checked());
    w->edit->setEnabled(p.Enabled() && (!p.ShowCheckbox() || p.Checked()));
    // calendarWidget() is null when the popup is off, and then no bolding is done.
    if (QCalendarWidget* cal = w->edit->calendarWidget()) applyBold(p, *cal);
    // The layout is redone because the check box may have just become visible or hidden.
    w->place();
}

void CalendarBackend::pushAll(TControl& control, QWidget& widget) const {
    WidgetBackend::pushAll(control, widget);
    push(control, widget, kAspectCalendar);
}

std::vector<QWidget*> CalendarBackend::inputWidgets(QWidget& widget) const {
    // The container and both of its children are all reported as widgets that take input.
    if (auto* w = dynamic_cast<PickerWidget*>(&widget)) return {w, w->edit, w->check};
    return {&widget};
}

void TabBarBackend::push(TControl& control, QWidget& widget, int aspect) const {
    WidgetBackend::push(control, widget, aspect);
    // This runs after the base sets the focus policy, and replaces it with keyboard-only focus for
    // tab-stop controls.
    if (aspect == kAspectFocusPolicy && static_cast<TWinControl&>(control).TabStop())
        widget.setFocusPolicy(Qt::TabFocus);
}

void registerCommonControlBackends() {
    // Static backends live for the whole program; registerBackend stores pointers to them, keyed
    // by class info.
    static const CalendarBackend calendars;
    static const TabBarBackend tabBars;
    registerBackend(TCommonCalendar::staticClassInfo(), &calendars);
    registerBackend(TPageControl::staticClassInfo(), &tabBars);
}

} // namespace vcl
