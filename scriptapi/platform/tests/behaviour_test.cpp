// Behaviour of the bindings as scripts see it, as tables of small scripts
// with the lines they must write: conversions and Format under pinned format
// settings, dates, UTF-16 routines, string lists, streams past their end, ini
// files with odd contents, and exceptions of the runtime library caught in
// scripts with their class and message.
#include "scriptrunner.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of a table: run() puts the prelude before it and begin/end around it, runs it as a
// program of its own, and compares the lines it writes, joined with '|', to output. So "a|b" means
// two Writeln lines, and a '|' written inside one line looks the same as a line break.
struct Case {
    const char* source; // the main block's statements
    // An empty string matches both a script that writes nothing and one that writes a single empty
    // line, since both join to an empty string.
    const char* output; // expected lines joined by "|"
};

// "Invariant" settings with a comma as decimal separator and Russian-style dates.
rtl::TFormatSettings commaSettings() {
    // Starting from the invariant record means every field not set below has a known value on any
    // machine; only the separators and the two formats change.
    rtl::TFormatSettings fs = rtl::TFormatSettings::invariant();
    // With a comma here, FloatToStr(1.5) writes "1,5" and StrToDateDef's default 1.5 comes back as
    // "1,5" in the Dates table.
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u' ';
    fs.DateSeparator = u'.';
    // DateToStr(EncodeDate(2001, 2, 3)) writes "03.02.2001" with this format, and StrToDate reads
    // '31.12.2020' back in the same day-month-year order.
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    // TimeToStr(StrToTime('7:08:09')) pads the hour to "07:08:09", and DateTimeToStr adds this
    // format after the date, e.g. "31.12.2020 10:30:00".
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return fs;
}

// The prelude holds var and procedure declarations, which Pascal needs before the main block. dir
// is handed to runScript with every script; the tables that touch files pass their temporary
// directory, and their scripts name files under TestDir.
void run(const Case* cases, size_t n, const std::string& prelude = {},
         const QString& dir = QString()) {
    // EXPECT rather than ASSERT, so a failing row is reported and the rows after it still run.
    for (size_t i = 0; i < n; ++i) {
        // A source may end without a semicolon: the "\nend.\n" closes the block, and the last
        // statement before end needs none.
        const std::string src = prelude + "begin\n" + cases[i].source + "\nend.\n";
        const scripttest::RunResult r = scripttest::runScript(src, dir);
        // The source and r.error go into the failure message, so a failing row can be found in the
        // table.
        EXPECT_TRUE(r.ran) << cases[i].source << "\n" << r.error;
        // Converting to std::string lets gtest print both the expected and the actual text when
        // they differ.
        EXPECT_EQ(r.output.join(u'|').toStdString(), cases[i].output) << cases[i].source;
    }
}

// Under invariant settings: IntToHex(-1, 2) writes "FFFFFFFF" because the digit count is only a
// minimum; StrToInt(' $1F') accepts the leading space and the $ prefix and gives 31;
// StrToIntDef('12x', 7) needs the whole text to be a number, so it gives 7.
TEST(Conversions, NumbersWithPinnedSettings) {
    // The pin lives until the test returns, so every script below runs under these settings.
    rtl::ScopedFormatSettings pin(rtl::TFormatSettings::invariant());
    // FormatFloat('#,##0.00', 1234567.891) groups with commas and rounds to two places,
    // "1,234,567.89". BoolToStr(True, False) writes "-1", while the True-as-text form gives
    // "True".
    const Case cases[] = {
        {"Writeln(IntToStr(-5) + ' ' + Int64ToStr(1234567890123) + ' ' + IntToHex(255, 4) + ' ' + "
         "IntToHex(-1, 2));",
         "-5 1234567890123 00FF FFFFFFFF"},
        {"Writeln(IntToStr(StrToInt(' $1F')) + ' ' + IntToStr(StrToIntDef('12x', 7)));", "31 7"},
        {"Writeln(FloatToStr(2.5) + ' ' + FloatToStr(1e20) + ' ' + FloatToStr(-0.000015));",
         "2.5 1E20 -1.5E-5"},
        {"Writeln(FormatFloat('#,##0.00', 1234567.891) + ' ' + FormatFloat('0.###E+00', 12345));",
         "1,234,567.89 1.235E+04"},
        {"Writeln(FloatToStrF(3.14159, ffFixed, 15, 2) + ' ' + CurrToStr(12.5) + ' ' + "
         "CurrToStrF(1234.5, ffNumber, 2));",
         "3.14 12.5 1,234.50"},
        {"Writeln(Format('%d|%5.2f|%s|%x|%-4s|', [42, 3.14159, 'abc', 255, 'ab']));",
         "42| 3.14|abc|FF|ab  |"},
        {"Writeln(Format('%s %s', [WideString('Привет'), 'мир']));", "Привет мир"},
        {"Writeln(BoolToStr(True, False) + ' ' + BoolToStr(False, True) + ' ' + "
         "BoolToStr(StrToBool('true'), True));",
         "-1 False True"},
        {"Writeln(FloatToStr(StrToFloat('2,5')) + ' ' + FloatToStr(StrToFloat('2.5')));",
         "2.5 2.5"},
        {"Writeln(FloatToStr(StrToFloatDef('1,2,3', -1)) + ' ' + FloatToStr(StrToCurr('7.25')));",
         "-1 7.25"},
        // The comma becomes a point, and a text with two points is no number.
        {"if TryStrToFloat('1.234,5', D) then Writeln('yes') else Writeln('no');", "no"},
    };
    // Only the TryStrToFloat row uses D; the other rows share the prelude anyway.
    run(cases, std::size(cases), "var D: Extended;\n");
}

TEST(Conversions, DecimalSeparatorFixFollowsTheGlobalSetting) {
    // Under the comma settings the plain routines read both '2.5' and '0,25':
    // TryStrToSingle('0.5') plus TryStrToDouble('0,25') is 0.75, written "0,75". StrToFloatEx with
    // a record from GetLocaleFormatSettings raises EConvertError on '2.5', and FloatToStrEx writes
    // 1.5 by the record while FloatToStr uses the comma.
    rtl::ScopedFormatSettings pin(commaSettings());
    // FS is filled by GetLocaleFormatSettings in each row that reads it, so its starting contents
    // do not matter.
    const std::string prelude = "var D: Extended; S: Single; DB: Double; FS: TFormatSettings;\n";
    const Case cases[] = {
        // The Ex twins use the settings they get, without the fix.
        {"Writeln(FloatToStr(StrToFloat('2.5')));", "2,5"},
        {"GetLocaleFormatSettings(1049, FS); try StrToFloatEx('2.5', FS); except "
         "Writeln(ExceptionClassName); end;",
         "EConvertError"},
        {"if TryStrToFloat('1.234,5', D) then Writeln('yes') else Writeln('no');", "no"},
        {"if TryStrToSingle('0.5', S) and TryStrToDouble('0,25', DB) then Writeln(FloatToStr(S + "
         "DB));",
         "0,75"},
        {"GetLocaleFormatSettings(1033, FS); Writeln(FloatToStrEx(1.5, FS) + ' ' + "
         "FloatToStr(1.5));",
         "1.5 1,5"},
    };
    run(cases, std::size(cases), prelude);
}

