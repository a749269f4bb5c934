/*
 * Checks the update server for new channel publications on worker threads and shows the results.
 * Each worker loads the channel list off the user-interface thread, then uses Synchronize to
 * compare each channel with its stored settings and to hand the results back on that thread.
 * Per-channel settings (Enable, LastUpdateDate) live under Update\Channels\<guid> in the
 * "Application" settings section, which ApplicationSection selects for a scope. The channel
 * checklist writes the Enable flags and UseAutoUpdates. The update viewer shows loaded feeds and
 * records LastUpdateDate. The dialog pairs the viewer with an HTML pane whose pages keep only
 * http(s) links.
 */
#include "host/updates.h"

#include "codelib/formplacement.h"
#include "codelib/formplacementadapter.h"
#include "codelib/httpsend.h"
#include "codelib/settings.h"
#include "host/animationnotice.h"
#include "host/appservices.h"
#include "host/mainform.h"
#include "host/resourcelibrary.h"
#include "host/scriptlogcontrol.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/scopeguard.h"
#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/padding.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/sizeconstraints.h"
#include "platform/vcl/splitter.h"
#include "platform/vtree/vtheader.h"

#include <QDate>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include <atomic>

Q_LOGGING_CATEGORY(lcUpdates, "kestrune.host.updates")

