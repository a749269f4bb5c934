// The settings dialog with a fake channel source: what LoadSettings shows
// and SaveSettings stores, the proxy login kept whatever the check boxes
// say, channels left alone before their list came, the global options file
// (missing, unchanged, changed, unwritable) and the highlighting choice.
#include "host/dlgsettings.h"

#include "codelib/connectsettings.h"
#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/tests/testhome.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "host/tests/hosttesting.h"
#include "host/textscriptlog.h"
#include "host/updates.h"
#include "platform/editor/qsci_p.h"
#include "platform/editor/synedit.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/font.h"
#include "platform/vcl/label.h"
#include "platform/vcl/listbox.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Settings read or written while an instance lives go to the "Application" section. The section in
// force before is restored when the instance is destroyed.
class InApplication {
public:
    InApplication() : saved_(codelib::GetSettingsSection()) {
        codelib::SetSettingsSection(QStringLiteral("Application"));
    }
    ~InApplication() { codelib::SetSettingsSection(saved_); }

private:
    QString saved_;
};

host::TChannel channel(const char* guid) {
    host::TChannel c;
    c.GUID = QString::fromLatin1(guid);
    c.Title = QStringLiteral("Лента ") + c.GUID;
    c.LastPubDate = 40300;
    return c;
}

// A file that cannot be opened reads as empty. A missing file therefore compares equal to an empty
// QByteArray.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DlgSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        // The dialog's options file is redirected into the temporary folder, so no test touches
        // the shipped one.
        options = dir.filePath(QStringLiteral("GlobalOptions.ksu"));
        host::TDlgSettings::GlobalOptionsOverride() = options;
        auto responder = std::make_unique<win::MessageBoxResponder>();
        boxes = responder.get();
        previousBoxes = win::setMessageBoxService(std::move(responder));
        // The fake source fills the list when told to.
        host::TChannelChecker::Source() = [this](host::TChannelChecker& checker) {
            // With no channels set the source never fills the list, which is how tests model a
            // list that never arrives.
            if (channels.empty()) return; // the list never comes
            // FillChannels gets a copy, so whatever it does to its argument leaves the fixture's
            // list as it was.
            host::TChannels copy = channels;
            checker.FillChannels(copy);
        };
        InApplication section;
        // The seeded state is automatic updates on, channel "a" enabled and channel "b" disabled.
        // Later tests check what saving does to it.
        codelib::XMLWriteBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), true);
        codelib::XMLWriteBool(host::ChannelSettingsPath(QStringLiteral("a")),
                              QStringLiteral("Enable"), true);
        codelib::XMLWriteBool(host::ChannelSettingsPath(QStringLiteral("b")),
                              QStringLiteral("Enable"), false);
    }
    void TearDown() override {
        host::TChannelChecker::Source() = {};
        host::TDlgSettings::GlobalOptionsOverride().clear();
        host::TDlgSettings::ApplyHighlightStyleHook() = {};
        codelib::ConnectSettings().UseProxy = false; // the other tests go straight
        codelib::ConnectSettings().UseAuth = false;
        win::setMessageBoxService(std::move(previousBoxes));
    }
    void writeOptions(const QByteArray& bytes) {
        // Opening write-only truncates the file, so each call leaves exactly the given bytes. An
        // ASSERT failure returns only from this helper.
        QFile f(options);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString options;
    host::TChannels channels;
    win::MessageBoxResponder* boxes = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
};

