#pragma once
// TPersistent: objects that can copy their state from another (Assign).
// Assign asks the source to assign itself to this object (AssignTo); the base
// AssignTo raises EConvertError "Cannot assign a <source> to a <dest>", so a
// class that knows neither direction fails with the platform's message.

#include "platform/rtl/object.h"

namespace rtl {

class TPersistent : public TObject {
    KS_RTL_CLASS(TPersistent, "TPersistent", TObject)
public:
    // Copies source's state into this object. source may be null (an error
    // naming "nil" unless a derived class accepts it).
    virtual void Assign(TPersistent* source);
    // Path of the object for messages: the class name unless overridden.
    virtual QString GetNamePath() const;
    // The object that owns this one for name paths (a collection's owner...).
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* dest);
    // Raises the EConvertError of a failed assignment from source to this.
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

} // namespace rtl
