// The log control: its lines and kinds, the critical-message event, copy
// and save through the clipboard and file-dialog doubles, and double clicks
// that run a line's callback or open the resolved unit in a fake editor.

#include "hosttesting.h"

#include "codelib/settings.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "host/scriptlogcontrol.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/form.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/clipboardservice.h"
#include "platform/win/filedialogdouble.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using host::TMessageType;
using vtree::PVirtualNode;

namespace {

// Runs several passes of event processing, so that events posted while earlier ones are handled
// (paint, focus, menu) also run before a check.
void pump() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Records the settings section current while the dialog shows.
class RecordingDialogs final : public win::FileDialogDouble {
public:
    // Records the settings section current at each dialog, then answers from the base double's
    // queued answers.
    win::FileDialogAnswer runFileDialog(const win::FileDialogRequest& request) override {
        sections << codelib::GetSettingsSection();
        return win::FileDialogDouble::runFileDialog(request);
    }
    QStringList sections;
};

class ScriptLogTest : public ::testing::Test {
protected:
    // The clipboard and file-dialog doubles are installed before the form and the log are made.
    // The raw pointers kept here stay usable while the services own the doubles.
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        auto clip = std::make_unique<win::ClipboardDouble>();
        clipboard = clip.get();
        win::ClipboardService::install(std::move(clip));
        auto d = std::make_unique<RecordingDialogs>();
        dialogs = d.get();
        // The service that was installed before is kept and put back in TearDown.
        previousDialogs = win::setFileDialogService(std::move(d));
        form = new vcl::TForm(nullptr);
        form->SetBounds(50, 50, 500, 300);
        images = new vcl::TCustomImageList(form);
        // Eight pictures, picture i filled with the grey i * 30 so that a
        // probe tells them apart.
        for (int i = 0; i < 8; ++i) {
            QImage img(16, 16, QImage::Format_ARGB32);
            // i * 30 gives greys 0, 30, …, 210, all within 0–255, so each picture has its own
            // colour.
            img.fill(QColor(i * 30, i * 30, i * 30));
            images->addImage(img);
        }
        log = new host::TScriptLog(form, images);
        log->SetBounds(0, 0, 480, 200);
        log->SetParent(form);
        // The handler checks the sender and counts calls; tests reset critical before each case.
        log->OnCriticalMessageAdded = rtl::TNotifyEvent([this](rtl::TObject* sender) {
            EXPECT_EQ(sender, log);
            ++critical;
        });
    }
    void TearDown() override {
        // The form is freed first, then the clipboard double is removed and the previous dialog
        // service is restored.
        rtl::FreeAndNil(form);
        win::ClipboardService::install(nullptr);
        win::setFileDialogService(std::move(previousDialogs));
    }
    void show() {
        form->Show();
        pump();
        log->SetFocus();
        pump();
    }
    // Nodes are collected in tree order, so index i is row i.
    std::vector<PVirtualNode> nodes() const {
        std::vector<PVirtualNode> out;
        for (PVirtualNode n = log->GetFirst(); n; n = log->GetNext(n))
            out.push_back(n);
        return out;
    }
    QString clipboardText() const {
        auto it = clipboard->store.find(win::CF_UNICODETEXT);
        if (it == clipboard->store.end()) return QStringLiteral("<none>");
        // The stored bytes hold UTF-16 followed by a two-byte terminator; size / 2 - 1 is the
        // character count without it. For example, "k\0\0\0" is 4 bytes and gives 1 character.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(it->second.constData()),
                                  it->second.size() / 2 - 1);
    }
    // Rows are taken as 18 pixels high, and the y is a row's middle: row 2 gives 45.
    static int rowY(int row) { return row * 18 + 9; }

    win::ClipboardDouble* clipboard = nullptr;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<win::FileDialogService> previousDialogs;
    vcl::TForm* form = nullptr;
    vcl::TCustomImageList* images = nullptr;
    host::TScriptLog* log = nullptr;
    int critical = 0;
};

} // namespace