TEST_F(DlgSettingsTest, PagesAreChosenFromTheList) {
    host::TDlgSettings dialog(nullptr);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Настройки"));
    // The list on the left has four entries, one for each of the four pages; entry 2 names the
    // global options page.
    EXPECT_EQ(dialog.Bookmarks()->Items()->Count(), 4);
    EXPECT_EQ(dialog.Bookmarks()->Items()->Get(2), QStringLiteral("Глобальные опции сценариев"));
    EXPECT_EQ(dialog.Pages()->PageCount(), 4);
    EXPECT_EQ(dialog.Pages()->ActivePageIndex(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(dialog.Pages()->Pages(i)->TabVisible());
    // Tabs hidden as pages switched by code are: on top, in the button style.
    EXPECT_EQ(dialog.Pages()->TabPosition(), vcl::TTabPosition::tpTop);
    EXPECT_EQ(dialog.Pages()->Style(), vcl::TTabStyle::tsButtons);
    // Pages are switched only from code through SelectPage, since every tab is hidden.
    dialog.SelectPage(3);
    EXPECT_EQ(dialog.Pages()->ActivePageIndex(), 3);
}

TEST_F(DlgSettingsTest, TheOptionsEditorShowsNoGutterInTheEditorsFont) {
    writeOptions("unit GlobalOptions;\r\nbegin\r\nend.");
    host::TDlgSettings dialog(nullptr);
    dialog.LoadSettings();
    dialog.Show();
    dialog.SelectPage(2);
    // Processing events lets the shown page lay out its editor before the margins and styles are
    // read.
    QCoreApplication::processEvents();
    QsciScintilla* e = dialog.OptionsEdit()->engine();
    // Margins 0 to 4 are all zero, so nothing is drawn beside the text.
    for (int margin = 0; margin < 5; ++margin)
        EXPECT_EQ(e->marginWidth(margin), 0) << margin;
    // SCI_STYLEGETFONT writes a NUL-terminated family name into the buffer; zeroing it keeps the
    // string ended even if nothing is written.
    char family[256] = {};
    e->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT, family);
    EXPECT_EQ(QString::fromUtf8(family), editor::EditorFont().family());
    EXPECT_EQ(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 2), 10) << "comments";
}

// The program folder the build makes (the tests run beside the programs)
// holds the global options unit from the start: the page shows it without
// a note, and a script that uses it compiles.
TEST_F(DlgSettingsTest, TheShippedGlobalOptionsUnitShowsAndCompiles) {
    // Clearing the override makes GlobalOptionsFile return the path under the program folder.
    host::TDlgSettings::GlobalOptionsOverride().clear();
    const QString shipped = host::TDlgSettings::GlobalOptionsFile();
    ASSERT_EQ(shipped,
              codelib::AppPath() + QStringLiteral("modules/scripts/common/GlobalOptions.ksu"));
    ASSERT_TRUE(QFileInfo(shipped).isFile()) << shipped.toStdString();
    {
        host::TDlgSettings dialog(nullptr);
        dialog.LoadSettings();
        EXPECT_FALSE(dialog.EditorWarning()->Visible())
            << dialog.EditorWarning()->Caption().toStdString();
        EXPECT_TRUE(dialog.Editor().text().contains(QStringLiteral("unit GlobalOptions;")));
        EXPECT_TRUE(dialog.Editor().text().startsWith(QStringLiteral("// Глобальные опции")));
        EXPECT_FALSE(dialog.Editor().modified());
    }
    // The data works from the program folder, so the uses clause in the script is looked up among
    // the shipped modules.
    host::TData data(QStringList(), codelib::AppPath());
    const QString script = dir.filePath(QStringLiteral("UsesOptions.kss"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("uses GlobalOptions;\r\nvar S: WideString;\r\nbegin\r\n"
                "  if ThumbnailSize > 0 then S := AddSignature('post');\r\nend.");
    }
    host::TPSScriptEx host(data);
    host::TextScriptLog log;
    // The compile log is printed only when compiling fails, to show why.
    EXPECT_TRUE(data.CompileScript(host, script, &log)) << log.Lines().join(u'\n').toStdString();
}

// A unit that cannot be read gets a note in Russian throughout: the
// system's reason as well as the program's words (only the path is as the
// file system has it).
TEST_F(DlgSettingsTest, TheNoteOnAnUnreadableUnitReadsInRussian) {
    struct Case {
        const char* name;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"missing", [this] { QFile::remove(options); },
         QStringLiteral("Нет такого файла или папки")},
        {"a folder in its place", [this] { QDir().mkpath(options); },
         QStringLiteral("Это не обычный файл")},
    };
    for (const Case& c : cases) {
        // Each case sets up its own reason for the open to fail before a fresh dialog loads.
        c.make();
        host::TDlgSettings dialog(nullptr);
        dialog.LoadSettings();
        ASSERT_TRUE(dialog.EditorWarning()->Visible()) << c.name;
        const QString note = dialog.EditorWarning()->Caption();
        EXPECT_EQ(note,
                  QStringLiteral("Файл глобальных опций не загружен: Не удаётся открыть файл \"") +
                      options + QStringLiteral("\". ") + c.reason)
            << c.name;
        QString words = note;
        // Only the path may contain Latin letters. Once it is cut out, a single Latin letter would
        // mean an untranslated word in the note.
        words.remove(options);
        EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << c.name << ": " << note.toStdString();
        // This removes the folder the second case makes, so each case starts from nothing.
        QDir(options).removeRecursively();
    }
}

