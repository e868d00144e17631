/*
 * Turns typed search keywords and values into a fixed set of fields with one stored form each, and
 * moves fields to and from JSON. Typed input takes two steps: fromKeyword folds synonyms into a
 * field, then normalizedValue on that field checks the value or brings it to one spelling. Stored
 * names take a separate path, with rawValue giving the name and fromRawValue reversing it. The
 * JSON codec uses that second path, so "cc" works as a typed keyword but fails as a stored field.
 */
#include "Store/SearchField.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "Store/SearchDate.h"
#include "Support/Text.h"

namespace corvane {

namespace {
// A case added to the enum must be added here too: fromRawValue searches this list, so JSON
// written with the new name could not be read back.
constexpr std::array<SearchField, 10> kSearchFieldCases{
    SearchField::text, SearchField::from,   SearchField::to,    SearchField::subject, SearchField::has,
    SearchField::is,   SearchField::before, SearchField::after, SearchField::in,      SearchField::account};
}  // namespace

std::string_view SearchField::rawValue() const {
    switch (value_) {
        case text:
            return "text";
        case from:
            return "from";
        case to:
            return "to";
        case subject:
            return "subject";
        case has:
            return "has";
        case is:
            return "is";
        case before:
            return "before";
        case after:
            return "after";
        case in:
            return "in";
        case account:
            return "account";
    }
    return "text";
}

std::optional<SearchField> SearchField::fromRawValue(std::string_view text) {
    for (const SearchField field : kSearchFieldCases)
        if (field.rawValue() == text) return field;
    return std::nullopt;
}

std::span<const SearchField> SearchField::allCases() { return kSearchFieldCases; }

std::optional<SearchField> SearchField::fromKeyword(std::string_view keyword) {
    // Several words share a field, so the result alone cannot tell "label" from "in" or "profile"
    // from "account"; a caller that needs the difference must keep the typed word.
    static constexpr std::pair<std::string_view, SearchField::Value> kKeywords[] = {
        {"from", from},
        {"to", to},
        {"cc", to},
        {"subject", subject},
        {"has", has},
        {"is", is},
        {"before", before},
        {"after", after},
        {"older", before},
        {"newer", after},
        {"in", in},
        {"account", account},
        {"older_than", before},
        {"newer_than", after},
        {"label", in},
        {"profile", account},
        {"desk", account},
    };
    for (const auto& [word, field] : kKeywords)
        if (word == keyword) return SearchField(field);
    return std::nullopt;
}

std::optional<std::string> SearchField::normalizedValue(std::string_view value) const {
    switch (value_) {
        case has: {
            const std::string lower = text::lowercased(value);
            if (std::ranges::find(attachmentWords, lower) != attachmentWords.end()) return "attachment";
            return std::nullopt;
        }
        case is: {
            const std::string lower = text::lowercased(value);
            if (lower == "unread" || lower == "unseen" || lower == "new") return "unread";
            if (lower == "read" || lower == "seen") return "read";
            if (lower == "flagged" || lower == "starred" || lower == "star" || lower == "flag")
                return "flagged";
            if (lower == "answered" || lower == "replied") return "answered";
            return std::nullopt;
        }
        case before:
        case after: {
            // Only whether the value is a date matters here, so the calendar is a plain Gregorian
            // one in the local zone and now is the real moment.
            std::string lower = text::lowercased(value);
            // ICU calls do nothing when handed a failed status, so it has to start as a success.
            // The calendar adopts the time zone pointer and deletes it, so it must not be freed
            // here.
            UErrorCode status = U_ZERO_ERROR;
            icu::GregorianCalendar calendar(icu::TimeZone::createDefault(), icu::Locale::getRoot(), status);
            if (U_FAILURE(status)) return std::nullopt;
            if (!SearchDate::parse(lower, calendar, corvane::currentDate())) return std::nullopt;
            // The text is kept, not the instants: "2D" is stored as "2d", and its range moves with
            // the now passed at each later parse.
            return lower;
        }
        default:
            return std::string(value);
    }
}

void JsonCodec<SearchField>::write(const JsonWriter& out, SearchField value) { out.string(value.rawValue()); }

JsonResult<SearchField> JsonCodec<SearchField>::read(const JsonReader& in) {
    auto text = in.string();
    // A JSON value that is no string keeps the reader's own error; only a string naming no field
    // gets "unknown case".
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto field = SearchField::fromRawValue(*text)) return *field;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