TEST(Conversions, LocaleSettingsRecordRoundTrips) {
    // With invariant global settings, any '#', '_' or '-' in the output can only come from the FS
    // record handed to the Ex routines.
    rtl::ScopedFormatSettings pin(rtl::TFormatSettings::invariant());
    // Ok starts True and is and-ed with each name test, so one empty month or day name drops the
    // "all names" line. The name arrays are indexed from 1: months 1 to 12, days 1 to 7.
    const std::string prelude = "var FS: TFormatSettings; I: Integer; Ok: Boolean;\n";
    // In the second row one decimal place turns 12345.25 into "12_345#3" ('_' groups, '#' is the
    // point), and ffFixed with one digit turns 1.5 into "1#5". In the third row '2021-3-4' is
    // parsed by the yyyy-mm-dd format and written back zero-padded, "2021-03-04".
    const Case cases[] = {
        {"GetLocaleFormatSettings(1049, FS); Ok := True;\n"
         "for I := 1 to 12 do Ok := Ok and (FS.LongMonthNames[I] <> '') and (FS.ShortMonthNames[I] "
         "<> '');\n"
         "for I := 1 to 7 do Ok := Ok and (FS.LongDayNames[I] <> '') and (FS.ShortDayNames[I] <> "
         "'');\n"
         "if Ok then Writeln('all names'); Writeln(FS.DecimalSeparator + FS.DateSeparator);",
         "all names|,."},
        {"FS.DecimalSeparator := '#'; FS.ThousandSeparator := '_'; FS.CurrencyDecimals := 1;\n"
         "Writeln(FormatEx('%.1n', [12345.25], FS) + ' ' + FloatToStrFEx(1.5, ffFixed, 15, 1, "
         "FS));",
         "12_345#3 1#5"},
        {"FS.DateSeparator := '-'; FS.ShortDateFormat := 'yyyy-mm-dd'; "
         "FS.TwoDigitYearCenturyWindow := 50;\n"
         "Writeln(DateToStrEx(StrToDateEx('2021-3-4', FS), FS));",
         "2021-03-04"},
    };
    // Each row calls GetLocaleFormatSettings or sets the fields it needs; FS starts afresh in each
    // script.
    run(cases, std::size(cases), prelude);
}

TEST(Dates, EncodingDecodingAndText) {
    // Comma settings again, so dates are written dd.mm.yyyy and fractions of a day as "1,5" or
    // "0,25".
    rtl::ScopedFormatSettings pin(commaSettings());
    // DD holds the day because D is the TDateTime; the Word variables match the var parameters of
    // DecodeDate, DecodeTime and DecodeDateFully.
    const std::string prelude = "var D: TDateTime; Y, M, DD, H, N, S, MS, W: Word; T: TTimeStamp; "
                                "ST: TSystemTime; R: string;\n";
    // Worked rows: IncMonth from 31 January 2020 clamps to the last day of a leap February,
    // 29.02.2020; IncAMonth from 2021-12-31 by two months gives 2022-02-28. EncodeDate(2020, 12,
    // 31) + 0.5 is noon, "12:00". 1.5 as a time stamp has Time 43200000, half of the milliseconds
    // in a day.
    const Case cases[] = {
        {"D := EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 7, 9); DecodeDate(D, Y, M, DD); "
         "DecodeTime(D, H, N, S, MS);\n"
         "Writeln(IntToStr(Y) + '-' + IntToStr(M) + '-' + IntToStr(DD) + ' ' + IntToStr(H) + ':' + "
         "IntToStr(N) + "
         "':' + IntToStr(S) + '.' + IntToStr(MS));",
         "2024-2-29 13:5:7.9"},
        {"Writeln(FormatDateTime('dd.mm.yyyy hh:nn', EncodeDate(2020, 12, 31) + 0.5) + ' ' + "
         "DateToStr(EncodeDate(2001, 2, 3)));",
         "31.12.2020 12:00 03.02.2001"},
        {"Writeln(DateTimeToStr(StrToDateTime('31.12.2020 10:30')) + ' / ' + "
         "TimeToStr(StrToTime('7:08:09')));",
         "31.12.2020 10:30:00 / 07:08:09"},
        {"if not TryStrToDate('30.02.2020', D) then Writeln('no date'); "
         "Writeln(FloatToStr(StrToDateDef('x', 1.5)));",
         "no date|1,5"},
        {"D := IncMonth(EncodeDate(2020, 1, 31), 1); Writeln(DateToStr(D)); Y := 2021; M := 12; DD "
         ":= 31; "
         "IncAMonth(Y, M, DD, 2); Writeln(IntToStr(Y) + ' ' + IntToStr(M) + ' ' + IntToStr(DD));",
         "29.02.2020|2022 2 28"},
        {"T := DateTimeToTimeStamp(1.5); Writeln(IntToStr(T.Date) + ' ' + IntToStr(T.Time) + ' ' + "
         "FloatToStr(TimeStampToDateTime(T)));",
         "693595 43200000 1,5"},
        {"DateTimeToSystemTime(EncodeDate(2024, 1, 7) + 0.25, ST); Writeln(IntToStr(ST.wDayOfWeek) "
         "+ ' ' + "
         "IntToStr(ST.wHour)); Writeln(DateToStr(SystemTimeToDateTime(ST)));",
         "0 6|07.01.2024"},
        {"if DecodeDateFully(EncodeDate(2024, 1, 7), Y, M, DD, W) then Writeln('leap ' + "
         "IntToStr(W)); "
         "Writeln(IntToStr(DayOfWeek(EncodeDate(2024, 1, 8))));",
         "leap 1|2"},
        {"D := EncodeDate(2020, 5, 6) + 0.5; ReplaceTime(D, 0.25); Writeln(FormatDateTime('hh:nn', "
         "D)); "
         "ReplaceDate(D, EncodeDate(1999, 1, 2)); DateTimeToString(R, 'yyyy/mm/dd hh:nn', D); "
         "Writeln(R);",
         "06:00|1999.01.02 06:00"},
        {"try FloatToDateTime(1e10); except Writeln(ExceptionClassName); end; "
         "if TryFloatToDateTime(MaxDateTime, D) then Writeln('max ok');",
         "EConvertError|max ok"},
        {"Writeln(IntToStr(DateTimeToFileDate(EncodeDate(2000, 1, 2) + EncodeTime(3, 4, 6, 0)))); "
         "Writeln(FormatDateTime('yyyy-mm-dd hh:nn:ss', FileDateToDateTime(673323139)));",
         "673323139|2000-01-02 03:04:06"},
    };
    // Every row builds its dates with EncodeDate, so the results do not depend on the current
    // date.
    run(cases, std::size(cases), prelude);
}

