// Painting: background, group bands, the items that meet the dirty area,
// the rubber band and the header. Only what is visible is asked for: the
// items come from itemsInRect, so the cost follows the window, not the
// number of items.

#include "platform/listview/easylistview.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"

#include <QPainter>

namespace listview {

namespace {
// A blender for one drawing handler's call: the handler's reference goes
// stale when the call returns, and a script's Free of it is refused.
struct CallBlender {
    TEasyAlphaBlender blender;
    // The blender is marked before any handler can see it. It lives only as long as the temporary
    // CallBlender in the handler's call expression, so it is destroyed when that full expression
    // ends.
    CallBlender() { blender.setProgramOwned(true); }
    TEasyAlphaBlender* get() { return &blender; }
};
} // namespace

namespace {

// Every format includes vertical centring, an end ellipsis and no prefix handling. A single line
// is either kept on one line or word-wrapped. Left alignment adds nothing. For example,
// taRightJustify with singleLine false gives VerticalCenter, EndEllipsis, NoPrefix, WordBreak and
// Right.
vcl::TTextFormat textFormat(vcl::TAlignment a, bool singleLine) {
    vcl::TTextFormat f{vcl::TTextFormats::tfVerticalCenter, vcl::TTextFormats::tfEndEllipsis,
                       vcl::TTextFormats::tfNoPrefix};
    if (singleLine)
        f.include(vcl::TTextFormats::tfSingleLine);
    else
        f.include(vcl::TTextFormats::tfWordBreak);
    if (a == vcl::TAlignment::taCenter)
        f.include(vcl::TTextFormats::tfCenter);
    else if (a == vcl::TAlignment::taRightJustify)
        f.include(vcl::TTextFormats::tfRight);
    return f;
}

void drawText(vcl::TCanvas* c, TRect r, const QString& text, vcl::TAlignment a, bool single) {
    // TextRect is given a local copy, so the caller's string is passed on unchanged whatever
    // TextRect does with its argument.
    QString s = text;
    c->TextRect(r, s, textFormat(a, single));
}

// Radio buttons are an outlined circle with a filled dot inset 3 px on each side. Check boxes are
// a square with a tick. Disabled marks use the grey text colour for both pen and dot.
void drawCheck(vcl::TCanvas* c, const TRect& r, TCheckType type, bool checked, bool enabled) {
    c->Pen()->SetColor(enabled ? vcl::clWindowText : vcl::clGrayText);
    c->Brush()->SetColor(vcl::clWindow);
    if (type == TCheckType::ctRadio) {
        c->Ellipse(r);
        if (checked) {
            c->Brush()->SetColor(enabled ? vcl::clWindowText : vcl::clGrayText);
            c->Ellipse(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
        }
        return;
    }
    c->Rectangle(r);
    if (checked) {
        // The tick runs from the left middle down near the bottom centre, then up to the top
        // right. For r = 0,0,13,13 it goes (3,6) to (5,9) to (10,3).
        c->MoveTo(r.Left + 3, r.Top + r.Height() / 2);
        c->LineTo(r.Left + r.Width() / 2 - 1, r.Bottom - 4);
        c->LineTo(r.Right - 3, r.Top + 3);
    }
}

} // namespace

void TCustomEasyListview::Paint() {
    // Layout is brought up to date first, because the group bounds, itemsInRect and itemCell below
    // all read it.
    ensureLayout();
    vcl::TCanvas* c = Canvas();
    const TRect client = ClientRect();
    const int headerH = headerHeightShown();
    // The background area starts below the header band, which paintHeader fills at the end.
    TRect area{0, headerH, client.Right, client.Bottom};
    paintBackground(c, area);
    // The part of the view that the window shows.
    const TRect visible = scroll_->ViewableViewportRect();
    // The break assumes groups_ is in layout order along the scroll direction. Without grouping,
    // groups are skipped without painting.
    for (auto& g : groups_->groups_) {
        if (!g->Visible() || !IsGrouped()) continue;
        const TRect band = g->BoundsRectTopMargin();
        if (intersects(band, visible)) paintGroupBand(c, g.get(), ViewportToWindow(band));
        // Groups after the visible part need no look.
        if (IsVertView() ? g->bounds_.Top >= visible.Bottom : g->bounds_.Left >= visible.Right)
            break;
    }
    // Only the items that meet the visible viewport are painted. Their cells are kept in viewport
    // coordinates and shifted to window coordinates here.
    for (TEasyItem* item : itemsInRect(visible))
        paintItem(c, item, ViewportToWindow(itemCell(item)));
    // The rubber band is drawn only while a selection drag is running and has a non-empty area. It
    // goes after the items so that it lies over them.
    if (selection_->selecting_ && !selection_->band_.IsEmpty()) {
        const TRect band = ViewportToWindow(selection_->band_);
        if (selection_->AlphaBlendSelRect)
            blender_->BasicBlend(this, c, band, selection_->BlendColorSelRect,
                                 selection_->BlendAlphaSelRect, false);
        // The border colour goes to the brush, because FrameRect draws its frame with the brush.
        c->Brush()->SetColor(selection_->BorderColorSelRect);
        c->FrameRect(band);
    }
    // The header comes last, so nothing painted above can cover it.
    if (headerH > 0) paintHeader(c);
    // The after-paint handler receives the whole client rectangle, header included.
    if (OnAfterPaint) OnAfterPaint(this, c, client);
}

void TCustomEasyListview::paintBackground(vcl::TCanvas* c, const TRect& r) {
    bool doDefault = true;
    // A handler that clears doDefault replaces both the colour fill and the background manager's
    // image and caption.
    if (OnPaintBkGnd) OnPaintBkGnd(this, c, r, CallBlender().get(), doDefault);
    if (!doDefault) return;
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    background_->PaintTo(c, r, true);
}

// The trailing bool is not read. The image is drawn only when the manager is enabled and the image
// is not empty.
void TEasyBackgroundManager::PaintTo(vcl::TCanvas* c, TRect r, bool) {
    if (Enabled && image_ && !image_->Empty()) {
        const int w = image_->Width(), h = image_->Height();
        // With OffsetTrack on, the tiles move with scrolling. The remainder keeps the start within
        // one tile of r. For example, a scroll offset of 250 and an image width of 100 give -250 %
        // 100 = -50, so tiles start 50 px left of r.Left.
        const int ox = OffsetTrack ? -owner_->Scrollbars()->OffsetX() % w : OffsetX;
        const int oy = OffsetTrack ? -owner_->Scrollbars()->OffsetY() % h : OffsetY;
        // Tiling steps one image size at a time until the row and column pass r's right and bottom
        // edges. Without tiling, the image is drawn once at the fixed offsets, even when
        // OffsetTrack is on.
        if (Tile) {
            for (int y = r.Top + oy; y < r.Bottom; y += h)
                for (int x = r.Left + ox; x < r.Right; x += w)
                    c->Draw(x, y, image_.get());
        } else {
            c->Draw(r.Left + OffsetX, r.Top + OffsetY, image_.get());
        }
        // The alpha image is laid over the main image at the fixed offsets and is never tiled.
        if (AlphaBlend && alphaImage_ && !alphaImage_->Empty())
            c->Draw(r.Left + OffsetX, r.Top + OffsetY, alphaImage_.get());
    }
    const bool empty = owner_->Items()->Count() == 0;
    // The caption is shown always, or only while the list holds no items when
    // CaptionShowOnlyWhenEmpty is set.
    if (CaptionShow && (!CaptionShowOnlyWhenEmpty || empty)) {
        // A clear brush keeps the background image visible behind the text. The brush is set back
        // to solid afterwards, so later FillRect calls still paint.
        c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        c->Font()->Assign(owner_->Font());
        c->Font()->SetColor(vcl::clGrayText);
        TRect t = r;
        QString s = Caption;
        vcl::TTextFormat f = textFormat(CaptionAlignment, CaptionSingleLine);
        // Vertical centring is the default from textFormat. Top or bottom alignment swaps it out.
        if (CaptionVertAlignment == TVertAlignment::vaTop) {
            f.exclude(vcl::TTextFormats::tfVerticalCenter);
            f.include(vcl::TTextFormats::tfTop);
        } else if (CaptionVertAlignment == TVertAlignment::vaBottom) {
            f.exclude(vcl::TTextFormats::tfVerticalCenter);
            f.include(vcl::TTextFormats::tfBottom);
        }
        c->TextRect(t, s, f);
        c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    }
}

void TCustomEasyListview::paintGroupBand(vcl::TCanvas* c, TEasyGroup* g, const TRect& band) {
    c->Brush()->SetColor(Color());
    c->FillRect(band);
    // The expand button: a box with a minus (expanded) or a plus.
    const int mid = band.Top + band.Height() / 2;
    // The box is 9 px square, 4 px in from the band's left edge and centred on mid. For band.Top
    // 100 and height 20, mid is 110, the box spans y 105 to 114 and the minus sits at y 109.
    const TRect box{band.Left + 4, mid - 5, band.Left + 13, mid + 4};
    c->Pen()->SetColor(vcl::clGrayText);
    c->Brush()->SetColor(vcl::clWindow);
    c->Rectangle(box);
    c->MoveTo(box.Left + 2, mid - 1);
    c->LineTo(box.Right - 2, mid - 1);
    // A collapsed group gets the vertical stroke that turns the minus into a plus.
    if (!g->Expanded()) {
        c->MoveTo(box.Left + 4, box.Top + 2);
        c->LineTo(box.Left + 4, box.Bottom - 2);
    }
    // The text starts 18 px in, just past the button, and keeps 2 px clear of the band's bottom.
    TRect text{band.Left + 18, band.Top, band.Right - 4, band.Bottom - 2};
    // The group's image, after the button.
    int imageIndex = g->ImageIndex();
    if (OnGroupGetImageIndex) OnGroupGetImageIndex(this, g, TImageKind::ikNormal, imageIndex);
    bool custom = false;
    if (OnGroupImageDrawIsCustom) OnGroupImageDrawIsCustom(this, g, custom);
    vcl::TCustomImageList* images = ImagesGroup;
    if (OnGroupGetImageList) OnGroupGetImageList(this, g, images);
    // A custom draw counts even without an image list. In that case the icon size falls back to 16
    // by 16 unless OnGroupImageGetSize changes it.
    if (custom || (images && imageIndex >= 0 && imageIndex < images->Count())) {
        int iw = images ? images->Width() : 16, ih = images ? images->Height() : 16;
        if (OnGroupImageGetSize) OnGroupImageGetSize(this, g, iw, ih);
        const TRect icon{text.Left, mid - ih / 2, text.Left + iw, mid - ih / 2 + ih};
        // If custom is set but no draw handler exists, the list's own image is drawn when there is
        // a list. Otherwise only the space is reserved.
        if (custom && OnGroupImageDraw) {
            TRectArrayObject rects;
            rects.BandRect = band;
            rects.IconRect = icon;
            OnGroupImageDraw(this, g, c, rects, CallBlender().get());
        } else if (images) {
            images->Draw(c, icon.Left, icon.Top, imageIndex, g->Enabled());
        }
        // The caption moves right past the icon space, whichever path drew it.
        text.Left += iw + 4;
    }
    c->Font()->Assign(groupFont_.get());
    // The handler runs after the group font is assigned, so it can change that font for this
    // caption.
    if (OnGroupPaintText) OnGroupPaintText(this, g, c);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    const QString caption = g->Caption();
    drawText(c, text, caption, vcl::TAlignment::taLeftJustify, true);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // A line from the caption to the right edge.
    const int lineX = text.Left + c->TextWidth(caption) + 8;
    c->Pen()->SetColor(vcl::clBtnShadow);
    if (lineX < band.Right - 4) {
        c->MoveTo(lineX, mid);
        c->LineTo(band.Right - 4, mid);
    }
}

// The result is true when an image was drawn or a custom draw handler was called. The report text
// uses it to decide whether to move right.
bool TCustomEasyListview::paintItemImage(vcl::TCanvas* c, TEasyItem* item, int column,
                                         const TRect& r) {
    if (!ShowImages) return false;
    bool custom = false;
    // Column numbers beyond the header's columns give a null column. The handlers still receive
    // the column as null.
    TEasyColumn* col = column < columnCount() ? header_->Columns()->Columns(column) : nullptr;
    if (OnItemImageDrawIsCustom) OnItemImageDrawIsCustom(this, item, col, custom);
    if (custom && OnItemImageDraw) {
        TRectArrayObject rects;
        itemRects(item, col, rects);
        // The handler gets the item's rectangles for that column, with IconRect replaced by the
        // cell passed in.
        rects.IconRect = r;
        OnItemImageDraw(this, item, col, c, rects, CallBlender().get());
        return true;
    }
    const int index = item->GetImageIndex(column, TImageKind::ikNormal);
    if (index < 0) return false;
    vcl::TCustomImageList* images = nullptr;
    if (OnItemGetImageList) OnItemGetImageList(this, item, column, images);
    if (!images) {
        // Icon, tile, grid and thumbnail views prefer large images, and thumbnails take
        // ImagesExLarge when it is set. If the chosen list is unset, the small list is used, then
        // the large one.
        const bool large = view_ == TListStyle::lsIcon || view_ == TListStyle::lsTile ||
                           view_ == TListStyle::lsGrid || IsThumbnailView();
        images = large ? (IsThumbnailView() && ImagesExLarge ? ImagesExLarge : ImagesLarge)
                       : ImagesSmall;
        if (!images) images = ImagesSmall ? ImagesSmall : ImagesLarge;
    }
    if (!images || index >= images->Count()) return false;
    int iw = images->Width(), ih = images->Height();
    if (OnItemImageGetSize) OnItemImageGetSize(this, item, col, iw, ih);
    // The image is centred in r. For example, r 32 px wide and a 16 px image give x = r.Left + 8.
    const int x = r.Left + (r.Width() - iw) / 2;
    const int y = r.Top + (r.Height() - ih) / 2;
    images->Draw(c, x, y, index, item->Enabled());
    const int overlay = item->GetImageIndex(column, TImageKind::ikOverlay);
    // The overlay is drawn at the same position, only when its index lies within the same list.
    if (overlay >= 0 && overlay < images->Count()) images->Draw(c, x, y, overlay, item->Enabled());
    return true;
}

void TCustomEasyListview::paintItem(vcl::TCanvas* c, TEasyItem* item, const TRect& cell) {
    if (!item->Initialized()) item->SetInitialized(true);
    TRectArrayObject vr;
    // Without a column, itemRects gives the item's rectangles in the same coordinates as its
    // BoundsRect. The lambda w moves each one by the offset between that and the window cell. For
    // example, cell.Left 40 and BoundsRect.Left 240 give dx -200.
    itemRects(item, nullptr, vr);
    // Rectangles to window coordinates.
    const int dx = cell.Left - vr.BoundsRect.Left, dy = cell.Top - vr.BoundsRect.Top;
    const auto w = [dx, dy](TRect r) {
        return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    };
    // Without focus, the active colours still apply unless the selection is in PopupMode.
    const bool active = Focused() || !selection_->PopupMode;
    // Hilighted items and the current drop target, when HilightDropTarget is set, are painted like
    // selected ones.
    const bool selected = item->Selected() || item->Hilighted() ||
                          (drag_->dropTarget_ == item && drag_->HilightDropTarget);
    if (selected) {
        const TRect sel = w(vr.SelectionRect);
        if (selection_->AlphaBlend) {
            blender_->BasicBlend(this, c, sel,
                                 active ? selection_->Color : selection_->InactiveColor,
                                 selection_->BlendAlphaTextRect, false);
        } else {
            c->Brush()->SetColor(active ? selection_->Color : selection_->InactiveColor);
            c->FillRect(sel);
        }
    }
    if (!vr.CheckRect.IsEmpty())
        drawCheck(c, w(vr.CheckRect), item->CheckType(), item->Checked(), item->Enabled());
    bool doDefault = true;
    // A thumbnail handler can clear doDefault to suppress the standard column 0 image.
    if (IsThumbnailView() && OnItemThumbnailDraw)
        OnItemThumbnailDraw(this, item, c, w(vr.IconRect), CallBlender().get(), doDefault);
    if (doDefault) paintItemImage(c, item, 0, w(vr.IconRect));
    // Texts.
    c->Font()->Assign(Font());
    // Bold replaces the font's style set with bold alone, dropping any other styles.
    if (item->Bold()) c->Font()->SetStyle(vcl::TFontStyles{vcl::TFontStyle::fsBold});
    const bool hot = hotTrack_->Enabled && hotTrack_->hotItem_ == item;
    if (hot) {
        c->Font()->SetColor(hotTrack_->Color);
        if (hotTrack_->Underline) {
            vcl::TFontStyles st = c->Font()->Style();
            st.include(vcl::TFontStyle::fsUnderline);
            c->Font()->SetStyle(st);
        }
    }
    // Selection colours override the hot-track colour. The grey for disabled, ghosted or cut items
    // applies only when the item is not selected.
    if (selected)
        c->Font()->SetColor(active ? selection_->TextColor : selection_->InactiveTextColor);
    else if (!item->Enabled() || item->Ghosted() || item->Cut())
        c->Font()->SetColor(vcl::clGrayText);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // Horizontal views always use a single line. Vertical views wrap captions only in icon, grid
    // and thumbnail styles. The value is used only for the caption in the last branch.
    const bool single = IsVertView() ? view_ != TListStyle::lsIcon && view_ != TListStyle::lsGrid &&
                                           !IsThumbnailView()
                                     : true;
    if (view_ == TListStyle::lsReport && columnCount() > 0) {
        int slot = 0;
        // Columns are walked in display order. Only visible ones take a slot in TextRects, and the
        // walk stops if there are fewer text rectangles than visible columns.
        for (TEasyColumn* col : header_->Columns()->byPosition()) {
            if (!col->Visible()) continue;
            if (slot >= static_cast<int>(vr.TextRects.size())) break;
            TRect r = w(vr.TextRects[static_cast<std::size_t>(slot++)]);
            if (OnItemPaintText) OnItemPaintText(this, item, col->Index(), c);
            // Column 0's image was already drawn in IconRect. Other columns get a 16 px image at
            // their left, and the text moves 20 px only if it was drawn.
            if (col->Index() > 0) {
                const int image = item->GetImageIndex(col->Index(), TImageKind::ikNormal);
                if (image >= 0) {
                    const TRect icon{r.Left + 2, r.Top, r.Left + 18, r.Bottom};
                    if (paintItemImage(c, item, col->Index(), icon)) r.Left += 20;
                }
            }
            r.Left += 2;
            r.Right -= 2;
            drawText(c, r, item->GetCaption(col->Index()), col->Alignment(), true);
        }
    } else if (view_ == TListStyle::lsTile) {
        // Line 0 is the caption; the further lines show the columns that
        // the item's details name, in the grey text colour.
        const int lines = static_cast<int>(vr.TextRects.size());
        for (int i = 0; i < lines; ++i) {
            const int column = i == 0 ? 0 : item->GetDetail(i);
            if (OnItemPaintText) OnItemPaintText(this, item, i, c);
            // Grey is set after the handler, so a non-selected detail line always shows grey,
            // whatever colour the handler chose.
            if (i > 0 && !selected) c->Font()->SetColor(vcl::clGrayText);
            drawText(c, w(vr.TextRects[static_cast<std::size_t>(i)]), item->GetCaption(column),
                     vcl::TAlignment::taLeftJustify, true);
        }
    } else {
        if (OnItemPaintText) OnItemPaintText(this, item, 0, c);
        // Vertical views except small icon centre the caption under the icon. Other views use the
        // item's own alignment.
        const vcl::TAlignment a = IsVertView() && view_ != TListStyle::lsSmallIcon
                                      ? vcl::TAlignment::taCenter
                                      : item->Alignment();
        drawText(c, w(vr.LabelRect), item->Caption(), a, single);
    }
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // The focus rectangle needs the item focused, the option on and the control itself focused.
    if (item->Focused() && selection_->UseFocusRect && Focused())
        c->DrawFocusRect(w(vr.FullFocusSelRect));
    // Disabled items get a veil over the whole cell at half the configured alpha. For example, 200
    // becomes 100.
    if (!item->Enabled() && DisabledBlendAlpha > 0)
        blender_->BasicBlend(this, c, cell, DisabledBlendColor, DisabledBlendAlpha / 2, false);
}

void TCustomEasyListview::paintHeader(vcl::TCanvas* c) {
    // The header spans the full client width from the window's top edge.
    const TRect r{0, 0, ClientWidth(), header_->Height()};
    bool handled = false;
    if (OnPaintHeaderBkGnd) OnPaintHeaderBkGnd(this, c, r, handled);
    if (!handled) {
        c->Brush()->SetColor(header_->Color);
        c->FillRect(r);
    }
    // Column rectangles are in scrolled coordinates. They are shifted back only when the header
    // scrolls horizontally with the content.
    const int ox = ScrollHeaderHorz() ? scroll_->offsetX_ : 0;
    c->Font()->Assign(header_->Font());
    for (TEasyColumn* col : header_->Columns()->byPosition()) {
        if (!col->Visible()) continue;
        const TRect d = col->DisplayRect();
        TRect cell{d.Left - ox, 0, d.Right - ox, header_->Height()};
        // Columns entirely left of the window or beyond its right edge are skipped.
        if (cell.Right <= 0 || cell.Left >= r.Right) continue;
        c->Pen()->SetColor(vcl::clBtnShadow);
        c->MoveTo(cell.Right - 1, cell.Top + 2);
        c->LineTo(cell.Right - 1, cell.Bottom - 2);
        c->MoveTo(cell.Left, cell.Bottom - 1);
        c->LineTo(cell.Right, cell.Bottom - 1);
        if (OnColumnPaintText) OnColumnPaintText(this, col, c);
        c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        // Each column's text box is inset 4 px on both sides. The sort glyph and drop-down arrow
        // take space from its right edge, and the image takes space from its left.
        TRect t{cell.Left + 4, cell.Top, cell.Right - 4, cell.Bottom};
        // The sort glyph: a small triangle at the right.
        if (col->SortDirection() != TSortDirection::sdNone && t.Width() > 24) {
            t.Right -= 12;
            const int x = t.Right + 4, y = cell.Top + cell.Height() / 2;
            c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
            c->Brush()->SetColor(vcl::clBtnShadow);
            if (col->SortDirection() == TSortDirection::sdAscending)
                c->Polygon({{x, y + 2}, {x + 8, y + 2}, {x + 4, y - 3}});
            else
                c->Polygon({{x, y - 2}, {x + 8, y - 2}, {x + 4, y + 3}});
            c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        }
        // The drop-down button: an arrow at the right edge.
        if (col->DropDownButton()->Visible()) {
            // The drop-down arrow takes another 12 px. In the same example, t narrows to 4 to 72
            // and the arrow spans x 74 to 81.
            t.Right -= 12;
            const int x = t.Right + 2, y = cell.Top + cell.Height() / 2;
            c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
            c->Brush()->SetColor(vcl::clBtnText);
            c->Polygon({{x, y - 2}, {x + 7, y - 2}, {x + 3, y + 2}});
            c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        }
        // The column's image at the left.
        int imageIndex = col->ImageIndex();
        if (OnColumnGetImageIndex)
            OnColumnGetImageIndex(this, col, TImageKind::ikNormal, imageIndex);
        bool custom = false;
        if (OnColumnImageDrawIsCustom) OnColumnImageDrawIsCustom(this, col, custom);
        vcl::TCustomImageList* images = header_->Images;
        if (OnColumnGetImageList) OnColumnGetImageList(this, col, images);
        // This follows the group image rule: a custom draw counts without a list, and the size
        // defaults to 16 by 16. The image is vertically centred in the cell.
        if (custom || (images && imageIndex >= 0 && imageIndex < images->Count())) {
            int iw = images ? images->Width() : 16, ih = images ? images->Height() : 16;
            if (OnColumnImageGetSize) OnColumnImageGetSize(this, col, iw, ih);
            const int top = cell.Top + (cell.Height() - ih) / 2;
            const TRect icon{t.Left, top, t.Left + iw, top + ih};
            if (custom && OnColumnImageDraw) {
                TRectArrayObject rects;
                rects.BoundsRect = cell;
                rects.IconRect = icon;
                OnColumnImageDraw(this, col, c, rects, CallBlender().get());
            } else if (images) {
                images->Draw(c, icon.Left, icon.Top, imageIndex, col->Enabled());
            }
            t.Left += iw + 4;
        }
        QString caption = col->Caption();
        if (OnColumnGetCaption) OnColumnGetCaption(this, col, 0, caption);
        drawText(c, t, caption, col->Alignment(), true);
        // The solid brush is restored per column, because the next column's sort glyph and the
        // next fills expect it.
        c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    }
}

void TEasyHeader::PaintTo(vcl::TCanvas* canvas, TRect) {
    // The rectangle is ignored. The whole header is repainted through the owner, and a null canvas
    // draws nothing.
    if (canvas) owner_->paintHeader(canvas);
}

// --- the alpha blender ------------------------------------------------------------

void TEasyAlphaBlender::BasicBlend(TCustomEasyListview*, vcl::TCanvas* canvas, TRect r,
                                   vcl::TColor color, std::uint8_t alpha, bool) {
    // The blend fills r with the colour at the given alpha through the canvas's QPainter. Without
    // a canvas or painter, nothing is drawn.
    QPainter* p = canvas ? canvas->painter() : nullptr;
    if (!p) return;
    QColor q = vcl::toQColor(color);
    q.setAlpha(alpha);
    p->fillRect(r.toQRect(), q);
}

void TEasyAlphaBlender::GetBlendParams(TCustomEasyListview* list, rtl::TObject* obj,
                                       std::uint8_t& blendAlpha, vcl::TColor& blendColor,
                                       bool& doBlend) {
    doBlend = false;
    // Without a list, the defaults are alpha 128 and the highlight colour. With a list, the
    // selection's text-rect alpha and colour are used.
    blendAlpha = list ? list->Selection()->BlendAlphaTextRect : 128;
    blendColor = list ? list->Selection()->Color : vcl::clHighlight;
    // Only selected items and focused groups are blended. Any other object leaves doBlend false.
    if (auto* item = dynamic_cast<TEasyItem*>(obj))
        doBlend = item->Selected();
    else if (auto* group = dynamic_cast<TEasyGroup*>(obj))
        doBlend = group->Focused();
}

void TEasyAlphaBlender::Blend(TCustomEasyListview* list, rtl::TObject* obj, vcl::TCanvas* canvas,
                              TRect r, vcl::TBitmap*) {
    std::uint8_t alpha = 0;
    vcl::TColor color = vcl::clHighlight;
    bool doBlend = false;
    // The bitmap is not used. Blending happens only when GetBlendParams chose it for obj, using
    // that method's alpha and colour.
    GetBlendParams(list, obj, alpha, color, doBlend);
    if (doBlend) BasicBlend(list, canvas, r, color, alpha, false);
}

} // namespace listview
