#include "host/searchthread.h"

#include "codelib/filesearch.h"
#include "host/searchtree.h"
#include "platform/editor/editorfile.h"
#include "platform/rtl/textcase.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>

namespace host {

namespace {

std::atomic<int> g_running{0};

// The thread priority one step below normal.
constexpr int kBelowNormal = -1;

bool isBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

qsizetype lastDelimiter(const QString& mask) {
    return std::max(mask.lastIndexOf(u'\\'), mask.lastIndexOf(u'/'));
}

} // namespace

TSearchThread::TSearchThread(std::shared_ptr<TSearchLink> link, const QString& searchText,
                             const QString& mask, bool recursive, bool caseSensitive)
    : rtl::TThread(true), link_(std::move(link)), searchText_(searchText), mask_(mask),
      recursive_(recursive), caseSensitive_(caseSensitive) {
    ++g_running;
    SetPriority(kBelowNormal);
    SetFreeOnTerminate(true);
}

TSearchThread::~TSearchThread() {
    --g_running;
}

int TSearchThread::Running() noexcept {
    return g_running.load();
}

QString TSearchThread::MaskFolder(const QString& mask) {
    return mask.left(lastDelimiter(mask) + 1);
}

QString TSearchThread::MaskFiles(const QString& mask) {
    return mask.mid(lastDelimiter(mask) + 1);
}

QStringList TSearchThread::FileList(const QString& mask, bool recursive) {
    QStringList files;
    codelib::GetFileList(MaskFolder(mask), MaskFiles(mask), recursive, true, files);
    rtl::sortTexts(files);
    return files;
}

std::vector<TSearchHit> TSearchThread::MatchingLines(QStringView text, QStringView needle,
                                                     bool caseSensitive) {
    std::vector<TSearchHit> hits;
    if (needle.isEmpty() || needle.contains(u'\r') || needle.contains(u'\n')) return hits;
    // Casing keeps positions, so a hit in the upper-cased copy is the same
    // place in the text; searching the whole text at once and mapping the
    // hits to lines finds what a line-by-line search finds.
    QString upperText, upperNeedle;
    QStringView hay = text, pin = needle;
    if (!caseSensitive) {
        upperText = rtl::upperCase(text);
        upperNeedle = rtl::upperCase(needle);
        hay = upperText;
        pin = upperNeedle;
    }
    const qsizetype n = text.size();
    qsizetype pos = 0; // start of the line lineIndex
    int lineIndex = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = hay.indexOf(pin, from);
        if (hit < 0) break;
        // Walk the line breaks between pos and the hit.
        for (qsizetype i = pos; i < hit; ++i) {
            if (!isBreak(text[i])) continue;
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            ++lineIndex;
            pos = i + 1;
        }
        qsizetype end = hit + pin.size();
        while (end < n && !isBreak(text[end]))
            ++end;
        hits.push_back({text.mid(pos, end - pos).toString(), lineIndex});
        from = end;
        pos = end; // the walk above counts the break that ends this line
    }
    return hits;
}

template <class F> void TSearchThread::toTree(F call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [link = link_, call = std::move(call)] {
            if (TSearchTree* tree = link->tree) call(*tree);
        },
        Qt::QueuedConnection);
}

void TSearchThread::Execute() {
    search();
    // The tree learns the end after every result (the queue keeps the
    // order); a detached tree learns nothing.
    toTree([](TSearchTree& tree) { tree.SearchEnded(); });
}

void TSearchThread::search() {
    for (const QString& file : FileList(mask_, recursive_)) {
        if (stopping()) return;
        // A file that cannot be read (gone meanwhile, no permission, not a
        // regular file) has no lines to show.
        const rtl::TextFileContent content = editor::loadEditorFile(file);
        if (!content.ok) continue;
        auto result = std::make_shared<TSearchFileResult>();
        result->FileName = file;
        result->Lines = MatchingLines(content.text, searchText_, caseSensitive_);
        if (stopping()) return;
        if (!result->Lines.empty())
            toTree([result](TSearchTree& tree) { tree.AddResults(*result); });
    }
}

} // namespace host
