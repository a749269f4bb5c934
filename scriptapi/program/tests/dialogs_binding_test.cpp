// Plug-ins 38 to 42, the program's dialogs: their counts and the members
// the compiler drops, the unbound members that fail to load, the music
// list's own construction, the new objects a script owns, and the
// component properties that only the script's references follow.

#include "scriptrunner.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/compiler.h"
#include "platform/pascal/types.h"
#include "platform/rtl/textcase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// at holds the position of the last line found. Each dialog's line must come after MainForm's line
// and after the line before it, and the last one must come before AudioConverter's line.
TEST(DialogPlugins, ListerPrintsTheirCountsInPlaceOrder) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    const char* lines[] = {
        "TPSImport_DlgAbout           1 / 9 / 9 / 0 / 0 / 0",
        "TPSImport_DlgAddImage        1 / 10 / 10 / 0 / 0 / 0",
        "TPSImport_DlgMusicList       1 / 12 / 21 / 0 / 0 / 0",
        "TPSImport_DlgSelectGenre     1 / 6 / 7 / 0 / 0 / 0",
        "TPSImport_DlgSelectUploader  1 / 0 / 3 / 0 / 0 / 0",
    };
    size_t at = out.find("TPSImport_MainForm");
    ASSERT_NE(at, std::string::npos) << out;
    for (const char* line : lines) {
        const size_t next = out.find(line);
        ASSERT_NE(next, std::string::npos) << line << "\n" << out;
        EXPECT_LT(at, next) << line;
        at = next;
    }
    EXPECT_LT(at, out.find("TPSImport_AudioConverter"));
}

// Dropped: the members whose types no plug-in declares (the tree, the
// check-list), Info (its class comes later), and a component whose class
// no plug-in built so far declares.
TEST(DialogPlugins, TheCompilerDropsOnlyMembersOfUndeclaredTypes) {
    // With a recorder, declareAll keeps every declaration each plug-in made, together with whether
    // the compiler kept it.
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::set<std::string> dropped;
    std::map<std::string, std::string> typeOf;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        // rfind with position 0 is a prefix test: only plug-ins whose names start with
        // TPSImport_Dlg are looked at.
        if (p.plugin.rfind("TPSImport_Dlg", 0) != 0) continue;
        for (const scriptapi::RecordedDeclaration& d : p.declarations) {
            using K = scriptapi::RecordedDeclaration;
            if ((d.kind != K::Method && d.kind != K::Property) || d.kept) continue;
            // A property's name is stored as is. A method's name is taken from its declaration
            // text by declaredName.
            const std::string name =
                d.kind == K::Property ? d.name : scriptapi::declaredName(d.text.c_str());
            dropped.insert(d.owner + "." + name);
            // For a property, d.text is used as a type name, and the final loop looks it up with
            // findType.
            if (d.kind == K::Property) typeOf[d.owner + "." + name] = d.text;
        }
    }
    // These members must be dropped whatever the other plug-ins declare.
    const std::set<std::string> always = {
        "TDlgAddImage.StdImages",
        "TDlgAddImage.StdImagesGetText",
        "TDlgAddImage.StdImagesGetImageIndex",
        "TDlgAddImage.StdImagesFreeNode",
        "TDlgAddImage.StdImagesChange",
        "TDlgSelectGenre.StdGenres",
        "TDlgSelectUploader.Info",
    };
    for (const std::string& name : always)
        EXPECT_TRUE(dropped.count(name)) << name << " is kept";
    // Any other dropped member must be a property whose type the compiler does not know. A dropped
    // method outside the set has no typeOf entry, so the ASSERT stops the test there.
    for (const std::string& name : dropped) {
        if (always.count(name)) continue;
        ASSERT_TRUE(typeOf.count(name)) << name << " is dropped";
        EXPECT_EQ(compiler.findType(typeOf[name]), nullptr) << name;
    }
}

