// A settings page as a catalogue script builds it (hidden tabs switched by
// code, a tree of sections, a status bar) with the program's balloon
// pointing at the tree. The screen's picture is saved in the build folder
// as settings_balloon.png and must show the balloon's body where its
// window is.

#include "scriptrunner.h"

#include "codelib/balloonhint.h"
#include "host/appservices.h"

#include "platform/pascal/psplugin.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QImage screen() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->grabWindow(0).toImage() : QImage();
}

// SaveScreen(FileName): the screen's picture as a PNG file.
class ScreenPlugin final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TestScreen"; }
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("procedure SaveScreen(const FileName: WideString)");
    }
    void ExecImport(pascal::Executor& exec) override {
        exec.registerRoutine("SaveScreen", [](pascal::NativeCall& c) {
            const std::u16string_view name = c.wstrArg(0);
            screen().save(QString::fromUtf16(name.data(), qsizetype(name.size())), "PNG");
        });
    }
};

TEST(BalloonScreenshot, TheSettingsPageShowsTheBalloon) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<ScreenPlugin>());
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  F: TForm;
  PC: TPageControl;
  General, Sections: TTabSheet;
  Tree: TTreeView;
  Bar: TStatusBar;
  Root: TTreeNode;

function NewSheet(const Caption: WideString): TTabSheet;
begin
  Result := TTabSheet.Create(F);
  Result.Caption := Caption;
  Result.PageControl := PC;
  Result.TabVisible := False;
end;

begin
  F := TForm.Create(nil);
  F.Caption := 'Настройки';
  F.SetBounds(40, 40, 420, 300);
  PC := TPageControl.Create(F);
  PC.Parent := F;
  PC.Align := alClient;
  General := NewSheet('Общие');
  Sections := NewSheet('Разделы');
  Tree := TTreeView.Create(F);
  Tree.Parent := Sections;
  Tree.Align := alClient;
  Root := Tree.Items.Add(nil, 'Раздачи');
  Tree.Items.AddChild(Root, 'Фильмы');
  Tree.Items.AddChild(Root, 'Музыка');
  Tree.Items.Add(nil, 'Форумы');
  Tree.FullExpand;
  Bar := TStatusBar.Create(F);
  Bar.Parent := F;
  Bar.Panels.Add.Text := 'Вкладки скрыты';
  F.Show;
  PC.ActivePage := Sections;
  Application.ProcessMessages;
  Balloon.ActivateHint(Tree, 'Разделы', 'Выберите раздел, куда пойдёт раздача', 0);
  Application.ProcessMessages;
  if Balloon.Active then Writeln('balloon');
  SaveScreen('settings_balloon.png');
  F.Free;
end.
)",
                                                          std::move(extra));
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, QStringList{QStringLiteral("balloon")});

    const QImage shot(QStringLiteral("settings_balloon.png"));
    ASSERT_FALSE(shot.isNull());
    codelib::TBalloonHint* b = host::SharedBalloon();
    ASSERT_NE(b, nullptr);
    QWidget* w = b->Window()->widget();
    ASSERT_NE(w, nullptr);
    // Points of the balloon's body (left of its text), in its own and in
    // screen coordinates, look the same on the screen as in its own picture.
    const QImage own = w->grab().toImage();
    ASSERT_GT(w->width(), 40);
    int same = 0;
    for (int y = b->Window()->BodyTop() + 4; y < w->height() - 8; y += 3) {
        const QPoint inside(6, y);
        const QPoint onScreen = w->mapToGlobal(inside);
        ASSERT_TRUE(shot.rect().contains(onScreen)) << onScreen.x() << "," << onScreen.y();
        if (shot.pixelColor(onScreen).rgb() == own.pixelColor(inside).rgb())
            ++same;
        else
            ADD_FAILURE() << "at " << y;
    }
    EXPECT_GT(same, 2);
    delete b;
}

} // namespace
