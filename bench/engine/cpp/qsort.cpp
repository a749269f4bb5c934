/*
 * Sorts a million pseudo-random ints with a Hoare-style quicksort and prints a checksum of the
 * sorted array.
 */
#include <cstdio>
#include <vector>
static void sortRange(std::vector<int>& a, int lo, int hi) {
    while (lo < hi) {
        int i = lo, j = hi, p = a[(lo + hi) / 2];
        while (i <= j) {
            while (a[i] < p)
                ++i;
            while (a[j] > p)
                --j;
            if (i <= j) {
                int t = a[i];
                a[i] = a[j];
                a[j] = t;
                ++i;
                --j;
            }
        }
        // Recursing into the smaller side and looping on the larger one keeps the recursion depth
        // logarithmic.
        if (j - lo < hi - i) {
            sortRange(a, lo, j);
            lo = i;
        } else {
            sortRange(a, i, hi);
            hi = j;
        }
    }
}
int main() {
    std::vector<int> a(1000000);
    unsigned seed = 42;
    for (auto& x : a) {
        // A linear congruential step masked to 31 bits, reduced to values from 0 to 999999.
        seed = (seed * 1103515245u + 12345u) & 0x7FFFFFFFu;
        x = int(seed % 1000000);
    }
    sortRange(a, 0, int(a.size()) - 1);
    int check = 0;
    for (size_t i = 1; i < a.size(); ++i)
        if (a[i - 1] > a[i]) check = -1000000;
    std::printf("%d\n", check + a[0] + a[500000] + a[999999]);
}
