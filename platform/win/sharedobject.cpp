/*
 * Decides from the ELF header alone whether this process could dlopen a file. It checks the magic,
 * and that the class and byte order match the build. It also requires type ET_DYN, the host
 * machine, and a matching program-header entry size. Finally it excludes position-independent
 * executables, which are ET_DYN too. The path form opens the file and delegates to the descriptor
 * form.
 */
#include "platform/win/sharedobject.h"

#include "platform/win/fileio.h"
#include "platform/win/lasterror.h"

#include <elf.h>
#include <type_traits>
#include <unistd.h>

namespace win {

namespace {

constexpr uint16_t hostMachine() {
#if defined(__x86_64__)
    return EM_X86_64;
#elif defined(__aarch64__)
    return EM_AARCH64;
#elif defined(__i386__)
    return EM_386;
#elif defined(__arm__)
    return EM_ARM;
#elif defined(__riscv)
    return EM_RISCV;
#elif defined(__powerpc64__)
    return EM_PPC64;
#else
    return EM_NONE;
#endif
}

} // namespace

// A position-independent executable is ET_DYN too, but the loader refuses
// it: its dynamic section carries DF_1_PIE.
template <typename Ehdr, typename Phdr, typename Dyn> bool isPieExecutable(int fd, const Ehdr& h) {
    // At most 256 program headers are read, which bounds the work on a corrupt e_phnum. A short
    // read counts as not PIE, so such a file is not rejected here.
    for (unsigned i = 0; i < h.e_phnum && i < 256; ++i) {
        Phdr ph{};
        if (::pread(fd, &ph, sizeof ph, off_t(h.e_phoff + uint64_t(i) * h.e_phentsize)) !=
            ssize_t(sizeof ph))
            return false;
        if (ph.p_type != PT_DYNAMIC) continue;
        // Dynamic entries are read one at a time up to the segment's file size, capped at 64 KiB.
        // DT_NULL ends the table without finding the flag.
        for (uint64_t off = 0; off + sizeof(Dyn) <= ph.p_filesz && off < 65536;
             off += sizeof(Dyn)) {
            Dyn d{};
            if (::pread(fd, &d, sizeof d, off_t(ph.p_offset + off)) != ssize_t(sizeof d))
                return false;
            if (d.d_tag == DT_NULL) return false;
            if (d.d_tag == DT_FLAGS_1 && (d.d_un.d_val & DF_1_PIE)) return true;
        }
        // Only the first PT_DYNAMIC segment is examined.
        return false;
    }
    return false;
}

bool isLoadableSharedObject(int fd) {
    // The expected class follows this build's pointer width, so a 64-bit process refuses a 32-bit
    // library and the reverse.
    constexpr bool wide = sizeof(void*) == 8;
    using Ehdr = std::conditional_t<wide, Elf64_Ehdr, Elf32_Ehdr>;
    using Phdr = std::conditional_t<wide, Elf64_Phdr, Elf32_Phdr>;
    using Dyn = std::conditional_t<wide, Elf64_Dyn, Elf32_Dyn>;
    Ehdr h{};
    return fd >= 0 && ::pread(fd, &h, sizeof h, 0) == ssize_t(sizeof h) &&
           h.e_ident[EI_MAG0] == ELFMAG0 && h.e_ident[EI_MAG1] == ELFMAG1 &&
           h.e_ident[EI_MAG2] == ELFMAG2 && h.e_ident[EI_MAG3] == ELFMAG3 &&
           h.e_ident[EI_CLASS] == (wide ? ELFCLASS64 : ELFCLASS32) &&
           h.e_ident[EI_DATA] ==
               (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB) &&
           h.e_type == ET_DYN && h.e_machine == hostMachine() && h.e_phentsize == sizeof(Phdr) &&
           !isPieExecutable<Ehdr, Phdr, Dyn>(fd, h);
}

bool isLoadableSharedObject(const QString& path) {
    int fd = openFile(path, FileAccess::Read, FileShare::Exclusive);
    if (fd < 0) return false;
    const bool ok = isLoadableSharedObject(fd);
    closeFile(fd);
    // A rejected header sets ERROR_BAD_EXE_FORMAT; a file that cannot be opened returns before
    // this line.
    return ok || failWith(ERROR_BAD_EXE_FORMAT);
}

} // namespace win
