#pragma once
// TCursor: the platform's cursor numbers, their names, and the Qt cursor
// shape of each.

#include <QCursor>
#include <QString>
#include <cstdint>

namespace vcl {

using TCursor = std::int16_t;

enum : TCursor {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crDrag = -12,
    crNoDrop = -13,
    crHSplit = -14,
    crVSplit = -15,
    crMultiDrag = -16,
    crSQLWait = -17,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22,
    crSize = -22,
};

// The constant name ("crHourGlass") or the number as text.
QString CursorToString(TCursor cursor);
// A constant name (any letter case) or a number; raises EConvertError else.
TCursor StringToCursor(const QString& s);
bool CursorToIdent(std::int32_t cursor, QString& ident);
bool IdentToCursor(const QString& ident, std::int32_t& cursor);

// The Qt shape of a cursor; crDefault has none (false): the widget's own.
// A shape set with SetCursorShape comes first, then the built-in table;
// other numbers show the arrow.
bool toQtCursorShape(TCursor cursor, Qt::CursorShape& shape);
// Makes cursor show shape from now on (the code library loads the system's
// sizing, hand and "no" cursors under their numbers this way at start-up).
void SetCursorShape(TCursor cursor, Qt::CursorShape shape);

} // namespace vcl
