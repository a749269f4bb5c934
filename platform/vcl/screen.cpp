/*
 * Tracks the program's forms, which one is active and the order they were activated in, and
 * answers screen, monitor, cursor and font queries through Qt, with fixed fallbacks when no GUI
 * runs. Forms register through AddForm and RemoveForm. Window events arrive through formActivated,
 * formDeactivated and formHidden, and activation changes settle in setActive, which moves the form
 * to the end of the activation history and raises OnActiveFormChange. Monitor wrappers are rebuilt
 * lazily when the screen list changes.
 */
#include "platform/vcl/screen.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/aligner.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/font.h"
#include "platform/vcl/form.h"
#include "platform/win/gui.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace vcl {

// Starts null; nothing in this file assigns it.
TScreen* Screen = nullptr;

namespace {
// This is null without a GUI, so the geometry queries fall back to 0, an empty rect or 96 dpi.
QScreen* primary() {
    return win::haveGui() ? QGuiApplication::primaryScreen() : nullptr;
}
} // namespace

TScreen::TScreen(rtl::TComponent* owner)
    : rtl::TComponent(owner), hintFont_(std::make_unique<TFont>()),
      iconFont_(std::make_unique<TFont>()), menuFont_(std::make_unique<TFont>()) {}

TScreen::~TScreen() {
    if (cursorOverridden_ && win::haveGui()) QGuiApplication::restoreOverrideCursor();
}

// --- forms ----------------------------------------------------------------------

TCustomForm* TScreen::CustomForms(int index) const {
    if (index < 0 || index >= CustomFormCount())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return forms_[static_cast<std::size_t>(index)];
}

// Forms and FormCount see only the TForm instances among the registered forms, so their indexes
// can differ from those of CustomForms; Forms counts matches until it reaches the index-th one.
int TScreen::FormCount() const {
    return static_cast<int>(
        std::count_if(forms_.begin(), forms_.end(), [](TCustomForm* f) { return f->is<TForm>(); }));
}

