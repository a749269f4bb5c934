#pragma once
// TListView: the program's list view on the list-view layer. It takes drops
// of folders and files (filtered by extension) from other programs, and
// offers the view-style menus that remember the chosen style in the
// settings store.

#include "platform/listview/easylistview.h"
#include "platform/rtl/widestringlist.h"

#include <QString>
#include <memory>

namespace vcl {
class TMenuItem;
class TPopupMenu;
} // namespace vcl

namespace media {

enum class TDropType : std::uint8_t { dtDirs, dtFiles, dtText, dtImages };
using TDropTypes = rtl::TSet<TDropType>;

using TDropDirsEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TWideStringList* dirs)>;
using TDropFilesEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TWideStringList* files)>;
using TDropTextEvent = rtl::TEvent<void(rtl::TObject* sender, const QString& text)>;

class TListView : public listview::TCustomEasyListview {
    KS_RTL_CLASS(TListView, "TListView", listview::TCustomEasyListview)
public:
    explicit TListView(rtl::TComponent* owner = nullptr);
    ~TListView() override;

    TDropTypes DropTypes;
    // The accepted extensions joined by ";" (empty: every file passes).
    QString Filter() const;
    // Parsed as delimited text in the non-strict manner (blanks also end an
    // entry, quotes group); blank entries and "." are dropped. The same text
    // (ignoring case) changes nothing.
    void SetFilter(const QString& text);
    // Removes, from last to first, every name whose extension is not in
    // Filter; nothing when Filter is empty.
    void FilterFiles(rtl::TWideStrings* files) const;
    bool AcceptOLEDrop() const { return DragManager()->Enabled; }
    void SetAcceptOLEDrop(bool v) { DragManager()->Enabled = v; }
    TDropDirsEvent OnDropDirs;
    TDropFilesEvent OnDropFiles;
    // Kept for scripts; never raised (dropped text raises nothing).
    TDropTextEvent OnDropText;

    // The view-style menu's state (FillMenuWithViewStylesEx).
    QString viewStoreName;
    listview::TListStyle defaultView = listview::TListStyle::lsIcon;
    listview::TListStyles allowedViews;

protected:
    bool oleDrop(const QMimeData* data) override;

private:
    std::unique_ptr<rtl::TWideStringList> filter_;
};

// The styles in the order the menus list them.
inline constexpr listview::TListStyle kViewStyleMenuOrder[listview::kListStyleCount] = {
    listview::TListStyle::lsFilmStrip, listview::TListStyle::lsThumbnail,
    listview::TListStyle::lsReport,    listview::TListStyle::lsTile,
    listview::TListStyle::lsIcon,      listview::TListStyle::lsSmallIcon,
    listview::TListStyle::lsList,      listview::TListStyle::lsGrid};
// A style's caption ("Значки", ...).
QString ViewStyleCaption(listview::TListStyle style);
// Every style.
listview::TListStyles AllViewStyles();

// The current style from the settings (key storeName of the current
// section, default defaultView; a stored style not allowed is replaced by
// the default and written back), then one radio item per allowed style in
// menu order under root, the current one checked (and set as the list's
// view), the default one the default item; a click sets the list's view
// and stores it.
void FillMenuWithViewStylesEx(TListView* list, vcl::TMenuItem* root, const QString& storeName,
                              listview::TListStyle defaultView, listview::TListStyles allowed);
// The same with lsReport, lsThumbnail, lsTile and lsFilmStrip for an image
// list, else every style.
void FillMenuWithViewStyles(TListView* list, vcl::TMenuItem* root, const QString& storeName,
                            listview::TListStyle defaultView);
// A new pop-up menu owned by the list, filled as above.
vcl::TPopupMenu* GetViewStylesPopupMenuEx(TListView* list, const QString& storeName,
                                          listview::TListStyle defaultView,
                                          listview::TListStyles allowed);
vcl::TPopupMenu* GetViewStylesPopupMenu(TListView* list, const QString& storeName,
                                        listview::TListStyle defaultView);

// The group index of the style items.
inline constexpr std::uint8_t kViewStyleGroupIndex = 215;

} // namespace media