TEST_F(DlgSettingsTest, ProxyValuesRoundTripAndTheLoginSurvivesAuthorisationOff) {
    writeOptions("unit GlobalOptions;");
    codelib::TConnectSettings& connect = codelib::ConnectSettings();
    connect.UseProxy = true;
    connect.Server = "proxy.example";
    connect.Port = "3128";
    connect.UseAuth = false;
    connect.Login = "user";
    // Authorisation is off, yet a login and password are set; the dialog must carry them through
    // unchanged.
    connect.SetPassRequest(false);
    connect.PassWord = "secret";
    {
        host::TDlgSettings dialog(nullptr);
        dialog.LoadSettings();
        EXPECT_TRUE(dialog.UseProxy()->Checked());
        EXPECT_EQ(dialog.Server()->Text(), QStringLiteral("proxy.example"));
        EXPECT_EQ(dialog.Login()->Text(), QStringLiteral("user"));
        EXPECT_EQ(dialog.PassWord()->Text(), QStringLiteral("secret"));
        EXPECT_EQ(dialog.PassWord()->PasswordChar(), QLatin1Char('*'));
        dialog.ShowPassWord()->SetChecked(true);
        // SetChecked alone does not run the handler; the click does, and it shows the password in
        // clear text.
        dialog.ShowPassWord()->Click();
        EXPECT_EQ(dialog.PassWord()->PasswordChar(), QChar());
        EXPECT_TRUE(dialog.SaveSettings());
    }
    // Saving with authorisation off still keeps the login and the password.
    EXPECT_EQ(connect.Login, "user");
    EXPECT_EQ(connect.PassWord, "secret");
    EXPECT_FALSE(connect.PassRequest());
    InApplication section;
    // The show-password choice is stored under Settings\Connect in the application section.
    EXPECT_TRUE(codelib::XMLReadBool(QStringLiteral("Settings\\Connect"),
                                     QStringLiteral("ShowPassWord"), false));

    // A login cp1251 cannot hold is refused, not stored as "?".
    host::TDlgSettings dialog(nullptr);
    dialog.LoadSettings();
    // These characters have no cp1251 form. The test expects the dialog to refuse them with one
    // message box.
    dialog.Login()->SetText(QStringLiteral("用户"));
    EXPECT_FALSE(dialog.ValidateProxy());
    ASSERT_EQ(boxes->requests().size(), 1u);
    // Saving after the refusal leaves the stored login as it was.
    dialog.SaveSettings();
    EXPECT_EQ(connect.Login, "user");
    dialog.Login()->SetText(QStringLiteral("Пользователь"));
    // Cyrillic fits cp1251, so this login passes.
    EXPECT_TRUE(dialog.ValidateProxy());
}

TEST_F(DlgSettingsTest, ChannelsAreSavedOnlyOnceTheirListCame) {
    writeOptions("x");
    {
        // The list never comes: OK leaves the channels and the automatic
        // check as they were.
        host::TDlgSettings dialog(nullptr);
        dialog.LoadSettings();
        // The source had no channels, so the list never filled.
        EXPECT_FALSE(dialog.Channels()->Filled());
        dialog.SaveSettings();
        InApplication section;
        EXPECT_TRUE(codelib::XMLReadBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"),
                                         false));
        // Both the automatic-update flag and the channel flags keep their seeded values.
        EXPECT_TRUE(host::ChannelEnabled(QStringLiteral("a")));
    }
    channels = {channel("a"), channel("b")};
    host::TDlgSettings dialog(nullptr);
    dialog.LoadSettings();
    host::TChannelChecker& list = *dialog.Channels();
    ASSERT_EQ(list.RootNodeCount(), 2u);
    vtree::PVirtualNode a = list.GetFirstChild({});
    vtree::PVirtualNode b = list.GetNextSibling(a);
    // The check boxes come from the stored flags: "a" enabled, "b" disabled.
    EXPECT_TRUE(list.Checked(a));
    EXPECT_FALSE(list.Checked(b));
    dialog.ChannelChange(list.Channel(a));
    list.SetChecked(a, false);
    dialog.SaveSettings();
    InApplication section;
    // With "a" unchecked no channel is checked, and saving stores automatic updates as off.
    EXPECT_FALSE(
        codelib::XMLReadBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), true));
    list.SetChecked(b, true);
    dialog.SaveSettings();
    // Checking "b" turns automatic updates back on, so the flag follows whether any channel is
    // checked.
    EXPECT_TRUE(
        codelib::XMLReadBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), false));
    EXPECT_TRUE(host::ChannelEnabled(QStringLiteral("b")));
    EXPECT_FALSE(host::ChannelEnabled(QStringLiteral("a")));
}