TEST(WideText, Utf16RoutinesAndSurrogates) {
    rtl::setCollationLocale(QString());
    const std::string prelude = "var W: WideString; U: UCS4String; I: Integer;\n";
    // Copy treats a start of 0 as 1, gives nothing past the end and clips a long count: "ab", "",
    // "bc", "". Insert at 0 prepends and at 99 appends; Delete with a start of 0 or past the end
    // changes nothing, and Delete(W, 3, 99) keeps the first two characters, "Xb".
    const Case cases[] = {
        {"W := 'abc'; Writeln(Copy(W, 0, 2) + '|' + Copy(W, 4, 1) + '|' + Copy(W, 2, 99) + '|' + "
         "Copy(W, 2, 0));",
         "ab||bc|"},
        {"W := 'abc'; Insert('XY', W, 0); Writeln(W); Insert('Z', W, 99); Writeln(W); Delete(W, 2, "
         "2); Writeln(W); "
         "Delete(W, 0, 5); Delete(W, 9, 1); Writeln(W); Delete(W, 3, 99); Writeln(W);",
         "XYabc|XYabcZ|XbcZ|XbcZ|Xb"},
        {"Writeln(IntToStr(Pos('', 'abc')) + ' ' + IntToStr(Pos('ж', 'ёжик')) + ' ' + "
         "IntToStr(Pos('x', 'abc')));",
         "0 2 0"},
        {"Writeln(UpperCase('привет') + ' ' + LowerCase('ЁЖ') + ' ' + Trim(#9' a b '#13) + '|' + "
         "TrimLeft('  x ') + "
         "'|' + TrimRight(' y  ') + '|');",
         "ПРИВЕТ ёж a b|x | y|"},
        {"Writeln(IntToStr(CompareText('абв', 'АБВ')) + ' ' + IntToStr(CompareStr('a', 'b')) + ' ' "
         "+ "
         "BoolToStr(SameText('Ёж', 'ёЖ'), True) + ' ' + BoolToStr(SameStr('a', 'A'), True));",
         "0 -1 True False"},
        // A character beyond U+FFFF is one UCS-4 element and comes back whole.
        {"W := #$D83D#$DE00 + 'a'; U := WideStringToUCS4String(W); Writeln(IntToStr(Length(U)) + ' "
         "' + "
         "IntToHex(U[0], 5)); if UCS4StringToWideString(U) = W then Writeln('same');",
         "3 1F600|same"},
        {"SetLength(U, 1); U[0] := 0; Writeln('[' + UCS4StringToWideString(U) + ']' + "
         "IntToStr(Length(UCS2ToWideString('abc'))));",
         "[]1"},
        {"W := UTF8ToWideString(WideStringToUTF8('Ёлка €')); Writeln(W + ' ' + "
         "IntToStr(Length(WideStringToUTF8('Ё'))));",
         "Ёлка € 2"},
        {"Writeln(WideStringToUTF7('Hi +Привет') + ' ' + UTF7ToWideString('A+-B+BB8EQAQ4-'));",
         "Hi +-+BB8EQAQ4BDIENQRC- A+BПри"},
        {"try UTF7ToWideString('+ZeVnLIqeB-'); except Writeln(ExceptionClassName + ': ' + "
         "ExceptionMessage); end;",
         "EConvertError: Invalid UTF7"},
        {"Writeln(StringToWideStringEx(#$C0#$E1, 1251) + StringToWideStringEx(#$80, 866) + ' ' + "
         "IntToStr(Length(WideStringToStringEx('Жж', 65001))) + ' ' + "
         "IntToStr(Length(StringToWideStringEx('x', 12345))));",
         "Аб\u0410 4 0"},
        {"Writeln(IntToStr(Length(WideStringToUCS2('A'))) + '|' + IntToStr(CharSetToCodePage(204)) "
         "+ ' ' + IntToStr(LCIDToCodePage(1033)) "
         "+ ' ' + UCS2ToWideString(WideStringToUCS2('Ж')));",
         "2|1251 1252 Ж"},
        {"try CharSetToCodePage(1); except Writeln(ExceptionClassName); end; "
         "Writeln(KeyUnicode(1046) + StringOfChar('я', 3) "
         "+ StringOfChar('x', -1) + '|');",
         "EOSError|Жяяя|"},
        {"Writeln(Utf8ToAnsi(AnsiToUtf8('Щука')) + ' ' + IntToStr(Length(AnsiToUtf8('Щ'))));",
         "Щука 2"},
    };
    // No format settings are pinned: none of these rows depends on them.
    run(cases, std::size(cases), prelude);
}

TEST(Geometry, PointsAndRectangles) {
    const std::string prelude = "var R, Q: TRect; P: TPoint; SP: TSmallPoint;\n";
    // IntersectRect of 0..10 and Bounds(5, 5, 10, 10), which spans 5..15, gives Left 5 and Right
    // 10; a miss returns False and leaves Q with Right 0. UnionRect leaves out the zero-width
    // Rect(5, 5, 5, 9), so the union of (1,1,2,2) with it ends at Right 2; when both rectangles
    // are empty it returns False.
    const Case cases[] = {
        {"R := Rect(0, 0, 10, 10); if IntersectRect(Q, R, Bounds(5, 5, 10, 10)) then "
         "Writeln(IntToStr(Q.Left) + ' ' + "
         "IntToStr(Q.Right)); if not IntersectRect(Q, R, Rect(20, 20, 30, 30)) then "
         "Writeln(IntToStr(Q.Right));",
         "5 10|0"},
        {"if UnionRect(Q, Rect(1, 1, 2, 2), Rect(5, 5, 5, 9)) then Writeln(IntToStr(Q.Right)); "
         "if not UnionRect(Q, Rect(1, 1, 1, 2), Rect(5, 5, 5, 9)) then Writeln('empty');",
         "2|empty"},
        {"R := Rect(0, 0, 10, 4); P := CenterPoint(R); Writeln(IntToStr(P.X) + ',' + "
         "IntToStr(P.Y)); "
         "OffsetRect(R, 3, -1); Writeln(IntToStr(R.Left) + ' ' + IntToStr(R.Bottom)); "
         "if PtInRect(R, Point(3, -1)) and not PtInRect(R, Point(13, 0)) then Writeln('in');",
         "5,2|3 3|in"},
        {"if InvalidPoint(Point(-1, -1)) and not InvalidPoint(Point(-1, 0)) then "
         "Writeln('invalid'); "
         "SP := SmallPoint(1, -2); Writeln(IntToStr(SP.x) + IntToStr(SP.y)); "
         "if PointsEqual(Point(1, 2), Point(1, 2)) and EqualRect(R, R) and IsRectEmpty(Rect(1, 1, "
         "1, 5)) then Writeln('eq');",
         "invalid|1-2|eq"},
    };
    // The rectangles are records, so no script needs to free anything.
    run(cases, std::size(cases), prelude);
}

