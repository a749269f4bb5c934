/*
 * Publishes the picture control TImageEx to scripts as a TGraphicControl subclass, with
 * LoadFromFile, Clear and the Boolean properties Clickable and DrawFrame, which are written
 * through their setters. Instances come from the shared control factories. CompileImport declares
 * the table, and ExecImport binds that same table.
 */
#include "scriptapi/program/psimport_imageex.h"

#include "media/imageex.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

namespace scriptapi {

namespace {

using media::TImageEx;

const MemberDecl kMembers[] = {
    KS_M("Procedure LoadFromFile( const FileName : WideString)", &TImageEx::LoadFromFile),
    KS_M("Procedure Clear", &TImageEx::Clear),
    KS_RW("Clickable", "Boolean", &TImageEx::Clickable, &TImageEx::SetClickable),
    KS_RW("DrawFrame", "Boolean", &TImageEx::DrawFrame, &TImageEx::SetDrawFrame),
};
const ClassTable kClass = {"TImageEx", "TGraphicControl", &TImageEx::staticClassInfo,
                           kMembers,   nullptr,           visual::controlFactories<TImageEx>};

} // namespace

void TPSImport_ImageEx::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_ImageEx::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
