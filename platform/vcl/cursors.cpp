/*
 * Maps TCursor numbers to their constant names and to Qt cursor shapes through one fixed table,
 * plus a run-time map of shapes set by SetCursorShape that takes precedence over the table. Name
 * lookups scan the table in order, so the first entry with a matching value wins.
 */
#include "platform/vcl/cursors.h"

#include "platform/rtl/format.h"
#include "platform/rtl/textcase.h"

#include <map>

namespace vcl {

namespace {

struct Entry {
    TCursor value;
    const char* name;
    Qt::CursorShape shape;
};

// crSize and crSizeAll share -22; crSizeAll comes first, so -22 converts to the name crSizeAll,
// while both names convert to -22.
constexpr Entry kCursors[] = {
    {crDefault, "crDefault", Qt::ArrowCursor},
    {crArrow, "crArrow", Qt::ArrowCursor},
    {crCross, "crCross", Qt::CrossCursor},
    {crIBeam, "crIBeam", Qt::IBeamCursor},
    {crSizeNESW, "crSizeNESW", Qt::SizeBDiagCursor},
    {crSizeNS, "crSizeNS", Qt::SizeVerCursor},
    {crSizeNWSE, "crSizeNWSE", Qt::SizeFDiagCursor},
    {crSizeWE, "crSizeWE", Qt::SizeHorCursor},
    {crUpArrow, "crUpArrow", Qt::UpArrowCursor},
    {crHourGlass, "crHourGlass", Qt::WaitCursor},
    {crDrag, "crDrag", Qt::DragCopyCursor},
    {crNoDrop, "crNoDrop", Qt::ForbiddenCursor},
    {crHSplit, "crHSplit", Qt::SplitHCursor},
    {crVSplit, "crVSplit", Qt::SplitVCursor},
    {crMultiDrag, "crMultiDrag", Qt::DragCopyCursor},
    {crSQLWait, "crSQLWait", Qt::WaitCursor},
    {crNo, "crNo", Qt::ForbiddenCursor},
    {crAppStart, "crAppStart", Qt::BusyCursor},
    {crHelp, "crHelp", Qt::WhatsThisCursor},
    {crHandPoint, "crHandPoint", Qt::PointingHandCursor},
    {crSizeAll, "crSizeAll", Qt::SizeAllCursor},
    {crNone, "crNone", Qt::BlankCursor},
    {crSize, "crSize", Qt::SizeAllCursor},
};

// Shapes loaded under a number at run time (user-interface thread).
std::map<TCursor, Qt::CursorShape>& loadedShapes() {
    // Function-local, so the map is built on first use.
    static std::map<TCursor, Qt::CursorShape> shapes;
    return shapes;
}

} // namespace

void SetCursorShape(TCursor cursor, Qt::CursorShape shape) {
    // Replaces any shape set earlier for the same number.
    loadedShapes()[cursor] = shape;
}

bool CursorToIdent(std::int32_t cursor, QString& ident) {
    for (const Entry& e : kCursors)
        if (e.value == cursor) {
            ident = QString::fromLatin1(e.name);
            return true;
        }
    return false;
}

bool IdentToCursor(const QString& ident, std::int32_t& cursor) {
    for (const Entry& e : kCursors)
        if (rtl::sameName(ident, QString::fromLatin1(e.name))) {
            cursor = e.value;
            return true;
        }
    return false;
}

QString CursorToString(TCursor cursor) {
    QString ident;
    if (CursorToIdent(cursor, ident)) return ident;
    return QString::number(cursor);
}

TCursor StringToCursor(const QString& s) {
    std::int32_t value = 0;
    if (IdentToCursor(s, value)) return static_cast<TCursor>(value);
    // Not a known name: the text must be a number, otherwise StrToInt raises.
    return static_cast<TCursor>(rtl::StrToInt(QStringView(s)));
}

bool toQtCursorShape(TCursor cursor, Qt::CursorShape& shape) {
    // False tells the caller to leave the widget's own cursor in place.
    if (cursor == crDefault) return false;
    const auto loaded = loadedShapes().find(cursor);
    if (loaded != loadedShapes().end()) {
        shape = loaded->second;
        return true;
    }
    for (const Entry& e : kCursors)
        if (e.value == cursor) {
            shape = e.shape;
            return true;
        }
    // Any other number, such as -5, shows the arrow and still returns true.
    shape = Qt::ArrowCursor;
    return true;
}

} // namespace vcl
