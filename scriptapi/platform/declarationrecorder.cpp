/*
 * Records, per plug-in, each declaration that the compiler's observer hooks report, and turns
 * those records into the counts and listing the tools print. beginPlugin selects or creates the
 * plug-in's record, and each declared* hook appends one RecordedDeclaration to whichever record
 * current() picks. A hook reached before any beginPlugin therefore lands in a placeholder record.
 * The count helpers rescan a record's declarations on every call and cache nothing.
 * printDeclarations drives the whole path: it declares every plug-in into a fresh compiler with a
 * recorder as observer, then prints one counts line per record and, when asked, each declaration.
 */
#include "scriptapi/platform/declarationrecorder.h"

#include "platform/rtl/textcase.h"

#include <cstdio>
#include <exception>
#include <set>

namespace scriptapi {

namespace {

// Counts every occurrence of one kind, so a method issued twice counts twice. The bool comparison
// adds 1 or 0 per declaration.
int count(const PluginDeclarations& p, RecordedDeclaration::Kind kind) {
    int n = 0;
    for (const RecordedDeclaration& d : p.declarations)
        n += d.kind == kind;
    return n;
}

} // namespace

// Class names go into a set upper-cased (ASCII only), so "TFoo" declared ahead and "TFOO" declared
// in full count as 1, not 2.
int PluginDeclarations::classes() const {
    std::set<std::string> names;
    for (const RecordedDeclaration& d : declarations)
        if (d.kind == RecordedDeclaration::Class)
            names.insert(rtl::asciiUpperCase(std::string_view(d.name)));
    return static_cast<int>(names.size());
}
int PluginDeclarations::methods() const {
    return count(*this, RecordedDeclaration::Method);
}
int PluginDeclarations::properties() const {
    return count(*this, RecordedDeclaration::Property);
}
int PluginDeclarations::routines() const {
    return count(*this, RecordedDeclaration::Routine);
}
int PluginDeclarations::types() const {
    return count(*this, RecordedDeclaration::Type);
}
int PluginDeclarations::constants() const {
    return count(*this, RecordedDeclaration::Constant);
}
int PluginDeclarations::interfaces() const {
    return count(*this, RecordedDeclaration::Interface);
}
// Only methods and properties with kept set count. Default properties and interface slots never
// count, even though slots reuse kept to mean "has a name".
int PluginDeclarations::keptMembers() const {
    int n = 0;
    for (const RecordedDeclaration& d : declarations)
        n += (d.kind == RecordedDeclaration::Method || d.kind == RecordedDeclaration::Property) &&
             d.kept;
    return n;
}

// With no plug-in begun, this creates a "(no plug-in)" record at index 0. An index past the end
// falls back to the last record, so the reference always points into plugins_.
PluginDeclarations& DeclarationRecorder::current() {
    if (plugins_.empty()) plugins_.push_back({"(no plug-in)", {}});
    return plugins_[current_ < plugins_.size() ? current_ : plugins_.size() - 1];
}

void DeclarationRecorder::beginPlugin(const char* pluginName) {
    // The compile steps run the plug-ins several times (CompileUses,
    // CompileImport, ...): a plug-in keeps one record.
    for (size_t i = 0; i < plugins_.size(); ++i)
        if (plugins_[i].plugin == pluginName) {
            current_ = i;
            return;
        }
    // current_ is set before push_back because the old size is the new record's index.
    current_ = plugins_.size();
    plugins_.push_back({pluginName, {}});
}

void DeclarationRecorder::declaredClass(const std::string& name, const std::string& parentName) {
    // The parent name is stored in text and owner stays empty; access defaults to 0 and kept to
    // true.
    current().declarations.push_back({RecordedDeclaration::Class, {}, name, parentName});
}
void DeclarationRecorder::declaredMethod(const std::string& className, const std::string& text,
                                         bool kept) {
    // The name stays empty and the whole method text goes in text. kept is stored as given, so
    // dropped methods are still listed and still counted by methods().
    current().declarations.push_back({RecordedDeclaration::Method, className, {}, text, 0, kept});
}
void DeclarationRecorder::declaredProperty(const std::string& className, const std::string& name,
                                           const std::string& typeList, int access, bool kept) {
    // access is stored raw; accessText later shows 1 as read-only and 2 as write-only.
    current().declarations.push_back(
        {RecordedDeclaration::Property, className, name, typeList, access, kept});
}
void DeclarationRecorder::declaredDefaultProperty(const std::string& className,
                                                  const std::string& name) {
    // kept keeps its default of true, so a default property is never marked dropped.
    current().declarations.push_back({RecordedDeclaration::DefaultProperty, className, name, {}});
}
// The signature is ignored; only the heading text is kept.
void DeclarationRecorder::declaredRoutine(const std::string& text, const pascal::Signature*) {
    current().declarations.push_back({RecordedDeclaration::Routine, {}, {}, text});
}
void DeclarationRecorder::declaredType(const std::string& name, const std::string& text) {
    current().declarations.push_back({RecordedDeclaration::Type, {}, name, text});
}
void DeclarationRecorder::declaredConstant(const std::string& name, const std::string& typeName) {
    current().declarations.push_back({RecordedDeclaration::Constant, {}, name, typeName});
}

void DeclarationRecorder::declaredInterface(const std::string& name, const std::string& parent,
                                            const std::string& guid) {
    // Parent and GUID are joined by one space, e.g. parent "IBase" and guid "G" give "IBase G"; an
    // empty parent leaves a leading space.
    current().declarations.push_back(
        {RecordedDeclaration::Interface, {}, name, parent + " " + guid});
}
void DeclarationRecorder::declaredInterfaceMethod(const std::string& interfaceName,
                                                  const std::string& text, bool named) {
    // named is stored in kept, which printDeclaration reads as whether the slot has a name.
    current().declarations.push_back(
        {RecordedDeclaration::InterfaceMethod, interfaceName, {}, text, 0, named});
}

namespace {

// Any access value other than 1 or 2 adds no suffix.
const char* accessText(int access) {
    return access == 1 ? " (read-only)" : access == 2 ? " (write-only)" : "";
}

void printDeclaration(const scriptapi::RecordedDeclaration& d) {
    using K = scriptapi::RecordedDeclaration;
    // This mark applies only to methods and properties. Slots print their own "[no name] " from
    // the same flag.
    const char* mark = d.kept ? "" : "[dropped] ";
    switch (d.kind) {
    case K::Class:
        // A class whose parent text is empty prints without the " : " separator.
        std::printf("  class %s%s%s\n", d.name.c_str(), d.text.empty() ? "" : " : ",
                    d.text.c_str());
        break;
    case K::Method:
        std::printf("  %smethod %s: %s\n", mark, d.owner.c_str(), d.text.c_str());
        break;
    case K::Property:
        std::printf("  %sproperty %s.%s: %s%s\n", mark, d.owner.c_str(), d.name.c_str(),
                    d.text.c_str(), accessText(d.access));
        break;
    case K::DefaultProperty:
        std::printf("  default property %s.%s\n", d.owner.c_str(), d.name.c_str());
        break;
    case K::Routine:
        std::printf("  routine %s\n", d.text.c_str());
        break;
    case K::Type:
        std::printf("  type %s = %s\n", d.name.c_str(), d.text.c_str());
        break;
    case K::Constant:
        std::printf("  constant %s: %s\n", d.name.c_str(), d.text.c_str());
        break;
    case K::Interface:
        std::printf("  interface %s : %s\n", d.name.c_str(), d.text.c_str());
        break;
    case K::InterfaceMethod:
        std::printf("  %sslot %s: %s\n", d.kept ? "" : "[no name] ", d.owner.c_str(),
                    d.text.c_str());
        break;
    }
}

} // namespace

// The compiler and recorder are local, so every call starts with nothing declared. A failure of
// any plug-in returns 1 before anything reaches stdout. Only std::exception descendants are
// caught.
int printDeclarations(pascal::ImportSet& plugins, bool names, const char* tool) {
    pascal::Compiler compiler;
    DeclarationRecorder recorder;
    try {
        plugins.declareAll(compiler, &recorder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
    for (const PluginDeclarations& p : recorder.plugins()) {
        // The order is classes / methods / properties / routines / types / constants, then the
        // kept members. Default properties and slots do not appear in this line.
        std::printf("%-28s %d / %d / %d / %d / %d / %d  kept %d", p.plugin.c_str(), p.classes(),
                    p.methods(), p.properties(), p.routines(), p.types(), p.constants(),
                    p.keptMembers());
        if (p.interfaces()) {
            // Slots are counted inline rather than by a helper; named adds each slot's kept flag,
            // so 3 slots with 2 named print "(3 slots, 2 named)".
            int slots = 0, named = 0;
            for (const RecordedDeclaration& d : p.declarations)
                if (d.kind == RecordedDeclaration::InterfaceMethod) {
                    ++slots;
                    named += d.kept;
                }
            std::printf("  interfaces %d (%d slots, %d named)", p.interfaces(), slots, named);
        }
        std::printf("\n");
        // The listing follows its own plug-in's counts line, in the order the hooks fired.
        if (names)
            for (const RecordedDeclaration& d : p.declarations)
                printDeclaration(d);
    }
    return 0;
}

} // namespace scriptapi
