/*
 * Extends the list view so that drops from other programs reach OnDropDirs and OnDropFiles, and
 * builds the radio menus that switch its view style. SetFilter turns delimited text into a sorted,
 * case-insensitive list of extensions, and FilterFiles removes dropped names whose extension is
 * not in that list. oleDrop takes dropped folders out first and raises OnDropDirs, then filters
 * the remaining names and raises OnDropFiles. FillMenuWithViewStylesEx reads the current style
 * from the settings and stores the store name, default and allowed set on the list, so that every
 * click handler checks and saves the choice against them.
 */
#include "media/listview.h"

#include "codelib/fileroutines.h"
#include "codelib/pathnames.h"
#include "codelib/settings.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/win/dropdata.h"

namespace media {

using listview::TListStyle;
using listview::TListStyles;

TListView::TListView(rtl::TComponent* owner)
    : listview::TCustomEasyListview(owner), filter_(std::make_unique<rtl::TWideStringList>()) {
    // Find in FilterFiles looks names up in sorted order, so the list must stay sorted.
    filter_->SetSorted(true);
    filter_->SetCaseSensitive(false);
    filter_->SetDelimiter(u';');
    filter_->SetQuoteChar(u'"');
    filter_->SetStrictDelimiter(false);
}

TListView::~TListView() = default;

QString TListView::Filter() const {
    QStringList parts;
    for (int i = 0; i < filter_->Count(); ++i)
        parts << filter_->Strings(i);
    return parts.join(u';');
}

void TListView::SetFilter(const QString& text) {
    // Filter() returns the parsed entries in sorted order, so only text that already reads that
    // way is skipped: with ".mp3" and ".ogg" held, ".MP3;.OGG" returns at once, while ".ogg;.mp3"
    // is parsed again into the same list.
    if (text.compare(Filter(), Qt::CaseInsensitive) == 0) return;
    filter_->Clear();
    filter_->SetDelimitedText(text);
    // Runs from last to first, so Delete never shifts an entry that is still to be checked.
    for (int i = filter_->Count() - 1; i >= 0; --i) {
        const QString s = filter_->Strings(i).trimmed();
        if (s.isEmpty() || s == QLatin1String(".")) filter_->Delete(i);
    }
}

void TListView::FilterFiles(rtl::TWideStrings* files) const {
    // A null list is left alone, and an empty filter lets every name through.
    if (!files || filter_->Count() == 0) return;
    for (int i = files->Count() - 1; i >= 0; --i) {
        int at = 0;
        if (!filter_->Find(codelib::ExtractFileExt(files->Strings(i)), at)) files->Delete(i);
    }
}

bool TListView::oleDrop(const QMimeData* data) {
    // A drop type counts only when it is enabled in DropTypes and its handler is assigned.
    const bool dirs = DropTypes.has(TDropType::dtDirs) && static_cast<bool>(OnDropDirs);
    const bool files = DropTypes.has(TDropType::dtFiles) && static_cast<bool>(OnDropFiles);
    // Every path returns true, whether or not any event was raised.
    if (!dirs && !files) return true;
    rtl::TWideStringList names;
    if (!win::GetDroppedFiles(data, names)) return true;
    // Folders go to their own list, last name first.
    rtl::TWideStringList folders;
    // Runs backwards so that Delete is safe, which is why folders end up in reverse drop order.
    for (int i = names.Count() - 1; i >= 0; --i)
        if (codelib::DirectoryExists(names.Strings(i))) {
            folders.Add(names.Strings(i));
            names.Delete(i);
        }
    // A handler may destroy the list, so the weak reference is checked before names and filter_
    // are used again.
    rtl::TWeak<rtl::TObject> alive(this);
    if (dirs && folders.Count() > 0) OnDropDirs(this, &folders);
    if (!alive.get()) return true;
    if (files && names.Count() > 0) {
        // Only files pass through the filter; folders are handed on as dropped, and no event
        // follows when filtering leaves nothing.
        FilterFiles(&names);
        if (names.Count() > 0) OnDropFiles(this, &names);
    }
    return true;
}

QString ViewStyleCaption(TListStyle style) {
    switch (style) {
    case TListStyle::lsIcon:
        return QStringLiteral("Значки");
    case TListStyle::lsSmallIcon:
        return QStringLiteral("Маленькие значки");
    case TListStyle::lsList:
        return QStringLiteral("Список");
    case TListStyle::lsReport:
        return QStringLiteral("Таблица");
    case TListStyle::lsThumbnail:
        return QStringLiteral("Эскизы страниц");
    case TListStyle::lsTile:
        return QStringLiteral("Плитка");
    case TListStyle::lsFilmStrip:
        return QStringLiteral("Диафильм");
    case TListStyle::lsGrid:
        return QStringLiteral("Сетка");
    }
    // Reached only for a value outside the enumeration, which gets an empty caption.
    return {};
}

TListStyles AllViewStyles() {
    TListStyles all;
    for (TListStyle s : kViewStyleMenuOrder)
        all.include(s);
    return all;
}

namespace {
// The range is checked before the cast, so a stored or tagged integer such as -1 never becomes a
// TListStyle.
bool allowedStyle(TListStyles allowed, int value) {
    return value >= 0 && value < listview::kListStyleCount &&
           allowed.has(static_cast<TListStyle>(value));
}
} // namespace

void FillMenuWithViewStylesEx(TListView* list, vcl::TMenuItem* root, const QString& storeName,
                              TListStyle defaultView, TListStyles allowed) {
    if (!list || !root) return;
    int current = codelib::XMLReadInt(QString(), storeName, static_cast<int>(defaultView));
    // A stored style that is out of range or not allowed is replaced by the default and written
    // back, so the next read agrees.
    if (!allowedStyle(allowed, current)) {
        current = static_cast<int>(defaultView);
        codelib::XMLWriteInt(QString(), storeName, current);
    }
    // Kept on the list rather than in each handler, so that every item's handler checks and saves
    // against the values of the latest fill.
    list->viewStoreName = storeName;
    list->defaultView = defaultView;
    list->allowedViews = allowed;
    // Held weakly, so that a click after the list is gone does nothing.
    rtl::TWeak<rtl::TObject> weakList(list);
    for (TListStyle style : kViewStyleMenuOrder) {
        if (!allowed.has(style)) continue;
        auto* item = new vcl::TMenuItem(root);
        item->SetCaption(ViewStyleCaption(style));
        item->SetRadioItem(true);
        item->SetAutoCheck(true);
        item->SetGroupIndex(kViewStyleGroupIndex);
        item->SetTag(static_cast<int>(style));
        item->SetDefault(style == defaultView);
        if (static_cast<int>(style) == current) {
            item->SetChecked(true);
            list->SetView(style);
        }
        item->SetOnClick(rtl::TNotifyEvent(
            [weakList](rtl::TObject* sender) {
                auto* lv = static_cast<TListView*>(weakList.get());
                auto* menuItem = dynamic_cast<vcl::TMenuItem*>(sender);
                if (!lv || !menuItem) return;
                const int tag = menuItem->Tag();
                const TListStyle chosen = allowedStyle(lv->allowedViews, tag)
                                              ? static_cast<TListStyle>(tag)
                                              : lv->defaultView;
                lv->SetView(chosen);
                codelib::XMLWriteInt(QString(), lv->viewStoreName, static_cast<int>(chosen));
            },
            list));
        root->Add(item);
    }
}

void FillMenuWithViewStyles(TListView* list, vcl::TMenuItem* root, const QString& storeName,
                            TListStyle defaultView) {
    // A list whose class inherits from "TImagesList" gets only the four image-friendly styles.
    const bool images = list && list->InheritsFrom("TImagesList");
    const TListStyles allowed = images ? TListStyles{TListStyle::lsReport, TListStyle::lsThumbnail,
                                                     TListStyle::lsTile, TListStyle::lsFilmStrip}
                                       : AllViewStyles();
    FillMenuWithViewStylesEx(list, root, storeName, defaultView, allowed);
}

vcl::TPopupMenu* GetViewStylesPopupMenuEx(TListView* list, const QString& storeName,
                                          TListStyle defaultView, TListStyles allowed) {
    // The list is the menu's owner.
    auto* menu = new vcl::TPopupMenu(list);
    FillMenuWithViewStylesEx(list, menu->Items(), storeName, defaultView, allowed);
    return menu;
}

vcl::TPopupMenu* GetViewStylesPopupMenu(TListView* list, const QString& storeName,
                                        TListStyle defaultView) {
    auto* menu = new vcl::TPopupMenu(list);
    FillMenuWithViewStyles(list, menu->Items(), storeName, defaultView);
    return menu;
}

} // namespace media
