/* libkswave: facts about WAVE files for scripts, behind the audio converter
   interface the program declares for them (IAudioConverter: QueryInterface,
   AddRef and Release first, then its 32 methods in their order). It reads
   and does not convert: StartConversion answers FALSE and the status never
   leaves STATUS_IDLE.

   Exported:
     IAudioConverter* kswave_converter(void)    a new converter, one reference
                                                for the caller
     const char16_t* kswave_format_name(int32_t format)
                                                "WAVE", "MP3", ... for the
                                                FORMAT_ codes, "" for others
     int32_t kswave_version(void)               1

   Texts cross as NUL-terminated UTF-16, TInputInfo as its C struct; the
   input's TotalTime is in milliseconds. A text a method returns stays valid
   until the next call on that object. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Marks the three kswave_ functions for export even when the library is built with hidden symbols
   by default. */
#define KS_EXPORT __attribute__((visibility("default")))

enum { FORMAT_NONE = 0, FORMAT_WAVE = 1 };
enum { STATUS_NONE = 0, STATUS_IDLE = 3 };

typedef int32_t BOOL;
typedef uint16_t WCHAR;

/* The input's facts as read_wave fills them; every field is 0 while the input is no readable WAVE,
   and the range setters clamp against its TotalSamples. */
typedef struct {
    uint32_t BitsPerSample, SampleRate, Channels, TotalTime;
    int64_t TotalSamples, Size;
} TInputInfo;

typedef struct Converter Converter;

/* One text a converter keeps (an owned, NUL-terminated copy). */
typedef struct {
    WCHAR* text;
} Text;

static const WCHAR empty_text[1] = {0};

/* The copy is made before the old text is freed, so the new value may come from the old one; a
   null s stores an empty text, and when memory runs out the old text stays. */
static void text_set(Text* t, const WCHAR* s) {
    size_t n = 0;
    WCHAR* copy;
    if (!s) s = empty_text;
    while (s[n])
        ++n;
    copy = malloc((n + 1) * sizeof *copy);
    if (!copy) return;
    memcpy(copy, s, (n + 1) * sizeof *copy);
    free(t->text);
    t->text = copy;
}
/* Never NULL: a text never set, which calloc leaves NULL, reads as the empty text. */
static const WCHAR* text_get(const Text* t) { return t->text ? t->text : empty_text; }

/* UTF-16 to UTF-8 for fopen; NULL when memory runs out. */
static char* utf8_of(const WCHAR* s) {
    size_t n = 0, o = 0;
    char* out;
    while (s[n])
        ++n;
    /* Each UTF-16 unit gives at most 3 bytes and a surrogate pair, two units, gives 4, so n * 3 +
       1 bytes always hold the result and its NUL. */
    out = malloc(n * 3 + 1);
    if (!out) return NULL;
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        /* A high surrogate followed by a low one makes one code point: D801 DC37 gives 0x10000 +
           (1 << 10) + 0x37 = 0x10437, written as four bytes. */
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD; /* a lone surrogate */
        }
        if (c < 0x80) {
            out[o++] = (char)c;
        } else if (c < 0x800) {
            out[o++] = (char)(0xC0 | (c >> 6));
            out[o++] = (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out[o++] = (char)(0xE0 | (c >> 12));
            out[o++] = (char)(0x80 | ((c >> 6) & 0x3F));
            out[o++] = (char)(0x80 | (c & 0x3F));
        } else {
            out[o++] = (char)(0xF0 | (c >> 18));
            out[o++] = (char)(0x80 | ((c >> 12) & 0x3F));
            out[o++] = (char)(0x80 | ((c >> 6) & 0x3F));
            out[o++] = (char)(0x80 | (c & 0x3F));
        }
    }
    out[o] = 0;
    return out;
}

/* Little-endian fields: the bytes 44 AC 00 00 read as 0xAC44, that is 44100. */
static uint32_t le32(const unsigned char* p) {
    return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
static uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | p[1] << 8); }