TEST_F(ScriptLogTest, UserLinesShowTheirKindAndRaiseTheEventForErrorsAndWarnings) {
    struct Case {
        const char* name;
        TMessageType kind;
        bool critical;
        int picture; // -1: none
        const char* saved;
    };
    // Picture index by kind: none draws no picture, error 6, info 5, warning 7. The saved text
    // pads the kind name to nine characters before the message.
    const Case cases[] = {
        {"none", TMessageType::mtNone, false, -1, "         text"},
        {"error", TMessageType::mtError, true, 6, "Error    text"},
        {"info", TMessageType::mtInfo, false, 5, "Info     text"},
        {"warning", TMessageType::mtWarning, true, 7, "Waring   text"},
    };
    show();
    for (const Case& c : cases) {
        log->Clear();
        critical = 0;
        log->AddMessage(c.kind, QStringLiteral("text"));
        // Only error and warning lines raise the event, once per line.
        EXPECT_EQ(critical, c.critical ? 1 : 0) << c.name;
        EXPECT_EQ(log->CollectLines(false), QStringList{QString::fromUtf8(c.saved)}) << c.name;
        pump();
        // No indent, the 4-pixel margin, then the picture.
        const QImage shot = log->widget()->grab().toImage();
        // x = 10 lies past the 4-pixel margin and inside the 16-pixel picture.
        const QColor probe(shot.pixel(10, rowY(0)));
        vtree::THitInfo hit;
        log->GetHitTestInfoAt(10, rowY(0), true, hit);
        if (c.picture < 0) {
            // No picture: the text starts right after the margin.
            EXPECT_TRUE(hit.HitPositions.has(vtree::THitPosition::hiOnItemLabel)) << c.name;
        } else {
            EXPECT_TRUE(hit.HitPositions.has(vtree::THitPosition::hiOnNormalIcon)) << c.name;
            EXPECT_EQ(probe, QColor(c.picture * 30, c.picture * 30, c.picture * 30)) << c.name;
        }
    }
}

TEST_F(ScriptLogTest, CompilerMessagesNameTheResolvedUnitAndOnlyErrorsAreCritical) {
    hosttest::ProgramFolder program;
    host::TData data(QStringList{}, program.path());
    const QString unit =
        program.write(QStringLiteral("modules/scripts/resources/A/Options.ksu"),
                      "unit Options;\nfunction F: Integer;\nbegin\nend;\nprocedure P; begin "
                      "Missing; end;\nend.");
    const QString script = program.write(QStringLiteral("modules/scripts/resources/A/Post.kss"),
                                         "uses Options; begin end.");
    host::TPSScriptEx h(data);
    // The unit yields both a warning and an error, so compiling fails and the host holds two
    // messages.
    EXPECT_FALSE(data.CompileScript(h, script, nullptr));
    log->AddCompilerMessages(h);
    const QStringList lines = log->CollectLines(false);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    // A compiler warning is logged with the kind Info, and the compiler's own kind appears in
    // brackets; the position is row:column in the unit, not in the script.
    EXPECT_EQ(lines[0],
              QStringLiteral("Info     [Warning] Options.ksu (2:10): Return value of function 'F' "
                             "might be undefined"));
    EXPECT_EQ(lines[1], QStringLiteral("Error    [Error] Options.ksu (5:20): Unknown identifier "
                                       "'Missing'"));
    EXPECT_EQ(critical, 1); // the warning is an info line
    const host::TLogLine* error = log->Line(nodes()[1]);
    // A compiler line keeps both the unit the message came from and the script that was being
    // compiled.
    EXPECT_EQ(error->UnitFile, unit);
    EXPECT_EQ(error->ScriptFile, script);
    EXPECT_FALSE(error->IsUserMessage);
    EXPECT_EQ(error->MsgType, QStringLiteral("Error"));
}

TEST_F(ScriptLogTest, CopyTakesTheSelectedLinesAndLeavesTheClipboardAloneWithoutThem) {
    log->AddMessage(TMessageType::mtError, QStringLiteral("first"));
    log->AddMessage(TMessageType::mtInfo, QStringLiteral("second"));
    log->AddMessage(TMessageType::mtNone, QStringLiteral("third  \r\n "));
    show();
    // The clipboard is filled beforehand with "k" and a terminator, so a copy that writes anything
    // shows up.
    clipboard->store[win::CF_UNICODETEXT] = QByteArray("k\0\0\0", 4); // "k" held before

    // Nothing selected: the menu's entry is disabled, Ctrl+C does nothing.
    log->Menu()->Popup(0, 0);
    // The copy entry is enabled only while lines are selected; saving stays enabled with none.
    EXPECT_FALSE(log->CopyItem()->Enabled());
    EXPECT_TRUE(log->SaveItem()->Enabled());
    // The popup is closed so that the following key reaches the log.
    if (QMenu* m = log->Menu()->shownMenu()) m->close();
    QTest::keyClick(log->widget(), Qt::Key_C, Qt::ControlModifier);
    pump();
    EXPECT_EQ(clipboardText(), QStringLiteral("k"));

    // Rows 1 and 3 (ctrl-click): joined with CR LF, trailing blanks cut.
    QTest::mouseClick(log->widget(), Qt::LeftButton, {}, QPoint(100, rowY(0)));
    // Holding Ctrl keeps row 0 selected and adds row 2.
    QTest::mouseClick(log->widget(), Qt::LeftButton, Qt::ControlModifier, QPoint(100, rowY(2)));
    pump();
    EXPECT_TRUE(log->CopyItem()->Enabled());
    QTest::keyClick(log->widget(), Qt::Key_C, Qt::ControlModifier);
    pump();
    // The third line's trailing blanks and line break are cut, lines are joined by CR LF, and no
    // CR LF follows the last line.
    EXPECT_EQ(clipboardText(), QStringLiteral("Error    first\r\n         third"));

    // A copy entry left enabled by an earlier selection does not copy once
    // the selection is gone.
    log->ClearSelection();
    // The store is emptied so that a copy writing even empty text would show.
    clipboard->store.clear();
    QTest::keyClick(log->widget(), Qt::Key_C, Qt::ControlModifier);
    pump();
    EXPECT_EQ(clipboardText(), QStringLiteral("<none>"));
}

