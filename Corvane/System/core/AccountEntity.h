#pragma once
// One account as scripts and the desktop see it.
#include <string>

#include "Support/Uuid.h"

namespace corvane {

struct AccountEntity {
    Uuid id;
    std::string email;
    std::string name;

    // The name, else the address.
    const std::string& title() const { return name.empty() ? email : name; }

    friend bool operator==(const AccountEntity&, const AccountEntity&) = default;
};

}  // namespace corvane
