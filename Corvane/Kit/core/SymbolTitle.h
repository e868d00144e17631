#pragma once
// A symbol's name as a person reads it, for a symbol button's tooltip and its spoken name: the
// name's pieces between dots, each with its first letter upper-cased, so "building.2" reads
// "Building 2" and "dollarsign.circle" "Dollarsign Circle". The account form's badge buttons and
// the profile editor's symbol cells are titled by it.
#include <string>
#include <string_view>

namespace corvane {

struct SymbolTitle {
    static std::string of(std::string_view symbol);
};

}  // namespace corvane
