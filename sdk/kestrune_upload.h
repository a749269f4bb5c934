/* Kestrune upload plug-in interface.
 *
 * An upload plug-in is a Linux shared library (*.so) placed anywhere below
 * the folder modules/upload/ of the program. The program lists them at
 * start-up sorted by full path without regard to case, asks each for its
 * description and unloads it again; it loads a plug-in once more for each
 * upload. This header is the whole contract: copy it into a plug-in's
 * sources. C99 or C++, System V x86-64 C calling convention.
 *
 * Exports (and nothing else: link with kestrune_upload.map, or give every
 * other symbol hidden visibility, so code linked into a plug-in never mixes
 * with the program's):
 *   uint32_t Kestrune_UploadPlugin_AbiVersion(void)
 *       answers KESTRUNE_UPLOAD_ABI_VERSION of the header it was built with;
 *       the program refuses a library whose version differs from its own.
 *   void Kestrune_UploadPlugin_CreateInterface(IUploadPlugin** plugin)
 *       stores an object holding one reference for the caller, or leaves
 *       *plugin NULL. The program gives that reference back (Release).
 *
 * Objects are COM-style: the first member is a pointer to a table of
 * functions, each taking the object. QueryInterface answers 0 on success;
 * reference counts are atomic; no C++ exception may leave any function.
 *
 * Strings (ks_string) are NUL-terminated UTF-16 preceded by a 32-bit byte
 * length (the terminator not counted), allocated with the process's malloc
 * through the inline helpers below. NULL is the empty string. The side that
 * assigns a string variable allocates it; the holder of the variable frees
 * it. For an in/out argument the callee may free what the variable holds and
 * store a new string. The program reads at most 64 KiB of any text and
 * replaces unpaired surrogates.
 *
 * Numbers (GetInteger 0..10): 0 images supported, 1 audio, 2 video, 3 other
 * files, 4 maximum file size in bytes, 5 maximum picture width, 6 maximum
 * picture height, 7 a description can be given, 8 a password can be given,
 * 9 uploads can be deleted, 10 proxy settings are accepted. A yes/no number
 * means yes only when it is exactly 1.
 * Texts (GetString 0..6): 0 name, 1 URL of the service, 2 version,
 * 3 copyright, 4 information, 5 author, 6 accepted extensions.
 *
 * Log text: lines separated by CR LF; "Error=text", "Info=text" and
 * "Warning=text" (the word in any case) become lines of the program's log,
 * other lines are ignored. When the plug-in accepts proxy settings (number
 * 10 = 1) and the program uses a proxy, Log holds on entry to Initialize:
 *   UseProxy=1 CR LF Proxy.Server=... CR LF Proxy.Port=... CR LF
 *   Proxy.Login=... CR LF Proxy.PassWord=...
 * with no line end after the last value; otherwise Log is empty on entry.
 *
 * Cancel: Initialize may store in *pluginWnd a file descriptor the plug-in
 * owns (an eventfd or the write end of a pipe); 0 or less is none. Each time
 * the user cancels, the program writes the 8-byte value KS_UPLOAD_CANCEL
 * (0x8AAB, native byte order) to it. Independently, IUploadStream.Read
 * answers -1 once the upload is cancelled.
 *
 * Icon: a PNG with the library's name and the extension .png beside it
 * (myhost.so -> myhost.png), read as an image; no code of the plug-in runs
 * for it.
 *
 * Threads: GetInteger, GetString and the reference counts are called on the
 * program's user-interface thread; Initialize, Upload and Finalize on the
 * upload thread; the stream's functions may be called from any thread. A
 * plug-in stops every thread it started before its last Release returns:
 * the program unloads the library right after it.
 *
 * Trust: a plug-in runs inside the program with the user's rights. The
 * program loads only a regular file owned by the user or by root and not
 * writable by others, of this machine's ELF kind, with both exports and an
 * equal version, whose factory gives an object with a function table. A
 * crash or a hang inside a plug-in is outside what the program guards
 * against.
 */
#ifndef KESTRUNE_UPLOAD_H
#define KESTRUNE_UPLOAD_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KESTRUNE_UPLOAD_ABI_VERSION 1u

#define KS_UPLOAD_CANCEL 0x8AABu
#define KS_UPLOAD_MAX_TEXT_BYTES 65536u

#define KS_UPLOAD_EXPORT __attribute__((visibility("default")))

typedef uint16_t ks_char;
typedef ks_char* ks_string;

typedef struct ks_guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} ks_guid;

/* IUploadStream's interface ID is all zeros. */
static const ks_guid KS_IID_IUploadStream = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
/* IUnknown's, which every object answers too. */
static const ks_guid KS_IID_IUnknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/* --- strings ------------------------------------------------------------- */

