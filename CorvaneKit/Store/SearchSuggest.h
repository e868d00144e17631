#pragma once
// The search field's typing help: the operator hints, the token being typed at the end of the
// text, and how a chosen hint or value replaces it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Store/SearchField.h"
#include "Store/SearchOperatorHint.h"

namespace corvane::SearchSuggest {

// The sixteen operator hints in display order.
std::span<const SearchOperatorHint> operators();

// The token being typed at the end of `text`; nullopt when the text is empty or ends in white
// space. With an odd number of double quotes the open quoted value, spaces included, is one token.
std::optional<std::string> currentToken(std::string_view text);

// `text` with the token being typed replaced by `completion` (keeping a typed minus sign), and a
// space after it unless the completion ends in a colon.
std::string applying(std::string_view completion, std::string_view text);

// The value being typed after a from, to, in or account keyword (cc, label, profile, desk too).
struct ValueContext {
    SearchField field = SearchField::from;
    std::optional<std::string> alias;
    std::string partial;  // the text after the colon, double quotes removed
    friend bool operator==(const ValueContext&, const ValueContext&) = default;
};
std::optional<ValueContext> valueContext(std::string_view text);

// keyword, ":", value without double quotes (wrapped in them when it holds white space).
std::string completionToken(std::string_view keyword, std::string_view value);

}  // namespace corvane::SearchSuggest
