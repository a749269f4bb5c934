/*
 * Declares the FreeImage code types as plain Integer aliases with no named constants, so scripts
 * pass and receive the library's own numeric codes. Only the compile step has work, since nothing
 * needs binding at run time.
 */
#include "scriptapi/program/psimport_freeimage.h"

#include "scriptapi/platform/bindingtables.h"

namespace scriptapi {

namespace {

// No named values: scripts pass the library's numeric codes.
const TypeDecl kTypes[] = {
    {"FIFormat", "Integer"},
    {"FIImageType", "Integer"},
    {"FIColorType", "Integer"},
    {"FIQuantize", "Integer"},
    {"FIDither", "Integer"},
    {"FIFilter", "Integer"},
    {"FIColorChannel", "Integer"},
    {"FIMDType", "Integer"},
    {"FIMDModel", "Integer"},
    {"FIJpegOperation", "Integer"},
    {"FIToneMappingOperator", "Integer"},
};

} // namespace

void TPSImport_FreeImage::CompileImport(pascal::Compiler& compiler) {
    declareTypes(compiler, kTypes);
}

} // namespace scriptapi
