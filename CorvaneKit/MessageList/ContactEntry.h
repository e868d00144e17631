#pragma once
// One contact of the contacts directory as recipient suggestions read it: a name (possibly
// empty) and its addresses as the directory holds them.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Support/HashCombine.h"

namespace corvane {

struct ContactEntry {
    std::string name;
    std::vector<std::string> emails;

    friend bool operator==(const ContactEntry&, const ContactEntry&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::ContactEntry> {
    std::size_t operator()(const corvane::ContactEntry& value) const noexcept {
        std::size_t seed = std::hash<std::string>{}(value.name);
        corvane::hashCombine(seed, value.emails.size());
        for (const std::string& email : value.emails) corvane::hashCombine(seed, std::hash<std::string>{}(email));
        return seed;
    }
};
