#pragma once
// TFIMultiBitmap: a FreeImage multi-page bitmap (TIFF, GIF, ICO files),
// closed or open. Pages are read by locking them into a TFIBitmap and given
// back with UnlockPage, which writes them back when Changed.
//
// FreeImage frees every page still locked when the multi-page bitmap
// closes, and frees a page on unlocking, so the object keeps the link
// between a locked page and the TFIBitmap holding it:
//  - a bitmap that lets go of a locked page (Clear, a new image, its
//    destruction) gives it back unchanged instead of freeing it;
//  - closing gives every locked page back and leaves its bitmap a copy of
//    the picture;
//  - UnlockPage of a bitmap that holds no page locked here does nothing.
// Page numbers outside 0 .. PageCount - 1 are refused before FreeImage sees
// them (it stops the program on some of them). A page whose pixels would
// exceed kFIMaxPixelBytes is not locked; the sizes are read from the file as
// long as no page was added, removed or moved.

#include "codelib/fiobject.h"

#include <QString>
#include <map>

namespace codelib {

class TFIBitmap;

class TFIMultiBitmap : public TFIObject {
    KS_RTL_CLASS(TFIMultiBitmap, "TFIMultiBitmap", TFIObject)
public:
    // Closed; KeepCacheInMemory is passed to FreeImage on every open.
    explicit TFIMultiBitmap(bool KeepCacheInMemory = false);
    // Closes with flags 0.
    ~TFIMultiBitmap() override;

    bool IsValid() const override { return multi_ != nullptr; }

    // A new, empty multi-page file of Format, written when closed.
    bool CreateBitmap(FIFormat Format, const QString& FileName, int Flags = 0);
    // An existing file whose extension names ICO, TIFF or GIF (anything else:
    // false, and the current handle stays). Flags are the page load flags.
    bool Open(const QString& FileName, bool ReadOnly, int Flags = 0);
    // Writes a changed bitmap (Flags are its save flags) and closes; the
    // handle is gone whatever the result.
    bool Close(int Flags = 0);

    void AppendPage(TFIBitmap* Bitmap);
    void InsertPage(int Page, TFIBitmap* Bitmap);
    void DeletePage(int Page);
    bool MovePage(int Target, int Source);
    // The page into DestBitmap (through its ReplaceDIB); nothing when the
    // page cannot be locked.
    void LockPage(int Page, TFIBitmap* DestBitmap);
    // Gives Bitmap's locked page back (written back when Changed); Bitmap
    // is left empty with one OnChange and no OnChanging.
    void UnlockPage(TFIBitmap* Bitmap, bool Changed);
    // Pages null (or Count 0): Count becomes the number of locked pages.
    // Otherwise up to Count page numbers are written to Pages, which must
    // have room for Count entries (a script's single variable: Count 1).
    bool GetLockedPageNumbers(int* Pages, int& Count);

    FIMULTIBITMAP* MultiBitmap() const noexcept { return multi_; }
    // Closes a current handle (flags 0) and takes Value over.
    void SetMultiBitmap(FIMULTIBITMAP* Value);
    bool MemoryCache() const noexcept { return memoryCache_; }
    void SetMemoryCache(bool Value) { memoryCache_ = Value; }
    // -1 when closed.
    int PageCount() const;
    int LockedPageCount() const;

private:
    friend class TFIBitmap;

    // Called by TFIBitmap for its locked page.
    void pageHeld(TFIBitmap* bitmap, FIBITMAP* page);
    void pageLetGo(TFIBitmap* bitmap, FIBITMAP* page, bool free);
    void discardPage(FIBITMAP* page);

    void replace(FIMULTIBITMAP* multi);
    void forgetFile();
    void detachLockedPages();
    bool pageFits(int page);
    bool validPage(int page) const { return page >= 0 && page < PageCount(); }

    FIMULTIBITMAP* multi_ = nullptr;
    bool memoryCache_ = false;
    std::map<FIBITMAP*, TFIBitmap*> locked_; // nullptr: taken over by an OnChanging handler
    // What reading a page's size from the file needs.
    QString fileName_;
    FIFormat format_ = kFIFormatUnknown;
    int flags_ = 0;
    bool pagesAsInFile_ = false;
    int gifFits_ = -1; // -1 not yet read, else the answer for the whole file
};

} // namespace codelib
