#pragma once
// How the arguments and the result of one library routine (or one slot of a
// library's object) cross to C and back, prepared once from the script's
// signature and used at every call through libffi.
//
// What crosses, and as what C type:
// - integers, Booleans, characters, enumerations, pointers: their width and
//   sign; Single as float, Double and Extended as double;
// - string and PChar as a NUL-terminated cp1251 copy (const char*),
//   WideString as a NUL-terminated UTF-16 copy (const char16_t*); a string
//   result is copied from the returned pointer (nil gives '');
// - a record of such fields (nested records and static arrays of them
//   included) as the C struct of the same fields, by value;
// - an interface as the object pointer of a library's object (nil: NULL); an
//   interface result is such an object, whose reference the script takes
//   over (its slots are called as the interface declares them);
// - var (or out) parameters: a scalar or record variable as its address, the
//   routine writing it in place; a string variable as a writable
//   NUL-terminated buffer of the variable's length (char* or char16_t*),
//   the variable taking the buffer's text up to its first NUL afterwards.
// Anything else (objects, dynamic and open arrays, sets, variants,
// procedural values, Currency, untyped or interface var parameters) makes
// the shape unpassable: each call fails with a run-time error naming it.

#include "platform/pascal/types.h"

#include <ffi.h>
#include <memory>
#include <string>
#include <vector>

namespace pascal {

struct NativeCall;
struct DllLibrary;
class DllState;

class DllCallShape {
public:
    DllCallShape() = default;
    DllCallShape(const DllCallShape&) = delete;
    DllCallShape& operator=(const DllCallShape&) = delete;

    // Prepares for sig; withSelf: a slot of an object, whose first C
    // argument is the object itself. False (and problem() says why) for a
    // signature that cannot cross.
    bool prepare(const Signature& sig, bool withSelf);
    bool passable() const { return passable_; }
    // What cannot cross: "parameter S (TStringList)", "the result (Variant)".
    const std::string& problem() const { return problem_; }

    // Calls fn with the call's arguments from n.args[first] on (self before
    // them when prepared withSelf), stores the result and writes the var
    // strings back. errno, cleared before, is stored as state.lastError.
    // Interface results are objects of lib. False when the call failed
    // (n.raise said why).
    bool call(void* fn, void* self, NativeCall& n, int first, DllState& state,
              const std::shared_ptr<DllLibrary>& lib) const;

private:
    enum class Pass : uint8_t { Value, Address, Ansi, Wide, AnsiVar, WideVar, Record, Interface };
    // The C form of a scalar: picked once so a call switches on it.
    enum class CKind : uint8_t { S8, U8, S16, U16, S32, U32, S64, F32, F64, Ptr };
    struct Arg {
        Pass pass = Pass::Value;
        CKind kind = CKind::Ptr;
    };
    struct RecordType {
        ffi_type type{};
        std::vector<ffi_type*> elements;
    };

    bool scalar(const Type* t, ffi_type*& c, CKind& kind) const;
    ffi_type* record(const Type* t);
    bool fieldTypes(const Type* t, int offset, std::vector<ffi_type*>& elements,
                    std::vector<int>& offsets);
    bool arg(const Param& p, ffi_type*& c, Arg& a);
    bool fail(std::string problem);

    bool callDirect(void* fn, void* self, NativeCall& n, int first, DllState& state) const;

    bool passable_ = false;
    bool withSelf_ = false;
    // Every C argument an integer or pointer, at most six (all in general
    // registers), and the result one too or none: called through a plain
    // function pointer, which costs a third of libffi's generic call.
    bool direct_ = false;
    bool buffers_ = false; // some argument needs a copy or a buffer
    std::string problem_;
    ffi_cif cif_{};
    std::vector<ffi_type*> cTypes_;
    std::vector<Arg> args_;
    Pass resultPass_ = Pass::Value;
    CKind resultKind_ = CKind::S64;
    ffi_type* resultType_ = &ffi_type_void;
    const Type* result_ = nullptr;
    std::vector<std::unique_ptr<RecordType>> records_;
};

} // namespace pascal
