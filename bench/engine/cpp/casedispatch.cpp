/*
 * Runs 40 million steps, each picking one of eight updates to acc from the low three bits of i,
 * and prints the final acc.
 */
#include <cstdio>
int main() {
    // volatile keeps the bound unknown to the compiler, so the loop cannot be folded away.
    volatile int limit = 40000000;
    int acc = 1;
    for (int i = 1; i <= limit; ++i) {
        switch (i & 7) {
        case 0:
            acc += 3;
            break;
        case 1:
            acc -= 1;
            break;
        case 2:
            acc ^= i;
            break;
        case 3:
            acc += i & 15;
            break;
        case 4:
            acc <<= 1;
            break;
        case 5:
            acc >>= 1;
            break;
        case 6:
            acc += 7;
            break;
        default:
            acc -= 2;
            break;
        }
        // Masking keeps acc within 0 to 0xFFFFF, so none of the updates can overflow int.
        acc &= 0xFFFFF;
    }
    std::printf("%d\n", acc);
}
