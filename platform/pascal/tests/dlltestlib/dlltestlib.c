/* A small shared library that scripts call in the tests of the "dll"
   import kind: one routine per kind of argument and result. */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int32_t ks_add(int32_t a, int32_t b) {
    return a + b;
}
int64_t ks_wide(int64_t a) {
    return a * 3;
}
uint8_t ks_low_byte(uint32_t a) {
    return (uint8_t)a;
}
int16_t ks_negate16(int16_t a) {
    return (int16_t)-a;
}
uint32_t ks_big(void) {
    return 4000000000u;
}
double ks_mix(double a, float b, int32_t c) {
    return a * b + c;
}
float ks_half(float a) {
    return a / 2;
}
const void* ks_same(const void* p) {
    return p;
}
int32_t ks_is_nil(const void* p) {
    return p == 0;
}
int32_t ks_set_errno(int32_t e) {
    errno = e;
    return -1;
}
/* Counts its calls since the library was loaded: 1 again after a reload. */
static int32_t calls;
int32_t ks_calls(void) { return ++calls; }
void ks_inc(int32_t* a, int32_t by) { *a += by; }
void ks_halve(double* d) { *d /= 2; }
/* Strings in: their length and first unit. Strings out: "Привет" in
   cp1251, "При" in UTF-16, and a null pointer. */
int32_t ks_strlen(const char* s) {
    int32_t n = 0;
    while (s[n]) ++n;
    return n;
}
int32_t ks_first(const char* s) { return (unsigned char)s[0]; }
int32_t ks_wlen(const uint16_t* s) {
    int32_t n = 0;
    while (s[n]) ++n;
    return n;
}
int32_t ks_wfirst(const uint16_t* s) { return s[0]; }
const char* ks_hello(void) { return "\xcf\xf0\xe8\xe2\xe5\xf2"; }
const uint16_t* ks_whello(void) {
    static const uint16_t text[] = {0x41f, 0x440, 0x438, 0};
    return text;
}
const char* ks_null_text(void) { return 0; }

/* Loads of the library in this process, counted in the environment (the
   library's own statics start afresh with each load). */
__attribute__((constructor)) static void count_load(void) {
    const char* v = getenv("KS_DLLTEST_LOADS");
    char text[16];
    snprintf(text, sizeof text, "%d", (v ? atoi(v) : 0) + 1);
    setenv("KS_DLLTEST_LOADS", text, 1);
}

/* var strings: buffers of the variable's length, written in place. */
void ks_upper(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = (char)(*s - 'a' + 'A');
}
void ks_cut(char* s, int32_t at) { s[at] = 0; }
void ks_wupper(uint16_t* s) {
    for (; *s; ++s)
        if (*s >= 0x430 && *s <= 0x44f) *s = (uint16_t)(*s - 0x20); /* Cyrillic а..я */
}

/* Records as C structs: by value, by address, as results (the last one
   larger than two registers, so returned through memory). */
typedef struct {
    int32_t x, y;
} KsPoint;
typedef struct {
    uint8_t flag;
    double value;
    int16_t small[3];
    KsPoint at;
} KsMixed;

KsPoint ks_point_add(KsPoint a, KsPoint b) {
    KsPoint r = {a.x + b.x, a.y + b.y};
    return r;
}
void ks_point_scale(KsPoint* p, int32_t by) {
    p->x *= by;
    p->y *= by;
}
double ks_mixed_sum(KsMixed m) {
    return m.flag + m.value + m.small[0] + m.small[1] + m.small[2] + m.at.x + m.at.y;
}
void ks_mixed_fill(KsMixed* m) {
    m->flag = 1;
    m->value = 0.25;
    m->small[0] = -1;
    m->small[1] = -2;
    m->small[2] = -3;
    m->at.x = 10;
    m->at.y = 20;
}
KsMixed ks_mixed_make(int32_t seed) {
    KsMixed m = {(uint8_t)seed, seed / 2.0, {(int16_t)seed, 0, (int16_t)-seed}, {seed, 2 * seed}};
    return m;
}

