#pragma once
// TSearchThread: the worker of a search in files. It lists the files of a
// folder and mask, reads each with the editor's encoding detection and keeps
// the lines that hold the search text; each file's lines are handed to the
// user-interface thread as soon as the file is done, where the results tree
// adds them. The thread frees itself when it ends.
//
// The tree and the thread share a TSearchLink. The tree detaches (on the
// user-interface thread) by clearing the link's tree and asking it to stop;
// results and the end already on their way then find no tree and are
// dropped, and the thread ends at its next check. Neither side ever holds a
// pointer to the other that could outlive it.

#include "platform/rtl/thread.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <memory>
#include <vector>

namespace host {

class TSearchTree;

// One matching line: its text and its 0-based index in the file.
struct TSearchHit {
    QString LineText;
    int LineIndex = 0;
};

// The matching lines of one file, in file order.
struct TSearchFileResult {
    QString FileName;
    std::vector<TSearchHit> Lines;
};

struct TSearchLink {
    TSearchTree* tree = nullptr; // user-interface thread only; null once detached
    std::atomic<bool> stop{false};
};

class TSearchThread : public rtl::TThread {
    KS_RTL_CLASS(TSearchThread, "TSearchThread", rtl::TThread)
public:
    // Created suspended, one step below normal priority, freeing itself.
    TSearchThread(std::shared_ptr<TSearchLink> link, const QString& searchText, const QString& mask,
                  bool recursive, bool caseSensitive);
    ~TSearchThread() override;

    const QString& SearchText() const noexcept { return searchText_; }
    const QString& Mask() const noexcept { return mask_; }
    bool Recursive() const noexcept { return recursive_; }
    bool CaseSensitive() const noexcept { return caseSensitive_; }

    // The folder part of a mask (up to and including its last "\" or "/")
    // and the file part after it.
    static QString MaskFolder(const QString& mask);
    static QString MaskFiles(const QString& mask);
    // The files the search reads, with full paths, in the order it reads
    // them (the platform's string order).
    static QStringList FileList(const QString& mask, bool recursive);
    // The lines of text (split at CR LF, LF or CR) that hold needle, in file
    // order. Without caseSensitive both are compared upper-cased. An empty
    // needle, or one holding a line break, is in no line.
    static std::vector<TSearchHit> MatchingLines(QStringView text, QStringView needle,
                                                 bool caseSensitive);

    // Search threads alive in the process (tests wait for none).
    static int Running() noexcept;

protected:
    void Execute() override;

private:
    void search();
    bool stopping() const { return Terminated() || link_->stop.load(); }
    // Queues a call on the user-interface thread that runs only while the
    // tree is attached.
    template <class F> void toTree(F call);

    std::shared_ptr<TSearchLink> link_;
    QString searchText_;
    QString mask_;
    bool recursive_ = true;
    bool caseSensitive_ = false;
};

} // namespace host