struct Case {
    const char* name;
    const char* source;
};

// The whole-API probe of the two classes that declare unbound members (the
// shared probe of the other plug-ins would fail to load on them): every
// other member of the class, called or read and written on nil, and each
// constructor of TForm's or TBasicDialog's run once, each statement in its
// own try block; it compiles, loads and runs to its end.
TEST(DialogPlugins, EveryBoundMemberLoadsAndRuns) {
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    plugins.declareAll(compiler, nullptr);
    // Unbound names are written in upper case and compared with asciiUpperCase of each property
    // name, so the letter case of a declaration does not matter.
    const std::set<std::string> unbound = {"TITLE", "TEXT", "CUSTOMPATH"};
    // value gives a literal of the parameter's or property's kind: False, '', 0, or nil for every
    // other kind, which class-typed values also take.
    const auto value = [](const pascal::Type* t) -> std::string {
        switch (t->kind) {
        case pascal::TK::Boolean:
            return "False";
        case pascal::TK::WStr:
        case pascal::TK::AStr:
            return "''";
        case pascal::TK::Integer:
            return "0";
        default:
            return "nil";
        }
    };
    // Each case pairs a class with a statement that runs one of its constructors. The statement
    // runs once, at the top of the body, and the object is freed inside the same try.
    for (const Case& c : {Case{"TDlgAbout", "D := TDlgAbout.Create(nil)"},
                          Case{"TDlgAddImage", "D := TDlgAddImage.Create(False)"}}) {
        const pascal::ClassInfo* ci = compiler.findClass(c.name);
        ASSERT_NE(ci, nullptr) << c.name;
        std::string body = std::string("  try ") + c.source + "; D.Free; except end;\n";
        int members = 0;
        for (const pascal::MethodInfo& m : ci->methods) {
            if (m.isConstructor) continue;
            std::string args;
            // The arguments are built as "(v1, v2" and the ")" is added at the call. A method
            // without parameters is called by its bare name; parameters of Integer and Boolean
            // type, for example, give O.M(0, False).
            for (const pascal::Param& p : m.sig->params)
                args += (args.empty() ? "(" : ", ") + value(p.type);
            body += "  try O." + m.name + args + (args.empty() ? "" : ")") + "; except end;\n";
            ++members;
        }
        for (const pascal::PropertyInfo& pr : ci->props) {
            if (unbound.count(rtl::asciiUpperCase(std::string_view(pr.name)))) continue;
            // A class-typed property is compared with nil, any other with a literal of its type. A
            // write is added only for properties that are not read-only.
            if (pr.type->kind == pascal::TK::Class)
                body += "  try if O." + pr.name + " = nil then; except end;\n";
            else
                body += "  try if O." + pr.name + " = " + value(pr.type) + " then; except end;\n";
            if (pr.access != pascal::PropAccess::ReadOnly)
                body += "  try O." + pr.name + " := " + value(pr.type) + "; except end;\n";
            ++members;
        }
        // Each method and each probed property counts once, so a member added to or dropped from
        // either class changes this total.
        EXPECT_EQ(members, std::string(c.name) == "TDlgAbout" ? 9 + 7 : 6 + 8) << c.name;
        // O is never assigned, so every member is used on nil. Each statement swallows its own
        // exception, and only a load failure or an escaping error can keep "done" from being
        // printed.
        const std::string source = std::string("var O: ") + c.name + "; D: TObject;\nbegin\n" +
                                   body + "  Writeln('done');\nend.\n";
        const scripttest::RunResult r = scripttest::runScript(source);
        EXPECT_TRUE(r.loaded) << c.name << ": " << r.error << "\n" << source;
        EXPECT_EQ(r.output, QStringList{QStringLiteral("done")}) << c.name << ": " << r.error;
    }
}

