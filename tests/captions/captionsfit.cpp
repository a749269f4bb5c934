/*
 * Finds captions that do not fit in a shown window, plus controls that stick out of their parent
 * or cover each other. Each checked widget is rendered alone into a paint device whose engine only
 * records drawn text items, with their boxes and clips in widget pixels. Each box is then compared
 * with the widget's room, its clip, and the presence of an ellipsis. checkWindow shows the window
 * if it is hidden, checks its title, widgets and control layout, then repeats the widget and
 * layout checks on every other page of every page control before restoring each page. A misfit
 * already reported under another form or page prefix is dropped.
 */
#include "captionsfit.h"

#include "platform/vcl/bevel.h"
#include "platform/vcl/control.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/eventbridge.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/wincontrol.h"
#include "platform/vtree/basevirtualtree.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextItem>
#include <QWidget>

#include <cmath>
#include <vector>

namespace captions {

namespace {

// A text box may stick out this far (antialiased edges, italic overhang).
constexpr double kSlack = 1.0;
// What a window manager's title bar keeps beside its title: the window's
// icon and its three buttons.
constexpr int kTitleBarExtra = 110;

// One recorded text item: its text and where it landed.
struct DrawnText {
    QString text;
    QRectF box;  // in the widget's coordinates
    QRectF clip; // in the widget's coordinates; empty: none
};

// Keeps every text item drawn; draws nothing else.
class RecordingEngine final : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating operations through other calls, so text
    // arrives here as text items.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Accepting the start lets the painter go on and pass its drawing to this engine.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    Type type() const override { return QPaintEngine::User; }

    // The box runs from the baseline point up by the ascent and down by the descent. It is mapped
    // through the device transform, then scaled by 1/ratio. With ratio 2, a 50 px wide item maps
    // to 100 device pixels and back to 50 widget pixels. Items that are only white space are
    // skipped.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        QPainter* painter = this->painter();
        if (!painter || item.text().trimmed().isEmpty()) return;
        // Device pixels back to the widget's own (logical) pixels.
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QTransform toDevice =
            painter->deviceTransform() * QTransform::fromScale(1 / ratio, 1 / ratio);
        DrawnText drawn;
        drawn.text = item.text();
        drawn.box = toDevice.mapRect(
            QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        // The clip bounding rectangle goes through the same mapping, so box and clip compare in
        // one space.
        if (painter->hasClipping()) drawn.clip = toDevice.mapRect(painter->clipBoundingRect());
        texts.push_back(drawn);
    }

    // In drawing order, appended by drawTextItem and read through RecordingDevice::texts.
    std::vector<DrawnText> texts;
};

// A paint device the size of one widget, with that widget's resolution, so
// that fonts come out in the same pixels as on screen.
class RecordingDevice final : public QPaintDevice {
public:
    // Only a reference to the widget is kept, so the widget must outlive this device.
    explicit RecordingDevice(const QWidget& like) : like_(like) {}
    // The engine is mutable because this override is const.
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<DrawnText>& texts() { return engine_.texts; }

protected:
    // Mirrors the widget's metrics. The device pixel ratio is rounded to an integer: 1.5 becomes
    // 2, 1.25 becomes 1.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return like_.width();
        case PdmHeight:
            return like_.height();
        case PdmWidthMM:
            return like_.widthMM();
        case PdmHeightMM:
            return like_.heightMM();
        case PdmNumColors:
            return like_.colorCount();
        case PdmDepth:
            return like_.depth();
        case PdmDpiX:
            return like_.logicalDpiX();
        case PdmDpiY:
            return like_.logicalDpiY();
        case PdmPhysicalDpiX:
            return like_.physicalDpiX();
        case PdmPhysicalDpiY:
            return like_.physicalDpiY();
        case PdmDevicePixelRatio:
            return static_cast<int>(std::lround(like_.devicePixelRatio()));
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(
                std::lround(like_.devicePixelRatio() * devicePixelRatioFScale()));
        }
        return 0;
    }

private:
    const QWidget& like_;
    mutable RecordingEngine engine_;
};

// Wraps text in double quotes for the report lines.
QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// A control by its name; one without a name by its class and caption.
QString nameOf(const vcl::TControl* c) {
    // A caption longer than 40 characters is cut to its first 40 in the name.
    if (!c->Name().isEmpty()) return c->Name();
    if (c->Caption().isEmpty()) return c->ClassName();
    return c->ClassName() + u' ' + quoted(c->Caption().left(40));
}

