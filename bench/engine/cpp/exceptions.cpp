/*
 * Throws and catches one exception per call, a million times, and prints how many were caught.
 */
#include <cstdio>
#include <stdexcept>
// noinline keeps the throw inside its own call frame.
__attribute__((noinline)) static void fail(int n) {
    if (n >= 0) throw std::runtime_error("fail");
}
int main() {
    int caught = 0;
    for (int i = 1; i <= 1000000; ++i) {
        try {
            fail(i);
        } catch (const std::exception&) {
            ++caught;
        }
    }
    std::printf("%d\n", caught);
}
