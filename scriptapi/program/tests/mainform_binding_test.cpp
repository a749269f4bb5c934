// Plug-ins 36 and 37: what they declare (the lister's counts, the members the
// compiler drops), and scripts run by the script host on a real main window
// through the host variable MainForm: the script's own component
// references, the program-owned window, the unhandled message, the log and
// the buttons, an unbound handler, and an embedded TBasicDialog page.

#include "scriptrunner.h"

#include "host/basicform.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/pressedbutton.h"
#include "host/psscriptex.h"
#include "host/textscriptlog.h"
#include "host/uploaderlist.h"
#include "host/uploadmanager.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/program/programplugins.h"

#include "platform/pascal/compiler.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/vcl/imagelist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

TEST(MainFormPlugins, ListerPrintsTheirCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    for (const char* line : {"TPSImport_BasicDialog        1 / 1 / 3 / 0 / 0 / 0",
                             "TPSImport_MainForm           1 / 25 / 33 / 0 / 0 / 1"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_LT(out.find("TPSImport_FIClasses"), out.find("TPSImport_BasicDialog"));
    EXPECT_LT(out.find("TPSImport_BasicDialog"), out.find("TPSImport_MainForm"));
}

// ScriptLog is dropped; any other dropped member names a class no plug-in
// built so far declares (the standard controls' classes come with their own
// plug-ins).
TEST(MainFormPlugins, TheCompilerDropsOnlyMembersOfUndeclaredTypes) {
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::set<std::string> dropped;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        if (p.plugin != "TPSImport_MainForm" && p.plugin != "TPSImport_BasicDialog") continue;
        for (const scriptapi::RecordedDeclaration& d : p.declarations) {
            using K = scriptapi::RecordedDeclaration;
            if ((d.kind != K::Method && d.kind != K::Property) || d.kept) continue;
            const std::string name =
                d.kind == K::Property ? d.name : scriptapi::declaredName(d.text.c_str());
            dropped.insert(p.plugin + ":" + name);
        }
    }
    EXPECT_TRUE(dropped.count("TPSImport_MainForm:ScriptLog")) << dropped.size();
    const std::map<std::string, const char*> typeOf = {
        {"TPSImport_MainForm:Timer", "TTimer"},
        {"TPSImport_MainForm:PanelButtons", "TPanel"},
        {"TPSImport_MainForm:PanelBottom", "TPanel"},
        {"TPSImport_MainForm:Additional", "TButton"},
    };
    for (const std::string& name : dropped) {
        if (name == "TPSImport_MainForm:ScriptLog") continue;
        auto it = typeOf.find(name);
        ASSERT_NE(it, typeOf.end()) << name << " is dropped";
        EXPECT_EQ(compiler.findType(it->second), nullptr) << name;
    }
}

// A main window on a program folder of its own; scripts run through the
// data module as the catalogue runs them, their AddLogMessage lines and the
// run's messages in one text log.
class MainFormScripts : public ::testing::Test {
protected:
    void SetUp() override {
        (void)scripttest::testPlugins(); // the application and the visual layer
        host::TPSScriptEx::SetProgramPluginGroup(scriptapi::programPlugins);
        QDir(dir.path()).mkpath(QStringLiteral("modules/scripts/resources"));
        // The program's pictures: the data module's list comes from here.
        QFile::copy(QStringLiteral(KS_RESOURCES_DLL),
                    dir.path() + QStringLiteral("/Resources.dll"));
        data = std::make_unique<host::TData>(QStringList{}, dir.path() + u'/');
        main = std::make_unique<host::TMain>(*data);
        main->Show();
        data->MainLog = &log;
    }
    void TearDown() override {
        main.reset();
        data.reset();
        host::TPSScriptEx::SetProgramPluginGroup(nullptr);
    }
    bool run(const char* text) {
        const QString file = dir.path() + QStringLiteral("/s.kss");
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        f.close();
        log.Clear();
        return data->RunScript(file, log, false);
    }
    bool has(const char* text) const { return logText().find(text) != std::string::npos; }
    std::string logText() const { return log.Lines().join(u'\n').toStdString(); }

    QTemporaryDir dir;
    std::unique_ptr<host::TData> data;
    std::unique_ptr<host::TMain> main;
    host::TextScriptLog log;
};

TEST_F(MainFormScripts, AssigningAComponentChangesOnlyTheScriptsReference) {
    ASSERT_TRUE(run("begin\n"
                    "  if MainForm.ActNext.Caption = 'Далее >' then AddLogMessage(mtInfo, 'own');\n"
                    "  MainForm.ActNext := nil;\n"
                    "  if MainForm.ActNext = nil then AddLogMessage(mtInfo, 'nil');\n"
                    "  MainForm.ActPrev := MainForm.ActFinish;\n"
                    "  AddLogMessage(mtInfo, MainForm.ActPrev.Caption);\n"
                    "end.\n"))
        << logText();
    EXPECT_TRUE(has("own")) << logText();
    EXPECT_TRUE(has("nil"));
    EXPECT_TRUE(has("Готово"));
    // The window still works with its own actions.
    EXPECT_EQ(main->WizardButton(2)->Action(), main->GetWizardAction(2));
    EXPECT_EQ(main->GetWizardAction(1)->Caption(), QStringLiteral("< Назад"));
    EXPECT_EQ(main->ScriptComponent(host::TMain::cActNext), nullptr);
}

TEST_F(MainFormScripts, TheMainWindowCannotBeFreed) {
    EXPECT_FALSE(run("begin MainForm.Free; end.\n"));
    EXPECT_TRUE(has("Cannot free an object the program owns")) << logText();
    EXPECT_TRUE(main->IsOpen());
    EXPECT_EQ(data->Main, main.get());
}

// WM_ACT_NEXT_EXECUTE is declared but nothing handles it: the send answers
// 0 and the buttons keep the state the script gave them.
TEST_F(MainFormScripts, TheOldNextMessageChangesNothing) {
    host::PressButton(-5);
    ASSERT_TRUE(run("begin\n"
                    "  MainForm.SetButtonsState(True, False, True, False);\n"
                    "  AddLogMessage(mtInfo, 'perform=' + "
                    "IntToStr(MainForm.Perform(WM_ACT_NEXT_EXECUTE, 0, 0)));\n"
                    "  AddLogMessage(mtInfo, 'value=' + IntToStr(WM_ACT_NEXT_EXECUTE));\n"
                    "  if MainForm.ActCancel.Enabled and not MainForm.ActPrev.Enabled and\n"
                    "     MainForm.ActNext.Enabled and not MainForm.ActFinish.Enabled then\n"
                    "    AddLogMessage(mtInfo, 'state kept');\n"
                    "end.\n"))
        << logText();
    EXPECT_TRUE(has("perform=0")) << logText();
    EXPECT_TRUE(has("value=33000"));
    EXPECT_TRUE(has("state kept"));
    EXPECT_EQ(host::PressedButton(), -5) << "no button was pressed";
}

TEST_F(MainFormScripts, LogVisibleShowsTheLogAsTheWindowDoes) {
    ASSERT_FALSE(main->LogVisible());
    ASSERT_TRUE(run("begin\n"
                    "  if not MainForm.LogVisible then MainForm.LogVisible := True;\n"
                    "  if MainForm.LogVisible then AddLogMessage(mtInfo, 'shown');\n"
                    "end.\n"))
        << logText();
    EXPECT_TRUE(main->LogVisible());
    EXPECT_TRUE(has("shown"));
}

TEST_F(MainFormScripts, AnUnboundHandlerFailsToLoad) {
    EXPECT_FALSE(run("begin MainForm.ActNextExecute(nil); end.\n"));
    EXPECT_FALSE(has("Script ran"));
    EXPECT_FALSE(log.Lines().isEmpty());
}

TEST_F(MainFormScripts, HiddenMembersDoNotCompile) {
    EXPECT_FALSE(run("begin MainForm.ScriptLog; end.\n"));
}

TEST_F(MainFormScripts, AnEmbeddedDialogIsAPageOfTheWindow) {
    ASSERT_TRUE(run("var D: TBasicDialog;\n"
                    "begin\n"
                    "  D := TBasicDialog.Create(True);\n"
                    "  D.DialogTitle := 'Страница';\n"
                    "  if D.ShowTitle and not D.ShowButtons then AddLogMessage(mtInfo, 'page');\n"
                    "  if D.Parent = MainForm then AddLogMessage(mtInfo, 'on the window');\n"
                    "  D.Free;\n"
                    "  D := TBasicDialog.Create(False);\n"
                    "  if D.ShowButtons and not D.ShowTitle then AddLogMessage(mtInfo, 'dialog');\n"
                    "  D.Free;\n"
                    "end.\n"))
        << logText();
    EXPECT_TRUE(has("page")) << logText();
    EXPECT_TRUE(has("on the window"));
    EXPECT_TRUE(has("dialog"));
}

// The uploader lists a script makes (the hosting dialog's and one of its
// own) show the program's pictures before the plug-ins' icons: groups 0
// and 1, an icon-less plug-in (the program's own plug-ins have none) 2.
TEST_F(MainFormScripts, ScriptMadeUploaderListsShowTheProgramsPictures) {
    ASSERT_GE(data->Images().Count(), 3);
    ASSERT_GT(host::UploadManager()->PluginCount(), 0);
    ASSERT_TRUE(run("var D: TDlgSelectUploader; L: TUploaderList;\n"
                    "begin\n"
                    "  D := TDlgSelectUploader.Create(True);\n"
                    "  D.UploaderList.RefreshList;\n"
                    "  L := TUploaderList.Create(D);\n"
                    "  L.Parent := D;\n"
                    "  L.RefreshList;\n"
                    "end.\n"))
        << logText();
    std::vector<host::TUploaderList*> lists;
    std::vector<vcl::TWinControl*> todo{main.get()};
    while (!todo.empty()) {
        vcl::TWinControl* w = todo.back();
        todo.pop_back();
        if (auto* l = dynamic_cast<host::TUploaderList*>(w)) lists.push_back(l);
        for (int i = 0; i < w->ControlCount(); ++i)
            if (auto* child = dynamic_cast<vcl::TWinControl*>(w->Controls(i)))
                todo.push_back(child);
    }
    ASSERT_EQ(lists.size(), 2u);
    const vcl::TCustomImageList& program = data->Images();
    for (host::TUploaderList* list : lists) {
        const vcl::TCustomImageList* images = list->Images();
        ASSERT_TRUE(images);
        ASSERT_EQ(images->Count(), program.Count() + host::UploadManager()->ImageList()->Count());
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(images->image(k), program.image(k)) << k;
        int rows = 0;
        for (vtree::PVirtualNode n = list->GetFirst(); n; n = list->GetNext(n), ++rows)
            EXPECT_EQ(list->PictureIndex(n), 2);
        EXPECT_EQ(rows, host::UploadManager()->PluginCount());
    }
    delete lists[0]->Owner(); // the dialog, with both lists
}

} // namespace

namespace {

// FormClose runs the window's own close handler: a waiting script would get
// Cancel; the close action passes through the var parameter unchanged.
TEST_F(MainFormScripts, FormCloseGivesAWaitingScriptCancel) {
    host::PressButton(-5);
    ASSERT_TRUE(run("var A: TCloseAction;\n"
                    "begin\n"
                    "  A := caMinimize;\n"
                    "  MainForm.FormClose(nil, A);\n"
                    "  if A = caMinimize then AddLogMessage(mtInfo, 'action kept');\n"
                    "end.\n"))
        << logText();
    EXPECT_TRUE(has("action kept")) << logText();
    EXPECT_EQ(host::PressedButton(), 0);
    EXPECT_TRUE(main->IsOpen()) << "the handler alone closes nothing";
}

} // namespace
