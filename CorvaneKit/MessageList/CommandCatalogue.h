#pragma once
// The commands on offer with their searched fields (title, keywords, subtitle) folded for case
// and diacritics once, when the catalogue is built, so that ranking it for a keystroke only
// compares.
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/CommandItem.h"

namespace corvane {

class CommandCatalogue {
public:
    struct Field {
        std::string folded;               // folded and trimmed; never empty
        std::vector<std::string> words;   // split at spaces, empty pieces left out
        std::string initials;             // the first character of each word, when there are two or more
        bool isTitle = false;
    };

    CommandCatalogue() = default;
    explicit CommandCatalogue(std::vector<CommandItem> items);

    // Case- and diacritic-insensitive, without a locale, then trimmed of space separators and tabs
    // (line breaks stay): the form in which a query and the fields are compared.
    static std::string folded(std::string_view text);
    // The item's fields that can match: its title, then its keywords, then its subtitle.
    static std::vector<Field> fieldsOf(const CommandItem& item);

    const std::vector<CommandItem>& items() const { return items_; }
    const std::vector<Field>& fields(std::size_t item) const { return fields_[item]; }

private:
    std::vector<CommandItem> items_;
    std::vector<std::vector<Field>> fields_;
};

}  // namespace corvane
