/*
 * Passes each declaration a plug-in makes on to the engine compiler and tells the observer, when
 * one is set. Methods, properties and routines are reported after the compiler acts, members with
 * whether they were kept. Types and constants are reported before, so the observer still sees them
 * when the compiler then raises.
 */
#include "scriptapi/platform/scriptcompiler.h"

#include "platform/pascal/classinfo.h"
#include "platform/pascal/symbols.h"

namespace scriptapi {

bool ScriptClass::declareMethod(const std::string& text) {
    const bool kept = decl_.declareMethod(text);
    if (observer_) observer_->declaredMethod(name_, text, kept);
    return kept;
}

void ScriptClass::declareProperty(const std::string& name, const std::string& typeList,
                                  int access) {
    // Whether a property was kept is judged by the class's property list growing across the call.
    // For example, 3 entries before and 4 after reports true; a dropped property leaves the count
    // unchanged.
    const size_t before = decl_.info()->props.size();
    decl_.declareProperty(name, typeList, access);
    if (observer_)
        observer_->declaredProperty(name_, name, typeList, access,
                                    decl_.info()->props.size() > before);
}

void ScriptClass::setDefaultProperty(const std::string& name) {
    decl_.setDefaultProperty(name);
    if (observer_) observer_->declaredDefaultProperty(name_, name);
}

ScriptClass ScriptCompiler::declareClass(pascal::ClassInfo* parent, const std::string& name) {
    pascal::ClassDecl d = compiler_.declareClass(parent, name);
    // A class with no parent is reported with an empty parent name.
    if (observer_) observer_->declaredClass(name, parent ? parent->name : std::string());
    // The stored name is taken from the compiler's class info rather than the argument.
    return ScriptClass(d, d.info()->name, observer_);
}

ScriptClass ScriptCompiler::declareClass(const std::string& parentName, const std::string& name) {
    // Only an empty parent name is mapped to no parent; any other name goes through findClass.
    return declareClass(parentName.empty() ? nullptr : compiler_.findClass(parentName), name);
}

void ScriptCompiler::declareType(const std::string& name, const std::string& text) {
    // Reporting before the compiler runs means the observer sees the type even when its text is
    // refused with an exception.
    if (observer_) observer_->declaredType(name, text);
    compiler_.declareType(name, text);
}

void ScriptCompiler::declareRoutine(const std::string& text) {
    // The signature exists only once the compiler has accepted the text, so the observer is told
    // afterwards.
    const pascal::Routine* r = compiler_.declareRoutine(text);
    if (observer_) observer_->declaredRoutine(text, r->sig);
}

void ScriptCompiler::declareConstant(const std::string& name, const std::string& typeName,
                                     std::int64_t value) {
    if (observer_) observer_->declaredConstant(name, typeName);
    compiler_.declareConstant(name, typeName, value);
}

void ScriptCompiler::declareConstant(const std::string& name, const std::string& typeName,
                                     double value) {
    if (observer_) observer_->declaredConstant(name, typeName);
    compiler_.declareConstant(name, typeName, value);
}

void ScriptCompiler::declareConstant(const std::string& name, const std::string& typeName,
                                     const std::string& value) {
    if (observer_) observer_->declaredConstant(name, typeName);
    compiler_.declareConstant(name, typeName, value);
}

} // namespace scriptapi
