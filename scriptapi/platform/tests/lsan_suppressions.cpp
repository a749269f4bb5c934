// LeakSanitizer's built-in suppressions for this test program. The engine's
// dispatch loop leaves the opcode that converts an 8-bit string to a
// WideString through a computed goto, which skips the destructor of its
// temporary UTF-16 copy (reported to the engine; drop this when it is fixed).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:rtl::ansiToWide\n";
}
