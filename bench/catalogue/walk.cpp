// The plain side of bench/catalogue, and the generator of its catalogue.
//   walk generate DIR   writes DIR/modules/scripts/resources/ with 200
//                       groups of 10 scripts, each with a 30-line header
//   walk startup        a process that does nothing
//   walk DIR            walks DIR's catalogue with opendir/readdir and
//                       reads every file whole, counting header lines
// Only the C++ library and POSIX: no Qt, no project code.

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace {

// True only when every byte was written and fclose succeeded; fclose runs even after a short
// write, so the handle is always closed.
bool writeFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

int generate(const std::string& dir) {
    std::string root = dir + "/modules";
    // mkdir results are ignored, so an existing folder is reused; a folder that cannot be made
    // shows up as the first writeFile failing, and generate returns 1.
    mkdir(dir.c_str(), 0755);
    mkdir(root.c_str(), 0755);
    root += "/scripts";
    mkdir(root.c_str(), 0755);
    root += "/resources";
    mkdir(root.c_str(), 0755);
    // 200 groups of 10 scripts make 2,000 .kss files, plus 200 descript.ion files, 2,200 files in
    // all.
    for (int g = 0; g < 200; ++g) {
        const std::string group = root + "/Group" + std::to_string(g);
        mkdir(group.c_str(), 0755);
        if (!writeFile(group + "/descript.ion", "Caption = Группа " + std::to_string(g) +
                                                    "\r\nDescription = Сценарии группы\r\n"))
            return 1;
        for (int s = 0; s < 10; ++s) {
            const std::string id = std::to_string(g) + "." + std::to_string(s);
            // Eight fixed header lines here, and k from 8 to 29 adds 22 more, so each script has
            // 30 header lines.
            std::string text =
                "// ID = bench." + id + "\r\n// Visible = 1\r\n" + "// Caption = Сценарий " + id +
                "\r\n" + "// Description = Публикует раздачу на сайте " + id + "\r\n" +
                "// Author = Kestrune Team\r\n// Version = 1." + std::to_string(s) +
                "\r\n// Required = 0.8\r\n" + "// Forum = https://forum.example/t=" + id + "\r\n";
            for (int k = 8; k < 30; ++k)
                text +=
                    "// Option" + std::to_string(k) + " = значение " + std::to_string(k) + "\r\n";
            text += "program Script;\r\nbegin\r\n  AddLogMessage(mtInfo, 'x');\r\nend.\r\n";
            if (!writeFile(group + "/Script" + std::to_string(s) + ".kss", text)) return 1;
        }
    }
    return 0;
}

// Reads the file whole and counts its lines that begin with "//" and hold
// a "=".
long headerLines(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // An unreadable file adds no lines, though walk still counts it as a file.
    if (!f) return 0;
    std::string text;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    long count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t p = start;
        while (p < end && (text[p] == ' ' || text[p] == '\t'))
            ++p;
        // find returns npos when the text has no '=' from p on, and npos is never below end. A '='
        // on a later line is past end, so neither case counts the line.
        if (end - p >= 2 && text.compare(p, 2, "//") == 0 && text.find('=', p) < end) ++count;
        // When the last line has no newline, end is text.size(), and start then passes it, ending
        // the loop.
        start = end + 1;
    }
    return count;
}

void walk(const std::string& dir, long& files, long& lines) {
    DIR* d = opendir(dir.c_str());
    // A missing catalogue leaves both counts at zero; main still prints them and returns 0.
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        const std::string path = dir + "/" + e->d_name;
        struct stat st;
        // stat follows symbolic links, so a link is walked or read as its target.
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            walk(path, files, lines);
        } else if (S_ISREG(st.st_mode)) {
            ++files;
            lines += headerLines(path);
        }
    }
    closedir(d);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s generate DIR | startup | DIR\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "generate") == 0) return argc < 3 ? 2 : generate(argv[2]);
    if (std::strcmp(argv[1], "startup") == 0) return 0;
    long files = 0, lines = 0;
    // For a generated folder this prints "2200 files, 60000 header lines": descript.ion lines do
    // not begin with "//", and the script bodies have no "//" lines.
    walk(std::string(argv[1]) + "/modules/scripts/resources", files, lines);
    std::printf("%ld files, %ld header lines\n", files, lines);
    return 0;
}
