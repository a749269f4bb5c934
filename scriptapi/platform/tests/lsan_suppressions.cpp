// LeakSanitizer's built-in suppressions for this test program. The engine's
// dispatch loop leaves the opcodes that convert between 8-bit strings and
// WideStrings through a computed goto, which skips the destructor of their
// temporary copy (reported to the engine; drop this when it is fixed).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:rtl::ansiToWide\nleak:rtl::wideToAnsi\n";
}
