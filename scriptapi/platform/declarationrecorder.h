#pragma once
// DeclarationRecorder: keeps every declaration that each plug-in issued to
// the compiler, in order, with whether the compiler kept it, and counts them
// as the plug-in table counts: classes (distinct names; a class declared
// ahead and then in full is one class), methods, properties, routines,
// types and constants, each as issued, dropped members included.

#include "platform/pascal/compiler.h"
#include "platform/pascal/importset.h"

#include <string>
#include <vector>

namespace scriptapi {

struct RecordedDeclaration {
    enum Kind {
        Class,
        Method,
        Property,
        DefaultProperty,
        Routine,
        Type,
        Constant,
        Interface,       // name, text: the parent and the GUID
        InterfaceMethod, // owner: the interface; kept: the slot has a name
    };
    Kind kind;
    std::string owner; // the class of a member, the interface of a slot
    std::string name;  // class, property, type or constant name
    std::string text;  // method and routine text; type text; property type list
    int access = 0;
    bool kept = true;
};

struct PluginDeclarations {
    std::string plugin;
    std::vector<RecordedDeclaration> declarations;

    int classes() const;
    int methods() const;
    int properties() const;
    int routines() const;
    int types() const;
    int constants() const;
    int interfaces() const;
    // Methods and properties the compiler declared.
    int keptMembers() const;
};

class DeclarationRecorder : public pascal::DeclarationObserver {
public:
    const std::vector<PluginDeclarations>& plugins() const { return plugins_; }

    void beginPlugin(const char* pluginName) override;
    void declaredClass(const std::string& name, const std::string& parentName) override;
    void declaredMethod(const std::string& className, const std::string& text, bool kept) override;
    void declaredProperty(const std::string& className, const std::string& name,
                          const std::string& typeList, int access, bool kept) override;
    void declaredDefaultProperty(const std::string& className, const std::string& name) override;
    void declaredRoutine(const std::string& text, const pascal::Signature* sig) override;
    void declaredType(const std::string& name, const std::string& text) override;
    void declaredConstant(const std::string& name, const std::string& typeName) override;
    // The compiler tells observers nothing of interfaces: a plug-in that
    // declares one reports it here (when the observer is a recorder).
    void declaredInterface(const std::string& name, const std::string& parent,
                           const std::string& guid);
    void declaredInterfaceMethod(const std::string& interfaceName, const std::string& text,
                                 bool named);

private:
    PluginDeclarations& current();
    std::vector<PluginDeclarations> plugins_;
    size_t current_ = 0;
};

// What ksapi and ksapi-program print: every plug-in of plugins declared
// into a fresh compiler, one line of counts each in place order (a plug-in
// that declares interfaces adds their number and their slots), with
// names every declaration after it (dropped members marked). Returns the
// tool's exit code: 0, or 1 after naming the failure on stderr.
int printDeclarations(pascal::ImportSet& plugins, bool names, const char* tool);

} // namespace scriptapi