namespace host {

namespace {

const QString kApplication = QStringLiteral("Application");

// The settings section "Application" for the scope's life.
class ApplicationSection {
public:
    // Saves the current section before switching, so the destructor restores it; nested scopes
    // restore in reverse order.
    ApplicationSection() : saved_(codelib::GetSettingsSection()) {
        codelib::SetSettingsSection(kApplication);
    }
    ~ApplicationSection() { codelib::SetSettingsSection(saved_); }

private:
    QString saved_;
};

// Counts live workers: the TUpdatesWorker constructor raises it, the destructor lowers it, and
// Running reads it from any thread.
std::atomic<int> runningWorkers{0};

// Indices into the shared 16-pixel image list used by both trees.
constexpr int kImageGroupClosed = 0;
constexpr int kImageGroupOpen = 1;
constexpr int kImageItem = 3;
constexpr int kImageChannel = 4;
constexpr int kImageInfo = 5;
constexpr int kImageError = 6;

// Wraps a lambda in event type E through its Function type, so the constructors can assign lambdas
// directly to tree events.
template <class E, class F> E event(F f) {
    return E(typename E::Function(std::move(f)));
}

// day counts days from the base date in the code; the cast drops any fraction, so 2.7 adds two
// days. The result uses the current locale's short format.
QString shortDate(double day) {
    return QLocale().toString(QDate(1899, 12, 30).addDays(qint64(day)), QLocale::ShortFormat);
}

// The shared 16-pixel list, made on first use and kept to the end (no
// static destructor frees a component after the application).
vcl::TCustomImageList* sharedImages() {
    // Built once on the first call; release() gives up ownership, and this code never frees the
    // list.
    static vcl::TCustomImageList* images =
        LoadResourceImageList(QStringLiteral("MAIN"), 16).release();
    return images;
}

// One warning per skipped GUID; an empty list logs nothing.
void logSkipped(const QStringList& skipped) {
    for (const QString& guid : skipped)
        qCWarning(lcUpdates, "channel skipped: its GUID \"%s\" is no plain XML name",
                  qUtf8Printable(guid));
}

} // namespace

// --- settings -------------------------------------------------------------------

QString ChannelSettingsPath(const QString& guid) {
    // Backslash-separated path; for example, GUID "abc" gives Update\Channels\abc.
    return QStringLiteral("Update\\Channels\\") + guid;
}

bool ChannelEnabled(const QString& guid) {
    // A channel with no stored Enable value counts as enabled.
    return codelib::XMLReadBool(ChannelSettingsPath(guid), QStringLiteral("Enable"), true);
}

// def is returned when nothing is stored; the auto check passes kAutoCheckLastUpdate, the viewer
// passes 0.
int32_t ChannelLastUpdate(const QString& guid, int32_t def) {
    return codelib::XMLReadInt(ChannelSettingsPath(guid), QStringLiteral("LastUpdateDate"), def);
}

// --- workers ---------------------------------------------------------------------

TUpdatesWorker::TUpdatesWorker()
    : rtl::TThread(true), server_(TheUpdateServer()),
      proxy_(codelib::ConnectSettings().Snapshot()) {
    // The proxy settings were copied into proxy_ on the creating thread, so the worker never reads
    // the live connection settings.
    ++runningWorkers;
    SetFreeOnTerminate(true);
}

TUpdatesWorker::~TUpdatesWorker() {
    --runningWorkers;
}

int TUpdatesWorker::Running() {
    return runningWorkers.load();
}

// Copies the snapshot into the returned function, so the setup stays valid however long a caller
// keeps it.
HttpSetup TUpdatesWorker::Setup() const {
    const codelib::TConnectSnapshot proxy = proxy_;
    return [proxy](codelib::THTTPSend& http) { codelib::ApplyConnectSettings(proxy, http); };
}

TCheckForUpdatesThread::TCheckForUpdatesThread(UpdateCheckSink sink) : sink_(std::move(sink)) {}

// Settings are read only inside Synchronize, on the user-interface thread, where
// ApplicationSection switches the shared section. Found is reset before the loop, so an empty
// channel list reports nothing found.
void TCheckForUpdatesThread::Execute() {
    bool loaded = false;
    try {
        QStringList skipped;
        loaded = LoadChannels(server_, Setup(), Channels, ErrorText, &skipped);
        logSkipped(skipped);
        Found = false;
        if (loaded && !Terminated()) {
            // Index is a member so the synchronized lambda can read the current channel.
            for (Index = 0; Index < int(Channels.size()) && !Terminated(); ++Index) {
                Synchronize([this] {
                    ApplicationSection section;
                    const TChannel& c = Channels[size_t(Index)];
                    Found = IsChannelNew(c, ChannelEnabled(c.GUID),
                                         ChannelLastUpdate(c.GUID, kAutoCheckLastUpdate));
                });
                // Found was set inside Synchronize; the first new channel ends the search.
                if (Found) break;
            }
        }
    } catch (const std::exception& e) {
        // Any exception from loading or comparing counts as a failed load carrying its message, so
        // ReportResult can log the reason.
        Found = false;
        loaded = false;
        ErrorText = QString::fromUtf8(e.what());
    }
    // A terminated worker reports nothing; otherwise the result reaches the sink on the
    // user-interface thread.
    if (!Terminated()) Synchronize([this, loaded] { ReportResult(loaded); });
}

// Every sink member is optional. A found update shows the notice and logs a clickable line.
// Otherwise a plain no-updates line is logged, followed by the error only when the list itself
// failed and produced text.
void TCheckForUpdatesThread::ReportResult(bool loaded) {
    if (Found) {
        if (sink_.ShowNotice) sink_.ShowNotice();
        if (sink_.Log) sink_.Log(kUpdatesFound, true);
        return;
    }
    if (sink_.Log) {
        sink_.Log(kNoUpdatesOnSite, false);
        // Why nothing was found, when the list could not be read.
        if (!loaded && !ErrorText.isEmpty())
            sink_.Log(QStringLiteral("Проверка обновлений: ") + ErrorText, false);
    }
}

// UseAutoUpdates defaults to true; when it is off no thread is made. The inner scope restores the
// settings section before the thread exists.
void StartUpdateCheck(UpdateCheckSink sink) {
    {
        ApplicationSection section;
        if (!codelib::XMLReadBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), true))
            return;
    }
    // No pointer is kept: the worker is set to free itself when it ends.
    auto* thread = new TCheckForUpdatesThread(std::move(sink));
    thread->Start();
}

