// ParseA's splitting and the system cursors loaded at start-up.

#include "codelib/controlhelpers.h"

#include "platform/vcl/cursors.h"

#include <gtest/gtest.h>

using namespace codelib;

TEST(ControlHelpers, ParseA) {
    struct {
        const char* what;
        std::string s;
        char sep;
        std::string head;
        std::string rest;
    } const cases[] = {
        {"the first part", "a;b;c", ';', "a", "b;c"},
        {"no separator takes everything", "abc", ';', "abc", ""},
        {"a leading separator", ";b", ';', "", "b"},
        {"a trailing separator", "a;", ';', "a", ""},
        {"empty", "", ';', "", ""},
        {"8-bit text", "\xcf\xf0\xe8|\xe2\xe5\xf2", '|', "\xcf\xf0\xe8", "\xe2\xe5\xf2"},
    };
    for (const auto& c : cases) {
        std::string s = c.s;
        EXPECT_EQ(ParseA(s, c.sep), c.head) << c.what;
        EXPECT_EQ(s, c.rest) << c.what;
    }
}

TEST(ControlHelpers, SystemCursors) {
    LoadSystemCursors();
    struct {
        int cursor;
        Qt::CursorShape shape;
    } const cases[] = {
        {vcl::crHandPoint, Qt::PointingHandCursor},
        {vcl::crHSplit, Qt::SizeHorCursor},
        {vcl::crVSplit, Qt::SizeVerCursor},
        {vcl::crNo, Qt::ForbiddenCursor},
        {63, Qt::SizeHorCursor},
        {vcl::crIBeam, Qt::IBeamCursor},
    };
    for (const auto& c : cases) {
        Qt::CursorShape shape = Qt::BitmapCursor;
        EXPECT_TRUE(vcl::toQtCursorShape(static_cast<vcl::TCursor>(c.cursor), shape)) << c.cursor;
        EXPECT_EQ(shape, c.shape) << c.cursor;
    }
}
