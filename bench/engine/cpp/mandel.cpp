/*
 * Adds up the Mandelbrot iteration counts, capped at 100 each, over an 800 by 600 grid.
 */
#include <cstdio>
int main() {
    volatile int h = 600, w = 800;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // x from 0 to 799 maps onto -1.5 to about 0.5, and y from 0 to 599 maps onto -1 to
            // about 1.
            double cr = x / 400.0 - 1.5, ci = y / 300.0 - 1.0, zr = 0, zi = 0;
            int k = 0;
            while (k < 100 && zr * zr + zi * zi < 4.0) {
                double t = zr * zr - zi * zi + cr;
                zi = 2.0 * zr * zi + ci;
                zr = t;
                ++k;
            }
            count += k;
        }
    std::printf("%d\n", count);
}