/* The facts of a PCM WAVE file's header; 0 for a file that is none. */
static int read_wave(const WCHAR* name, TInputInfo* info) {
    unsigned char head[12], chunk[8], fmt[16];
    int have_fmt = 0, ok = 0;
    char* path = utf8_of(name);
    FILE* f = path ? fopen(path, "rb") : NULL;
    free(path);
    /* info is zeroed before any exit, so a failed conversion or open leaves no facts behind. */
    memset(info, 0, sizeof *info);
    if (!f) return 0;
    /* Only a RIFF header whose form type is WAVE is walked; chunks are then read header by header,
       a four-byte id and a little-endian size, until the data chunk or the end. */
    if (fread(head, 1, 12, f) == 12 && memcmp(head, "RIFF", 4) == 0 &&
        memcmp(head + 8, "WAVE", 4) == 0) {
        while (fread(chunk, 1, 8, f) == 8) {
            uint32_t size = le32(chunk + 4);
            /* A fmt chunk under 16 bytes is skipped like any unknown chunk; of a longer one the
               first 16 bytes are read here and only the remainder is skipped below. */
            if (memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                if (fread(fmt, 1, 16, f) != 16) break;
                have_fmt = 1;
                info->Channels = le16(fmt + 2);
                info->SampleRate = le32(fmt + 4);
                info->BitsPerSample = le16(fmt + 14);
                size -= 16;
            } else if (memcmp(chunk, "data", 4) == 0 && have_fmt) {
                /* Bytes per frame, bits rounded up to whole bytes: 16-bit stereo gives 2 * 2 = 4,
                   so 176400 data bytes at 44100 Hz are 44100 samples and 1000 ms. */
                uint32_t frame = info->Channels * ((info->BitsPerSample + 7) / 8);
                /* Zero channels, zero bits or a zero rate would divide by zero below, so the file
                   counts as none. */
                if (frame == 0 || info->SampleRate == 0) break;
                info->TotalSamples = size / frame;
                info->TotalTime = (uint32_t)(info->TotalSamples * 1000 / info->SampleRate);
                ok = 1;
                break;
            }
            /* Chunks are padded to an even size. */
            if (fseek(f, (long)size + (size & 1), SEEK_CUR) != 0) break;
        }
        /* Size is the whole file's length in bytes, not the data chunk's; it stays 0 when seeking
           to the end fails. */
        if (ok && fseek(f, 0, SEEK_END) == 0) info->Size = ftell(f);
    }
    fclose(f);
    /* A file without a usable data chunk keeps nothing of a fmt chunk read before, so SampleRate
       stays 0 and set_input_format refuses FORMAT_WAVE for it. */
    if (!ok) memset(info, 0, sizeof *info);
    return ok;
}

/* The slots in the interface's order; converter_table fills them by position, so adding, removing
   or moving one here shifts every later method. */
typedef struct {
    int32_t (*QueryInterface)(Converter*, const uint8_t* iid, void** out);
    uint32_t (*AddRef)(Converter*);
    uint32_t (*Release)(Converter*);
    const WCHAR* (*GetInputFileName)(Converter*);
    int32_t (*GetInputFormat)(Converter*);
    const WCHAR* (*GetOutputFileName)(Converter*);
    int32_t (*GetOutputFormat)(Converter*);
    int64_t (*GetStartSample)(Converter*);
    int64_t (*GetEndSample)(Converter*);
    BOOL (*GetInputLoop)(Converter*);
    const WCHAR* (*GetOptions)(Converter*);
    int32_t (*GetConversionPriopity)(Converter*);
    void (*SetInputFileName)(Converter*, const WCHAR*);
    void (*SetInputFormat)(Converter*, int32_t);
    void (*SetOutputFileName)(Converter*, const WCHAR*);
    void (*SetOutputFormat)(Converter*, int32_t);
    void (*SetStartSample)(Converter*, int64_t);
    void (*SetEndSample)(Converter*, int64_t);
    void (*SetInputLoop)(Converter*, BOOL);
    void (*SetOptions)(Converter*, const WCHAR*);
    void (*SetConversionPriority)(Converter*, int32_t);
    BOOL (*InputValid)(Converter*);
    BOOL (*InputSeekable)(Converter*);
    TInputInfo (*GetInputInfo)(Converter*);
    BOOL (*SetInputStartTime)(Converter*, uint32_t minutes, uint32_t seconds);
    BOOL (*SetInputEndTime)(Converter*, uint32_t minutes, uint32_t seconds);
    void (*ShowInputSettings)(Converter*, int32_t parent);
    void (*ShowOutputSettings)(Converter*, int32_t parent);
    int32_t (*Status)(Converter*);
    BOOL (*StartConversion)(Converter*, BOOL show_progress);
    void (*PauseConversion)(Converter*);
    void (*ResumeConversion)(Converter*);
    void (*StopConversion)(Converter*);
    void (*AbortConversion)(Converter*);
    int32_t (*ConversionTimeElapsed)(Converter*);
} ConverterTable;

