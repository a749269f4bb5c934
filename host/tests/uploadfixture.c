/* A test upload plug-in, built in variants by -D switches:
 *   FIX_NAME "..."          text 0 (also the name in the event log)
 *   FIX_ABI_VERSION n       what the version export answers
 *   FIX_NO_FACTORY_EXPORT   the factory is not exported
 *   FIX_NULL_FACTORY        the factory leaves the pointer NULL
 *   FIX_NULL_TABLE          the object has no function table
 *   FIX_NUMBER0 ... FIX_NUMBER10
 *   FIX_INIT_FAILS          Initialize answers 0 and leaves Log empty
 *   FIX_SLOW                Upload reads a byte every 5 ms until a read fails
 *   FIX_THREAD_READ         Upload reads the stream on a thread of its own
 * Upload reads the whole stream; a file whose name holds "fail" fails with
 * lines in ExtraInfo, others give "done:NAME:BYTES".
 * Events go to the file named by KS_UPLOAD_FIXTURE_LOG, one per line:
 * "factory NAME", "last-release NAME", "over-release NAME". */
#include "sdk/kestrune_upload.h"

#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <uchar.h>
#include <unistd.h>

#ifndef FIX_NAME
#define FIX_NAME "Fixture"
#endif
#ifndef FIX_ABI_VERSION
#define FIX_ABI_VERSION KESTRUNE_UPLOAD_ABI_VERSION
#endif
#ifndef FIX_NUMBER0
#define FIX_NUMBER0 1
#endif
#ifndef FIX_NUMBER1
#define FIX_NUMBER1 0
#endif
#ifndef FIX_NUMBER2
#define FIX_NUMBER2 2
#endif
#ifndef FIX_NUMBER3
#define FIX_NUMBER3 -1
#endif
#ifndef FIX_NUMBER4
#define FIX_NUMBER4 1099511627776LL
#endif
#ifndef FIX_NUMBER5
#define FIX_NUMBER5 0x100000800LL
#endif
#ifndef FIX_NUMBER6
#define FIX_NUMBER6 600
#endif
#ifndef FIX_NUMBER7
#define FIX_NUMBER7 1
#endif
#ifndef FIX_NUMBER8
#define FIX_NUMBER8 0x100000001LL
#endif
#ifndef FIX_NUMBER9
#define FIX_NUMBER9 1
#endif
#ifndef FIX_NUMBER10
#define FIX_NUMBER10 1
#endif

#define HIDDEN __attribute__((visibility("hidden")))

HIDDEN void fixture_event(const char* what) {
    const char* path = getenv("KS_UPLOAD_FIXTURE_LOG");
    if (!path) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    fprintf(f, "%s %s\n", what, FIX_NAME);
    fclose(f);
}

typedef struct Fixture {
    IUploadPlugin base;
    atomic_int refs;
} Fixture;

static int32_t fx_query(IUploadPlugin* self, const ks_guid* iid, void** object) {
    (void)iid;
    *object = self;
    self->vtbl->AddRef(self);
    return 0;
}
static uint32_t fx_addref(IUploadPlugin* self) {
    return (uint32_t)atomic_fetch_add(&((Fixture*)self)->refs, 1) + 1;
}
static uint32_t fx_release(IUploadPlugin* self) {
    int left = atomic_fetch_sub(&((Fixture*)self)->refs, 1) - 1;
    if (left == 0) {
        fixture_event("last-release");
        free(self);
    } else if (left < 0) {
        fixture_event("over-release");
    }
    return (uint32_t)(left < 0 ? 0 : left);
}
static int64_t fx_integer(IUploadPlugin* self, int32_t index) {
    (void)self;
    static const int64_t numbers[] = {FIX_NUMBER0, FIX_NUMBER1, FIX_NUMBER2, FIX_NUMBER3,
                                      FIX_NUMBER4, FIX_NUMBER5, FIX_NUMBER6, FIX_NUMBER7,
                                      FIX_NUMBER8, FIX_NUMBER9, FIX_NUMBER10};
    return index >= 0 && index <= 10 ? numbers[index] : 12345;
}
static void fx_string(ks_string* result, IUploadPlugin* self, int32_t index) {
    (void)self;
    /* Text 4 carries an unpaired surrogate; text 5 is Cyrillic; text 6 is
     * longer than the program reads. */
    static const char16_t info[] = {u'i', 0xD800, u'x', 0};
    static const char16_t author[] = u"Автор";
    ks_string s = NULL;
    switch (index) {
    case 0: s = ks_string_from_ascii(FIX_NAME); break;
    case 1: s = ks_string_from_ascii("http://example.invalid/"); break;
    case 2: s = ks_string_from_ascii("1.0"); break;
    case 3: s = NULL; break;
    case 4: s = ks_string_alloc((const ks_char*)info, 3); break;
    case 5: s = ks_string_alloc((const ks_char*)author, 5); break;
    case 6: {
        enum { N = 40000 };
        ks_char* big = (ks_char*)malloc(N * 2);
        for (int i = 0; i < N; ++i)
            big[i] = u'e';
        s = ks_string_alloc(big, N);
        free(big);
        break;
    }
    default: s = ks_string_from_ascii("unexpected"); break;
    }
    ks_string_assign(result, s);
}

