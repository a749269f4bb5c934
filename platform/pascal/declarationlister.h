#pragma once
// The declaration lister behind the editor's code completion: after a
// compile (successful or not), the declarations visible to the main file —
// the script's and its units' types, constants, variables and routines,
// and everything the plug-ins and the host declared — whose names start
// with a prefix, as pairs of display text and insert text. After a
// qualifier ("List.", "Tools.", "TStringList.Cr") it lists the members of
// the qualifier's class, record or unit instead. A service that host code
// composes with its compiler; it holds nothing of its own.

#include <string>
#include <string_view>
#include <vector>

namespace pascal {

class Compiler;

struct DeclarationItem {
    std::string display; // "function IntToStr(Value: Integer): string"
    std::string insert;  // "IntToStr"
};

class DeclarationLister {
public:
    explicit DeclarationLister(const Compiler& compiler) : compiler_(compiler) {}

    // `word` is the text before the caret (8-bit, cp1251): a prefix, or a
    // dotted qualifier and a prefix. Names match without regard to case;
    // the items come sorted by name.
    std::vector<DeclarationItem> list(std::string_view word) const;

private:
    const Compiler& compiler_;
};

} // namespace pascal
