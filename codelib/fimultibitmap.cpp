/*
 * Keeps one FreeImage multi-page handle, changed only through replace, plus a record of the file
 * it was opened from. pageFits uses that record to read page sizes until a page edit clears
 * pagesAsInFile_. locked_ links each locked page to the TFIBitmap holding it; TFIBitmap reports
 * through pageHeld, pageLetGo and discardPage, and closing clones each page into its bitmap.
 */
#include "codelib/fimultibitmap.h"

#include "codelib/fibitmap.h"
#include "codelib/figuard_p.h"
#include "codelib/fiinformer.h"
#include "codelib/fimessages.h"

#include <vector>

namespace codelib {

TFIMultiBitmap::TFIMultiBitmap(bool KeepCacheInMemory) : memoryCache_(KeepCacheInMemory) {}

TFIMultiBitmap::~TFIMultiBitmap() {
    if (multi_) Close(0);
}

// Pages still locked in the old handle go to their bitmaps before it closes. The file record is
// always wiped, so a handle from SetMultiBitmap or CreateBitmap never has sizes read from a file.
// Passing the current handle again does nothing, instead of closing a handle it would then keep.
void TFIMultiBitmap::replace(FIMULTIBITMAP* multi) {
    if (multi == multi_) return;
    if (multi_) {
        detachLockedPages();
        FreeImage_CloseMultiBitmap(multi_, 0);
    }
    multi_ = multi;
    forgetFile();
}

void TFIMultiBitmap::forgetFile() {
    fileName_.clear();
    format_ = kFIFormatUnknown;
    flags_ = 0;
    pagesAsInFile_ = false;
    gifFits_ = -1;
}

void TFIMultiBitmap::SetMultiBitmap(FIMULTIBITMAP* Value) {
    replace(Value);
}

bool TFIMultiBitmap::CreateBitmap(FIFormat Format, const QString& FileName, int Flags) {
    FIClearLastMessage();
    // A refused file closes the current handle, as a failed FreeImage open does through
    // replace(nullptr).
    if (!fi::openable(FileName, Format, true)) {
        replace(nullptr); // as a failed open does
        return false;
    }
    FIMULTIBITMAP* multi = FreeImage_OpenMultiBitmap(static_cast<FREE_IMAGE_FORMAT>(Format),
                                                     fi::nativeName(FileName).constData(), TRUE,
                                                     FALSE, memoryCache_, Flags);
    replace(multi);
    return IsValid();
}

bool TFIMultiBitmap::Open(const QString& FileName, bool ReadOnly, int Flags) {
    FIClearLastMessage();
    const FIFormat format = Informer()->GetFIFFromFileName(FileName);
    // The format is judged by the extension; a refused one returns before replace, so the current
    // handle stays open.
    if (format != FIF_ICO && format != FIF_TIFF && format != FIF_GIF) return false;
    if (!fi::openable(FileName, format, false)) {
        replace(nullptr);
        return false;
    }
    FIMULTIBITMAP* multi = FreeImage_OpenMultiBitmap(static_cast<FREE_IMAGE_FORMAT>(format),
                                                     fi::nativeName(FileName).constData(), FALSE,
                                                     ReadOnly, memoryCache_, Flags);
    replace(multi);
    if (multi_) {
        fileName_ = FileName;
        format_ = format;
        flags_ = Flags;
        pagesAsInFile_ = true;
    }
    return IsValid();
}

bool TFIMultiBitmap::Close(int Flags) {
    FIClearLastMessage();
    if (!multi_) return false;
    // Locked pages are detached first because FreeImage frees them on closing. The handle and
    // record are cleared before the close call, so the object ends closed even when writing fails.
    detachLockedPages();
    FIMULTIBITMAP* multi = multi_;
    multi_ = nullptr;
    forgetFile();
    return FreeImage_CloseMultiBitmap(multi, Flags) != 0;
}

void TFIMultiBitmap::AppendPage(TFIBitmap* Bitmap) {
    if (!multi_ || !Bitmap || !Bitmap->IsValid()) return;
    FreeImage_AppendPage(multi_, Bitmap->DIB());
    // Page numbers no longer match the file, so pageFits stops reading sizes and lets every page
    // through.
    pagesAsInFile_ = false;
}

void TFIMultiBitmap::InsertPage(int Page, TFIBitmap* Bitmap) {
    if (!multi_ || !Bitmap || !Bitmap->IsValid() || !validPage(Page)) return;
    FreeImage_InsertPage(multi_, Page, Bitmap->DIB());
    pagesAsInFile_ = false;
}

void TFIMultiBitmap::DeletePage(int Page) {
    if (!multi_ || !validPage(Page)) return;
    FreeImage_DeletePage(multi_, Page);
    pagesAsInFile_ = false;
}

bool TFIMultiBitmap::MovePage(int Target, int Source) {
    if (!multi_ || !validPage(Target) || !validPage(Source)) return false;
    const bool moved = FreeImage_MovePage(multi_, Target, Source) != 0;
    if (moved) pagesAsInFile_ = false;
    return moved;
}

bool TFIMultiBitmap::pageFits(int page) {
    if (!pagesAsInFile_) return true;
    // A GIF is judged once for the whole file from its header and cached in gifFits_; a file that
    // cannot be opened counts as fitting.
    if (format_ == FIF_GIF) {
        if (gifFits_ < 0) {
            std::FILE* f = fi::openFile(fileName_, "rb", format_);
            gifFits_ = !f || fi::headerFits(format_, fi::stdioIO(), f, flags_);
            if (f) std::fclose(f);
        }
        return gifFits_ != 0;
    }
    // Other formats lock the page in a header-only probe and test its width, height and depth.
    // Missing no-pixel support, a failed probe or a failed lock lets the page through.
    if (!FreeImage_FIFSupportsNoPixels(static_cast<FREE_IMAGE_FORMAT>(format_))) return true;
    // A second, read-only view of the file whose pages load headers only.
    FIMULTIBITMAP* probe = FreeImage_OpenMultiBitmap(static_cast<FREE_IMAGE_FORMAT>(format_),
                                                     fi::nativeName(fileName_).constData(), FALSE,
                                                     TRUE, TRUE, flags_ | FIF_LOAD_NOPIXELS);
    if (!probe) return true;
    bool ok = true;
    if (FIBITMAP* header = FreeImage_LockPage(probe, page)) {
        ok = fi::fits(FreeImage_GetWidth(header), FreeImage_GetHeight(header),
                      fi::typeBpp(FreeImage_GetImageType(header), FreeImage_GetBPP(header)),
                      format_);
        FreeImage_UnlockPage(probe, header, FALSE);
    }
    FreeImage_CloseMultiBitmap(probe, 0);
    return ok;
}

void TFIMultiBitmap::LockPage(int Page, TFIBitmap* DestBitmap) {
    if (!multi_ || !DestBitmap || !validPage(Page) || !pageFits(Page)) return;
    if (FIBITMAP* page = FreeImage_LockPage(multi_, Page)) DestBitmap->install(page, this);
}

void TFIMultiBitmap::UnlockPage(TFIBitmap* Bitmap, bool Changed) {
    if (!multi_ || !Bitmap || !Bitmap->dib_ || Bitmap->lockOwner_ != this) return;
    FIBITMAP* page = Bitmap->dib_;
    // The link is cut before FreeImage takes the page back, and dib_ is cleared directly, so the
    // bitmap cannot give the page back a second time.
    locked_.erase(page);
    Bitmap->lockOwner_ = nullptr;
    FreeImage_UnlockPage(multi_, page, Changed);
    Bitmap->dib_ = nullptr;
    Bitmap->Change();
}

bool TFIMultiBitmap::GetLockedPageNumbers(int* Pages, int& Count) {
    if (!multi_) return false;
    if (Count < 0) Count = 0;
    return FreeImage_GetLockedPageNumbers(multi_, Pages, &Count) != 0;
}

int TFIMultiBitmap::PageCount() const {
    return multi_ ? FreeImage_GetPageCount(multi_) : -1;
}

int TFIMultiBitmap::LockedPageCount() const {
    if (!multi_) return -1;
    int count = 0;
    FreeImage_GetLockedPageNumbers(multi_, nullptr, &count);
    return count;
}

void TFIMultiBitmap::pageHeld(TFIBitmap* bitmap, FIBITMAP* page) {
    locked_[page] = bitmap;
}

void TFIMultiBitmap::pageLetGo(TFIBitmap* bitmap, FIBITMAP* page, bool free) {
    const auto it = locked_.find(page);
    // Only the bitmap recorded for this page may let it go; with free the page is given back
    // unchanged rather than freed by the bitmap.
    if (it == locked_.end() || it->second != bitmap) return;
    if (free) {
        locked_.erase(it);
        FreeImage_UnlockPage(multi_, page, FALSE);
    } else {
        // An OnChanging handler took the page over; FreeImage frees it when
        // this bitmap closes.
        it->second = nullptr;
    }
}

void TFIMultiBitmap::discardPage(FIBITMAP* page) {
    locked_.erase(page);
    FreeImage_UnlockPage(multi_, page, FALSE);
}

void TFIMultiBitmap::detachLockedPages() {
    // The bitmaps keep a copy of their picture: FreeImage frees the page.
    std::vector<std::pair<FIBITMAP*, TFIBitmap*>> held(locked_.begin(), locked_.end());
    // The map is copied and cleared first. Each page is cloned before unlocking frees it, and a
    // bitmap whose clone failed is left empty and gets Change. Entries holding nullptr are left
    // for FreeImage to free.
    locked_.clear();
    for (auto [page, bitmap] : held) {
        if (!bitmap) continue;
        FIBITMAP* copy = FreeImage_Clone(page);
        bitmap->lockOwner_ = nullptr;
        bitmap->dib_ = copy;
        FreeImage_UnlockPage(multi_, page, FALSE);
        if (!copy) bitmap->Change();
    }
}

} // namespace codelib
