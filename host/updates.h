#pragma once
// The update check: the automatic check at start-up, the channel checklist
// of the settings dialog and the update dialog, each over a worker thread
// that fetches and parses (updatesformat.h) and hands its results to the
// user-interface thread, where alone the settings store and the trees are
// touched. A tree that goes while its loader runs detaches from it first.

#include "codelib/connectsettings.h"
#include "host/animation.h"
#include "host/basicform.h"
#include "host/updatesformat.h"
#include "platform/rtl/thread.h"

#include <functional>
#include <optional>

namespace html {
class THTMLViewer;
}
namespace vcl {
class TButton;
class TPanel;
class TSplitter;
} // namespace vcl

namespace host {

class TChannelChecker;
class TUpdateViewer;

// The settings of one channel, in section "Application".
QString ChannelSettingsPath(const QString& guid);
bool ChannelEnabled(const QString& guid);
int32_t ChannelLastUpdate(const QString& guid, int32_t def);

// The worker threads of the update check: each takes a copy of the server
// and of the proxy setting on the user-interface thread when it is made.
class TUpdatesWorker : public rtl::TThread {
    KS_RTL_CLASS(TUpdatesWorker, "TUpdatesWorker", rtl::TThread)
public:
    TUpdatesWorker();
    ~TUpdatesWorker() override;
    // Update threads still alive in the process (tests wait for 0).
    static int Running();

protected:
    HttpSetup Setup() const;
    UpdateServer server_;
    codelib::TConnectSnapshot proxy_;
};

// Where the automatic check reports: a log line (clickable: a click opens
// the update dialog) and the pop-up notice.
struct UpdateCheckSink {
    std::function<void(const QString& text, bool clickable)> Log;
    std::function<void()> ShowNotice;
};

class TCheckForUpdatesThread : public TUpdatesWorker {
    KS_RTL_CLASS(TCheckForUpdatesThread, "TCheckForUpdatesThread", TUpdatesWorker)
public:
    explicit TCheckForUpdatesThread(UpdateCheckSink sink);

    TChannels Channels;
    QString ErrorText;
    int Index = 0;
    bool Found = false;

protected:
    void Execute() override;

private:
    void ReportResult(bool loaded);
    UpdateCheckSink sink_;
};

// In section "Application": when "UseAutoUpdates" under "Update" is on
// (default), starts the automatic check, which frees itself when done.
void StartUpdateCheck(UpdateCheckSink sink);

class TMain;
// The program's start-up check: info lines in the main window's log (the
// news line opens the update dialog on a click) and the notice "UPDATE"
// (3 s, at most 128 x 128, a click opens the dialog too).
void StartMainUpdateCheck(TMain& main);
// ActCheckUpdates: the update dialog with the application as owner.
void ShowUpdateDialog();

inline const QString kUpdatesFound = QStringLiteral(
    "На сайте программы найдены обновления. Щелкните по этой строке для просмотра подробностей...");
inline const QString kNoUpdatesOnSite =
    QStringLiteral("На сайте программы обновлений не обнаружено");
inline const QString kLoadingCaption = QStringLiteral("Пожалуйста, подождите, идёт загрузка...");

class TChannelLoader : public TUpdatesWorker {
    KS_RTL_CLASS(TChannelLoader, "TChannelLoader", TUpdatesWorker)
public:
    explicit TChannelLoader(TChannelChecker* checker);
    TChannelChecker* Checker = nullptr; // cleared when the checker goes
    TChannels Channels;
    QString ErrorText;
    bool Loaded = false;

protected:
    void Execute() override;
};

// Where the checklist gets its channels from: a loader thread, or a test's
// fake that calls FillChannels or ShowText itself.
using ChannelSource = std::function<void(TChannelChecker& checker)>;

class TChannelChecker : public TAnimatedStringTree {
    KS_RTL_CLASS(TChannelChecker, "TChannelChecker", TAnimatedStringTree)
public:
    explicit TChannelChecker(rtl::TComponent* owner);
    ~TChannelChecker() override;

    void Start();
    void FillChannels(TChannels& channels);
    void SaveChannels();
    // True once FillChannels has run (the list came).
    bool Filled() const noexcept { return filled_; }
    const TChannel* Channel(vtree::PVirtualNode node) const;
    // The source Start uses; unset: a TChannelLoader.
    static ChannelSource& Source();

    TChannelLoader* Loader = nullptr;

private:
    bool filled_ = false;
};

// A node of the update viewer: a channel (top level) or a group or item.
struct TUpdateNode {
    bool IsChannel = false;
    TChannel Channel;
    TUpdateItem Item; // without its children
};

// One channel's feed as the loader got it.
struct TLoadedFeed {
    bool HasDocument = false;
    TUpdateItems Items;
};

class TUpdatesLoader : public TUpdatesWorker {
    KS_RTL_CLASS(TUpdatesLoader, "TUpdatesLoader", TUpdatesWorker)
public:
    explicit TUpdatesLoader(TUpdateViewer* viewer);
    TUpdateViewer* Viewer = nullptr; // cleared when the viewer goes
    TChannels Channels;
    std::vector<std::optional<TLoadedFeed>> Streams; // one slot per channel
    QString ErrorText;
    int Index = 0;
    bool Loaded = false;

protected:
    void Execute() override;
};

class TUpdateViewer : public TAnimatedStringTree {
    KS_RTL_CLASS(TUpdateViewer, "TUpdateViewer", TAnimatedStringTree)
public:
    explicit TUpdateViewer(rtl::TComponent* owner);
    ~TUpdateViewer() override;

    void Start();
    // Adds the channels with a feed and their groups and items; stores each
    // shown channel's "LastUpdateDate" (the user can now see its news).
    void FillUpdates(std::vector<std::optional<TLoadedFeed>>& streams, TChannels& channels);
    const TUpdateNode* Node(vtree::PVirtualNode node) const;

    TUpdatesLoader* Loader = nullptr;

private:
    void addItems(vtree::PVirtualNode parent, const TUpdateItems& items);
};

// The info pages' link: "Перейти..." to an http(s) address, the
// "Отсутствует" mark for an empty one, and the address as plain text
// (escaped, no link) for any other.
QString UpdateLink(const QString& url);
// Whether a link target may go to the shell: an absolute http(s) URL.
bool IsWebLink(const QString& url);
// HTML with every link that is no http(s) address turned into plain text.
QString SafeDescription(const QString& html);
// The info pages of the update dialog (values escaped, descriptions made
// safe).
QString ChannelInfoPage(const QString& templ, const TChannel& channel);
QString ItemInfoPage(const QString& templ, const TUpdateItem& item);

class TDlgUpdate : public TBasicForm {
    KS_RTL_CLASS(TDlgUpdate, "TDlgUpdate", TBasicForm)
public:
    explicit TDlgUpdate(rtl::TComponent* owner);
    ~TDlgUpdate() override;

    // Starts the loader and shows the start page (Execute's first half).
    void Prepare();
    bool Execute();

    TUpdateViewer* Viewer() const noexcept { return viewer_; }
    html::THTMLViewer* Info() const noexcept { return info_; }
    void ViewerChange(vtree::PVirtualNode node);
    void InfoHotSpotClick(const QString& src, bool& handled);

private:
    vcl::TPanel* top_ = nullptr;
    vcl::TPanel* bottom_ = nullptr;
    vcl::TSplitter* splitter_ = nullptr;
    TUpdateViewer* viewer_ = nullptr;
    html::THTMLViewer* info_ = nullptr;
    vcl::TButton* ok_ = nullptr;
};

} // namespace host
