/*
 * Computes new child rectangles for a container without touching any control. Aligned, visible
 * children take strips from a shrinking room rectangle in fixed passes: top, bottom, left, right,
 * then client. Within each pass, passOrder fixes the order in which they take their strips, and
 * placeAligned cuts each strip. After that, placeAnchored repositions visible non-aligned children
 * whose anchors are not the default, against the parent size recorded when they were last placed.
 * Both steps clamp sizes through constrainExtent.
 */
#include "platform/vcl/aligner.h"

#include <algorithm>

namespace vcl {

int constrainExtent(int value, int minimum, int maximum) {
    // The maximum is applied first and the minimum last. Example: value 40 with minimum 50 and
    // maximum 30 becomes 30, then 50.
    if (maximum > 0 && value > maximum) value = maximum;
    if (minimum > 0 && value < minimum) value = minimum;
    return value;
}

namespace {

// True when a should come before b in the pass for align (the platform's
// ordering: by position toward the edge the pass fills from).
bool before(TAlign align, const TRect& a, const TRect& b) {
    // Top and left put the smaller edge coordinate first; bottom and right put the larger far edge
    // first. Any other align answers false, which leaves index order.
    switch (align) {
    case TAlign::alTop:
        return a.Top < b.Top;
    case TAlign::alBottom:
        return a.Bottom >= b.Bottom;
    case TAlign::alLeft:
        return a.Left < b.Left;
    case TAlign::alRight:
        return a.Right >= b.Right;
    default:
        return false;
    }
}

// The children of one pass in the order they take their room.
std::vector<int> passOrder(TAlign align, const std::vector<AlignSpec>& children, int initiator) {
    // A matching initiator leads. Each other child is inserted before the first already ordered
    // child it precedes, else appended, so Top and Left ties keep index order.
    std::vector<int> order;
    if (initiator >= 0 && children[initiator].align == align && children[initiator].visible)
        order.push_back(initiator);
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        if (i == initiator || children[i].align != align || !children[i].visible) continue;
        auto at = order.end();
        for (auto it = order.begin(); it != order.end(); ++it)
            if (before(align, children[i].bounds, children[*it].bounds)) {
                at = it;
                break;
            }
        order.insert(at, i);
    }
    return order;
}

void placeAligned(const AlignSpec& c, TRect& room, TRect& out) {
    const int ml = c.withMargins ? c.marginLeft : 0;
    const int mt = c.withMargins ? c.marginTop : 0;
    const int mr = c.withMargins ? c.marginRight : 0;
    const int mb = c.withMargins ? c.marginBottom : 0;
    // Margins shrink the space the child may stretch across; the result is clamped at 0.
    const int roomW = std::max(0, room.Width() - ml - mr);
    const int roomH = std::max(0, room.Height() - mt - mb);
    int w = c.bounds.Width();
    int h = c.bounds.Height();
    int left = room.Left + ml;
    int top = room.Top + mt;
    switch (c.align) {
    case TAlign::alTop:
        w = roomW;
        break;
    case TAlign::alBottom:
        w = roomW;
        break;
    case TAlign::alLeft:
        h = roomH;
        break;
    case TAlign::alRight:
        h = roomH;
        break;
    case TAlign::alClient:
        w = roomW;
        h = roomH;
        break;
    default:
        break;
    }
    w = constrainExtent(w, c.minWidth, c.maxWidth);
    h = constrainExtent(h, c.minHeight, c.maxHeight);
    switch (c.align) {
    case TAlign::alTop:
        // The room loses the child's extent plus both margins. Example: room 0,0-200,100 and an
        // alTop child 20 high with margins of 3 is placed at 3,3 and is 194 wide; the room's top
        // becomes 26.
        room.Top += h + mt + mb;
        break;
    case TAlign::alBottom:
        // Bottom and right children are measured back from the room's far edge.
        top = room.Bottom - mb - h;
        room.Bottom -= h + mt + mb;
        break;
    case TAlign::alLeft:
        room.Left += w + ml + mr;
        break;
    case TAlign::alRight:
        left = room.Right - mr - w;
        room.Right -= w + ml + mr;
        break;
    default:
        break;
    }
    // alClient takes the whole remaining room without shrinking it.
    out = Bounds(left, top, w, h);
}

// The platform's anchor rules: both sides anchored stretches, the far side
// alone keeps the distance to it, neither keeps the centre proportionally.
void placeAnchored(const AlignSpec& c, const TSize& parent, TRect& out) {
    const TRect& o = c.anchorBounds;
    const TSize& p0 = c.anchorParentSize;
    int left = c.bounds.Left, top = c.bounds.Top;
    int w = c.bounds.Width(), h = c.bounds.Height();
    const bool l = c.anchors.has(TAnchorKind::akLeft), r = c.anchors.has(TAnchorKind::akRight);
    const bool t = c.anchors.has(TAnchorKind::akTop), b = c.anchors.has(TAnchorKind::akBottom);
    // With no recorded parent width the current bounds stay; the same holds for height below.
    if (p0.cx > 0) {
        if (r && l) {
            left = o.Left;
            // Both sides anchored: the width grows by the parent's growth. Parent 100 to 200 turns
            // a width of 30 into 130.
            w = o.Width() + parent.cx - p0.cx;
        } else if (r) {
            left = o.Left + parent.cx - p0.cx;
            w = o.Width();
        } else if (!l) {
            w = o.Width();
            // Neither side anchored: the centre is scaled. Left 40, width 20, parent 100 to 200
            // gives 50*200/100 - 10 = 90.
            left = static_cast<int>(static_cast<long long>(o.Left + o.Width() / 2) * parent.cx /
                                    p0.cx) -
                   w / 2;
        }
    }
    if (p0.cy > 0) {
        if (b && t) {
            top = o.Top;
            h = o.Height() + parent.cy - p0.cy;
        } else if (b) {
            top = o.Top + parent.cy - p0.cy;
            h = o.Height();
        } else if (!t) {
            h = o.Height();
            top = static_cast<int>(static_cast<long long>(o.Top + o.Height() / 2) * parent.cy /
                                   p0.cy) -
                  h / 2;
        }
    }
    // A negative stretched size is cut to 0 before the constraints apply.
    w = constrainExtent(std::max(0, w), c.minWidth, c.maxWidth);
    h = constrainExtent(std::max(0, h), c.minHeight, c.maxHeight);
    out = Bounds(left, top, w, h);
}

} // namespace

std::vector<TRect> computeAlignment(const TRect& client, const TSize& parentClient,
                                    const std::vector<AlignSpec>& children, int initiator) {
    std::vector<TRect> result;
    result.reserve(children.size());
    // Children no pass touches (alNone, invisible) keep their current bounds.
    for (const AlignSpec& c : children)
        result.push_back(c.bounds);
    // An out-of-range initiator is treated as none.
    if (initiator >= static_cast<int>(children.size())) initiator = -1;

    TRect room = client;
    // Top and bottom strips take the full width before left and right strips share what height
    // remains.
    for (TAlign align :
         {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
        for (int i : passOrder(align, children, initiator))
            placeAligned(children[i], room, result[i]);

    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        const AlignSpec& c = children[i];
        if (c.align != TAlign::alNone || !c.visible || c.anchors == kDefaultAnchors) continue;
        placeAnchored(c, parentClient, result[i]);
    }
    return result;
}

} // namespace vcl
