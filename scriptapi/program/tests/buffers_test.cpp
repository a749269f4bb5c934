// The buffers plug-in across script runs: what one run stores the next one
// reads by the name in other letter case; stored objects are the buffer's;
// a handler a stored object holds goes inert with the run that assigned it.

#include "scriptrunner.h"

#include "codelib/bufferlist.h"

#include <gtest/gtest.h>

namespace {

TEST(BufferPlugin, TwoRunsShareABufferByNameInOtherCase) {
    codelib::Buffers()->DeleteAllBuffers();
    scripttest::RunResult r = scripttest::runScript(
        "var B: TBuffer; L: TStringList;\n"
        "procedure Changed(Sender: TObject);\nbegin\n  Writeln('changed');\nend;\n"
        "begin\n  B := Buffers.AddBuffer('Данные');\n"
        "  B.Length[btStrings] := 1;\n  B.Strings[0] := 'Привет, мир';\n"
        "  B.Length[btInt64s] := 1;\n  B.Int64s[0] := 1234567890123;\n"
        "  B.Length[btVariants] := 1;\n  B.Variants[0] := 'вариант';\n"
        "  B.Length[btObjects] := 1;\n  L := TStringList.Create;\n  L.OnChange := @Changed;\n"
        "  B.Objects[0] := L;\n  L.Add('a');\n"
        "  try\n    B.Strings[1] := 'x';\n  except\n    Writeln(ExceptionMessage);\n  end;\n"
        "  try\n    L.Free;\n  except\n    Writeln(ExceptionMessage);\n  end;\n"
        "  Writeln(B.Name + ' ' + IntToStr(B.Length[btStrings]));\nend.\n");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, (QStringList{"changed", "List index out of bounds (1)",
                                     "Cannot free an object the program owns", "Данные 1"}));

    // The later run: the handler's run is over, so changing the list calls
    // nothing.
    r = scripttest::runScript("var B: TBuffer;\nbegin\n  B := Buffers.GetBuffer('ДАННЫЕ');\n"
                              "  Writeln(B.Strings[0] + ' ' + B.Variants[0]);\n"
                              "  if B.Int64s[0] = 1234567890123 then Writeln('eight bytes');\n"
                              "  TStringList(B.Objects[0]).Add('b');\n"
                              "  Writeln(IntToStr(TStringList(B.Objects[0]).Count));\n"
                              "  if Buffers.GetBuffer('none') = nil then Writeln('nil');\n"
                              "  Buffers.DeleteBuffer('данные');\n"
                              "  if Buffers.GetBuffer('Данные') = nil then Writeln('deleted');\n"
                              "  Buffers.Free;\nend.\n");
    ASSERT_TRUE(r.compiled) << r.error;
    EXPECT_EQ(r.output, (QStringList{"Привет, мир вариант", "eight bytes", "2", "nil", "deleted"}));
    EXPECT_FALSE(r.ran);
    EXPECT_NE(r.error.find("Cannot free an object the program owns"), std::string::npos) << r.error;
}

} // namespace