TEST(StringLists, SortingDuplicatesNamesValuesAndText) {
    // Set before the scripts run, as the sorted and case-insensitive rows compare text.
    rtl::setCollationLocale(QString());
    const std::string prelude =
        "var L: TStringList; W, W2: TWideStringList; WS: TWideStrings; I: Integer;\n";
    // CommaText 'b,"a c",,d' gives four items: the quoted one keeps its space and the empty field
    // between commas is an empty item; writing CommaText back gives the same text. With
    // StrictDelimiter, ' x ;y;' gives three items, the first keeps its spaces and the trailing ';'
    // makes an empty third; 'a;b' is quoted with the new QuoteChar because it holds the delimiter.
    const Case cases[] = {
        {"L := TStringList.Create; L.CommaText := 'b,\"a c\",,d'; Writeln(IntToStr(L.Count) + ' ' "
         "+ L[1] + '|' + L[2] + '|'); "
         "Writeln(L.CommaText); L.Free;",
         "4 a c|||b,\"a c\",,d"},
        {"L := TStringList.Create; L.Delimiter := ';'; L.StrictDelimiter := True; L.DelimitedText "
         ":= ' x ;y;'; "
         "Writeln(IntToStr(L.Count) + '[' + L[0] + ']'); L.QuoteChar := ''''; L.Add('a;b'); "
         "Writeln(L.DelimitedText); L.Free;",
         "3[ x ]| x ;y;;'a;b'"},
        {"L := TStringList.Create; L.Sorted := True; L.Add('b'); L.Add('a'); L.Add('b'); "
         "Writeln(L.CommaText); "
         "L.Duplicates := dupAccept; L.Add('a'); Writeln(L.CommaText); L.Duplicates := dupError; "
         "try L.Add('a'); except Writeln(ExceptionClassName + ': ' + ExceptionMessage); end; "
         "L.Free;",
         "a,b|a,a,b|EStringListError: String list does not allow duplicates"},
        {"L := TStringList.Create; L.Text := 'k1=v1'#13#10'k2=v=2'#10'plain'; Writeln(L.Names[1] + "
         "' ' + L.Values['K2'] + "
         "' ' + L.ValueFromIndex[0] + ' [' + L.Names[2] + '] ' + IntToStr(L.IndexOfName('k2'))); "
         "L.Values['k1'] := ''; "
         "L.Values['k3'] := 'x'; Writeln(L.CommaText); L.Free;",
         "k2 v=2 v1 [] 1|k2=v=2,plain,k3=x"},
        {"L := TStringList.Create; L.Add('b'); L.Add('B'); L.Add('a'); L.Sort; "
         "Writeln(L.CommaText); "
         "L.CaseSensitive := True; L.Sorted := True; if L.Find('B', I) then Writeln('found ' + "
         "IntToStr(I)); "
         "try L.Insert(0, 'z'); except Writeln(ExceptionMessage); end; L.Free;",
         "a,b,B|found 2|Operation not allowed on sorted list"},
        {"W := TWideStringList.Create; W.Add('яблоко'); W.Add('Ёж'); W.Add('ель'); W.Add('apple'); "
         "W.Sort; "
         "Writeln(W.CommaText); W.NameValueSeparator := ':'; W.Add('ключ:значение'); "
         "Writeln(W.Values['КЛЮЧ']); W.Free;",
         "apple,Ёж,ель,яблоко|значение"},
        {"L := TStringList.Create; L.Add('x'); try Writeln(L[5]); except "
         "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end; "
         "L.Move(0, 0); L.Exchange(0, 0); L.Capacity := 10; Writeln(IntToStr(L.Capacity) + "
         "IntToStr(L.IndexOf('X'))); L.Free;",
         "EStringListError: List index out of bounds (5)|100"},
        {"W := TWideStringList.Create; L := TStringList.Create; L.Add('ж'); W.AddAnsiStrings(L); "
         "W.Add('ё'); "
         "W.AnsiStrings.Add('a'); Writeln(W.Text); L.Assign(W.AnsiStrings); "
         "Writeln(IntToStr(L.Count) + L[1]); "
         "if W.Equals(W) and not L.Equals(W.AnsiStrings) = False then Writeln('equal'); L.Free; "
         "W.Free;",
         "ж\r\nё\r\na\r\n|3ё|equal"},
        {"W := TWideStringList.Create; W.Add('a'); W2 := TWideStringList.Create; W2.AddStrings(W); "
         "W2.Add('b'); "
         "W.AddStrings(W2); Writeln(W.CommaText); W.Free; W2.Free;",
         "a,a,b"},
        // A bare TWideStrings has no storage: its list members are abstract.
        {"WS := TWideStrings.Create; try WS.Add('x'); except Writeln(ExceptionClassName + ': ' + "
         "ExceptionMessage); "
         "end; WS.Free;",
         "EAbstractError: Abstract Error"},
    };
    // Every row frees the lists it creates, so a leak would not change its output.
    run(cases, std::size(cases), prelude);
}