TEST_F(DlgSettingsTest, TheGlobalOptionsFile) {
    struct Case {
        const char* name;
        bool exists;
        bool edit;
        bool unwritable;
        QByteArray after; // the file's bytes after OK (empty: none)
        bool saved;
    };
    // The comment part is non-ASCII bytes in cp1251. Loading must show it as Cyrillic text, and an
    // unchanged save must leave these exact bytes.
    const QByteArray cp1251 = "unit GlobalOptions; // \xCF\xF0\xE8\xE2\xE5\xF2";
    const Case cases[] = {
        {"unchanged is not rewritten", true, false, false, cp1251, true},
        {"changed is written as UTF-8 with a mark", true, true, false,
         "\xEF\xBB\xBF"
         "changed \xD0\x9F",
         true},
        {"missing opens with a warning", false, false, false, QByteArray(), true},
        {"missing and typed in is created", false, true, false,
         "\xEF\xBB\xBF"
         "changed \xD0\x9F",
         true},
        {"unwritable is reported", true, true, true, cp1251, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(options);
        // The file is removed before every case and written back only for the cases where it
        // should exist.
        if (c.exists) writeOptions(cp1251);
        host::TDlgSettings dialog(nullptr);
        dialog.LoadSettings();
        EXPECT_EQ(dialog.EditorWarning()->Visible(), !c.exists);
        if (c.exists) {
            EXPECT_EQ(dialog.Editor().text(), QStringLiteral("unit GlobalOptions; // Привет"));
        }
        // Checking this box gives each case one ordinary setting to prove it is saved whether or
        // not the file is.
        dialog.MinimizeToTray()->SetChecked(true);
        if (c.edit) {
            dialog.Editor().setText(QStringLiteral("changed П"));
            dialog.Editor().setModified(true);
        }
        // A read-only file makes the write fail: SaveSettings returns false and shows one message
        // box.
        if (c.unwritable) QFile::setPermissions(options, QFile::ReadOwner);
        const size_t before = boxes->requests().size();
        EXPECT_EQ(dialog.SaveSettings(), c.saved);
        EXPECT_EQ(boxes->requests().size(), before + (c.saved ? 0 : 1));
        // Write permission is given back so the next case can remove the file and the temporary
        // folder can be cleaned up.
        if (c.unwritable) QFile::setPermissions(options, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readAll(options), c.after);
        // The other settings are saved whatever became of the file.
        InApplication section;
        EXPECT_TRUE(codelib::XMLReadBool(QStringLiteral("Settings"),
                                         QStringLiteral("MinimizeToTray"), false));
        // The setting is cleared so the next case's check proves a fresh save.
        codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("MinimizeToTray"), false);
    }
}

TEST_F(DlgSettingsTest, TypedOptionsMakeTheFolderTheyGoIn) {
    // A program folder without its shared-units folder yet.
    options = dir.filePath(QStringLiteral("modules/scripts/common/GlobalOptions.ksu"));
    host::TDlgSettings::GlobalOptionsOverride() = options;
    host::TDlgSettings dialog(nullptr);
    dialog.LoadSettings();
    EXPECT_TRUE(dialog.EditorWarning()->Visible());
    dialog.Editor().setText(QStringLiteral("unit GlobalOptions;"));
    dialog.Editor().setModified(true);
    const size_t before = boxes->requests().size();
    // The missing folders are created on save with no message, and the file is written with a
    // UTF-8 byte-order mark.
    EXPECT_TRUE(dialog.SaveSettings());
    EXPECT_EQ(boxes->requests().size(), before);
    EXPECT_EQ(readAll(options), QByteArray("\xEF\xBB\xBF"
                                           "unit GlobalOptions;"));
}

TEST_F(DlgSettingsTest, HighlightingIsAppliedOnlyAfterOK) {
    writeOptions("x");
    int applied = 0;
    // The hook counts how often the style is applied, instead of restyling real editors.
    host::TDlgSettings::ApplyHighlightStyleHook() = [&] { ++applied; };
    {
        InApplication section;
        codelib::XMLWriteBool(QStringLiteral("Settings"), QStringLiteral("OldHighlightStyle"),
                              false);
    }
    {
        host::TDlgSettings dialog(nullptr);
        dialog.LoadSettings();
        EXPECT_TRUE(dialog.HighlightNew()->Checked());
        dialog.HighlightOld()->SetChecked(true);
        // The click runs the radio button's handler. Leaving the scope without SaveSettings acts
        // as Cancel, so neither the setting nor the style may change.
        dialog.HighlightOld()->Click();
        // Cancel: nothing is saved or applied.
    }
    EXPECT_EQ(applied, 0);
    InApplication section;
    EXPECT_FALSE(codelib::XMLReadBool(QStringLiteral("Settings"),
                                      QStringLiteral("OldHighlightStyle"), true));
    host::TDlgSettings dialog(nullptr);
    dialog.LoadSettings();
    // SetChecked is enough here; saving applies the style once and stores the choice.
    dialog.HighlightOld()->SetChecked(true);
    dialog.SaveSettings();
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(codelib::XMLReadBool(QStringLiteral("Settings"),
                                     QStringLiteral("OldHighlightStyle"), false));
}

} // namespace