TEST_F(ScriptLogTest, SaveWritesEveryLineAsUtf16WithCrLfInTheApplicationSection) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/run.log");
    // A non-empty section is set so the test can show that the dialog runs in the application
    // section and that this section comes back afterwards.
    codelib::SetSettingsSection(QStringLiteral("Scripts\\Test"));
    log->AddMessage(TMessageType::mtNone, QStringLiteral("ничего"));
    log->AddMessage(TMessageType::mtWarning, QStringLiteral("осторожно"));
    show();

    // The first dialog, opened by Ctrl+S, is cancelled.
    dialogs->queueCancel();
    QTest::keyClick(log->widget(), Qt::Key_S, Qt::ControlModifier); // Ctrl+S
    pump();
    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    EXPECT_FALSE(QFile::exists(file)); // cancelled: nothing written

    dialogs->queueFiles({file});
    // SaveToFile opens the same dialog directly and returns true once the file is written.
    EXPECT_TRUE(log->SaveToFile());
    ASSERT_EQ(dialogs->fileRequests.size(), 2);
    const win::FileDialogRequest& r = dialogs->fileRequests[1];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.nameFilters, QStringList{QStringLiteral("Лог-файлы (*.log)")});
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("log"));
    EXPECT_EQ(dialogs->sections, (QStringList{QString(), QString()})); // "Application"
    EXPECT_EQ(codelib::GetSettingsSection(), QStringLiteral("Scripts\\Test"));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString expected = QStringLiteral("         ничего\r\nWaring   осторожно\r\n");
    // The file is a UTF-16 byte-order mark followed by the text, with every line ending in CR LF,
    // the last one included.
    EXPECT_EQ(f.readAll(),
              QByteArray("\xFF\xFE") +
                  QByteArray(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2));
    // The folder is remembered in the application's section.
    codelib::SetSettingsSection(QString());
    EXPECT_EQ(codelib::XMLReadStr(QStringLiteral("History"), QStringLiteral("SaveLogPath"), {}),
              dir.path() + u'/');
}

TEST_F(ScriptLogTest, DoubleClicksRunTheCallbackOrOpenTheUnit) {
    hosttest::ProgramFolder program;
    host::TData data(QStringList{}, program.path());
    const QString unit = program.write(QStringLiteral("modules/scripts/resources/B/Options.ksu"),
                                       "unit Options;\nprocedure P; begin Missing; end;\nend.");
    const QString script = program.write(QStringLiteral("modules/scripts/resources/B/User.kss"),
                                         "uses Options; begin end.");
    host::TPSScriptEx h(data);
    EXPECT_FALSE(data.CompileScript(h, script, nullptr));

    QStringList opened;
    // The hook records the file, the owning script and the row:column it was asked to open.
    log->OpenInEditor = [&](const QString& f, const QString& owner, int row, int col) {
        opened << QStringLiteral("%1 %2 %3:%4").arg(f, owner).arg(row).arg(col);
    };
    int clicks = 0;
    // Only this line carries a callback; a double click on it runs the callback with the log as
    // sender.
    log->AddMessage(TMessageType::mtInfo, QStringLiteral("clickable"),
                    rtl::TNotifyEvent([&](rtl::TObject* sender) {
                        EXPECT_EQ(sender, log);
                        ++clicks;
                    }));
    log->AddMessage(TMessageType::mtInfo, QStringLiteral("plain"));
    // Adds the compiler's single error as row 2.
    log->AddCompilerMessages(h);
    show();
    struct Case {
        const char* name;
        int row;
        int clicks;
        QStringList opened;
    };
    const Case cases[] = {
        {"callback", 0, 1, {}},
        {"user line without callback", 1, 0, {}},
        {"compiler line", 2, 0, {unit + u' ' + script + QStringLiteral(" 2:20")}},
        {"below the lines", 6, 0, {}},
    };
    for (const Case& c : cases) {
        clicks = 0;
        opened.clear();
        // Row 6 lies below the three lines, so a double click there neither runs a callback nor
        // opens anything.
        QTest::mouseDClick(log->widget(), Qt::LeftButton, {}, QPoint(100, rowY(c.row)));
        pump();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(opened, c.opened) << c.name;
    }
}
