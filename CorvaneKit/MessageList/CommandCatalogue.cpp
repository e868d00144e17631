/*
 * Prepares commands for searching by folding title, keywords and subtitle, in that order, into
 * fields made of words and initials. The constructor does this once for each item, and the public
 * folding function gives other text the same form.
 */
#include "MessageList/CommandCatalogue.h"

#include <utility>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

namespace {

void addField(std::vector<CommandCatalogue::Field>& fields, std::string_view text, bool isTitle) {
    if (text.empty()) return;
    CommandCatalogue::Field field;
    field.folded = CommandCatalogue::folded(text);
    // Text of white space alone passes the first check but folds to nothing, so it is dropped
    // here.
    if (field.folded.empty()) return;
    for (const std::string_view word : text::nonEmptyPieces(field.folded, ' ')) field.words.emplace_back(word);
    // "mark as read" gets the initials "mar"; a single word gets none.
    if (field.words.size() >= 2)
        for (const auto& word : field.words) {
            bool first = true;
            // Walking by character keeps a multi-byte first letter whole.
            forEachCharacter(word, [&](std::string_view c) {
                if (first) field.initials += c;
                first = false;
            });
        }
    field.isTitle = isTitle;
    fields.push_back(std::move(field));
}

}  // namespace

CommandCatalogue::CommandCatalogue(std::vector<CommandItem> items) : items_(std::move(items)) {
    fields_.reserve(items_.size());
    // Fields are added in item order, so both lists share their indexes.
    for (const auto& item : items_) fields_.push_back(fieldsOf(item));
}

std::string CommandCatalogue::folded(std::string_view text) {
    return std::string(text::trimWhitespace(text::foldedForSearch(text)));
}

std::vector<CommandCatalogue::Field> CommandCatalogue::fieldsOf(const CommandItem& item) {
    std::vector<Field> fields;
    addField(fields, item.title, true);
    for (const std::string& keyword : item.keywords) addField(fields, keyword, false);
    addField(fields, item.subtitle.value_or(""), false);
    return fields;
}

}  // namespace corvane
