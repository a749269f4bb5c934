/* A small shared library that scripts call in the tests of the "dll"
   import kind: one routine per kind of argument and result. */
#include <errno.h>
#include <stdint.h>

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