QString nameOf(const QWidget* w) {
    // A widget that belongs to a control takes the control's name. Otherwise it uses its object
    // name or, failing that, its class name.
    if (const vcl::TControl* c = vcl::EventBridge::controlOf(w)) return nameOf(c);
    if (!w->objectName().isEmpty()) return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

// Widgets whose text is what the user typed or chose, or a document read
// by scrolling: not captions. Lists and trees are checked, and so is a
// document pane that cannot scroll.
bool holdsContent(const QWidget* w) {
    // Climbs from the widget through its ancestors. It stops at the first widget that is a
    // control's own widget, so content found further up does not count. A scroll area that is not
    // an item view counts as content when either scroll bar policy is other than always off.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
        auto* area = qobject_cast<const QAbstractScrollArea*>(p);
        if (area && !qobject_cast<const QAbstractItemView*>(p) &&
            (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
             area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff))
            return true;
        // A control of ours draws what it holds itself.
        if (const vcl::TControl* c = vcl::EventBridge::controlOf(p); c && c->widget() == p) break;
    }
    return false;
}

// A tree that shows a cut cell's whole text as a tooltip may cut it.
bool cutTextHasTooltip(const QWidget* w) {
    // Both the hint switch and the tooltip hint mode are required.
    const auto* tree = dynamic_cast<const vtree::TBaseVirtualTree*>(vcl::EventBridge::controlOf(w));
    return tree && tree->ShowHint() && tree->HintMode() == vtree::THintMode::hmTooltip;
}

bool inside(const QRectF& box, const QRectF& room) {
    return box.left() >= room.left() - kSlack && box.right() <= room.right() + kSlack &&
           box.top() >= room.top() - kSlack && box.bottom() <= room.bottom() + kSlack;
}

// Only the window background flag is passed, not children, so each widget contributes its own text
// and checkWidgets visits the children separately.
void checkDrawnTexts(QWidget* w, const QString& where, QStringList& out) {
    RecordingDevice device(*w);
    w->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QRectF room(0, 0, w->width(), w->height());
    // A push button's text stays off its bevel.
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // Keeps 2 px more on the left and the right of the style's contents rectangle.
        room.adjust(2, 0, -2, 0);
    }
    const bool mayCut = cutTextHasTooltip(w);
    // A tree scrolls its rows and header: what passes its edge is reached by
    // scrolling, and each cell clips (or shortens) its own text.
    const bool scrolls =
        dynamic_cast<const vtree::TBaseVirtualTree*>(vcl::EventBridge::controlOf(w));
    for (const DrawnText& t : device.texts()) {
        const QString head = where + QStringLiteral(": ") + quoted(t.text) + QStringLiteral(": ");
        // A U+2026 ellipsis in the text means it was shortened. This is accepted only from a tree
        // that shows the whole text as a tooltip.
        if (t.text.contains(QChar(0x2026)) && !mayCut) {
            out << head + QStringLiteral("drawn cut short");
            continue;
        }
        // A text outside the room is reported once; the clip check below is skipped for it.
        if (!scrolls && !inside(t.box, room)) {
            out << head +
                       QStringLiteral("needs %1x%2 at (%3,%4), the control gives %5x%6 at (%7,%8)")
                           .arg(std::ceil(t.box.width()))
                           .arg(std::ceil(t.box.height()))
                           .arg(t.box.left())
                           .arg(t.box.top())
                           .arg(room.width())
                           .arg(room.height())
                           .arg(room.left())
                           .arg(room.top());
            continue;
        }
        // A text larger than its own clip is shown only in part, unless the tree offers the
        // tooltip.
        if (!t.clip.isEmpty() && !inside(t.box, t.clip) && !mayCut)
            out << head + QStringLiteral("needs %1 px, its place gives %2")
                              .arg(std::ceil(t.box.width()))
                              .arg(t.clip.width());
    }
}

// Visible children of one control that cover each other.
void checkOverlaps(const vcl::TWinControl& parent, const QString& form, QStringList& out) {
    // Visible children with a positive size, except shapes and bevels and those whose widget is
    // hidden.
    std::vector<const vcl::TControl*> shown;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const vcl::TControl* c = parent.Controls(i);
        if (!c || !c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
        // A shape or bevel is drawn behind what it frames.
        if (dynamic_cast<const vcl::TShape*>(c) || dynamic_cast<const vcl::TBevel*>(c)) continue;
        if (c->widget() && !c->widget()->isVisible()) continue;
        shown.push_back(c);
    }
    // Each lies inside its parent (a scrolling parent shows the rest).
    const auto* scrolling = dynamic_cast<const vcl::TScrollingWinControl*>(&parent);
    const vcl::TRect client = parent.ClientRect();
    // A scrolling parent is exempt from the containment check, but a form is always checked.
    if (!scrolling || dynamic_cast<const vcl::TCustomForm*>(&parent))
        for (const vcl::TControl* c : shown) {
            const vcl::TRect r = c->BoundsRect();
            if (r.Left < client.Left || r.Top < client.Top || r.Right > client.Right ||
                r.Bottom > client.Bottom)
                out << form + QStringLiteral(": ") + nameOf(c) +
                           QStringLiteral(": lies outside %1 (%2,%3,%4,%5 in %6x%7)")
                               .arg(nameOf(&parent))
                               .arg(r.Left)
                               .arg(r.Top)
                               .arg(r.Right)
                               .arg(r.Bottom)
                               .arg(client.Width())
                               .arg(client.Height());
        }
    // Every pair is tested once. The comparisons are strict, so controls that only touch do not
    // overlap: a from 0 to 100 and b from 100 to 200 fail 100 < 100.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const vcl::TRect a = shown[i]->BoundsRect();
            const vcl::TRect b = shown[j]->BoundsRect();
            if (a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                out << form + QStringLiteral(": ") + nameOf(shown[i]) + QStringLiteral(" and ") +
                           nameOf(shown[j]) + QStringLiteral(": overlap");
        }
    // Nesting is checked down through every shown windowed child.
    for (const vcl::TControl* c : shown)
        if (auto* w = dynamic_cast<const vcl::TWinControl*>(c)) checkOverlaps(*w, form, out);
}