void StartMainUpdateCheck(TMain& main) {
    // The check may end after the window: it reports only while the window
    // lives.
    const rtl::TWeak<TMain> window(&main);
    // Runs the check-updates action only if the main window still exists when the line or notice
    // is clicked.
    auto openDialog = [window] {
        if (TMain* w = window.get()) w->ActCheckUpdates()->Execute();
    };
    UpdateCheckSink sink;
    // Lines are dropped once the window or its log is gone. Clickable lines carry an event that
    // opens the dialog.
    sink.Log = [window, openDialog](const QString& text, bool clickable) {
        TMain* w = window.get();
        if (!w || !w->ScriptLog()) return;
        if (clickable)
            w->ScriptLog()->AddMessage(
                TMessageType::mtInfo, text,
                rtl::TNotifyEvent([openDialog](rtl::TObject*) { openDialog(); }));
        else
            w->ScriptLog()->AddMessage(TMessageType::mtInfo, text);
    };
    // The weak window tests false once the main window is gone, and then no notice is shown.
    sink.ShowNotice = [window, openDialog] {
        if (window) ShowMorphImage(QStringLiteral("UPDATE"), 3000, 128, 128, openDialog);
    };
    StartUpdateCheck(std::move(sink));
}

// Execute starts the viewer's loading and returns only when the modal dialog closes.
void ShowUpdateDialog() {
    TDlgUpdate dialog(vcl::Application);
    dialog.Execute();
}

// --- the channel checklist -------------------------------------------------------

TChannelLoader::TChannelLoader(TChannelChecker* checker) : Checker(checker) {}

// Skipped GUIDs are logged even when loading fails or throws. The result reaches the checker on
// the user-interface thread unless the loader was terminated.
void TChannelLoader::Execute() {
    QStringList skipped;
    try {
        Loaded = LoadChannels(server_, Setup(), Channels, ErrorText, &skipped);
    } catch (const std::exception& e) {
        Loaded = false;
        ErrorText = QString::fromUtf8(e.what());
    }
    logSkipped(skipped);
    if (Terminated()) return;
    Synchronize([this] {
        // The checker's destructor nulls Checker on this same thread, so a checker destroyed
        // meanwhile receives nothing.
        if (!Checker) return;
        if (Loaded)
            Checker->FillChannels(Channels);
        else
            Checker->ShowText(ErrorText, kImageError);
    });
}

// One source shared by every checker; when set, Start passes the checker to it instead of starting
// a loader.
ChannelSource& TChannelChecker::Source() {
    static ChannelSource source;
    return source;
}

// Each node's data is a copy of a TChannel with a check box; the three columns are title, language
// and last publication date.
TChannelChecker::TChannelChecker(rtl::TComponent* owner)
    : TAnimatedStringTree(owner, 100, kLoadingCaption, QStringLiteral("WAIT")) {
    using namespace vtree;
    SetNodeDataType<TChannel>();
    SetDefaultNodeHeight(20);
    SetImages(sharedImages());
    SetIndent(0);
    Header()->SetHeight(20);
    Header()->SetMainColumn(0);
    Header()->SetOptions({TVTHeaderOption::hoColumnResize, TVTHeaderOption::hoDblClickResize,
                          TVTHeaderOption::hoDrag, TVTHeaderOption::hoVisible});
    const struct {
        const char16_t* text;
        int width;
    } columns[] = {{u"Название ленты", 250}, {u"Язык", 100}, {u"Последняя публикация", 150}};
    for (const auto& c : columns) {
        TVirtualTreeColumn* column = Header()->AddColumn();
        column->SetText(QString::fromUtf16(c.text));
        column->SetWidth(c.width);
    }
    Header()->FitColumnsToText();
    SetMiscOptions({TVTMiscOption::toCheckSupport});
    SetPaintOptions({TVTPaintOption::toShowBackground, TVTPaintOption::toStaticBackground,
                     TVTPaintOption::toThemeAware});
    SetSelectionOptions({TVTSelectionOption::toFullRowSelect,
                         TVTSelectionOption::toMiddleClickSelect,
                         TVTSelectionOption::toRightClickSelect});
    OnGetText = event<TVSTGetTextEvent>([](TBaseVirtualTree* tree, PVirtualNode node,
                                           TColumnIndex column, TVSTTextType, QString& text) {
        const TChannel* c = static_cast<TChannelChecker*>(tree)->Channel(node);
        if (!c) return;
        // Column -1 (no columns) or 0 shows the title; columns beyond 2 get no text.
        if (column <= 0)
            text = c->Title;
        else if (column == 1)
            text = c->Language;
        else if (column == 2)
            text = shortDate(c->LastPubDate);
    });
    // Only the main column's normal and selected images get the channel icon; every other case
    // keeps the index it was given.
    OnGetImageIndex = event<TVTGetImageEvent>([](TBaseVirtualTree*, PVirtualNode, TVTImageKind kind,
                                                 TColumnIndex column, bool&, int& index) {
        if (column <= 0 && (kind == TVTImageKind::ikNormal || kind == TVTImageKind::ikSelected))
            index = kImageChannel;
    });
}

