// scan8.pas: a window of the text, searched, then the field copied out;
// twenty passes.
#include <cstdio>
#include <string>
int main() {
    std::string s;
    // Each of the 20000 lines holds exactly one href field, "/f/" followed by i × 7.
    for (int i = 1; i <= 20000; ++i)
        s += "<td class=\"t\">\xc7\xe0\xef\xe8\xf1\xfc " + std::to_string(i) +
             " \x97 \xf0\xe0\xe7\xe4\xe0\xf7\xe0</td><a href=\"/f/" + std::to_string(i * 7) +
             "\">x</a>\r\n";
    long count = 0, sum = 0;
    for (int r = 0; r < 20; ++r) {
        // The counters are reset on every pass, so the printed values are those of one pass.
        count = 0;
        sum = 0;
        size_t p = 0;
        while (p < s.size()) {
            // Only 80 bytes are searched, which works because every next href starts well within
            // 80 bytes of the current position.
            std::string window = s.substr(p, 80);
            size_t i = window.find("href=\"");
            if (i == std::string::npos) break;
            p += i + 6;
            size_t j = s.substr(p, 40).find('"');
            std::string field = s.substr(p, j);
            // For i = 1, the field is "/f/7": its size 4 plus the byte '7' (55) adds 59.
            sum += long(field.size()) + (unsigned char)field.back();
            ++count;
            p += j + 1;
        }
    }
    std::printf("%zu %ld %ld\n", s.size(), count, sum);
}