TEST(DialogPlugins, HiddenMembersDoNotCompile) {
    for (const Case& c : {
             Case{"the standard pictures", "var D: TDlgAddImage; begin D.StdImages; end."},
             Case{"a tree handler", "var D: TDlgAddImage; begin D.StdImagesChange(nil, nil); end."},
             Case{"the standard genres", "var D: TDlgSelectGenre; begin D.StdGenres; end."},
             Case{"the information pane", "var D: TDlgSelectUploader; begin D.Info; end."},
         }) {
        const scripttest::RunResult r = scripttest::runScript(c.source);
        EXPECT_FALSE(r.compiled) << c.name;
    }
}

// Declared without a binding: compiles, fails to load, runs nothing.
TEST(DialogPlugins, UnboundMembersFailToLoad) {
    for (const Case& c : {
             Case{"Title", "var D: TDlgAbout; begin Writeln('ran'); if D.Title = nil then; end."},
             Case{"Text", "var D: TDlgAbout; begin Writeln('ran'); D.Text := nil; end."},
             Case{"CustomPath",
                  "var D: TDlgAddImage; begin Writeln('ran'); if D.CustomPath = nil then; end."},
         }) {
        const scripttest::RunResult r = scripttest::runScript(c.source);
        EXPECT_TRUE(r.compiled) << c.name << ": " << r.error;
        EXPECT_FALSE(r.loaded) << c.name;
        EXPECT_NE(r.error.find("Cannot Import"), std::string::npos) << c.name << ": " << r.error;
        EXPECT_TRUE(r.output.isEmpty()) << c.name;
    }
}

// Output lines are joined with '|' so that each expectation is a single string; on failure the
// stage flags, the error and the output are printed.
std::string run(const char* source) {
    const scripttest::RunResult r = scripttest::runScript(source);
    EXPECT_TRUE(r.ran) << r.compiled << r.loaded << r.error << r.output.join(u'|').toStdString();
    return r.output.join(u'|').toStdString();
}

// The captions and the '-' separator come from the dialog as its own constructor builds it; a new
// dialog has no tracks.
TEST(DialogScripts, TheMusicListIsBuiltByItsOwnConstructor) {
    EXPECT_EQ(run(R"(
var D: TDlgMusicList;
begin
  D := TDlgMusicList.Create(False);
  try
    if D is TDlgMusicList then Writeln('class');
    if D.ShowButtons then Writeln('dialog');
    if (D.PanelList <> nil) and (D.PanelButtons <> nil) then Writeln('panels');
    Writeln(D.ActFilesAdd.Caption + ',' + D.ActFilesDelete.Caption + ',' + D.N4.Caption);
    if D.N2.Caption = '-' then Writeln('line');
    if D.IsEmpty and (D.TrackCount = 0) then Writeln('empty');
  finally
    D.Free;
  end;
end.
)"),
              "class|dialog|panels|Добавить...,Удалить,Поднять|line|empty");
}

// Every read of Files and SelectedFiles, and every GetTrackList and
// GetSelectedGenres, is a new object: freeing one leaves the other whole.
TEST(DialogScripts, ListsAreNewObjectsTheScriptOwns) {
    EXPECT_EQ(run(R"(
var
  D: TDlgMusicList;
  G: TDlgSelectGenre;
  A, B: TWideStringList;
  T1, T2: TAudioTrackList;
begin
  D := TDlgMusicList.Create(False);
  G := TDlgSelectGenre.Create(False);
  try
    A := D.SelectedFiles;
    B := D.SelectedFiles;
    if A <> B then Writeln('two lists');
    A.Add('x');
    A.Free;
    B.Add('y');
    Writeln(IntToStr(B.Count) + ' ' + B[0]);
    B.Free;
    A := D.Files;
    A.Free;
    T1 := D.GetTrackList;
    T2 := D.GetTrackList;
    if T1 <> T2 then Writeln('two track lists');
    T1.Free;
    Writeln(IntToStr(T2.Count));
    T2.Free;
    A := G.GetSelectedGenres;
    B := G.GetSelectedGenres;
    if A <> B then Writeln('two genre lists');
    A.Free;
    B.Free;
  finally
    G.Free;
    D.Free;
  end;
end.
)"),
              "two lists|1 y|two track lists|0|two genre lists");
}