// The width needed is the title's width in the bold application font plus kTitleBarExtra. A 200 px
// title needs a window 310 px wide.
void checkTitle(const QWidget* window, const QString& form, QStringList& out) {
    const QString title = window->windowTitle();
    if (title.isEmpty()) return;
    QFont font = QApplication::font();
    font.setBold(true);
    const int need = QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtra;
    if (need > window->width())
        out << form + QStringLiteral(": title ") + quoted(title) +
                   QStringLiteral(": needs a window %1 px wide, it is %2")
                       .arg(need)
                       .arg(window->width());
}

// Checks the window and all its descendants. Widgets hidden within the window, separate windows
// and content holders are skipped.
void checkWidgets(QWidget* window, const QString& formName, QStringList& out) {
    std::vector<QWidget*> widgets{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        widgets.push_back(w);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) && w != window) continue;
        if (w->isWindow() && w != window) continue; // a window of its own
        if (holdsContent(w)) continue;
        checkDrawnTexts(w, formName + QStringLiteral(": ") + nameOf(w), out);
    }
}

// Depth first, descending into page controls too, so a page control nested in another follows its
// parent in the list.
void collectPageControls(const vcl::TWinControl& parent, std::vector<vcl::TPageControl*>& out) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* c = dynamic_cast<vcl::TWinControl*>(parent.Controls(i));
        if (!c) continue;
        if (auto* book = dynamic_cast<vcl::TPageControl*>(c)) out.push_back(book);
        collectPageControls(*c, out);
    }
}

} // namespace

// An empty list means nothing misfits. A null window also gives an empty list.
QStringList checkWindow(QWidget* window, const QString& formName) {
    QStringList out;
    if (!window) return out;
    if (!window->isVisible()) {
        // Showing it may make its widgets anew: look again afterwards.
        QPointer<QWidget> guard(window);
        vcl::TControl* control = vcl::EventBridge::controlOf(window);
        window->show();
        QApplication::processEvents();
        // If showing destroyed the widget, the control's current widget is used instead. Without a
        // control the check ends with a single line.
        if (!guard) window = control ? control->widget() : nullptr;
        if (!window) return QStringList{formName + QStringLiteral(": went away when shown")};
    }
    if (window->isWindow()) checkTitle(window, formName, out);
    checkWidgets(window, formName, out);
    auto* root = dynamic_cast<vcl::TWinControl*>(vcl::EventBridge::controlOf(window));
    if (root) {
        checkOverlaps(*root, formName, out);
        // Every page of every page control, each shown in turn.
        std::vector<vcl::TPageControl*> books;
        collectPageControls(*root, books);
        for (vcl::TPageControl* book : books) {
            // The active page was already checked above; the others are activated one by one and
            // the original is restored afterwards.
            const int was = book->ActivePageIndex();
            for (int i = 0; i < book->PageCount(); ++i) {
                if (i == was) continue;
                book->SetActivePageIndex(i);
                // Pending events from the switch are handled before the page's widgets are read.
                QApplication::processEvents();
                const QString page = formName + QStringLiteral(" (") + nameOf(book) +
                                     QStringLiteral(" page %1)").arg(i);
                checkWidgets(window, page, out);
                checkOverlaps(*root, page, out);
            }
            book->SetActivePageIndex(was);
        }
    }
    // A misfit seen on one page is not repeated for the next.
    QStringList once;
    QSet<QString> seen;
    for (const QString& line : out) {
        // The key is everything from the first ": " on, after the form or page prefix. The same
        // misfit seen under another prefix is therefore a duplicate, and only its first line is
        // kept.
        const QString what = line.mid(line.indexOf(QStringLiteral(": ")));
        if (!seen.contains(what)) once << line;
        seen.insert(what);
    }
    return once;
}

// The name falls back to the class name. A form without a widget yet is shown first so there is a
// window to check.
QStringList checkForm(vcl::TCustomForm& form) {
    const QString name = form.Name().isEmpty() ? form.ClassName() : form.Name();
    if (!form.widget()) form.Show();
    return checkWindow(form.widget(), name);
}

// One misfit per line; an empty list gives an empty string.
QString report(const QStringList& misfits) {
    return misfits.join(u'\n');
}

} // namespace captions
