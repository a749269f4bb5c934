// Forms, the screen and the application: showing modally (ended by a timer
// or by closing), closing with OnCloseQuery and OnClose, positions, frames,
// window states, the active form, the wait cursor, exception handling and
// the window services installed for dialogs.

#include "vcltesting.h"

#include "platform/rtl/activewindow.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/form.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/wincontrol.h"
#include "platform/win/messageboxresponder.h"

#include <QGuiApplication>
#include <QTimer>

using namespace vcl;
using vcltest::pump;

namespace {

// Drives real TForm instances through the Qt event loop to check modal showing, closing,
// positioning, frames, window states, the active form and the application's error and idle
// handling. The fixture's make() creates an unowned form at (50, 60) and keeps only a weak
// reference to it. TearDown therefore frees just the forms still alive: any a test has already
// freed, through caFree or Free in a timer, has gone null and is skipped. Tests that end a modal
// loop schedule the ending step with later() before calling ShowModal, because ShowModal does not
// return until that timer fires inside its loop. Handlers installed on Application or Screen are
// cleared before the test ends so later tests do not inherit them.
class FormTest : public vcltest::VclTest {
protected:
    // Forms get no owner, so only TearDown or the test itself frees them; the weak reference
    // stored in forms lets TearDown tell the two apart.
    TForm* make(int w = 300, int h = 200) {
        auto* f = new TForm(nullptr);
        f->SetBounds(50, 60, w, h);
        forms.emplace_back(f);
        return f;
    }
    // A TWeak that has turned null means the form was freed during the test, so only the remaining
    // live forms are freed before the base fixture's teardown runs.
    void TearDown() override {
        for (auto& f : forms)
            if (TForm* p = f.get()) p->Free();
        VclTest::TearDown();
    }
    std::vector<rtl::TWeak<TForm>> forms;
};

// Ends the running modal loop from the event loop, as a user or a timer would.
void later(int ms, std::function<void()> fn) {
    // The timer's context is qApp, so it fires from whichever event loop is running at the time,
    // including the nested loop ShowModal runs.
    QTimer::singleShot(ms, qApp, std::move(fn));
}

TEST_F(FormTest, ShowModalRunsUntilModalResultIsSet) {
    TForm* f = make();
    QStringList seen;
    f->SetOnShow(TNotifyEvent([&](rtl::TObject*) { seen << "show"; }));
    f->SetOnHide(TNotifyEvent([&](rtl::TObject*) { seen << "hide"; }));
    Application->SetOnModalBegin(TNotifyEvent([&](rtl::TObject*) { seen << "begin"; }));
    Application->SetOnModalEnd(TNotifyEvent([&](rtl::TObject*) { seen << "end"; }));
    // Starts at -1 so the check after ShowModal also fails if the timer never ran inside the loop.
    int levelInside = -1;
    // Runs inside ShowModal's loop: the level and modal state are read while the form is modal,
    // and setting ModalResult is what makes ShowModal return it.
    later(20, [&] {
        levelInside = Application->ModalLevel();
        EXPECT_TRUE(f->FormState().has(TFormStateE::fsModal));
        EXPECT_EQ(f->widget()->windowModality(), Qt::ApplicationModal);
        f->SetModalResult(mrOk);
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(levelInside, 1);
    EXPECT_EQ(Application->ModalLevel(), 0);
    EXPECT_FALSE(f->Visible());
    EXPECT_FALSE(f->FormState().has(TFormStateE::fsModal));
    // The modal-begin and modal-end events bracket the form's own show and hide.
    EXPECT_EQ(seen, (QStringList{"begin", "show", "hide", "end"}));
    Application->SetOnModalBegin({});
    Application->SetOnModalEnd({});
}

TEST_F(FormTest, AVisibleFormCannotBeShownModally) {
    TForm* f = make();
    f->Show();
    // ShowModal on an already shown form must throw EInvalidOperation instead of entering the
    // loop; reaching ADD_FAILURE means it returned normally.
    try {
        f->ShowModal();
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot make a visible window modal"));
    }
}

TEST_F(FormTest, ClosingAModalFormAnswersCancelUnlessCloseQueryRefuses) {
    TForm* f = make();
    int queries = 0;
    // The counter makes the first close request fail and every later one succeed.
    f->SetOnCloseQuery(TCloseQueryEvent([&](rtl::TObject*, bool& canClose) {
        canClose = ++queries > 1; // the first close is refused
    }));
    later(20, [&] { f->widget()->close(); }); // the close box
    // By 60 ms the refused close has left the form on screen; Close() then asks again, is allowed,
    // and ShowModal answers mrCancel because no result was set.
    later(60, [&] {
        EXPECT_TRUE(f->Visible());
        f->Close();
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
}

TEST_F(FormTest, AFormFreedWhileModalEndsTheLoop) {
    TForm* f = make();
    rtl::TWeak<TForm> weak(f);
    // Captures the raw pointer by value; freeing the form inside its own modal loop must end
    // ShowModal with mrCancel and drop the modal level back to 0.
    later(20, [f] { f->Free(); });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(Application->ModalLevel(), 0);
}

TEST_F(FormTest, OnCloseChoosesWhatHappens) {
    // Each row gives the action OnClose chooses and what must follow: whether the form stays
    // visible, whether it survives, and its window state.
    struct {
        TCloseAction action;
        bool visible, alive;
        TWindowState state;
    } const cases[] = {
        {TCloseAction::caHide, false, true, TWindowState::wsNormal},
        {TCloseAction::caNone, true, true, TWindowState::wsNormal},
        {TCloseAction::caMinimize, true, true, TWindowState::wsMinimized},
        {TCloseAction::caFree, true, false, TWindowState::wsNormal},
    };
    for (const auto& c : cases) {
        TForm* f = make();
        rtl::TWeak<TForm> weak(f);
        // The handler captures c by reference, which stays valid because each pass finishes with
        // the form before c moves on.
        f->SetOnClose(TCloseEvent([&](rtl::TObject*, TCloseAction& a) { a = c.action; }));
        f->Show();
        pump();
        f->Close();
        // The pump lets the queued release run, so the alive check below sees the caFree form
        // gone.
        if (c.action == TCloseAction::caFree) {
            EXPECT_NE(weak.get(), nullptr); // released, not freed at once
            pump();
        }
        ASSERT_EQ(weak.get() != nullptr, c.alive) << int(c.action);
        // A freed form cannot be asked about visibility or state.
        if (!c.alive) continue;
        EXPECT_EQ(f->Visible(), c.visible) << int(c.action);
        EXPECT_EQ(f->WindowState(), c.state) << int(c.action);
    }
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
    TForm* f = make();
    // CreateForm makes f the main form, so closing it marks the application terminated, and
    // freeing it clears MainForm.
    Application->CreateForm(f);
    EXPECT_EQ(Application->MainForm(), f);
    f->Show();
    f->Close();
    EXPECT_TRUE(Application->Terminated());
    f->Free();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormTest, CreateAndDestroyEvents) {
    TForm* f = make();
    QStringList seen;
    f->SetOnCreate(TNotifyEvent([&](rtl::TObject*) { seen << "create"; }));
    f->SetOnHide(TNotifyEvent([&](rtl::TObject*) { seen << "hide"; }));
    f->SetOnDestroy(TNotifyEvent([&](rtl::TObject*) { seen << "destroy"; }));
    // Called twice to show OnCreate fires only once; Free then hides the shown form before
    // destroying it and drops it from Screen's list.
    f->AfterConstruction();
    f->AfterConstruction();
    f->Show();
    const int before = Screen->FormCount();
    f->Free();
    EXPECT_EQ(seen, (QStringList{"create", "hide", "destroy"}));
    EXPECT_EQ(Screen->FormCount(), before - 1);
}

TEST_F(FormTest, PositionsCentreTheForm) {
    // The expected rectangles use integer division: on a 1920 x 1080 screen the 200 x 100 form
    // goes to ((1920 - 200) / 2, (1080 - 100) / 2) = (860, 490).
    const int sw = Screen->Width(), sh = Screen->Height();
    ASSERT_GT(sw, 0);
    TForm* owner = make(400, 300);
    owner->SetBounds(10, 20, 400, 300);
    // poDesigned keeps the form's own (50, 60); poOwnerFormCenter centres on the 400 x 300 owner
    // at (10, 20), giving 10 + (400 - 200) / 2 = 110 and 20 + (300 - 100) / 2 = 120.
    struct {
        TPosition position;
        TRect expected;
    } const cases[] = {
        {TPosition::poDesigned, Bounds(50, 60, 200, 100)},
        {TPosition::poScreenCenter, Bounds((sw - 200) / 2, (sh - 100) / 2, 200, 100)},
        {TPosition::poOwnerFormCenter, Bounds(10 + 100, 20 + 100, 200, 100)},
    };
    for (const auto& c : cases) {
        // A new form per case, freed at the end of the pass, so each position is applied to a form
        // that has never been shown.
        auto* f = new TForm(owner);
        f->SetBounds(50, 60, 200, 100);
        f->SetPosition(c.position);
        f->Show();
        pump();
        EXPECT_EQ(f->BoundsRect(), c.expected) << int(c.position);
        f->Free();
    }
}

TEST_F(FormTest, TheWindowKeepsTheOuterSizeTheFormAskedFor) {
    TForm* f = make(300, 200);
    f->Show();
    pump();
    // BoundsRect is the outer frame including the window manager's decorations; the client area is
    // that size minus the frame margins and equals the Qt widget's own width.
    const QRect frame = f->widget()->frameGeometry();
    EXPECT_EQ(TRect::from(frame), f->BoundsRect());
    const TRect m = f->frameMargins();
    EXPECT_EQ(f->ClientWidth(), 300 - m.Left - m.Right);
    EXPECT_EQ(f->ClientHeight(), 200 - m.Top - m.Bottom);
    EXPECT_EQ(f->ClientWidth(), f->widget()->width());
}

TEST_F(FormTest, TheWindowSystemsResizeReachesTheForm) {
    TForm* f = make(300, 200);
    // The client-aligned panel checks that a resize coming from the window system also relays out
    // children, not only fires OnResize.
    auto* panel = new TWinControl(f);
    panel->SetAlign(TAlign::alClient);
    panel->SetParent(f);
    int resizes = 0;
    f->SetOnResize(TNotifyEvent([&](rtl::TObject*) { ++resizes; }));
    f->Show();
    pump();
    // Resizes caused by showing are counted out first so only the external resize is measured.
    const int before = resizes;
    f->widget()->resize(500, 400); // as a window manager would
    pump();
    EXPECT_GT(resizes, before);
    // widget()->resize sets the client area, so the client size becomes exactly 500 x 400 and the
    // panel fills it.
    EXPECT_EQ(f->ClientWidth(), 500);
    EXPECT_EQ(f->ClientHeight(), 400);
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 500, 400));
}

TEST_F(FormTest, WindowStatesAndRestoredBounds) {
    TForm* f = make(300, 200);
    f->Show();
    pump();
    // Taken after showing, once the form is placed; maximizing must keep these bounds as
    // RestoredBounds and returning to wsNormal must reapply them.
    const TRect normal = f->BoundsRect();
    f->SetWindowState(TWindowState::wsMaximized);
    pump();
    EXPECT_EQ(f->WindowState(), TWindowState::wsMaximized);
    EXPECT_GT(f->Width(), 300);
    EXPECT_EQ(f->RestoredBounds(), normal);
    f->SetWindowState(TWindowState::wsNormal);
    pump();
    EXPECT_EQ(f->BoundsRect(), normal);
}

TEST_F(FormTest, ScreenFollowsTheActiveForm) {
    TForm* a = make();
    TForm* b = make();
    int changes = 0;
    Screen->SetOnActiveFormChange(TNotifyEvent([&](rtl::TObject*) { ++changes; }));
    a->Show();
    EXPECT_EQ(Screen->ActiveForm(), a);
    EXPECT_TRUE(a->Active());
    b->Show();
    EXPECT_EQ(Screen->ActiveForm(), b);
    EXPECT_FALSE(a->Active());
    b->Hide();
    EXPECT_EQ(Screen->ActiveForm(), a);
    // At least three changes: a becomes active, then b, then a again when b hides.
    EXPECT_GE(changes, 3);
    // The active native window id matches a's handle, and widgetForWindow maps only known handles
    // back to widgets, giving null for 0 and for an id no form owns.
    EXPECT_EQ(rtl::activeWindow(), static_cast<rtl::WindowId>(a->Handle()));
    EXPECT_EQ(widgetForWindow(a->Handle()), a->widget());
    EXPECT_EQ(widgetForWindow(0), nullptr);
    EXPECT_EQ(widgetForWindow(0x12345), nullptr);
    Screen->SetOnActiveFormChange({});
}

TEST_F(FormTest, ScreenListsFormsAndGeometry) {
    const int before = Screen->FormCount();
    TForm* f = make();
    EXPECT_EQ(Screen->FormCount(), before + 1);
    // A new form is appended at the end of Screen's list; an index past the end throws EListError.
    EXPECT_EQ(Screen->Forms(Screen->FormCount() - 1), f);
    EXPECT_THROW(Screen->Forms(999), rtl::EListError);
    EXPECT_GT(Screen->WorkAreaWidth(), 0);
    EXPECT_GE(Screen->MonitorCount(), 1);
    EXPECT_TRUE(Screen->PrimaryMonitor()->Primary());
    // A point far from every monitor gives null with mdNull but still some monitor with mdNearest.
    EXPECT_EQ(Screen->MonitorFromPoint(TPoint{-5000, -5000}, TMonitorDefaultTo::mdNull), nullptr);
    EXPECT_NE(Screen->MonitorFromPoint(TPoint{-5000, -5000}, TMonitorDefaultTo::mdNearest),
              nullptr);
    EXPECT_GT(Screen->Fonts()->Count(), 0);
}

TEST_F(FormTest, ScreenCursorIsTheWaitCursorOverEveryWindow) {
    // SetCursor works through Qt's application override cursor, changing its shape on each call
    // and removing it entirely for crDefault.
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crHandPoint);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormTest, HandleExceptionGoesToOnExceptionOrAMessageBox) {
    QStringList seen;
    Application->SetOnException(TExceptionEvent([&](rtl::TObject*, const rtl::Exception& e) {
        seen << QString::fromLatin1(e.className()) + ": " + e.message();
    }));
    // Throws e and calls HandleException inside the catch block, while the current exception is
    // still available to it.
    auto raise = [](auto e) {
        try {
            throw e;
        } catch (...) {
            Application->HandleException(nullptr);
        }
    };
    raise(rtl::EConvertError(QStringLiteral("bad")));
    raise(rtl::EAbort(QStringLiteral("silent")));
    raise(std::runtime_error("native"));
    // EAbort is not reported at all, and a non-rtl exception reaches OnException as a plain
    // Exception carrying its what() text.
    EXPECT_EQ(seen, (QStringList{"EConvertError: bad", "Exception: native"}));

    // With no OnException handler, HandleException goes to the message box service; the responder
    // takes its place so the request can be inspected.
    Application->SetOnException({});
    auto* responder = new win::MessageBoxResponder;
    auto previous = win::setMessageBoxService(std::unique_ptr<win::MessageBoxService>(responder));
    Application->SetTitle(QStringLiteral("Kestrune"));
    raise(rtl::EListError(QStringLiteral("Ошибка списка")));
    ASSERT_EQ(responder->requests().size(), 1u);
    // A full stop is appended to the message, the caption is the application title and the icon is
    // the stop icon.
    EXPECT_EQ(responder->requests()[0].text, QStringLiteral("Ошибка списка."));
    EXPECT_EQ(responder->requests()[0].caption, QStringLiteral("Kestrune"));
    EXPECT_EQ(responder->requests()[0].flags & win::MB_ICONMASK, win::MB_ICONSTOP);
    win::setMessageBoxService(std::move(previous));
}

TEST_F(FormTest, TheEventBoundaryReportsToTheApplication) {
    QStringList seen;
    Application->SetOnException(TExceptionEvent([&](rtl::TObject* sender, const rtl::Exception& e) {
        seen << e.message() << (sender ? sender->ClassName() : QString());
    }));
    TForm* f = make();
    f->SetOnShow(TNotifyEvent([](rtl::TObject*) { throw rtl::EListError(QStringLiteral("x")); }));
    // A zero interval still waits for the event loop, so the close box is pressed during pump,
    // after Show has already thrown.
    later(0, [f] { f->widget()->close(); });
    f->SetOnClose(TCloseEvent([](rtl::TObject*, TCloseAction&) {
        throw rtl::EConvertError(QStringLiteral("from close"));
    }));
    EXPECT_THROW(f->Show(), rtl::EListError); // called from code: it propagates
    pump(30);
    // Only the exception from OnClose, raised during event dispatch, reaches OnException, with the
    // form as its sender.
    EXPECT_EQ(seen, (QStringList{"from close", "TTntForm"}));
    Application->SetOnException({});
}

TEST_F(FormTest, MessageBoxesBelongToTheWindowTheirOwnerIdNames) {
    TForm* f = make();
    f->Show();
    pump();
    QWidget* parent = nullptr;
    // Runs while show() below is blocked in the box's own loop: it records the active modal box's
    // parent and closes the box.
    later(30, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        box->close();
    });
    // Whatever happens, the box does not outlive the test.
    later(2000, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    win::MessageBoxRequest request;
    request.text = QStringLiteral("?");
    // The owner is the active window id, which is f's handle, so the service must parent the box
    // to f's widget.
    request.owner = rtl::activeWindow();
    // Blocks until one of the timers closes the box.
    win::messageBoxService().show(request);
    EXPECT_EQ(parent, f->widget());
}

TEST_F(FormTest, IdleRunsOnIdleAndProcessMessagesRunsWhatIsPending) {
    int idles = 0, posted = 0;
    Application->SetOnIdle(TIdleEvent([&](rtl::TObject*, bool& done) {
        ++idles;
        done = true;
    }));
    QMetaObject::invokeMethod(
        qApp, [&] { ++posted; }, Qt::QueuedConnection);
    // ProcessMessages runs the queued call but does not count as idle time, so OnIdle stays at
    // zero.
    Application->ProcessMessages();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(idles, 0);
    // The timer gives HandleMessage something to wake for, so its wait after OnIdle returns.
    QTimer::singleShot(5, qApp, [] {});
    Application->HandleMessage(); // nothing pending: idle, then the wait
    EXPECT_GE(idles, 1);
    Application->SetOnIdle({});
}

TEST_F(FormTest, EmbeddedFormsLiveInTheirParent) {
    TForm* host = make(400, 300);
    // A borderless form parented into host becomes a child widget rather than a top-level window.
    auto* page = new TForm(host);
    page->SetBorderStyle(TBorderStyle::bsNone);
    page->SetParent(host);
    page->SetAlign(TAlign::alClient);
    int shows = 0;
    page->SetOnShow(TNotifyEvent([&](rtl::TObject*) { ++shows; }));
    host->Show();
    page->Show();
    pump();
    ASSERT_TRUE(page->widgetExists());
    EXPECT_FALSE(page->widget()->isWindow());
    // The page's widget sits in the first direct child widget of host's widget, not in the host
    // widget itself.
    EXPECT_EQ(page->widget()->parentWidget(),
              host->widget()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    EXPECT_EQ(shows, 1);
    // Aligned alClient, the page fills the host's client rectangle.
    EXPECT_EQ(page->BoundsRect(), host->ClientRect());
    EXPECT_TRUE(page->Showing());
}

TEST_F(FormTest, FormImageHasTheClientSize) {
    TForm* f = make(200, 150);
    f->SetColor(clRed);
    f->Show();
    pump();
    // GetFormImage returns a new bitmap the caller owns, sized to the client area only.
    std::unique_ptr<TBitmap> img(f->GetFormImage());
    EXPECT_EQ(img->Width(), f->ClientWidth());
    EXPECT_EQ(img->Height(), f->ClientHeight());
    EXPECT_EQ(img->Canvas()->Pixel(5, 5), clRed);
    // TForm reports its class name as TTntForm.
    EXPECT_EQ(f->ClassName(), QStringLiteral("TTntForm"));
}

} // namespace
