/*
 * Resolves a script's library name to the path that dlopen should get. The search tries the
 * program folder, then a depth-first walk of modules/binary with folders in a fixed order, then
 * the absolute PATH entries, and finally the bare name. Filesystem errors are taken through
 * error_code, so nothing here throws; an unreadable folder just yields no hit.
 */
#include "platform/pascal/dllfind.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace pascal {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& p) {
    // With an error_code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec); // follows links; a dangling one is no file
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The file system's listing order: letters without regard to case, then
// the shorter name, then byte order.
bool listingLess(const std::string& a, const std::string& b) {
    // For example, "abc" sorts before "ABD" because case is ignored. "Ab" and "ab" are equal
    // without case and of the same length, so byte order puts "Ab" first ('A' is 65, 'a' is 97).
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char ua = upperAscii(a[i]), ub = upperAscii(b[i]);
        // Compared as unsigned, so bytes of 0x80 and above sort after ASCII.
        if (ua != ub) return static_cast<unsigned char>(ua) < static_cast<unsigned char>(ub);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// The folder first, then its sub-folders depth-first. Folder links are not
// followed, so a link loop cannot send the search round.
std::string findInTree(const fs::path& dir, const std::string& name, int depth) {
    // A name holding '/' is taken as a relative path under each folder searched.
    if (isFile(dir / name)) return (dir / name).string();
    // The depth limit bounds the recursion even where the tree is very deep.
    if (depth > 64) return {};
    std::vector<std::string> folders;
    std::error_code ec;
    // An error opening or advancing the listing ends it, and the folders gathered so far are still
    // searched.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // Links to folders are skipped, and so is an entry whose type cannot be read, since
        // is_directory then reports false.
        if (it->is_symlink(sec) || !it->is_directory(sec)) continue;
        folders.push_back(it->path().filename().string());
    }
    // Sorting gives a fixed search order, whatever order the directory iteration returns.
    std::sort(folders.begin(), folders.end(), listingLess);
    for (const std::string& f : folders) {
        std::string hit = findInTree(dir / f, name, depth + 1);
        if (!hit.empty()) return hit;
    }
    return {};
}

} // namespace

std::string FindDllFile(const std::string& name, const std::string& programFolder,
                        const std::string& pathVariable) {
    if (name.empty()) return {};
    if (!programFolder.empty()) {
        fs::path folder(programFolder);
        if (isFile(folder / name)) return (folder / name).string();
        fs::path binary = folder / "modules" / "binary";
        std::error_code ec;
        if (fs::is_directory(binary, ec)) {
            std::string hit = findInTree(binary, name, 0);
            if (!hit.empty()) return hit;
        }
    }
    size_t start = 0;
    // The `<=` visits the part after the last ':', or the whole string when it has no ':'. For
    // example, "/a::b:/c" tries /a/name and /c/name; the empty entry and "b" are skipped.
    while (start <= pathVariable.size()) {
        size_t end = pathVariable.find(':', start);
        if (end == std::string::npos) end = pathVariable.size();
        std::string entry = pathVariable.substr(start, end - start);
        start = end + 1;
        if (entry.empty() || entry.front() != '/') continue;
        fs::path candidate = fs::path(entry) / name;
        if (isFile(candidate)) return candidate.string();
    }
    // For example, "sub/x.so" gives "", while "x.so" and "/opt/x.so" are returned as they are.
    if (name.find('/') != std::string::npos && name.front() != '/') return {};
    return name;
}

std::string FindDllFile(const std::string& name) {
    std::error_code ec;
    // If the link cannot be read, the program folder is empty, so the first two steps of the
    // search are skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const char* path = std::getenv("PATH");
    return FindDllFile(name, ec ? std::string() : exe.parent_path().string(),
                       path ? std::string(path) : std::string());
}

} // namespace pascal
