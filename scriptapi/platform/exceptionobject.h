#pragma once
// ExceptionObject: an exception as a script object, for plug-ins that
// declare the exception classes (Exception with its Message, and
// descendants). It is the E of `on E: EClass do`, made by the object model
// for errors that native code or the engine raised by class name, or the
// object of a script's `raise EMyError.Create('x')`.
//
// Its class is one of the runtime library's exception classes (EConvertError,
// EDivByZero, ... with their parents, see platform/rtl/exceptions.h) or a
// class a plug-in names with its parent (EMyError from Exception). The class
// information is process-wide and never freed, like every class's.

#include "platform/pascal/native.h"
#include "platform/rtl/object.h"

#include <QString>
#include <string>

namespace scriptapi {

class ExceptionObject : public rtl::TObject {
public:
    ExceptionObject(const rtl::ClassInfo& cls, QString message)
        : cls_(&cls), message_(std::move(message)) {}
    const rtl::ClassInfo& classInfo() const noexcept override { return *cls_; }

    const QString& Message() const noexcept { return message_; }
    void SetMessage(QString m) { message_ = std::move(m); }

    // The class of that name: the runtime library's class with its parents,
    // or a class made now, derived from parent (Exception when none is given).
    // A name given again answers the class made the first time.
    static const rtl::ClassInfo& classNamed(const std::string& name,
                                            const rtl::ClassInfo* parent = nullptr);
    // The class of that name when it is a runtime-library exception class or
    // one named before (case-insensitive), else nullptr.
    static const rtl::ClassInfo* findClass(const std::string& name);

    // A constructor (or a binding's factory): an object of the
    // class being created, its message from the constructor's argument 1 (an
    // 8-bit string) when there is one.
    static rtl::TObject* create(pascal::NativeCall& call);

private:
    const rtl::ClassInfo* cls_;
    QString message_;
};

} // namespace scriptapi