// A change handler may free its list or change it under the mutator that
// raised it: the mutator stops with a script error instead of working on a
// freed or shorter list.
TEST(StringLists, ChangeHandlersThatFreeOrChangeTheList) {
    const char* const classes[] = {"TStringList", "TWideStringList"};
    const char* const handlers[] = {"OnChanging", "OnChange"};
    const char* const mutators[] = {
        "L.Add('c')",
        "L.Delete(0)",
        "L.Clear",
        "L.Sort",
        "L.Exchange(0, 1)",
        "L[0] := 'z'",
        "L.Text := 'p'",
        "L.Insert(1, 'i')",
        "L.Move(0, 1)",
        "L.Values['k'] := 'v'",
        "L.CommaText := 'x,y'",
        "L.BeginUpdate",
    };
    // Both expected lines are this text: the mutator raises once Gone has freed L, and the L.Count
    // read after it raises the same way.
    const std::string freed = "EAccessViolation: Access violation: the object has been freed";
    // Two classes, two handlers and twelve mutators, less the one skipped pair per class, make 46
    // scripts.
    for (const char* cls : classes)
        for (const char* handler : handlers)
            for (const char* mutator : mutators) {
                // BeginUpdate is a change only to OnChanging.
                if (std::string(mutator) == "L.BeginUpdate" && std::string(handler) == "OnChange")
                    continue;
                // The list holds 'b' and 'a' before the handler is set, so Delete(0), Exchange(0,
                // 1), Insert(1, ...) and Move(0, 1) are at valid positions when they start; "went
                // on" would be written only if the mutator returned normally.
                const std::string src =
                    std::string("var L: ") + cls +
                    ";\nprocedure Gone(Sender: TObject); begin L.Free; end;\n"
                    "begin L := " +
                    cls + ".Create; L.Add('b'); L.Add('a'); L." + handler +
                    " := @Gone;\n"
                    "try " +
                    mutator +
                    "; Writeln('went on'); except\n"
                    "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
                    "try Writeln(IntToStr(L.Count)); except\n"
                    "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end; end.\n";
                // Each combination is its own script, so the freed L of one cannot reach the next.
                const scripttest::RunResult r = scripttest::runScript(src);
                EXPECT_TRUE(r.ran) << src << "\n" << r.error;
                EXPECT_EQ(r.output.join(u'|').toStdString(), freed + "|" + freed) << src;
            }
    // A handler that empties the list: positions checked before it ran are
    // checked again.
    const Case shrunk[] = {
        {"L.Delete(1);", "EStringListError: List index out of bounds (1)|0"},
        {"L[1] := 'x';", "EStringListError: List index out of bounds (1)|0"},
        {"L.Objects[1] := L;", "EStringListError: List index out of bounds (1)|0"},
        {"L.Exchange(0, 1);", "EStringListError: List index out of bounds (0)|0"},
        {"L.Move(1, 0);", "EStringListError: List index out of bounds (1)|0"},
        {"L.Insert(2, 'x');", "EStringListError: List index out of bounds (2)|0"},
        {"L.Add('x');", "went on|1"},
    };
    for (const char* cls : classes)
        for (const Case& c : shrunk) {
            // The case sources end with a semicolon, so " Writeln" follows a complete statement; L
            // is still alive after the handler, so the script frees it itself.
            const std::string src =
                std::string("var L: ") + cls +
                ";\nprocedure Empty(Sender: TObject); begin L.OnChanging := nil; L.Clear; end;\n"
                "begin L := " +
                cls +
                ".Create; L.Add('b'); L.Add('a'); L.OnChanging := @Empty;\n"
                "try " +
                c.source +
                " Writeln('went on'); except\n"
                "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
                "Writeln(IntToStr(L.Count)); L.Free; end.\n";
            // No dir is passed: these scripts touch no files.
            const scripttest::RunResult r = scripttest::runScript(src);
            EXPECT_TRUE(r.ran) << src << "\n" << r.error;
            EXPECT_EQ(r.output.join(u'|').toStdString(), c.output) << src;
        }
}

TEST(Streams, ReadsAndWritesPastTheEnd) {
    // The directory and its files are removed when dir leaves scope at the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string prelude =
        "var M, N: TMemoryStream; F: TFileStream; L: TStringList; I: Int64;\n";
    // First row: 'abc' is saved as five bytes with its line break, so size and position are 5.
    // Writing again at position 10 makes the size 15; on loading, the five bytes between 5 and 10
    // join the second 'abc', so the second line has length 8.
    const Case cases[] = {
        {"M := TMemoryStream.Create; L := TStringList.Create; L.Text := 'abc'; L.SaveToStream(M); "
         "Writeln(IntToStr(M.Size) + ' ' + IntToStr(M.Position)); M.Position := 10; "
         "L.SaveToStream(M); "
         "Writeln(IntToStr(M.Size)); M.Position := 0; L.LoadFromStream(M); "
         "Writeln(IntToStr(L.Count) + ' ' + "
         "IntToStr(Length(L[1]))); M.Free; L.Free;",
         "5 5|15|2 8"},
        {"M := TMemoryStream.Create; M.Size := 4; Writeln(IntToStr(M.Seek_(-2, 2)) + ' ' + "
         "IntToStr(M.Seek(100, soCurrent)) + "
         "' ' + IntToStr(M.Seek_(1, 7))); N := TMemoryStream.Create; "
         "try M.Position := 3; N.CopyFrom(M, 5); except Writeln(ExceptionClassName + ': ' + "
         "ExceptionMessage); end; "
         "Writeln(IntToStr(N.CopyFrom(M, 0)) + ' ' + IntToStr(N.Size)); M.Free; N.Free;",
         "2 102 102|EReadError: Stream read error|4 4"},
        {"M := TMemoryStream.Create; L := TStringList.Create; L.Text := #$EF#$BB; L.LineBreak := "
         "''; L.SaveToStream(M); "
         "M.Position := 0; Writeln(IntToStr(Ord(AutoDetectCharacterSet(M))) + ' ' + "
         "IntToStr(M.Position)); "
         "M.Clear; L.Text := #$FF#$FE'x'; L.SaveToStream(M); M.Position := 0; "
         "Writeln(IntToStr(Ord(AutoDetectCharacterSet(M))) + ' ' + IntToStr(M.Position)); M.Free; "
         "L.Free;",
         "0 0|1 2"},
        {"F := TFileStream.Create(TestDir + '/s.bin', fmCreate); L := TStringList.Create; L.Text "
         ":= 'hello'; "
         "L.SaveToStream(F); F.Free; F := TFileStream.Create(TestDir + '/s.bin', fmOpenRead or "
         "fmShareDenyWrite); "
         "Writeln(IntToStr(F.Size)); F.Position := 100; M := TMemoryStream.Create; "
         "Writeln(IntToStr(M.CopyFrom(F, 0))); "
         "try F.Size := 2; except Writeln(ExceptionClassName); end; F.Free; "
         "F := TFileStream.Create(TestDir + '/s.bin', fmCreate); Writeln(IntToStr(F.Size)); "
         "F.Free; M.Free; L.Free;",
         "7|7|EOSError|0"},
        {"try F := TFileStream.Create(TestDir + '/missing/x', fmOpenRead); except "
         "Writeln(ExceptionClassName); end; "
         "M := TMemoryStream.Create; M.Size := 3; M.SaveToFile(TestDir + '/m.bin'); N := "
         "TMemoryStream.Create; "
         "N.LoadFromFile(TestDir + '/m.bin'); Writeln(IntToStr(N.Size)); N.LoadFromStream(M); "
         "Writeln(IntToStr(N.Size)); "
         "M.Free; N.Free;",
         "EFOpenError|3|3"},
        {"F := TFileStream.Create(TestDir + '/f.txt', fmCreate); Writeln(BoolToStr(F.FileName = "
         "TestDir + '/f.txt', True)); F.Free;",
         "True"},
        // A size near the 64-bit limit is refused and leaves the stream as it was.
        {"M := TMemoryStream.Create; M.Size := 3; M.Position := 1; try M.Size := "
         "9223372036854775807; except Writeln(ExceptionClassName + ': ' + ExceptionMessage); "
         "end; Writeln(IntToStr(M.Size) + ' ' + IntToStr(M.Position)); M.Free;",
         "EStreamError: Out of memory while expanding memory stream|3 1"},
    };
    // The file rows write s.bin, m.bin and f.txt into this directory; the missing subdirectory is
    // never created.
    run(cases, std::size(cases), prelude, dir.path());
}