/* An object with the layout of a COM one: a pointer to its table of entry
   points, IUnknown's three first. Counts the live objects and the calls of
   Release, so the tests see that each reference given is returned once. */
typedef struct Counter Counter;
typedef struct {
    int32_t (*QueryInterface)(Counter*, const uint8_t* iid, void** out);
    uint32_t (*AddRef)(Counter*);
    uint32_t (*Release)(Counter*);
    int32_t (*Add)(Counter*, int32_t by);
    const uint16_t* (*Name)(Counter*);
    void (*SetName)(Counter*, const uint16_t* name);
    KsPoint (*Where)(Counter*);
    Counter* (*Twin)(Counter*);
    int32_t (*Unnamed)(Counter*);
    int64_t (*Total)(Counter*, const char* label, int64_t extra);
} CounterTable;
struct Counter {
    const CounterTable* table;
    uint32_t refs;
    int32_t value;
    uint16_t name[32];
};

static int32_t live_counters;
static int32_t releases;
int32_t ks_live_counters(void) { return live_counters; }
int32_t ks_releases(void) { return releases; }

/* {6E1F36B0-94C2-4C1E-9A3B-2D5B7E0C4F11}, as it lies in memory. */
static const uint8_t counter_iid[16] = {0xB0, 0x36, 0x1F, 0x6E, 0xC2, 0x94, 0x1E, 0x4C,
                                        0x9A, 0x3B, 0x2D, 0x5B, 0x7E, 0x0C, 0x4F, 0x11};
static const uint8_t unknown_iid[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

static uint32_t counter_add_ref(Counter* c) { return ++c->refs; }
static int32_t counter_query(Counter* c, const uint8_t* iid, void** out) {
    if (memcmp(iid, counter_iid, 16) == 0 || memcmp(iid, unknown_iid, 16) == 0) {
        counter_add_ref(c);
        *out = c;
        return 0;
    }
    *out = 0;
    return (int32_t)0x80004002; /* E_NOINTERFACE */
}
static uint32_t counter_release(Counter* c) {
    ++releases;
    if (--c->refs) return c->refs;
    --live_counters;
    free(c);
    return 0;
}
static int32_t counter_add(Counter* c, int32_t by) { return c->value += by; }
static const uint16_t* counter_name(Counter* c) { return c->name; }
static void counter_set_name(Counter* c, const uint16_t* name) {
    size_t i = 0;
    for (; name[i] && i + 1 < 32; ++i)
        c->name[i] = name[i];
    c->name[i] = 0;
}
static KsPoint counter_where(Counter* c) {
    KsPoint p = {c->value, -c->value};
    return p;
}
Counter* ks_new_counter(int32_t start);
static Counter* counter_twin(Counter* c) { return ks_new_counter(c->value * 2); }
static int32_t counter_unnamed(Counter* c) { return c->value; }
static int64_t counter_total(Counter* c, const char* label, int64_t extra) {
    return (int64_t)strlen(label) * 1000000000000LL + c->value + extra;
}
static const CounterTable counter_table = {counter_query,    counter_add_ref, counter_release,
                                           counter_add,      counter_name,    counter_set_name,
                                           counter_where,    counter_twin,    counter_unnamed,
                                           counter_total};

/* A new counter with one reference, which the caller owns; none for a
   negative start. */
Counter* ks_new_counter(int32_t start) {
    if (start < 0) return 0;
    Counter* c = calloc(1, sizeof *c);
    c->table = &counter_table;
    c->refs = 1;
    c->value = start;
    ++live_counters;
    return c;
}
int32_t ks_counter_value(Counter* c) { return c ? c->value : -1; }

/* What the runtime library's IsLeapYear answers (bench/dll times calls of
   it beside calls of that native routine). */
uint8_t ks_is_leap_year(uint16_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}
