/*
 * Builds 200,000 pieces such as "ab3;", splits them at ';' and prints a checksum of the count and
 * the contents.
 */
#include <cstdio>
#include <string>
int main() {
    std::string s;
    for (int i = 1; i <= 200000; ++i) {
        // Appends in place, as the script's s := s + ... does.
        s += "ab";
        s += std::to_string(i % 10);
        s += ";";
    }
    long count = 0, total = 0;
    size_t p = 0;
    while (p < s.size()) {
        std::string window = s.substr(p, 8);
        size_t i = window.find(';');
        if (i == std::string::npos) break;
        std::string piece = s.substr(p, i);
        // piece[2] is the digit; for i = 13, "ab3" adds 3 + 51 = 54.
        total += long(piece.size()) + (unsigned char)piece[2];
        ++count;
        p += i + 1;
    }
    // A count of 200000 gives 200000000 plus the last three digits of total.
    std::printf("%ld\n", count * 1000 + total % 1000);
}