/* A new string of count UTF-16 units copied from units; NULL for count 0 or
 * when memory runs out. */
static inline ks_string ks_string_alloc(const ks_char* units, uint32_t count) {
    if (count == 0 || count > (UINT32_MAX - 6) / 2) return NULL;
    char* block = (char*)malloc(4 + (size_t)count * 2 + 2);
    if (!block) return NULL;
    uint32_t bytes = count * 2;
    memcpy(block, &bytes, 4);
    memcpy(block + 4, units, bytes);
    memset(block + 4 + bytes, 0, 2);
    return (ks_string)(void*)(block + 4);
}

/* A new string from NUL-terminated UTF-8 ASCII-compatible text, for simple
 * plug-ins: each byte below 0x80 becomes one unit (others become U+FFFD). */
static inline ks_string ks_string_from_ascii(const char* text) {
    size_t n = text ? strlen(text) : 0;
    if (n == 0 || n > 0x7FFFFFF0u / 2) return NULL;
    ks_char* tmp = (ks_char*)malloc(n * 2);
    if (!tmp) return NULL;
    for (size_t i = 0; i < n; ++i)
        tmp[i] = (unsigned char)text[i] < 0x80 ? (ks_char)(unsigned char)text[i] : 0xFFFD;
    ks_string s = ks_string_alloc(tmp, (uint32_t)n);
    free(tmp);
    return s;
}

/* The number of UTF-16 units (0 for NULL). */
static inline uint32_t ks_string_length(const ks_string s) {
    if (!s) return 0;
    uint32_t bytes;
    memcpy(&bytes, (const char*)s - 4, 4);
    return bytes / 2;
}

static inline void ks_string_free(ks_string s) {
    if (s) free((char*)s - 4);
}

/* Frees what *var holds and stores s there. */
static inline void ks_string_assign(ks_string* var, ks_string s) {
    ks_string_free(*var);
    *var = s;
}

/* --- the program's stream -------------------------------------------------- */

typedef struct IUploadStream IUploadStream;
typedef struct IUploadStreamVtbl {
    int32_t (*QueryInterface)(IUploadStream* self, const ks_guid* iid, void** object);
    uint32_t (*AddRef)(IUploadStream* self);
    uint32_t (*Release)(IUploadStream* self);
    int64_t (*Size)(IUploadStream* self);
    int64_t (*Position)(IUploadStream* self);
    /* Bytes read (0 at the end), or -1 once the upload has been cancelled
     * (nothing is read then). */
    int32_t (*Read)(IUploadStream* self, void* buffer, int32_t count);
    void (*Reset)(IUploadStream* self);
} IUploadStreamVtbl;
struct IUploadStream {
    const IUploadStreamVtbl* vtbl;
};

/* --- the plug-in ----------------------------------------------------------------- */

typedef struct IUploadPlugin IUploadPlugin;
typedef struct IUploadPluginVtbl {
    int32_t (*QueryInterface)(IUploadPlugin* self, const ks_guid* iid, void** object);
    uint32_t (*AddRef)(IUploadPlugin* self);
    uint32_t (*Release)(IUploadPlugin* self);
    int64_t (*GetInteger)(IUploadPlugin* self, int32_t index);
    /* The result variable comes first. */
    void (*GetString)(ks_string* result, IUploadPlugin* self, int32_t index);
    /* Nonzero: success. reserved is 0. */
    int32_t (*Initialize)(IUploadPlugin* self, int32_t reserved, ks_string* log,
                          int32_t* pluginWnd);
    int32_t (*Finalize)(IUploadPlugin* self, int32_t reserved, ks_string* log);
    /* fileName is the name without folder, owned by the program for the call
     * only; extraInfo is in/out, result out. */
    int32_t (*Upload)(IUploadPlugin* self, IUploadStream* stream, const ks_string fileName,
                      ks_string* extraInfo, ks_string* result);
} IUploadPluginVtbl;
struct IUploadPlugin {
    const IUploadPluginVtbl* vtbl;
};

typedef uint32_t (*Kestrune_UploadPlugin_AbiVersion_t)(void);
typedef void (*Kestrune_UploadPlugin_CreateInterface_t)(IUploadPlugin** plugin);

#define KS_UPLOAD_ABI_VERSION_EXPORT "Kestrune_UploadPlugin_AbiVersion"
#define KS_UPLOAD_FACTORY_EXPORT "Kestrune_UploadPlugin_CreateInterface"

#ifdef __cplusplus
}
#endif

#endif /* KESTRUNE_UPLOAD_H */