TEST(IniFiles, OddSectionsAndValues) {
    // Each row reopens odd.ini, and the later rows still read the original values: the Rename row,
    // reloading with CaseSensitive, finds 'Main' but not 'main'.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("odd.ini"));
    // The file is written before any script runs; the '\r\n' line ends and the oddities in it are
    // what the rows read back.
    ASSERT_TRUE(rtl::writeTextFile(
        file, QStringLiteral("top=dropped\r\n; comment\r\n[ Main ]\r\n  Name = Значение  \r\n"
                             "hex=0x1F\r\nbare=0x\r\ntwo=2\r\nname=second\r\n\r\n[empty]\r\n"
                             "[main]\r\nlater=1\r\n[Dates]\r\nd=31.12.2020\r\nbad=x\r\n")));
    // Comma settings: ReadDate reads '31.12.2020', and WriteFloat and WriteDate write "0,5" and
    // "02.01.2021".
    rtl::ScopedFormatSettings pin(commaSettings());
    const std::string prelude = "var I, J: TIniFile; M: TMemoryStream; L: TStringList;\n";
    const std::string open = "I := TIniFile.Create(TestDir + '/odd.ini');";
    // Pairs of std::string rather than Case, since most sources start with the open statement
    // built at run time.
    const std::string cases[][2] = {
        {open + "Writeln(I.ReadString('main', 'NAME', '?') + ' ' + IntToStr(I.ReadInteger('Main', "
                "'hex', 0)) + ' ' + "
                "IntToStr(I.ReadInteger('Main', 'bare', -1)) + ' ' + BoolToStr(I.ReadBool('Main', "
                "'two', False), True));",
         "Значение 31 -1 True"},
        {open + "Writeln(I.ReadString('', 'top', 'none') + ' ' + I.ReadString('Main', 'later', "
                "'first wins') + ' ' + "
                "BoolToStr(I.SectionExists('EMPTY'), True) + ' ' + BoolToStr(I.ValueExists('main', "
                "'missing'), True));",
         "none first wins True False"},
        {open + "Writeln(DateToStr(I.ReadDate('Dates', 'd', 0)) + ' ' + "
                "FloatToStr(I.ReadDate('Dates', 'bad', 1.5)) + "
                "' ' + FloatToStr(I.ReadFloat('Dates', 'missing', 2.5)) + ' ' + "
                "BoolToStr(I.ReadBool('x', 'y', True), True));",
         "31.12.2020 1,5 2,5 True"},
        {open + "I.WriteInteger('New', 'n', 42); I.WriteBool('New', 'b', True); "
                "I.WriteFloat('New', 'f', 0.5); "
                "Writeln(IntToStr(I.ReadInteger('new', 'N', 0)) + ' ' + I.ReadString('New', 'b', "
                "'') + ' ' + "
                "I.ReadString('New', 'f', '')); J := TIniFile.Create(I.FileName); "
                "Writeln(IntToStr(J.ReadInteger('New', 'n', -1))); J.Free;",
         "42 1 0,5|-1"},
        {open +
             "M := TMemoryStream.Create; L := TStringList.Create; L.Text := 'AB'; "
             "L.SaveToStream(M); M.Position := 0; "
             "I.WriteBinaryStream('Bin', 'v', M); Writeln(I.ReadString('Bin', 'v', '')); M.Clear; "
             "Writeln(IntToStr(I.ReadBinaryStream('Bin', 'v', M)) + ' ' + IntToStr(M.Size) + ' ' + "
             "IntToStr(I.ReadBinaryStream('Bin', 'none', M))); M.Free; L.Free;",
         "41420D0A|4 4 0"},
        {open + "I.Rename(TestDir + '/other.ini', False); Writeln(I.ReadString('Main', 'hex', '') "
                "+ ' ' + "
                "BoolToStr(Pos('other.ini', I.FileName) > 0, True)); I.Rename(TestDir + "
                "'/odd.ini', True); "
                "I.Clear; Writeln('[' + I.ReadString('Main', 'hex', '') + ']'); I.CaseSensitive := "
                "True; "
                "I.Rename(I.FileName, True); Writeln('[' + I.ReadString('main', 'hex', '') + ']' + "
                "I.ReadString('Main', 'hex', ''));",
         "0x1F True|[]|[]0x1F"},
        {"I := TIniFile.Create(''); Writeln(BoolToStr(I.SectionExists('x'), True)); "
         "J := TIniFile.Create(TestDir + '/no/such.ini'); I.WriteDate('d', 'd', EncodeDate(2021, "
         "1, 2)); "
         "Writeln(I.ReadString('d', 'd', '') + ' ' + FloatToStr(J.ReadTime('a', 'b', 0.25))); "
         "J.Free;",
         "False|02.01.2021 0,25"},
    };
    for (const auto& c : cases) {
        const std::string src = prelude + "begin\n" + c[0] + "\nI.Free;\nend.\n";
        const scripttest::RunResult r = scripttest::runScript(src, dir.path());
        EXPECT_TRUE(r.ran) << c[0] << "\n" << r.error;
        EXPECT_EQ(r.output.join(u'|').toStdString(), c[1]) << c[0];
    }
}

