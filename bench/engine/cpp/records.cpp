/*
 * Moves 1000 particles for 10000 steps, turns a velocity around whenever its coordinate leaves 0
 * to 1000, and prints the total bounces.
 */
#include <cstdio>
#include <vector>
struct Particle {
    double x, y, vx, vy;
    int hits;
};
int main() {
    std::vector<Particle> p(1000);
    for (int i = 0; i < 1000; ++i)
        p[i] = {double(i), i * 0.5, 1.5, -0.75, 0};
    volatile int steps = 10000;
    for (int s = 1; s <= steps; ++s)
        for (auto& q : p) {
            q.x += q.vx;
            q.y += q.vy;
            // The check comes after the move, so a coordinate can overshoot the bounds by one step
            // before it turns.
            if (q.x > 1000 || q.x < 0) {
                q.vx = -q.vx;
                ++q.hits;
            }
            if (q.y > 1000 || q.y < 0) {
                q.vy = -q.vy;
                ++q.hits;
            }
        }
    int total = 0;
    for (auto& q : p)
        total += q.hits;
    std::printf("%d\n", total);
}