TForm* TScreen::Forms(int index) const {
    int i = 0;
    for (TCustomForm* f : forms_)
        if (f->is<TForm>() && i++ == index) return static_cast<TForm*>(f);
    throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

TForm* TScreen::ActiveForm() const {
    // The result is null when the active form is a custom form that is not a TForm.
    return active_ && active_->is<TForm>() ? static_cast<TForm*>(active_) : nullptr;
}

TWinControl* TScreen::ActiveControl() const {
    return active_ ? active_->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* form) {
    // Null and duplicate registrations are ignored, so each form is listed once.
    if (form && std::find(forms_.begin(), forms_.end(), form) == forms_.end())
        forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
    // Dropping the form from the activation history as well keeps setActive from ever choosing a
    // removed form.
    std::erase(forms_, form);
    std::erase(activation_, form);
    // If no earlier form is still showing, the screen is left with no active form and this method
    // raises OnActiveFormChange itself; otherwise setActive raises it.
    if (active_ == form) {
        active_ = nullptr;
        // The window the system activates next: the last one active before.
        for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
            if ((*it)->Showing()) {
                setActive(*it);
                return;
            }
        if (onActiveFormChange_) onActiveFormChange_(this);
    }
}

void TScreen::setActive(TCustomForm* form) {
    // Reactivating the current form only sets its flag again, which formDeactivated may have
    // cleared, and raises no change event.
    if (form == active_) {
        if (form) form->setActiveFlag(true);
        return;
    }
    TCustomForm* old = active_;
    active_ = form;
    if (form) {
        // Erasing before pushing keeps each form once in the history, with the most recent last.
        std::erase(activation_, form);
        activation_.push_back(form);
    }
    // Clearing the old form's flag may free the new form or activate another one; the weak pointer
    // and the comparison with active_ skip setting the flag in either case.
    rtl::TWeak<TCustomForm> keep(form);
    if (old) old->setActiveFlag(false);
    if (TCustomForm* f = keep.get(); f && f == active_) f->setActiveFlag(true);
    if (onActiveFormChange_) onActiveFormChange_(this);
}

void TScreen::formActivated(TCustomForm* form) {
    // Only registered forms can become active.
    if (form && std::find(forms_.begin(), forms_.end(), form) != forms_.end()) setActive(form);
}

void TScreen::formDeactivated(TCustomForm* form) {
    // The form stays the active one of the program; only its own flag goes.
    if (form) form->setActiveFlag(false);
}

void TScreen::formHidden(TCustomForm* form) {
    // Hiding a form that is not active changes nothing.
    if (form != active_) return;
    form->setActiveFlag(false);
    // The most recent other form that is still showing takes over; with none, the screen has no
    // active form.
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if (*it != form && (*it)->Showing()) {
            setActive(*it);
            return;
        }
    active_ = nullptr;
    if (onActiveFormChange_) onActiveFormChange_(this);
}

void TScreen::activeControlChanged() {
    if (onActiveControlChange_) onActiveControlChange_(this);
}

// --- geometry -----------------------------------------------------------------------

int TScreen::Width() const {
    QScreen* s = primary();
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
    QScreen* s = primary();
    return s ? s->geometry().height() : 0;
}

TRect TScreen::DesktopRect() const {
    QScreen* s = primary();
    return s ? TRect::from(s->virtualGeometry()) : TRect{};
}

TRect TScreen::WorkAreaRect() const {
    QScreen* s = primary();
    return s ? TRect::from(s->availableGeometry()) : TRect{};
}

int TScreen::PixelsPerInch() const {
    QScreen* s = primary();
    return s ? static_cast<int>(std::lround(s->logicalDotsPerInch())) : 96;
}

void TScreen::rebuildMonitors() const {
    if (!win::haveGui()) {
        monitors_.clear();
        return;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The wrappers are rebuilt only when the count or order of the QScreen pointers changes, and a
    // rebuild frees the old TMonitor objects.
    bool same = static_cast<qsizetype>(monitors_.size()) == screens.size();
    for (std::size_t i = 0; same && i < monitors_.size(); ++i)
        same = monitors_[i]->screen() == screens[static_cast<qsizetype>(i)];
    if (same) return;
    monitors_.clear();
    for (qsizetype i = 0; i < screens.size(); ++i)
        monitors_.push_back(std::make_unique<TMonitor>(screens[i], static_cast<int>(i)));
}

int TScreen::MonitorCount() const {
    rebuildMonitors();
    return static_cast<int>(monitors_.size());
}

TMonitor* TScreen::Monitors(int index) const {
    rebuildMonitors();
    if (index < 0 || index >= static_cast<int>(monitors_.size()))
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return monitors_[static_cast<std::size_t>(index)].get();
}

TMonitor* TScreen::PrimaryMonitor() const {
    rebuildMonitors();
    for (auto& m : monitors_)
        if (m->Primary()) return m.get();
    // The first monitor is used when none reports Primary; with no monitors the result is null.
    return monitors_.empty() ? nullptr : monitors_.front().get();
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& p, TMonitorDefaultTo fallback) const {
    rebuildMonitors();
    for (auto& m : monitors_)
        if (m->BoundsRect().Contains(p)) return m.get();
    if (fallback == TMonitorDefaultTo::mdNull) return nullptr;
    if (fallback == TMonitorDefaultTo::mdPrimary) return PrimaryMonitor();
    // Otherwise the nearest monitor wins by squared distance from the point to its rectangle, with
    // Right and Bottom exclusive. Example: point (2000, 100) against a monitor 0 to 1920 wide
    // gives dx 81 and dy 0.
    TMonitor* best = nullptr;
    long long bestDistance = -1;
    for (auto& m : monitors_) {
        const TRect r = m->BoundsRect();
        const long long dx = p.X < r.Left ? r.Left - p.X : (p.X >= r.Right ? p.X - r.Right + 1 : 0);
        const long long dy = p.Y < r.Top ? r.Top - p.Y : (p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0);
        const long long d = dx * dx + dy * dy;
        if (bestDistance < 0 || d < bestDistance) {
            best = m.get();
            bestDistance = d;
        }
    }
    return best;
}

TMonitor* TScreen::MonitorFromRect(const TRect& r, TMonitorDefaultTo fallback) const {
    rebuildMonitors();
    TMonitor* best = nullptr;
    // The monitor that covers most of the rectangle wins, and ties keep the earlier one. Example:
    // a 200x100 rect crossing an edge by 50 pixels scores 5000 on one monitor and 15000 on the
    // other.
    long long bestArea = 0;
    for (auto& m : monitors_) {
        const TRect b = m->BoundsRect();
        const long long w = std::min(b.Right, r.Right) - std::max(b.Left, r.Left);
        const long long h = std::min(b.Bottom, r.Bottom) - std::max(b.Top, r.Top);
        if (w > 0 && h > 0 && w * h > bestArea) {
            best = m.get();
            bestArea = w * h;
        }
    }
    if (best) return best;
    // With no overlap, the rect's centre decides, using the same fallback.
    return MonitorFromPoint(TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2}, fallback);
}

TMonitor* TScreen::MonitorFromWindow(rtl::Handle window, TMonitorDefaultTo fallback) const {
    // A known window is placed by its client origin and its outer size; an unknown handle gets the
    // primary monitor unless the fallback is mdNull.
    if (TWinControl* w = TWinControl::FindControl(window)) {
        const TPoint o = w->ClientOrigin();
        return MonitorFromRect(Bounds(o.X, o.Y, w->Width(), w->Height()), fallback);
    }
    if (fallback == TMonitorDefaultTo::mdNull) return nullptr;
    return PrimaryMonitor();
}

void TScreen::EnableAlign() {
    // Only the call that brings the level to zero realigns; calls made while it is already zero do
    // nothing.
    if (alignLevel_ > 0 && --alignLevel_ == 0) Realign();
}

void TScreen::Realign() {
    if (alignLevel_ > 0) return;
    // Only forms with no parent and an alignment take part; aligned and specs stay index-matched,
    // so each result rect goes back to its own form.
    std::vector<TCustomForm*> aligned;
    std::vector<AlignSpec> specs;
    for (TCustomForm* f : forms_) {
        if (f->Parent() || f->Align() == TAlign::alNone) continue;
        AlignSpec s;
        s.align = f->Align();
        s.bounds = f->BoundsRect();
        s.visible = f->Visible();
        aligned.push_back(f);
        specs.push_back(s);
    }
    if (aligned.empty()) return;
    const TRect area = WorkAreaRect();
    const std::vector<TRect> result =
        computeAlignment(area, TSize{area.Width(), area.Height()}, specs);
    // Only forms whose bounds actually change are moved.
    for (std::size_t i = 0; i < aligned.size(); ++i)
        if (result[i] != specs[i].bounds) aligned[i]->SetBoundsRect(result[i]);
}

// --- cursor and fonts ------------------------------------------------------------------

void TScreen::SetCursor(TCursor cursor) {
    // Without a GUI only the value is stored.
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (!win::haveGui()) return;
    Qt::CursorShape shape;
    // A cursor with no Qt shape drops the override; otherwise the one override is changed in place
    // rather than stacked, so a single restore here or in the destructor undoes it.
    if (!toQtCursorShape(cursor, shape)) {
        if (cursorOverridden_) QGuiApplication::restoreOverrideCursor();
        cursorOverridden_ = false;
    } else if (cursorOverridden_) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        cursorOverridden_ = true;
    }
}