TChannelChecker::~TChannelChecker() {
    // Terminate only asks the loader to stop; it is not waited for, and it frees itself later.
    if (Loader) {
        // Its late hand-over and end handler find no checker.
        Loader->Checker = nullptr;
        Loader->Terminate();
        Loader = nullptr;
    }
}

const TChannel* TChannelChecker::Channel(vtree::PVirtualNode node) const {
    // A null node gives null instead of node data.
    return node ? GetNodeData<TChannel>(node) : nullptr;
}

// The animation runs until FillChannels or ShowText replaces it. The checker and the loader are
// linked both ways, and either side can cut the link.
void TChannelChecker::Start() {
    StartAnimation();
    if (const ChannelSource& source = Source()) {
        source(*this);
        return;
    }
    auto* loader = new TChannelLoader(this);
    Loader = loader;
    // Runs on the user-interface thread while the loader still exists.
    loader->SetOnTerminate(rtl::TNotifyEvent([loader](rtl::TObject*) {
        // If the checker is already gone, its destructor has nulled Checker and nothing is
        // touched.
        if (loader->Checker) loader->Checker->Loader = nullptr;
    }));
    loader->Start();
}

// Adds one checked-or-unchecked node per channel according to its stored Enable flag, then empties
// channels and sets filled_. The scope guard pairs EndUpdate with BeginUpdate even if a step
// throws.
void TChannelChecker::FillChannels(TChannels& channels) {
    BeginUpdate();
    const auto end = rtl::onScopeExit([this] { EndUpdate(); });
    ApplicationSection section;
    StopAnimation();
    for (const TChannel& c : channels) {
        vtree::PVirtualNode node = AddChild({});
        *GetNodeData<TChannel>(node) = c;
        SetCheckType(node, vtree::TCheckType::ctCheckBox);
        SetCheckStateQuiet(node, ChannelEnabled(c.GUID) ? vtree::TCheckState::csCheckedNormal
                                                        : vtree::TCheckState::csUncheckedNormal);
    }
    channels.clear();
    filled_ = true;
}

// Writes Enable for each node whose GUID passes IsChannelGUID. A checked node still counts toward
// any even when its GUID fails and nothing is written for it. With no nodes, or none checked,
// UseAutoUpdates becomes false.
void TChannelChecker::SaveChannels() {
    ApplicationSection section;
    bool any = false;
    for (vtree::PVirtualNode node = GetFirstChild({}); node; node = GetNextSibling(node)) {
        const TChannel* c = Channel(node);
        const bool on = Checked(node);
        any = any || on;
        if (c && IsChannelGUID(c->GUID))
            codelib::XMLWriteBool(ChannelSettingsPath(c->GUID), QStringLiteral("Enable"), on);
    }
    codelib::XMLWriteBool(QStringLiteral("Update"), QStringLiteral("UseAutoUpdates"), any);
}