/* table must stay the first field: query_interface hands out the object's own address as the
   interface pointer, and callers find the methods through its first word. */
struct Converter {
    const ConverterTable* table;
    /* The count of references; release frees the object when it drops to 0. */
    uint32_t refs;
    Text input, output, options;
    int32_t input_format, output_format, priority;
    int64_t start, end;
    BOOL loop;
    TInputInfo info; /* of the input, read when it is named */
};

/* {2CBB400B-ED85-41D8-A1FD-EDF87D66B396} and IUnknown's, as they lie in
   memory. */
static const uint8_t converter_iid[16] = {0x0B, 0x40, 0xBB, 0x2C, 0x85, 0xED, 0xD8, 0x41,
                                          0xA1, 0xFD, 0xED, 0xF8, 0x7D, 0x66, 0xB3, 0x96};
static const uint8_t unknown_iid[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

static uint32_t add_ref(Converter* c) { return ++c->refs; }
/* Either accepted id answers this same object with one more reference, which the caller gives back
   through Release. */
static int32_t query_interface(Converter* c, const uint8_t* iid, void** out) {
    if (memcmp(iid, converter_iid, 16) == 0 || memcmp(iid, unknown_iid, 16) == 0) {
        add_ref(c);
        *out = c;
        return 0;
    }
    *out = NULL;
    return (int32_t)0x80004002; /* E_NOINTERFACE */
}
static uint32_t release(Converter* c) {
    /* Above zero the object lives on; at zero the three owned texts go first, then the object, and
       free accepts a text still NULL. */
    if (--c->refs) return c->refs;
    free(c->input.text);
    free(c->output.text);
    free(c->options.text);
    free(c);
    return 0;
}

static const WCHAR* get_input_file_name(Converter* c) { return text_get(&c->input); }
static int32_t get_input_format(Converter* c) { return c->input_format; }
static const WCHAR* get_output_file_name(Converter* c) { return text_get(&c->output); }
static int32_t get_output_format(Converter* c) { return c->output_format; }
static int64_t get_start_sample(Converter* c) { return c->start; }
static int64_t get_end_sample(Converter* c) { return c->end; }
static BOOL get_input_loop(Converter* c) { return c->loop; }
static const WCHAR* get_options(Converter* c) { return text_get(&c->options); }
static int32_t get_priority(Converter* c) { return c->priority; }

/* Naming the input reads it: a WAVE file sets the format, the facts and the
   whole file as the range; anything else leaves FORMAT_NONE. */
static void set_input_file_name(Converter* c, const WCHAR* name) {
    text_set(&c->input, name);
    /* The stored copy is read, not name, so a NULL name becomes the empty text, which opens no
       file and leaves FORMAT_NONE with info all 0. */
    c->input_format = read_wave(text_get(&c->input), &c->info) ? FORMAT_WAVE : FORMAT_NONE;
    c->start = 0;
    /* The range becomes the whole file, 0 to TotalSamples; for an input that is no WAVE both ends
       are 0. */
    c->end = c->info.TotalSamples;
}
/* Only WAVE can be read. */
static void set_input_format(Converter* c, int32_t format) {
    /* FORMAT_WAVE is taken only while info holds a read file (SampleRate not 0); FORMAT_NONE is
       always taken and any other code never. */
    if (format == FORMAT_NONE || (format == FORMAT_WAVE && c->info.SampleRate))
        c->input_format = format;
}
static void set_output_file_name(Converter* c, const WCHAR* name) { text_set(&c->output, name); }
static void set_output_format(Converter* c, int32_t format) { c->output_format = format; }
static void set_start_sample(Converter* c, int64_t s) {
    /* Clamped to 0..TotalSamples; end is left as it is here, set_input_start_time is what drags it
       along. */
    c->start = s < 0 ? 0 : s > c->info.TotalSamples ? c->info.TotalSamples : s;
}
static void set_end_sample(Converter* c, int64_t s) {
    /* Clamped to start..TotalSamples: with start 1000 and 5000 samples, 200 gives 1000 and 9000
       gives 5000. */
    c->end = s < c->start ? c->start : s > c->info.TotalSamples ? c->info.TotalSamples : s;
}
/* Any nonzero value is stored as 1. */
static void set_input_loop(Converter* c, BOOL loop) { c->loop = loop != 0; }
static void set_options(Converter* c, const WCHAR* options) { text_set(&c->options, options); }
static void set_priority(Converter* c, int32_t priority) { c->priority = priority; }
static BOOL input_valid(Converter* c) { return c->input_format == FORMAT_WAVE; }
/* Seekable exactly when the input is a readable WAVE. */
static BOOL input_seekable(Converter* c) { return input_valid(c); }
static TInputInfo get_input_info(Converter* c) { return c->info; }

static int64_t sample_at(Converter* c, uint32_t minutes, uint32_t seconds) {
    /* Whole seconds to samples: 1 minute 30 seconds at 44100 Hz is 90 * 44100 = 3969000. */
    return ((int64_t)minutes * 60 + seconds) * c->info.SampleRate;
}
static BOOL set_input_start_time(Converter* c, uint32_t minutes, uint32_t seconds) {
    int64_t s = sample_at(c, minutes, seconds);
    /* Unlike set_start_sample this refuses a time past the end rather than clamping it, and
       refuses any time while no WAVE is named. */
    if (!input_valid(c) || s > c->info.TotalSamples) return 0;
    set_start_sample(c, s);
    /* A later start pulls end up with it, so start never lies beyond end. */
    if (c->end < c->start) c->end = c->start;
    return 1;
}
static BOOL set_input_end_time(Converter* c, uint32_t minutes, uint32_t seconds) {
    int64_t s = sample_at(c, minutes, seconds);
    /* A time before start is refused; one past the end is clamped to TotalSamples by
       set_end_sample. */
    if (!input_valid(c) || s < c->start) return 0;
    set_end_sample(c, s);
    return 1;
}
/* No settings of its own to show. */
static void show_settings(Converter* c, int32_t parent) {
    (void)c;
    (void)parent;
}
/* STATUS_IDLE once a WAVE is named, STATUS_NONE otherwise; no other status is ever answered. */
static int32_t status(Converter* c) { return input_valid(c) ? STATUS_IDLE : STATUS_NONE; }
/* It reads only. */
static BOOL start_conversion(Converter* c, BOOL show_progress) {
    (void)c;
    (void)show_progress;
    return 0;
}
/* Serves Pause, Resume, Stop and Abort alike: with nothing converting there is nothing to do. */
static void no_conversion(Converter* c) { (void)c; }
static int32_t time_elapsed(Converter* c) {
    (void)c;
    /* No conversion ever runs, so no time elapses. */
    return 0;
}

/* 35 entries, the three IUnknown slots and the 32 methods, in ConverterTable's order;
   show_settings fills both settings slots and no_conversion the four control slots. */
static const ConverterTable converter_table = {
    query_interface,      add_ref,           release,
    get_input_file_name,  get_input_format,  get_output_file_name,
    get_output_format,    get_start_sample,  get_end_sample,
    get_input_loop,       get_options,       get_priority,
    set_input_file_name,  set_input_format,  set_output_file_name,
    set_output_format,    set_start_sample,  set_end_sample,
    set_input_loop,       set_options,       set_priority,
    input_valid,          input_seekable,    get_input_info,
    set_input_start_time, set_input_end_time, show_settings,
    show_settings,        status,            start_conversion,
    no_conversion,        no_conversion,     no_conversion,
    no_conversion,        time_elapsed,
};

KS_EXPORT Converter* kswave_converter(void) {
    /* calloc leaves every text NULL (read as empty), both formats FORMAT_NONE and the range and
       info 0, so Status answers STATUS_NONE until an input is named. */
    Converter* c = calloc(1, sizeof *c);
    if (!c) return NULL;
    c->table = &converter_table;
    /* The caller's one reference; its Release frees the object. */
    c->refs = 1;
    return c;
}

KS_EXPORT const WCHAR* kswave_format_name(int32_t format) {
    /* Ten rows of five units hold the longest name and its NUL; row 0 is the empty text, and the
       rows are static, so the pointers stay valid as long as the library is loaded. */
    static const WCHAR names[10][5] = {{0},
                                       {'W', 'A', 'V', 'E', 0},
                                       {'M', 'P', '3', 0},
                                       {'O', 'G', 'G', 0},
                                       {'W', 'M', 'A', 0},
                                       {'F', 'L', 'A', 'C', 0},
                                       {'M', 'A', 'C', 0},
                                       {'W', 'V', 0},
                                       {'T', 'T', 'A', 0},
                                       {'M', 'P', 'C', 0}};
    /* Codes 0 to 9 index the rows; a negative code or one of 10 and above gets row 0, the empty
       text. */
    return format >= 0 && format < 10 ? names[format] : names[0];
}

KS_EXPORT int32_t kswave_version(void) { return 1; }
