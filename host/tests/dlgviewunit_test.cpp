// The unit view: which "uses" clauses count, the rows it shows for a script
// whose units lie in different places (one open in the editor, one named
// only in a comment), the OK button following the selection, and the
// editor opening what was chosen.
#include "host/dlgviewunit.h"

#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/tests/hosttesting.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/vclsetup.h"
#include "platform/vtree/virtualstringtree.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

using host::TDlgViewUnit;

TEST(UnitView, EveryUsesNamesUnitsWhereverItStands) {
    struct Case {
        const char* name;
        const char* text;
        QStringList units;
    };
    const Case cases[] = {
        {"a clause", "program P;\nuses Utils, Forms;\nbegin end.", {"Utils", "Forms"}},
        {"letter case as written", "USES MyUnit;", {"MyUnit"}},
        {"a clause and one in a comment",
         "uses Utils, Forms;\n// uses Extra;\nbegin end.",
         {"Utils", "Forms", "Extra"}},
        {"a brace comment", "{ uses Extra; }", {"Extra"}},
        {"a string", "begin s := 'uses Extra;'; end.", {"Extra"}},
        {"inside another word", "var causes: Integer;", {": Integer"}},
        {"both parts of a unit",
         "unit U;\ninterface\nuses A;\nimplementation\nuses B, C;\nend.",
         {"A", "B", "C"}},
        {"empty parts are left out", "uses A,, ,B ;", {"A", "B"}},
        {"a clause cut short by the end", "uses A, B", {"A", "B"}},
        {"uses at the very end", "begin end. uses", {}},
        {"no clause", "program P; begin end.", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDlgViewUnit::UsedUnitNames(QString::fromUtf8(c.text)), c.units) << c.name;
}

class UnitViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        auto responder = std::make_unique<win::MessageBoxResponder>();
        previousBoxes = win::setMessageBoxService(std::move(responder));
        data = std::make_unique<host::TData>(QStringList(), folder.path());
        host::InstallCodeEditor(*data);
        host::InstallUnitView(*data);
        data->OpenInEditor(QString(), QString(), 0, 0);
        ed = host::CodeEditor;
        // Units beside the script, in the folder of its name and in a folder
        // the script does not look in; Extra is named only in a comment (it
        // counts all the same) and Nowhere names no file.
        utils = folder.write(QStringLiteral("S/Utils.ksu"), "unit Utils;\r\nend.");
        forms = folder.write(QStringLiteral("S/Main/Forms.ksu"), "unit Forms;\r\nend.");
        extra = folder.write(QStringLiteral("S/Extra.ksu"), "unit Extra;\r\nend.");
        script = folder.write(QStringLiteral("S/Main.kss"), "program Main;\r\n"
                                                            "uses Utils;\r\n"
                                                            "// uses Extra;\r\n"
                                                            "uses Nowhere, Forms;\r\n"
                                                            "begin end.");
    }
    void TearDown() override {
        host::TDlgCodeEditor::ViewUnitHook() = {};
        data.reset();
        win::setMessageBoxService(std::move(previousBoxes));
    }
    // Runs inside the unit view once it shows modally.
    void whenShown(std::function<void(TDlgViewUnit&)> act) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            for (int i = 0; vcl::Screen && i < vcl::Screen->CustomFormCount(); ++i) {
                auto* view = dynamic_cast<TDlgViewUnit*>(vcl::Screen->CustomForms(i));
                if (!view || !view->FormState().has(vcl::TFormStateE::fsModal)) continue;
                timer->stop();
                timer->deleteLater();
                act(*view);
                return;
            }
        });
        timer->start(10);
    }

    hosttest::ProgramFolder folder;
    std::unique_ptr<host::TData> data;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
    host::TDlgCodeEditor* ed = nullptr;
    QString utils, forms, extra, script;
};