// --- the update viewer -----------------------------------------------------------

TUpdatesLoader::TUpdatesLoader(TUpdateViewer* viewer) : Viewer(viewer) {}

// For each channel that IsChannelNew reports (stored date defaulting to 0), fetches and parses its
// feed. A fetch or parse failure records its error and the loop moves on to the next channel.
void TUpdatesLoader::Execute() {
    try {
        QStringList skipped;
        Loaded = LoadChannels(server_, Setup(), Channels, ErrorText, &skipped);
        logSkipped(skipped);
        if (Loaded && !Terminated()) {
            // One empty slot per channel keeps indices aligned with Channels; slots stay empty for
            // channels that are not new or that failed.
            Streams.assign(Channels.size(), std::nullopt);
            for (Index = 0; Index < int(Channels.size()) && !Terminated(); ++Index) {
                bool isNew = false;
                Synchronize([this, &isNew] {
                    ApplicationSection section;
                    const TChannel& c = Channels[size_t(Index)];
                    isNew = IsChannelNew(c, ChannelEnabled(c.GUID), ChannelLastUpdate(c.GUID, 0));
                });
                // Synchronize can return after termination; checking here skips the network fetch.
                if (Terminated()) break;
                if (!isNew) continue;
                QByteArray body;
                QString error;
                const TChannel& c = Channels[size_t(Index)];
                const std::string url = FeedRequestURL(c.URL);
                if (!FetchUpdateDocument(server_, Setup(), url, body, error)) {
                    ErrorText = error;
                    continue;
                }
                TLoadedFeed feed;
                // A blank body still fills the slot, but FillUpdates adds no node for a feed
                // without a document.
                feed.HasDocument = !body.trimmed().isEmpty();
                if (!ParseFeed(body, feed.Items, error)) {
                    ErrorText = error;
                    continue;
                }
                Streams[size_t(Index)] = std::move(feed);
            }
        }
    } catch (const std::exception& e) {
        ErrorText = QString::fromUtf8(e.what());
    }
    // For example, if LoadChannels returns false with no text, the generic channel-list error is
    // used, so Loaded below becomes false.
    if (!Loaded && ErrorText.isEmpty()) ErrorText = kChannelListError;
    // Loaded ends true only when no error text exists: one failed feed among many makes the viewer
    // show that error instead of the feeds.
    Loaded = ErrorText.isEmpty();
    if (Terminated()) return;
    Synchronize([this] {
        // Checked again on the user-interface thread, because the viewer may have terminated the
        // loader after the earlier check.
        if (Terminated() || !Viewer) return;
        if (Loaded)
            Viewer->FillUpdates(Streams, Channels);
        else
            Viewer->ShowText(ErrorText, kImageError);
    });
}

TUpdateViewer::TUpdateViewer(rtl::TComponent* owner)
    : TAnimatedStringTree(owner, 100, kLoadingCaption, QStringLiteral("WAIT")) {
    using namespace vtree;
    // A top-level node is a channel; its descendants are feed items. Text is the channel or item
    // title in every column.
    SetNodeDataType<TUpdateNode>();
    SetDefaultNodeHeight(20);
    SetImages(sharedImages());
    SetIndent(20);
    SetPaintOptions({TVTPaintOption::toShowBackground, TVTPaintOption::toStaticBackground,
                     TVTPaintOption::toShowButtons, TVTPaintOption::toShowTreeLines,
                     TVTPaintOption::toShowRoot, TVTPaintOption::toThemeAware});
    OnGetText = event<TVSTGetTextEvent>(
        [](TBaseVirtualTree* tree, PVirtualNode node, TColumnIndex, TVSTTextType, QString& text) {
            if (const TUpdateNode* n = static_cast<TUpdateViewer*>(tree)->Node(node))
                text = n->IsChannel ? n->Channel.Title : n->Item.Title;
        });
    OnGetImageIndex =
        event<TVTGetImageEvent>([](TBaseVirtualTree* tree, PVirtualNode node, TVTImageKind kind,
                                   TColumnIndex column, bool&, int& index) {
            if (column > 0 || (kind != TVTImageKind::ikNormal && kind != TVTImageKind::ikSelected))
                return;
            const TUpdateNode* n = static_cast<TUpdateViewer*>(tree)->Node(node);
            if (!n) return;
            // An item of Kind 0 is a group whose icon follows its expanded state; any other kind
            // gets the item icon.
            if (n->IsChannel)
                index = kImageChannel;
            else if (n->Item.Kind == 0)
                index = tree->Expanded(node) ? kImageGroupOpen : kImageGroupClosed;
            else
                index = kImageItem;
        });
}

