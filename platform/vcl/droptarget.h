#pragma once
// The drop side of a drag from another program. A windowed control that
// answers dropTarget() gets the drag's events from the event bridge; every
// other control's widget accepts no drop at all, so Qt's own text drops into
// line edits and memos never happen behind the control's back.
//
// OleDrop is what the drop-enabled edit, memo, combo box and list box share:
// AcceptOLEDrop (off at first; a change makes the widget again, so the window
// is registered as a drop target or not), OnDropFiles and OnDropText. A drag
// enters only when an assigned event has a matching format offered; a drop
// gives files to OnDropFiles (in a list that lives only during the call),
// else text to OnDropText.

#include "platform/rtl/widestringlist.h"
#include "platform/vcl/events.h"

#include <QString>

class QMimeData;

namespace vcl {

class TWinControl;

using TDropFilesEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TWideStringList* files)>;
using TDropTextEvent = rtl::TEvent<void(rtl::TObject* sender, const QString& text)>;

class IDropTarget {
public:
    virtual ~IDropTarget() = default;
    // True: the drag may drop here (the pointer shows the link effect).
    virtual bool DragEnter(const QMimeData* data) = 0;
    virtual void DragLeave() = 0;
    // True when the drop was taken.
    virtual bool Drop(const QMimeData* data) = 0;
    // Where the pointer is, in the control's client coordinates: told before
    // each DragEnter, DragOver and Drop, for targets whose answer depends on
    // the place (the row under the pointer).
    virtual void DragPosition(TPoint) {}
    // Each move of an entered drag: false refuses a drop at this place.
    virtual bool DragOver(const QMimeData*) { return true; }
};

class OleDrop final : public IDropTarget {
public:
    explicit OleDrop(TWinControl& control) : control_(control) {}

    bool AcceptOLEDrop() const noexcept { return accept_; }
    void SetAcceptOLEDrop(bool v);
    const TDropFilesEvent& OnDropFiles() const noexcept { return onDropFiles_; }
    void SetOnDropFiles(TDropFilesEvent e) { onDropFiles_ = std::move(e); }
    const TDropTextEvent& OnDropText() const noexcept { return onDropText_; }
    void SetOnDropText(TDropTextEvent e) { onDropText_ = std::move(e); }

    // The target while AcceptOLEDrop is on, else nullptr.
    IDropTarget* target() noexcept { return accept_ ? this : nullptr; }

    bool DragEnter(const QMimeData* data) override;
    void DragLeave() override {}
    bool Drop(const QMimeData* data) override;

private:
    TWinControl& control_;
    bool accept_ = false;
    TDropFilesEvent onDropFiles_;
    TDropTextEvent onDropText_;
};

} // namespace vcl