TEST(Exceptions, RuntimeLibraryErrorsReachScriptsWithClassAndMessage) {
    // Invariant settings keep the messages that quote numbers and dates the same on any machine.
    rtl::ScopedFormatSettings pin(rtl::TFormatSettings::invariant());
    const std::string prelude =
        "var L: TStringList; B: TBits; C: TComponent; P: TParser; M: TMemoryStream;\n"
        "procedure Show; begin Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n";
    const Case cases[] = {
        {"try StrToInt('x1'); except Show; end;",
         "EConvertError: 'x1' is not a valid integer value"},
        {"try StrToDate('32.13.2000'); except Show; end;",
         "EConvertError: '32.13.2000' is not a valid date"},
        {"try EncodeDate(2021, 2, 29); except Show; end;",
         "EConvertError: Invalid argument to date encode"},
        {"try Abort; except Show; end;", "EAbort: Operation aborted"},
        {"try OutOfMemoryError; except Show; end;", "EOutOfMemory: Out of memory"},
        {"try RaiseLastOSErrorEx(87); except Show; end;",
         "EOSError: System Error.  Code: 87.\r\nThe parameter is incorrect"},
        {"try Format('%d', ['x']); except Show; end;",
         "EConvertError: Format '%d' invalid or incompatible with argument"},
        {"B := TBits.Create; try Writeln(BoolToStr(B[3], True)); except Show; end; B[3] := True; "
         "Writeln(IntToStr(B.Size) + ' ' + IntToStr(B.OpenBit)); B.Free;",
         "EBitsError: Bits index out of range|4 0"},
        {"B := TBits.Create; try B[2147483647] := True; except Show; end; B.Free;",
         "EBitsError: Bits index out of range"},
        {"C := TComponent.Create(nil); try C.Name := '1x'; except Show; end; C.Free;",
         "EComponentError: '1x' is not a valid component name"},
        {"M := TMemoryStream.Create; L := TStringList.Create; L.Text := 'object X 12 end'; "
         "L.SaveToStream(M); M.Position := 0; "
         "P := TParser.Create(M, nil); P.CheckTokenSymbol('object'); P.NextToken; "
         "Writeln(P.TokenString); P.NextToken; "
         "Writeln(IntToStr(P.TokenInt) + ' ' + IntToStr(Ord(P.Token))); try "
         "P.CheckToken(Chr(toString)); except Show; end; "
         "P.Free; M.Free; L.Free;",
         "X|12 3|EParserError: String expected on line 1"},
        {"L := TStringList.Create; try L.LoadFromFile('/no/such/file'); except "
         "Writeln(ExceptionClassName); end; L.Free;",
         "EFOpenError"},
    };
    // No directory is passed: the LoadFromFile row names an absolute path that does not exist.
    run(cases, std::size(cases), prelude);
}

// The test program installs the system layer's OS errors, as every program
// does: scripts see the system's texts, and RaiseLastOSError after a failed
// call of the runtime library reports that failure.
TEST(Exceptions, OSErrorsOfTheSystemReachScripts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The QFile is a temporary, destroyed at the end of the statement, which closes it; the empty
    // held.txt stays for the sharing row.
    ASSERT_TRUE(QFile(dir.filePath("held.txt")).open(QIODevice::WriteOnly));
    const std::string prelude =
        "var F, G: TFileStream; L: TStringList;\n"
        "procedure ShowLast; begin try RaiseLastOSError; except Writeln(ExceptionMessage); end; "
        "end;\n";
    // In the second-path row the C++ "\\" is one backslash, so the script names a path under a
    // missing directory with backslashes and gets code 3 rather than 2. Opening the directory
    // itself gives 5, and a second open of a file held with fmShareExclusive gives 32.
    const Case cases[] = {
        {"Writeln(SysErrorMessage(2)); Writeln(SysErrorMessage(5)); "
         "Writeln(SysErrorMessage(32));",
         "The system cannot find the file specified|Access is denied|The process cannot access "
         "the file because it is being used by another process"},
        {"try F := TFileStream.Create(TestDir + '/missing.txt', fmOpenRead); except ShowLast; "
         "end;",
         "System Error.  Code: 2.\r\nThe system cannot find the file specified"},
        {"try F := TFileStream.Create(TestDir + '\\missing\\x.txt', fmOpenRead); except "
         "ShowLast; end;",
         "System Error.  Code: 3.\r\nThe system cannot find the path specified"},
        {"try F := TFileStream.Create(TestDir, fmOpenRead); except ShowLast; end;",
         "System Error.  Code: 5.\r\nAccess is denied"},
        {"F := TFileStream.Create(TestDir + '/held.txt', fmOpenRead or fmShareExclusive); "
         "try G := TFileStream.Create(TestDir + '/held.txt', fmOpenRead); except ShowLast; end; "
         "F.Free;",
         "System Error.  Code: 32.\r\nThe process cannot access the file because it is being "
         "used by another process"},
        {"L := TStringList.Create; try L.SaveToFile(TestDir + '/missing/l.txt'); except "
         "ShowLast; end; L.Free;",
         "System Error.  Code: 3.\r\nThe system cannot find the path specified"},
    };
    // The held file and the missing paths all live in dir, which is passed as TestDir.
    run(cases, std::size(cases), prelude, dir.path());
}

TEST(Parser, ErrorHandlerCanHandleErrors) {
    const std::string prelude =
        "var M: TMemoryStream; L: TStringList; P: TParser; Count: Integer;\n"
        "procedure OnErr(Sender: TObject; const Message: string; var Handled: Boolean);\n"
        "begin Inc(Count); Writeln('handled ' + Message); Handled := True; end;\n"
        "procedure FreeIt(Sender: TObject; const Message: string; var Handled: Boolean);\n"
        "begin P.Free; Handled := True; end;\n";
    // In the first row 'a ''b' puts an unclosed quote in the text, so NextToken meets a scanning
    // error that reaches FreeIt like the one P.Error raises. A second parser is created because
    // the first was freed.
    const Case cases[] = {
        // A handler that frees the parser stops it, raised by the script or
        // met while scanning.
        {"M := TMemoryStream.Create; L := TStringList.Create; L.Text := 'a ''b'; "
         "L.SaveToStream(M); "
         "M.Position := 0; P := TParser.Create(M, @FreeIt);\n"
         "try P.Error('x'); Writeln('went on'); except Writeln(ExceptionMessage); end;\n"
         "M.Position := 0; P := TParser.Create(M, @FreeIt);\n"
         "try P.NextToken; Writeln('went on'); except Writeln(ExceptionMessage); end; M.Free; "
         "L.Free;",
         "Access violation: the object has been freed|Access violation: the object has been freed"},
        {"M := TMemoryStream.Create; L := TStringList.Create; L.Text := 'abc'; L.SaveToStream(M); "
         "M.Position := 0; "
         "P := TParser.Create(M, @OnErr); P.ErrorFmt('bad %d', [7]); P.Error('plain'); "
         "Writeln(IntToStr(Count)); "
         "P.OnError := nil; try P.ErrorStr('x'); except Writeln(ExceptionClassName); end; P.Free; "
         "M.Free; L.Free;",
         "handled bad 7|handled plain|2|EParserError"},
    };
    // Each row frees M and L; the parser is freed by FreeIt or by P.Free.
    run(cases, std::size(cases), prelude);
}

} // namespace