TUpdateViewer::~TUpdateViewer() {
    // As in the checker: unlink, ask the loader to stop, and forget it; the loader frees itself.
    if (Loader) {
        Loader->Viewer = nullptr;
        Loader->Terminate();
        Loader = nullptr;
    }
}

const TUpdateNode* TUpdateViewer::Node(vtree::PVirtualNode node) const {
    return node ? GetNodeData<TUpdateNode>(node) : nullptr;
}

// There is no Source hook here; a loader thread is always started and linked both ways, as in the
// checker.
void TUpdateViewer::Start() {
    StartAnimation();
    auto* loader = new TUpdatesLoader(this);
    Loader = loader;
    loader->SetOnTerminate(rtl::TNotifyEvent([loader](rtl::TObject*) {
        if (loader->Viewer) loader->Viewer->Loader = nullptr;
    }));
    loader->Start();
}

// Each node's copy has its Children cleared, so the hierarchy lives only in the tree. Only Kind 0
// items recurse; children of any other kind are dropped.
void TUpdateViewer::addItems(vtree::PVirtualNode parent, const TUpdateItems& items) {
    for (const TUpdateItem& item : items) {
        vtree::PVirtualNode node = AddChild(parent);
        TUpdateNode* n = GetNodeData<TUpdateNode>(node);
        n->IsChannel = false;
        n->Item = item;
        n->Item.Children.clear();
        if (item.Kind == 0 && !item.Children.empty()) addItems(node, item.Children);
    }
}

void TUpdateViewer::FillUpdates(std::vector<std::optional<TLoadedFeed>>& streams,
                                TChannels& channels) {
    BeginUpdate();
    const auto end = rtl::onScopeExit([this] { EndUpdate(); });
    StopAnimation();
    ApplicationSection section;
    // Runs to the shorter of the two vectors. A slot that is empty or has no document gets no node
    // and no LastUpdateDate write, so it stays new.
    for (size_t i = 0; i < streams.size() && i < channels.size(); ++i) {
        if (!streams[i] || !streams[i]->HasDocument) continue;
        vtree::PVirtualNode node = AddChild({});
        TUpdateNode* n = GetNodeData<TUpdateNode>(node);
        n->IsChannel = true;
        n->Channel = channels[i];
        addItems(node, streams[i]->Items);
        // Seen now: the next showing finds nothing new here.
        codelib::XMLWriteInt(ChannelSettingsPath(channels[i].GUID),
                             QStringLiteral("LastUpdateDate"), int32_t(channels[i].LastPubDate));
    }
    // Only streams is emptied; channels is left as it was.
    streams.clear();
    // When no channel was shown, the info text replaces the tree.
    if (RootNodeCount() == 0) ShowText(kNoUpdatesFound, kImageInfo);
}

// --- info pages ------------------------------------------------------------------

bool IsWebLink(const QString& url) {
    // The scheme is lower-cased before comparing, so an HTTPS address with a host passes. A file
    // or mailto address, or one with an empty host, fails.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString UpdateLink(const QString& url) {
    // Blank text gives an italic placeholder; a non-web text is escaped and shown without a link.
    if (url.trimmed().isEmpty()) return QStringLiteral("<i>Отсутствует</i>");
    if (!IsWebLink(url)) return url.toHtmlEscaped();
    return QStringLiteral("<a href=\"") + url.trimmed().toHtmlEscaped() +
           QStringLiteral("\">Перейти...</a>");
}