static int fx_pipe[2] = {-1, -1};

/* Crude ASCII of a contract string, for the event log. */
static void fx_ascii(const ks_string s, char* out, size_t size) {
    uint32_t n = ks_string_length(s);
    size_t k = 0;
    for (uint32_t i = 0; i < n && k + 1 < size; ++i)
        out[k++] = s[i] == 13 ? '|' : s[i] == 10 ? '/' : s[i] < 128 ? (char)s[i] : '?';
    out[k] = 0;
}

static int32_t fx_initialize(IUploadPlugin* self, int32_t reserved, ks_string* log,
                             int32_t* wnd) {
    (void)self;
    (void)reserved;
    char text[512], line[600];
    fx_ascii(*log, text, sizeof text);
    snprintf(line, sizeof line, "init-log [%s]", text);
    fixture_event(line);
#ifdef FIX_INIT_FAILS
    (void)wnd;
    ks_string_assign(log, NULL);
    return 0;
#else
    if (pipe(fx_pipe) == 0) *wnd = fx_pipe[1];
    ks_string_assign(log, NULL);
    return 1;
#endif
}

static int32_t fx_finalize(IUploadPlugin* self, int32_t reserved, ks_string* log) {
    (void)self;
    (void)reserved;
    (void)log;
    fixture_event("finalize");
    if (fx_pipe[0] >= 0) {
        close(fx_pipe[0]);
        close(fx_pipe[1]);
        fx_pipe[0] = fx_pipe[1] = -1;
    }
    return 1;
}

typedef struct ThreadRead {
    IUploadStream* stream;
    long long bytes;
} ThreadRead;

/* The stream is read on another thread, as plug-ins with their own network
 * threads do; it holds a reference of its own while it reads. */
__attribute__((unused)) static void* fx_thread_read(void* arg) {
    ThreadRead* job = (ThreadRead*)arg;
    IUploadStream* s = job->stream;
    s->vtbl->AddRef(s);
    char buf[1000];
    for (int32_t n; (n = s->vtbl->Read(s, buf, sizeof buf)) > 0;)
        job->bytes += n;
    s->vtbl->Release(s);
    return NULL;
}

static int32_t fx_upload(IUploadPlugin* self, IUploadStream* stream, const ks_string fileName,
                         ks_string* extraInfo, ks_string* result) {
    (void)self;
    char name[256], line[400];
    fx_ascii(fileName, name, sizeof name);
    long long bytes = 0;
    char buf[4096];
#ifdef FIX_SLOW
    int32_t n;
    while ((n = stream->vtbl->Read(stream, buf, 1)) > 0) {
        bytes += n;
        usleep(5000);
    }
    if (n < 0) {
        uint64_t value = 0;
        if (fx_pipe[0] >= 0 && read(fx_pipe[0], &value, sizeof value) == sizeof value &&
            value == KS_UPLOAD_CANCEL)
            fixture_event("cancel-seen");
        return 0;
    }
#elif defined(FIX_THREAD_READ)
    (void)buf;
    ThreadRead job = {stream, 0};
    pthread_t reader;
    if (pthread_create(&reader, NULL, fx_thread_read, &job) != 0) return 0;
    pthread_join(reader, NULL);
    bytes = job.bytes;
    fixture_event("thread-read");
#else
    for (int32_t n; (n = stream->vtbl->Read(stream, buf, sizeof buf)) > 0;)
        bytes += n;
#endif
    if (strstr(name, "fail")) {
        snprintf(line, sizeof line, "Error=cannot take %s\r\nInfo=more", name);
        ks_string_assign(extraInfo, ks_string_from_ascii(line));
        return 0;
    }
    snprintf(line, sizeof line, "done:%s:%lld", name, bytes);
    ks_string_assign(result, ks_string_from_ascii(line));
    return 1;
}

__attribute__((unused)) static const IUploadPluginVtbl fx_table = {
    fx_query, fx_addref, fx_release, fx_integer, fx_string, fx_initialize, fx_finalize, fx_upload};

KS_UPLOAD_EXPORT uint32_t Kestrune_UploadPlugin_AbiVersion(void) {
    return FIX_ABI_VERSION;
}

#ifndef FIX_NO_FACTORY_EXPORT
KS_UPLOAD_EXPORT
#else
HIDDEN
#endif
void Kestrune_UploadPlugin_CreateInterface(IUploadPlugin** plugin) {
    fixture_event("factory");
#if defined(FIX_NULL_FACTORY)
    *plugin = NULL;
#else
    Fixture* f = (Fixture*)calloc(1, sizeof(Fixture));
#if defined(FIX_NULL_TABLE)
    f->base.vtbl = NULL;
#else
    f->base.vtbl = &fx_table;
#endif
    atomic_init(&f->refs, 1);
    *plugin = &f->base;
#endif
}