// A component property holds the script's reference: nil written there
// leaves the dialog's own button alone, and Execute still shows the dialog
// and answers True once it closes with that button's result.
TEST(DialogScripts, AComponentSetToNilLeavesTheDialogWorking) {
    // The timer fires 50 ms after Execute begins and closes the dialog with the ModalResult of the
    // button saved in Own. Execute answers True although OK reads nil, and OK still reads nil
    // afterwards.
    EXPECT_EQ(run(R"(
var
  D: TDlgAbout;
  T: TTimer;
  Own: TButton;
procedure Close(Sender: TObject);
begin
  T.Enabled := False;
  D.ModalResult := Own.ModalResult;
end;
begin
  D := TDlgAbout.Create(nil);
  T := TTimer.Create(nil);
  try
    Own := D.OK;
    D.OK := nil;
    if D.OK = nil then Writeln('nil');
    D.OK := Own;
    if D.OK = Own then Writeln('own again');
    D.OK := nil;
    T.Interval := 50;
    T.OnTimer := @Close;
    if D.Execute then Writeln('closed with OK');
    if D.OK = nil then Writeln('still nil');
  finally
    T.Free;
    D.Free;
  end;
end.
)"),
              "nil|own again|closed with OK|still nil");
}

TEST(DialogScripts, FreeingAComponentTheDialogOwnsIsRefused) {
    struct Freed {
        const char* name;
        const char* statement;
    };
    for (const Freed& f : {
             Freed{"the music list's panel", "TDlgMusicList(D).PanelList.Free"},
             Freed{"a menu item", "TDlgMusicList(D).N01.Free"},
             Freed{"the about dialog's button", "TDlgAbout(A).OK.Free"},
             Freed{"the picture control", "TDlgAddImage(I).Preview.Free"},
             Freed{"the genre memo", "TDlgSelectGenre(G).CustomGenres.Free"},
         }) {
        // All four dialogs are created in every case, so each statement's cast has a live object.
        // "kept" must appear in every case, not only when the music list's panel is the one tried.
        const std::string source = std::string(R"(
var D, A, I, G: TObject;
begin
  D := TDlgMusicList.Create(False);
  A := TDlgAbout.Create(nil);
  I := TDlgAddImage.Create(False);
  G := TDlgSelectGenre.Create(False);
  try
    try
      )") + f.statement + R"(;
      Writeln('freed');
    except
      Writeln(ExceptionToString(ExceptionType, ExceptionParam));
    end;
    if TDlgMusicList(D).PanelList <> nil then Writeln('kept');
  finally
    G.Free;
    I.Free;
    A.Free;
    D.Free;
  end;
end.
)";
        const std::string out = run(source.c_str());
        EXPECT_NE(out.find("Cannot free an object the program owns"), std::string::npos)
            << f.name << ": " << out;
        EXPECT_NE(out.find("kept"), std::string::npos) << f.name << ": " << out;
    }
}

// The picture choice: a name written to ImageFileName previews that file
// when it exists; an absent one reads back empty.
TEST(DialogScripts, ImageFileNameGoesThroughThePathField) {
    // After writing a path that does not exist, ImageFileName reads back empty while
    // UseCustomImage is checked.
    EXPECT_EQ(run(R"(
var D: TDlgAddImage;
begin
  D := TDlgAddImage.Create(False);
  try
    D.ImageFileName := TestDir + '/absent.png';
    if D.ImageFileName = '' then Writeln('absent');
    if D.UseCustomImage.Checked then Writeln('custom');
  finally
    D.Free;
  end;
end.
)"),
              "absent|custom");
}

} // namespace