// Everything outside href attributes, tags included, is copied unchanged. Each href, whether
// double-quoted, single-quoted or bare, is kept whole when its target is a web link and otherwise
// becomes href="#".
QString SafeDescription(const QString& html) {
    // Script and event attributes would be harmless in the pane (it runs
    // none) but links are followed through the shell: only http(s) ones
    // stay links.
    static const QRegularExpression href(
        QStringLiteral("href\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = href.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString target = m.captured(2);
        // A group that took no part in the match is null, so the first non-null of groups 2, 3 and
        // 4 is the target.
        if (target.isNull()) target = m.captured(3);
        if (target.isNull()) target = m.captured(4);
        out += html.mid(last, m.capturedStart() - last);
        out += IsWebLink(target) ? m.captured(0) : QStringLiteral("href=\"#\"");
        last = m.capturedEnd();
    }
    out += html.mid(last);
    return out;
}

// Each placeholder is replaced everywhere, in this order, so later replacements also run over text
// already substituted. For example, a title containing "$language" gets the language inserted.
// Plain fields are escaped, the description is filtered, and URLs become links.
QString ChannelInfoPage(const QString& templ, const TChannel& c) {
    QString page = templ;
    page.replace(QLatin1String("$title"), c.Title.toHtmlEscaped());
    page.replace(QLatin1String("$description"), SafeDescription(c.Description));
    page.replace(QLatin1String("$language"), c.Language.toHtmlEscaped());
    page.replace(QLatin1String("$downloadurl"), UpdateLink(c.DownloadURL));
    page.replace(QLatin1String("$forumurl"), UpdateLink(c.ForumURL));
    return page;
}

QString ItemInfoPage(const QString& templ, const TUpdateItem& item) {
    QString page = templ;
    page.replace(QLatin1String("$title"), item.Title.toHtmlEscaped());
    page.replace(QLatin1String("$description"), SafeDescription(item.Description));
    page.replace(QLatin1String("$language"), item.Language.toHtmlEscaped());
    page.replace(QLatin1String("$copyright"), item.Copyright.toHtmlEscaped());
    page.replace(QLatin1String("$newversion"), item.NewVersion.toHtmlEscaped());
    page.replace(QLatin1String("$url"), UpdateLink(item.URL));
    page.replace(QLatin1String("$forumurl"), UpdateLink(item.ForumURL));
    return page;
}

// --- the update dialog -----------------------------------------------------------

TDlgUpdate::TDlgUpdate(rtl::TComponent* owner) : TBasicForm(owner) {
    using namespace vcl;
    SetCaption(QStringLiteral("Проверка обновлений"));
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(600);
    SetClientHeight(450);
    Constraints()->SetMinWidth(400);
    Constraints()->SetMinHeight(300);

    // The bottom panel is aligned to the bottom before the splitter, so the splitter lies on its
    // top edge and resizes it.
    bottom_ = new TPanel(this);
    bottom_->SetParent(this);
    bottom_->SetAlign(TAlign::alBottom);
    bottom_->SetBevelOuter(TBevelCut::bvNone);
    bottom_->SetHeight(150);
    bottom_->Padding()->SetBounds(10, 5, 10, 10);

    splitter_ = new TSplitter(this);
    splitter_->SetParent(this);
    splitter_->SetAlign(TAlign::alBottom);

    top_ = new TPanel(this);
    top_->SetParent(this);
    top_->SetAlign(TAlign::alClient);
    top_->SetBevelOuter(TBevelCut::bvNone);
    top_->Padding()->SetBounds(10, 10, 10, 5);

    viewer_ = new TUpdateViewer(this);
    viewer_->SetParent(top_);
    viewer_->SetAlign(TAlign::alClient);
    // Uses the first selected node rather than the node the event passes.
    viewer_->OnChange =
        event<vtree::TVTNodeEvent>([this](vtree::TBaseVirtualTree* tree, vtree::PVirtualNode) {
            ViewerChange(tree->GetFirstSelected());
        });

    auto* buttons = new TPanel(this);
    buttons->SetParent(bottom_);
    buttons->SetAlign(TAlign::alBottom);
    buttons->SetBevelOuter(TBevelCut::bvNone);
    buttons->SetHeight(35);
    ok_ = new TButton(this);
    ok_->SetParent(buttons);
    ok_->SetBounds(480, 10, 100, 25);
    ok_->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
    ok_->SetCaption(QStringLiteral("OK"));
    ok_->SetDefault(true);
    ok_->SetModalResult(mrOk);

    info_ = new html::THTMLViewer(this);
    info_->SetParent(bottom_);
    info_->SetAlign(TAlign::alClient);
    info_->SetNoSelect(true);
    info_->OnHotSpotClick =
        html::THotSpotClickEvent([this](rtl::TObject*, const QString& src, bool& handled) {
            InfoHotSpotClick(src, handled);
        });
    SetupHTMLViewer(info_);

    // Placement and panel height are read from the Application section; 150 is the default,
    // matching the initial height.
    ApplicationSection section;
    codelib::FormPlacementAdapter placement(*this);
    codelib::LoadFormPlacement(placement, true, QStringLiteral("DlgUpdate"), ClientWidth(),
                               ClientHeight());
    bottom_->SetHeight(codelib::XMLReadInt(QStringLiteral("Positions"),
                                           QStringLiteral("DlgUpdate.BottomPanelHeight"), 150));
}

// Placement is saved while the panels still exist. OnChange is cleared before the viewer is
// deleted, so no change event reaches ViewerChange during deletion, and the viewer's destructor
// detaches its loader.
TDlgUpdate::~TDlgUpdate() {
    {
        ApplicationSection section;
        codelib::FormPlacementAdapter placement(*this);
        codelib::SaveFormPlacement(placement, true, QStringLiteral("DlgUpdate"));
        codelib::XMLWriteInt(QStringLiteral("Positions"),
                             QStringLiteral("DlgUpdate.BottomPanelHeight"), bottom_->Height());
    }
    viewer_->OnChange = {};
    delete viewer_;
    viewer_ = nullptr;
}

void TDlgUpdate::Prepare() {
    // The viewer starts loading first; the pane meanwhile shows the general viewer page.
    viewer_->Start();
    info_->LoadFromString(LoadResourceHTML(QStringLiteral("UPDATEVIEWER")));
}

bool TDlgUpdate::Execute() {
    Prepare();
    if (vcl::Application) SetPopupParent(vcl::Application->MainForm());
    // Only a close with mrOk, such as the OK button, returns true.
    return ShowModal() == vcl::mrOk;
}

// No node clears the pane. Otherwise the channel or item template is loaded from resources on each
// change and filled.
void TDlgUpdate::ViewerChange(vtree::PVirtualNode node) {
    const TUpdateNode* n = viewer_ ? viewer_->Node(node) : nullptr;
    if (!n) {
        info_->Clear();
        return;
    }
    if (n->IsChannel)
        info_->LoadFromString(
            ChannelInfoPage(LoadResourceHTML(QStringLiteral("UPDATECHANNELINFO")), n->Channel));
    else
        info_->LoadFromString(
            ItemInfoPage(LoadResourceHTML(QStringLiteral("UPDATEITEMINFO")), n->Item));
}

void TDlgUpdate::InfoHotSpotClick(const QString& src, bool& handled) {
    // Every click is marked handled; only http(s) targets are opened, trimmed, and all other
    // targets are dropped.
    handled = true;
    if (IsWebLink(src)) OpenWebAddress(src.trimmed());
}

} // namespace host
