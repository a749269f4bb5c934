/*
 * Exposes the network layer's address routines to scripts. One table pairs each script declaration
 * with a native handler, and the compile-time declaration and the run-time binding both walk that
 * same table. Each handler reads its arguments from the NativeCall and puts the helper's answer
 * back as the script's result.
 */
#include "scriptapi/program/psimport_synaip.h"

#include "platform/net/synaip.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

namespace scriptapi {

namespace {

namespace syna = net::syna;
using pascal::NativeCall;

// Shared adapter for every address check that takes one text and returns a Boolean; each table row
// gets its own instance for the function it names.
template <bool (*F)(std::string_view)> void test(NativeCall& c) {
    c.returnBool(F(c.strArg(0)));
}
template <std::string (*F)(std::string_view)> void text1(NativeCall& c) {
    returnAnsi(c, F(c.strArg(0)));
}
void IpToStr(NativeCall& c) {
    // The script's integer is narrowed to 32 bits before the helper formats it as an address.
    returnAnsi(c, syna::IpToStr(static_cast<int32_t>(c.intArg(0))));
}
void StrToIp(NativeCall& c) {
    c.returnInt(syna::StrToIp(c.strArg(0)));
}

const RoutineDecl kRoutines[] = {
    {"Function IsIP( const Value : string) : Boolean", test<syna::IsIP>},
    {"Function IsIP6( const Value : string) : Boolean", test<syna::IsIP6>},
    {"Function IPToID( Host : string) : string", text1<syna::IPToID>},
    {"Function IpToStr( value : integer) : string", IpToStr},
    {"Function StrToIp( value : string) : Integer", StrToIp},
    {"Function ReverseIP( Value : AnsiString) : AnsiString", text1<syna::ReverseIP>},
    {"Function ReverseIP6( Value : AnsiString) : AnsiString", text1<syna::ReverseIP6>},
};
// A row added or dropped without updating this count stops the build.
static_assert(std::size(kRoutines) == 7);

} // namespace

void TPSImport_SynaIP::DeclareScriptUnit(pascal::Compiler& c) {
    declareRoutines(c, kRoutines);
}

void TPSImport_SynaIP::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