void TScreen::SetCursors(int index, rtl::Handle cursor) {
    // Cursor handles are icon entries of the table (HCURSOR is an HICON).
    if (cursor != rtl::kNoHandle &&
        !rtl::HandleTable::global().lookup(cursor, rtl::HandleKind::Icon))
        throw rtl::EInvalidOperation(
            QStringLiteral("Invalid cursor handle %1").arg(static_cast<std::int32_t>(cursor)));
    // Only icon-kind handles pass the check above; kNoHandle removes the entry instead of storing
    // it.
    if (cursor == rtl::kNoHandle)
        cursors_.remove(index);
    else
        cursors_.insert(index, cursor);
}

rtl::TStringList* TScreen::Fonts() {
    // The list is built on first use.
    if (!fonts_) {
        fonts_ = std::make_unique<rtl::TStringList>();
        fonts_->setProgramOwned(true);
        ResetFonts();
    }
    return fonts_.get();
}

void TScreen::ResetFonts() {
    if (fonts_) {
        fonts_->BeginUpdate();
        fonts_->Clear();
        // Without a GUI the list stays empty; otherwise the family names are converted to ANSI and
        // then sorted.
        if (win::haveGui())
            for (const QString& family : QFontDatabase::families())
                fonts_->Add(rtl::toAnsi(family));
        fonts_->Sort();
        fonts_->EndUpdate();
    }
    // Resetting also returns the hint, icon and menu fonts to the default name and size, even
    // before the font list exists.
    for (TFont* f : {hintFont_.get(), iconFont_.get(), menuFont_.get()}) {
        f->SetName(TFont::defaultName());
        f->SetSize(TFont::defaultSize());
    }
}

rtl::TStringList* TScreen::Imes() {
    // The list is created empty on first use, and nothing in this file fills it.
    if (!imes_) {
        imes_ = std::make_unique<rtl::TStringList>();
        imes_->setProgramOwned(true);
    }
    return imes_.get();
}

void TScreen::SetHintFont(TFont* f) {
    hintFont_->Assign(f);
}

void TScreen::SetIconFont(TFont* f) {
    iconFont_->Assign(f);
}

void TScreen::SetMenuFont(TFont* f) {
    menuFont_->Assign(f);
}

} // namespace vcl
