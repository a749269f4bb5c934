/*
 * Mixes division, modulo and masking over 40 million steps, keeping the sum to 24 bits.
 */
#include <cstdio>
int main() {
    volatile int limit = 40000000;
    int s = 0;
    for (int i = 1; i <= limit; ++i)
        s = (s + (i / 3) + (i % 7) + (i & 255)) & 0xFFFFFF;
    std::printf("%d\n", s);
}