namespace {

// Extreme arguments end in a result or a script exception, never a crash.
TEST(Robustness, ExtremeArgumentsRaiseOrAnswer) {
    // Each statement runs in a try with an empty except, so a script exception is allowed; only a
    // run that stops or writes anything but "ok" fails.
    const char* const statements[] = {
        "S := FloatToStrF(1.5, ffFixed, 1000, 1000)",
        "S := FloatToStrF(-1.5, ffExponent, -5, -5)",
        "S := CurrToStrF(1, ffNumber, -5)",
        "S := IntToHex(1, 100000000)",
        "S := IntToHex(-1, -7)",
        "S := FormatFloat(StringOfChar('0', 100000), 1)",
        "W := Copy('abc', MaxInt, MaxInt) + Copy('abc', -MaxInt, MaxInt)",
        "W := 'abc'; Insert('x', W, MaxInt); Insert('y', W, -MaxInt); Delete(W, 2, MaxInt); "
        "Delete(W, MaxInt, 1)",
        "W := StringOfChar('x', MaxInt)",
        "D := IncMonth(MaxDateTime, MaxInt)",
        "D := IncMonth(EncodeDate(2000, 1, 1), -MaxInt)",
        "Y := 65535; Mo := 65535; DD := 65535; IncAMonth(Y, Mo, DD, MaxInt)",
        "T := DateTimeToTimeStamp(1e300)",
        "T.Date := MaxInt; T.Time := MaxInt; D := TimeStampToDateTime(T)",
        "D := FileDateToDateTime(-1)",
        "S := DateToStr(1e300) + TimeToStr(-1e300) + FormatDateTime('dddddd', -700000)",
        "DecodeDateFully(-1e9, Y, Mo, DD, Y)",
        "DateTimeToSystemTime(1e20, ST); D := SystemTimeToDateTime(ST)",
        "S := Format('%*.*d', [MaxInt, MaxInt, 1])",
        "W := UCS2ToWideString(#1) + UTF7ToWideString('+') + UTF7ToWideString('+-+')",
        "W := StringToWideStringEx('abc', 0) + StringToWideStringEx('abc', 1200) + "
        "WideStringToStringEx('x', 65000)",
        "I := LCIDToCodePage(-1) + KeyboardCodePage + Ord(KeyUnicode(65535))",
        "L := TStringList.Create; L.Capacity := MaxInt",
        "L := TStringList.Create; L.Move(-1, MaxInt)",
        "L := TStringList.Create; L.Text := StringOfChar(#13, 100000); L.Delimiter := #0; W := "
        "L.DelimitedText",
        "M := TMemoryStream.Create; M.Position := -5; M.Seek(-9223372036854775807, soCurrent); "
        "M.Size := -1",
        "M := TMemoryStream.Create; M.Size := 10; M.Seek_(MaxInt, 1); M.Seek_(-MaxInt, 0)",
        "M := TMemoryStream.Create; M.Position := 9223372036854775807; L := TStringList.Create; "
        "L.SaveToStream(M)",
        "B := TBits.Create; B.Size := -1",
        "C := TCollection.Create; C.Capacity := -1",
        "C := TCollection.Create; C.Insert(MaxInt)",
        "M := TMemoryStream.Create; P := TParser.Create(M, nil); P.HexToBinary(nil)",
    };
    for (const char* st : statements) {
        // The Free calls run for every statement, also on variables the statement never assigned;
        // Pascal starts those globals at nil. The DecodeDateFully row passes Y twice, for the year
        // and the day of week.
        const std::string s =
            std::string(
                "const MaxInt = 2147483647;\nvar S: string; W: WideString; D: TDateTime; "
                "Y, Mo, DD: Word; T: TTimeStamp; ST: TSystemTime; I: Integer; L: TStringList; "
                "M: TMemoryStream; B: TBits; C: TCollection; P: TParser;\n") +
            "begin try " + st +
            "; except end; P.Free; L.Free; M.Free; B.Free; C.Free; "
            "Writeln('ok'); end.";
        // r.ran must hold and the output must be exactly one line, "ok", so reaching the end of
        // the script is the test.
        const scripttest::RunResult r = scripttest::runScript(s);
        EXPECT_TRUE(r.ran) << st << ": " << r.error;
        // Comparing whole QStringLists also fails when a statement writes anything of its own.
        EXPECT_EQ(r.output, QStringList{QStringLiteral("ok")}) << st;
    }
}

} // namespace

namespace {

// Routines that once answered differently from the platform, one row each:
// the script and what the platform's routine makes it write.
TEST(Departures, RuntimeRoutinesAnswerAsThePlatform) {
    struct Row {
        const char* name;
        const char* source;
        const char* output;
    };
    const std::string prelude =
        "var R: TRect; W: WideString;\n"
        "procedure Show; begin Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
        "procedure ShowRect(Ok: Boolean); begin Writeln(IntToStr(R.Left) + ' ' + IntToStr(R.Top) "
        "+ ' ' + IntToStr(R.Right) + ' ' + IntToStr(R.Bottom) + ' ' + BoolToStr(Ok, True)); end;\n";
    // The first three rows show that an empty R1 still counts in the union: Rect(0, 0, 0, 20) has
    // no width but stretches the result to Bottom 20, while an empty R2 is left out. The UTF-7
    // rows need EConvertError both for a '+' before a character outside base64 and for a '+' at
    // the end of the text.
    const Row rows[] = {
        {"UnionRect keeps an empty R1",
         "ShowRect(UnionRect(R, Rect(0, 0, 0, 0), Rect(5, 5, 10, 10)));", "0 0 10 10 True"},
        {"UnionRect leaves out only an empty R2",
         "ShowRect(UnionRect(R, Rect(5, 5, 10, 10), Rect(0, 0, 0, 0)));", "5 5 10 10 True"},
        {"UnionRect reaches the far side of an empty R1",
         "ShowRect(UnionRect(R, Rect(0, 0, 0, 20), Rect(5, 5, 10, 10)));", "0 0 10 20 True"},
        {"UTF7ToWideString refuses a shift before a character outside base64",
         "try W := UTF7ToWideString('+!!!'); Writeln(W); except Show; end;",
         "EConvertError: Invalid UTF7"},
        {"UTF7ToWideString refuses a shift at the end",
         "try W := UTF7ToWideString('a+'); Writeln(W); except Show; end;",
         "EConvertError: Invalid UTF7"},
    };
    for (const Row& row : rows) {
        // The row's name goes into every failure message, since the rows have no numbers.
        SCOPED_TRACE(row.name);
        const std::string src = prelude + "begin\n" + row.source + "\nend.\n";
        // No settings are pinned and no directory is passed: these rows depend on neither.
        const scripttest::RunResult r = scripttest::runScript(src);
        EXPECT_TRUE(r.ran) << r.error;
        EXPECT_EQ(r.output.join(u'|').toStdString(), row.output);
    }
}

} // namespace
