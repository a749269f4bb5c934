/*
 * Prints fib(35), which is 9227465, by plain double recursion.
 */
#include <cstdio>
static int fib(int n) {
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}
int main() {
    volatile int n = 35;
    std::printf("%d\n", fib(n));
}
