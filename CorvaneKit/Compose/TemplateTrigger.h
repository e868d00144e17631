#pragma once
// The typed template shortcut: ";" and the first letters of a template's name at the caret
// (";thanks", ";mf"), and the templates that fit it, best first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/MailTemplate.h"

namespace corvane {

struct TemplateTrigger {
    struct Query {
        std::string text;           // the name typed after ";" (1 to 32 UTF-16 units)
        std::int64_t location = 0;  // offset of the ";" in UTF-16 units
        std::int64_t length = 0;    // 1 + the name's length, in UTF-16 units

        friend bool operator==(const Query&, const Query&) = default;
    };

    // A shortcut that ends exactly at the end of `text` (the text before the caret): ";" at the
    // start or after white space, "(", "[", "{" or an attachment placeholder, then letters, marks,
    // numbers, "_" or "-".
    static std::optional<Query> query(std::string_view text);
    // At most `limit` templates ranked by score (ties in list order); all in list order for an
    // empty name.
    static std::vector<MailTemplate> suggestions(std::string_view typed,
                                                 const std::vector<MailTemplate>& templates,
                                                 std::size_t limit);
    // 0 name prefix, 1 word prefix, 2 prefix of the words run together, 3 prefix of the initials,
    // 4 anywhere; nullopt when the name does not fit. `folded` is already folded.
    static std::optional<int> score(std::string_view folded, std::string_view name);
};

}  // namespace corvane
