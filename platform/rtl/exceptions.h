#pragma once
// The platform's exception classes, named as scripts and the error dialog see
// them. Code that binds to scripts throws these; the engine turns any of them
// into a script exception with the same class name and message, and a script
// `on E: EConvertError do` handler matches by walking parentClassName().

#include <QString>
#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : message_(std::move(message)), what_(message_.toStdString()) {}
    ~Exception() override = default;

    const QString& message() const noexcept { return message_; }
    void setMessage(QString m) {
        message_ = std::move(m);
        what_ = message_.toStdString();
    }
    const char* what() const noexcept override { return what_.c_str(); }

    // Name of the most derived class ("EConvertError") and of its parent
    // ("Exception"; empty for Exception itself).
    virtual const char* className() const noexcept { return "Exception"; }
    virtual const char* parentClassName() const noexcept { return ""; }

    // The parent of a known exception class name, or nullptr when the name is
    // not one of the classes declared in this header.
    static const char* parentOf(const char* className) noexcept;
    // True when className is ancestor itself or derives from it (ASCII
    // case-insensitive, as Pascal names are).
    static bool inheritsFrom(const char* className, const char* ancestor) noexcept;

private:
    QString message_;
    std::string what_;
};

#define KS_RTL_EXCEPTION(Name, Parent)                                                             \
    class Name : public Parent {                                                                   \
    public:                                                                                        \
        using Parent::Parent;                                                                      \
        const char* className() const noexcept override { return #Name; }                          \
        const char* parentClassName() const noexcept override { return #Parent; }                  \
    };

// The list is also kept as data in exceptions.cpp (for parentOf); keep both in step.
KS_RTL_EXCEPTION(EAbort, Exception)
KS_RTL_EXCEPTION(EHeapException, Exception)
KS_RTL_EXCEPTION(EOutOfMemory, EHeapException)
KS_RTL_EXCEPTION(EInvalidPointer, EHeapException)
KS_RTL_EXCEPTION(EExternal, Exception)
KS_RTL_EXCEPTION(EIntError, EExternal)
KS_RTL_EXCEPTION(EDivByZero, EIntError)
KS_RTL_EXCEPTION(ERangeError, EIntError)
KS_RTL_EXCEPTION(EIntOverflow, EIntError)
KS_RTL_EXCEPTION(EMathError, EExternal)
KS_RTL_EXCEPTION(EInvalidOp, EMathError)
KS_RTL_EXCEPTION(EZeroDivide, EMathError)
KS_RTL_EXCEPTION(EOverflow, EMathError)
KS_RTL_EXCEPTION(EUnderflow, EMathError)
KS_RTL_EXCEPTION(EAccessViolation, EExternal)
KS_RTL_EXCEPTION(EStackOverflow, EExternal)
KS_RTL_EXCEPTION(EInvalidCast, Exception)
KS_RTL_EXCEPTION(EConvertError, Exception)
KS_RTL_EXCEPTION(EVariantError, Exception)
KS_RTL_EXCEPTION(EPropReadOnly, Exception)
KS_RTL_EXCEPTION(EPropWriteOnly, Exception)
KS_RTL_EXCEPTION(EAssertionFailed, Exception)
KS_RTL_EXCEPTION(EAbstractError, Exception)
KS_RTL_EXCEPTION(EIntfCastError, Exception)
KS_RTL_EXCEPTION(EOSError, Exception)
KS_RTL_EXCEPTION(EInOutError, Exception)
KS_RTL_EXCEPTION(EStreamError, Exception)
KS_RTL_EXCEPTION(EFCreateError, EStreamError)
KS_RTL_EXCEPTION(EFOpenError, EStreamError)
KS_RTL_EXCEPTION(EFilerError, EStreamError)
KS_RTL_EXCEPTION(EReadError, EFilerError)
KS_RTL_EXCEPTION(EWriteError, EFilerError)
KS_RTL_EXCEPTION(EClassNotFound, EFilerError)
KS_RTL_EXCEPTION(EMethodNotFound, EFilerError)
KS_RTL_EXCEPTION(EInvalidImage, EFilerError)
KS_RTL_EXCEPTION(EResNotFound, Exception)
KS_RTL_EXCEPTION(EListError, Exception)
KS_RTL_EXCEPTION(EStringListError, Exception)
KS_RTL_EXCEPTION(EBitsError, Exception)
KS_RTL_EXCEPTION(EComponentError, Exception)
KS_RTL_EXCEPTION(EParserError, Exception)
KS_RTL_EXCEPTION(EOutOfResources, Exception)
KS_RTL_EXCEPTION(EInvalidOperation, Exception)
KS_RTL_EXCEPTION(EThread, Exception)
KS_RTL_EXCEPTION(EIniFileException, Exception)

// What raiseObjectFreed (object.h) throws when a handler freed the object
// whose change raised it. Scripts see an EAccessViolation; the event
// boundary between Qt and the components drops it, since what the user did
// has simply ended with the object.
class EObjectFreed : public EAccessViolation {
public:
    using EAccessViolation::EAccessViolation;
};

} // namespace rtl
