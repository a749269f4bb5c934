// Base dialogs: the two ways a dialog is built (stand-alone and embedded in
// the main window), where its title goes, its buttons' places, and Enter and
// Esc in a modal loop.
#include "host/basicform.h"
#include "hosttesting.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/font.h"
#include "platform/vcl/label.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/vclsetup.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace vcl;

class BasicDialog : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
    }
    void TearDown() override { host::SetMainWizard(nullptr); }
};

TEST_F(BasicDialog, StandAloneHasItsButtonsAndTheTitleInItsCaption) {
    auto dialog = std::make_unique<host::TBasicDialog>(false);
    EXPECT_EQ(dialog->Owner(), vcl::Application);
    EXPECT_EQ(dialog->BorderStyle(), TBorderStyle::bsSizeable);
    EXPECT_EQ(dialog->Position(), TPosition::poOwnerFormCenter);
    EXPECT_EQ(dialog->Padding()->Left(), 10);
    EXPECT_EQ(dialog->Padding()->Bottom(), 10);
    EXPECT_TRUE(dialog->ShowButtons());
    EXPECT_FALSE(dialog->ShowTitle());

    dialog->SetBounds(0, 0, 500, 300);
    TPanel* panel = dialog->ButtonPanel();
    EXPECT_EQ(panel->Align(), TAlign::alBottom);
    EXPECT_EQ(panel->Height(), 35);
    EXPECT_EQ(panel->BevelOuter(), TBevelCut::bvNone);
    const struct {
        TButton* button;
        int fromRight;
        TModalResult result;
    } buttons[] = {{dialog->OkButton(), 210, mrOk}, {dialog->CancelButton(), 100, mrCancel}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->Parent(), panel);
        EXPECT_EQ(panel->Width() - b.button->Left(), b.fromRight)
            << b.button->Caption().toStdString();
        EXPECT_EQ(b.button->Top(), 10);
        EXPECT_EQ(b.button->Width(), 100);
        EXPECT_EQ(b.button->Height(), 25);
        EXPECT_EQ(b.button->ModalResult(), b.result);
    }
    EXPECT_EQ(dialog->CancelButton()->Caption(), QStringLiteral("Отмена"));
    EXPECT_TRUE(dialog->OkButton()->Default());
    EXPECT_TRUE(dialog->CancelButton()->Cancel());
    // The buttons keep to the right edge when the dialog grows.
    dialog->SetWidth(700);
    EXPECT_EQ(panel->Width() - dialog->OkButton()->Left(), 210);

    dialog->SetDialogTitle(QStringLiteral("Выбор хостинга"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Выбор хостинга"));
    EXPECT_TRUE(dialog->TitleLabel()->Caption().isEmpty());
    // Showing the label later shows it empty until the title is set again.
    dialog->SetShowTitle(true);
    EXPECT_TRUE(dialog->TitleLabel()->Caption().isEmpty());
    dialog->SetDialogTitle(QStringLiteral("Снова"));
    EXPECT_EQ(dialog->TitleLabel()->Caption(), QStringLiteral("Снова"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Выбор хостинга"));
}

TEST_F(BasicDialog, EmbeddedIsAPageOfTheMainWindow) {
    auto main = std::make_unique<host::TBasicForm>(vcl::Application);
    main->SetBounds(0, 0, 640, 480);
    main->SetCaption(QStringLiteral("Kestrune"));
    hosttest::FakeWizard wizard;
    wizard.pageHost = main.get();
    host::SetMainWizard(&wizard);

    auto page = std::make_unique<host::TBasicDialog>(true);
    EXPECT_EQ(page->Parent(), main.get());
    EXPECT_EQ(page->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(page->Align(), TAlign::alClient);
    EXPECT_TRUE(page->Visible());
    EXPECT_TRUE(page->ShowTitle());
    EXPECT_FALSE(page->ShowButtons());
    EXPECT_EQ(wizard.calls, QStringList{"RelayoutPages"});
    EXPECT_EQ(page->TitleLabel()->Height(), 25);
    EXPECT_TRUE(page->TitleLabel()->Font()->Style().has(TFontStyle::fsBold));
    EXPECT_EQ(page->TitleLabel()->Alignment(), TAlignment::taCenter);

    page->SetDialogTitle(QStringLiteral("Шаг 1"));
    EXPECT_EQ(page->TitleLabel()->Caption(), QStringLiteral("Шаг 1"));
    EXPECT_EQ(main->Caption(), QStringLiteral("Kestrune"));

    // A maximised main window is not laid out again.
    wizard.calls.clear();
    main->SetWindowState(TWindowState::wsMaximized);
    auto second = std::make_unique<host::TBasicDialog>(true);
    EXPECT_TRUE(wizard.calls.isEmpty());
    second.reset();
    page.reset();
    main.reset();
}

TEST_F(BasicDialog, WithoutAMainWindowAnEmbeddedPageStandsAlone) {
    auto page = std::make_unique<host::TBasicDialog>(true);
    EXPECT_EQ(page->Parent(), nullptr);
    EXPECT_TRUE(page->ShowTitle());
}

TEST_F(BasicDialog, EnterAndEscCloseTheModalDialog) {
    const struct {
        Qt::Key key;
        TModalResult result;
    } cases[] = {{Qt::Key_Return, mrOk}, {Qt::Key_Escape, mrCancel}};
    for (const auto& c : cases) {
        auto dialog = std::make_unique<host::TBasicDialog>(false);
        dialog->SetBounds(0, 0, 400, 200);
        QTimer::singleShot(50, qApp, [&] {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : QApplication::activeWindow(), c.key);
        });
        // A safety net: a dialog that ignores the key is ended by the test.
        QTimer::singleShot(3000, qApp, [&] {
            if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrAbort);
        });
        EXPECT_EQ(dialog->ShowModal(), c.result) << c.key;
    }
}

} // namespace

namespace {

// A dialog that adds bottom parts of its own after the base has made its
// buttons, as the program's dialogs do: the lowest first, each further one
// placed above the one before.
class DialogWithARow : public host::TBasicDialog {
public:
    explicit DialogWithARow(bool embedded, int clientHeight) : TBasicDialog(embedded) {
        SetClientWidth(500);
        SetClientHeight(clientHeight);
        row = new TPanel(this);
        row->SetParent(this);
        row->SetBounds(0, ClientHeight() - 35, ClientWidth(), 35);
        row->SetAlign(TAlign::alBottom);
        above = new TPanel(this);
        above->SetParent(this);
        above->SetBounds(0, row->Top() - 30, ClientWidth(), 30);
        above->SetAlign(TAlign::alBottom);
        fill = new TPanel(this);
        fill->SetParent(this);
        fill->SetAlign(TAlign::alClient);
    }
    TPanel* row = nullptr;
    TPanel* above = nullptr;
    TPanel* fill = nullptr;
};

} // namespace

// Whatever a derived dialog aligns to the bottom, and in whatever order it
// does so, stands above OK and "Отмена": the button panel stays the lowest
// part, right above the inner margin.
TEST_F(BasicDialog, TheButtonsStayBelowADerivedDialogsBottomParts) {
    for (int height : {150, 350, 600}) {
        DialogWithARow dialog(false, height);
        const TPanel* buttons = dialog.ButtonPanel();
        EXPECT_EQ(buttons->Top() + buttons->Height(), dialog.ClientHeight() - 10) << height;
        EXPECT_EQ(dialog.row->Top() + dialog.row->Height(), buttons->Top()) << height;
        EXPECT_EQ(dialog.above->Top() + dialog.above->Height(), dialog.row->Top()) << height;
        EXPECT_EQ(dialog.fill->Top() + dialog.fill->Height(), dialog.above->Top()) << height;
        // And so it stays when the user makes the dialog taller.
        dialog.SetClientHeight(height + 100);
        EXPECT_EQ(buttons->Top() + buttons->Height(), dialog.ClientHeight() - 10) << height;
        EXPECT_EQ(dialog.row->Top() + dialog.row->Height(), buttons->Top()) << height;
    }
}