TEST_F(UnitViewTest, ListsTheScriptsUnitsAndMarksTheOpenOnes) {
    ed->OpenFile(script);
    ed->OpenFile(forms);
    ed->Pages()->SetActivePageIndex(0);
    TDlgViewUnit view(*data);
    view.LoadUnits(script, script, {script, forms.toUpper()});
    ASSERT_EQ(view.RowCount(), 3);
    vtree::TVirtualStringTree* list = view.UnitList();
    struct Row {
        QString file, unit, place;
        bool inEditor;
    };
    const Row rows[] = {
        {utils, QStringLiteral("Utils.ksu"), folder.path() + QStringLiteral("S/"), false},
        {extra, QStringLiteral("Extra.ksu"), folder.path() + QStringLiteral("S/"), false},
        {forms, QStringLiteral("Forms.ksu"), folder.path() + QStringLiteral("S/Main/"), true},
    };
    vtree::PVirtualNode n = list->GetFirst();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.unit.toStdString());
        ASSERT_TRUE(n);
        EXPECT_EQ(list->GetNodeData<TDlgViewUnit::TItem>(n)->FileName, r.file);
        EXPECT_EQ(list->GetNodeData<TDlgViewUnit::TItem>(n)->InEditor, r.inEditor)
            << "open files compare without regard to case";
        EXPECT_EQ(list->Text(n, 0), r.unit);
        EXPECT_EQ(list->Text(n, 1), r.place);
        // An open file's row is blue, another the window text's colour.
        vcl::TCanvas canvas;
        canvas.Font()->SetColor(vcl::clRed);
        list->OnPaintText(list, &canvas, n, 0, vtree::TVSTTextType::ttNormal);
        EXPECT_EQ(canvas.Font()->Color(), r.inEditor ? vcl::clBlue : vcl::clWindowText);
        n = list->GetNextSibling(n);
    }
    ASSERT_EQ(list->Header()->ColumnCount(), 2);
    EXPECT_EQ(list->Header()->Column(0)->Text(), QStringLiteral("Модуль"));
    EXPECT_EQ(list->Header()->Column(1)->Text(), QStringLiteral("Расположение"));
    EXPECT_EQ(view.Caption(), QStringLiteral("Просмотр используемых модулей"));
    // OK waits for a selection.
    EXPECT_FALSE(view.OkButton()->Enabled());
    list->SetSelected(list->GetFirst(), true);
    EXPECT_TRUE(view.OkButton()->Enabled());
    list->ClearSelection();
    EXPECT_FALSE(view.OkButton()->Enabled());
}

TEST_F(UnitViewTest, TheEditorOpensTheChosenUnitsForItsScript) {
    ed->OpenFile(script);
    ed->OpenFile(forms);
    ed->Pages()->SetActivePageIndex(0);
    ed->UpdateActions();
    ASSERT_TRUE(ed->Action(QStringLiteral("ActViewUnit"))->Enabled());

    // Cancel opens nothing; the first row came selected.
    QStringList selectedAtStart;
    whenShown([&](TDlgViewUnit& view) {
        selectedAtStart = view.SelectedUnits();
        view.CancelButton()->Click();
    });
    ed->Action(QStringLiteral("ActViewUnit"))->Execute();
    EXPECT_EQ(selectedAtStart, QStringList{utils});
    EXPECT_EQ(ed->TabCount(), 2);

    // The first and the last row chosen: Utils opens as a unit of the script, Forms (open
    // already) is activated and given the script too.
    whenShown([&](TDlgViewUnit& view) {
        vtree::TVirtualStringTree* list = view.UnitList();
        list->SetSelected(list->GetLast(), true);
        view.OkButton()->Click();
    });
    ed->Action(QStringLiteral("ActViewUnit"))->Execute();
    ASSERT_EQ(ed->TabCount(), 3);
    EXPECT_EQ(ed->TabItem(2)->FileName, utils);
    EXPECT_EQ(ed->TabItem(2)->ScriptFileName, script);
    EXPECT_EQ(ed->TabItem(-1)->FileName, forms) << "the last one chosen is active";
    EXPECT_EQ(ed->TabItem(1)->ScriptFileName, script);

    // From a unit's tab the view asks for that unit's units (none here).
    bool shown = false;
    whenShown([&](TDlgViewUnit& view) {
        shown = true;
        EXPECT_EQ(view.RowCount(), 0);
        EXPECT_FALSE(view.OkButton()->Enabled());
        view.CancelButton()->Click();
    });
    ed->Action(QStringLiteral("ActViewUnit"))->Execute();
    EXPECT_TRUE(shown);
}

TEST_F(UnitViewTest, ADoubleClickOnARowPressesOK) {
    ed->OpenFile(script);
    QStringList chosen;
    whenShown([&](TDlgViewUnit& view) {
        vtree::TVirtualStringTree* list = view.UnitList();
        const vtree::PVirtualNode second = list->GetLast();
        // The second row's place on the screen, below the header.
        int y = 0;
        for (vtree::THitInfo hit; y < list->Height(); ++y) {
            list->GetHitTestInfoAt(20, y, true, hit);
            if (hit.HitNode == second) break;
        }
        // Well inside the row, whatever frame the widget draws around it.
        QTest::mouseClick(list->widget(), Qt::LeftButton, {}, QPoint(20, y + 8));
        EXPECT_EQ(view.SelectedUnits(),
                  QStringList{list->GetNodeData<TDlgViewUnit::TItem>(second)->FileName});
        QTest::mouseDClick(list->widget(), Qt::LeftButton, {}, QPoint(20, y + 8));
        // Still open (the double click did not reach OK): end the modal loop.
        if (view.ModalResult() == vcl::mrNone) view.CancelButton()->Click();
    });
    chosen = host::TDlgCodeEditor::ViewUnitHook()(script, script, {script});
    EXPECT_EQ(chosen, QStringList{forms});
}

} // namespace