// The global options page from top to bottom: the bold "Внимание!", the
// warning, the red note about a file that could not be read, then the
// editor; none covers another, and the note shows its whole text however
// many lines it takes.
TEST_F(DlgSettingsTest, TheGlobalOptionsPageStacksItsPartsInOrder) {
    // A missing file makes the red note visible, which gives the page four visible parts.
    QFile::remove(options);
    host::TDlgSettings dialog(nullptr);
    // Fixed bounds give the page a known width for the labels to wrap in.
    dialog.SetBounds(0, 0, 760, 500);
    dialog.LoadSettings();
    ASSERT_TRUE(dialog.EditorWarning()->Visible());
    vcl::TTabSheet* page = dialog.Pages()->Pages(2);
    std::vector<vcl::TControl*> parts;
    // Only visible controls are gathered, then sorted by their top edge, so the order checked is
    // the order on screen.
    for (int i = 0; i < page->ControlCount(); ++i)
        if (page->Controls(i)->Visible()) parts.push_back(page->Controls(i));
    std::sort(parts.begin(), parts.end(),
              [](vcl::TControl* a, vcl::TControl* b) { return a->Top() < b->Top(); });
    ASSERT_EQ(parts.size(), 4u);
    const auto caption = [](vcl::TControl* c) {
        auto* l = dynamic_cast<vcl::TLabel*>(c);
        return l ? l->Caption() : QStringLiteral("(editor)");
    };
    EXPECT_EQ(caption(parts[0]), QStringLiteral("Внимание!"));
    EXPECT_TRUE(caption(parts[1]).startsWith(QStringLiteral("Ниже представлен исходный код")))
        << caption(parts[1]).toStdString();
    EXPECT_EQ(parts[2], dialog.EditorWarning());
    EXPECT_EQ(parts[3], static_cast<vcl::TControl*>(dialog.OptionsEdit()));
    // Each part must start at or below the bottom of the one above it, so no two overlap.
    for (size_t i = 1; i < parts.size(); ++i)
        EXPECT_GE(parts[i]->Top(), parts[i - 1]->Top() + parts[i - 1]->Height())
            << caption(parts[i]).toStdString();
    // The note's text (the file's path and the reason) fits in its height.
    const QFontMetrics fm(dialog.EditorWarning()->Font()->toQFont());
    // Word-wrapping the caption within the label's width, with a 10000-pixel limit that never
    // binds, gives the height the whole text needs.
    const QRect needed = fm.boundingRect(QRect(0, 0, dialog.EditorWarning()->Width(), 10000),
                                         Qt::TextWordWrap, dialog.EditorWarning()->Caption());
    EXPECT_GE(dialog.EditorWarning()->Height(), needed.height());
}

TEST_F(DlgSettingsTest, TheOptionsEditorFillsThePageBelowTheNote) {
    QFile::remove(options);
    host::TDlgSettings dialog(nullptr);
    dialog.LoadSettings(); // the note gets its text before the page is laid out
    dialog.Show();
    // The page is made active after the window is shown, and processing events lays it out.
    dialog.Pages()->SetActivePageIndex(2);
    QCoreApplication::processEvents();
    vcl::TLabel* note = dialog.EditorWarning();
    vcl::TControl* edit = dialog.OptionsEdit();
    const int line = QFontMetrics(note->Font()->toQFont()).height();
    EXPECT_LE(note->Height(), 3 * line); // a path and a reason: two lines, not a column
    // The editor starts exactly at the note's bottom edge, with no gap.
    EXPECT_EQ(edit->Top(), note->Top() + note->Height());
    // The editor takes more than half of its parent's client height, filling what the note leaves.
    EXPECT_GT(edit->Height(), edit->Parent()->ClientHeight() / 2);
    dialog.Hide();
}
