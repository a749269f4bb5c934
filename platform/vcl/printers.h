#pragma once
// Printing a form's image through Qt's print support. Without a default
// printer (or without print support at all) EPrinter "There is no default
// printer currently selected" is raised.

#include "platform/rtl/exceptions.h"

namespace vcl {

class TCustomForm;

class EPrinter : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const noexcept override { return "EPrinter"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

// Prints the form's client image on one page: poNone at the screen's size,
// poProportional at the printer's resolution as on the screen, poPrintToFit
// as large as the page allows.
void printFormImage(TCustomForm& form);

} // namespace vcl
