/*
 * Builds, as one string, a Pascal program of roughly the requested line count for timing the
 * compiler: a fixed type and var header, then numbered 24-line Work routines while room remains,
 * then a main block that calls a sample of them and prints the total.
 */
#pragma once
// Generator of the compile benchmark: a script of about N lines mixing
// declarations, routines, loops, case statements, records and strings, the
// way catalogue scripts are written.

#include <string>

namespace ksbench {

inline std::string generateScript(int lines) {
    std::string s = "program Generated;\n"
                    "type\n  TRec = record Name: string; Value: Integer; Ratio: Double; end;\n"
                    "  TRecs = array of TRec;\n"
                    "var\n  Total: Integer;\n  Log: string;\n  Items: TRecs;\n";
    // Counts the header's eight newlines; each later append adds exactly its own newline count.
    int line = 8;
    int n = 0;
    // Keeps 20 lines for the main block. Example: lines = 100 adds routines at 8, 32 and 56 and
    // stops at 80 with n = 3.
    while (line < lines - 20) {
        std::string id = std::to_string(n++);
        s += "\nfunction Work" + id +
             "(A, B: Integer; const S: string): Integer;\n"
             "var I, K: Integer; T: string; R: TRec;\n"
             "begin\n"
             "  Result := 0;\n"
             "  T := S + '" +
             id +
             "';\n"
             "  for I := 1 to A do begin\n"
             "    K := (I * " +
             id +
             " + B) mod 17;\n"
             "    case K of\n"
             "      0: Result := Result + 1;\n"
             "      1, 2: Result := Result - K;\n"
             "      3..9: Result := Result + K * 2;\n"
             "    else\n"
             "      Result := Result xor K;\n"
             "    end;\n"
             "    if (K > 5) and (Length(T) < 100) then T := T + IntToStr(K)\n"
             "    else if K = 3 then T := Copy(T, 1, 10);\n"
             "  end;\n"
             "  R.Name := T;\n"
             "  R.Value := Result;\n"
             "  R.Ratio := Result / (A + 1);\n"
             "  while R.Value > 10 do R.Value := R.Value div 2;\n"
             "  Result := Result + R.Value + Length(R.Name);\n"
             "end;\n";
        line += 24;
    }
    s += "\nbegin\n  Total := 0;\n";
    line += 3;
    // The stride 1 + n / 16 keeps the calls to about 16; with n = 3 the stride is 1, so Work0 to
    // Work2 are all called, giving 88 lines in all.
    for (int i = 0; i < n && line < lines - 2; i += 1 + n / 16) {
        s += "  Total := Total + Work" + std::to_string(i) + "(3, " + std::to_string(i) +
             ", 'x');\n";
        ++line;
    }
    s += "  Writeln(IntToStr(Total));\nend.\n";
    return s;
}

} // namespace ksbench
