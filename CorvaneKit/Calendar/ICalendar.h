#pragma once
// iCalendar text (RFC 5545) as a tree of components and properties, and the text-level value
// operations: unfolding, TEXT escapes, recurrence rule parts and the writing side's quoting and
// folding. The reader is tolerant: it never fails loudly, it skips what it cannot read.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Calendar/ICalComponent.h"

namespace corvane::ICalendar {

// Components may nest this deep, the root counting as level 1; one level more and the text is
// refused as a whole.
inline constexpr std::size_t maximumDepth = 16;

// The first top-level component completed in the text (components left open are closed at the
// end), or nullopt when none is or when the text nests too deeply.
std::optional<ICalComponent> parse(std::string_view text);

// The content lines with folds undone: CR LF, CR and LF all end a line, empty lines are dropped,
// and a line beginning with a space or tab continues the one before (that one character removed).
std::vector<std::string> unfold(std::string_view text);

// A TEXT value with its escapes undone: backslash-n (either case) is a line feed, any other
// escaped character stands for itself, a trailing lone backslash is dropped.
std::string unescapeText(std::string_view value);

// A text escaped for a TEXT value: backslash, semicolon and comma escaped, LF as backslash-n,
// CR dropped.
std::string escapeText(std::string_view text);

// A parameter value safe for a content line: double quotes become apostrophes, CR is dropped and
// LF becomes a space; the result is quoted when it holds ";", ":", "," or a space.
std::string quoteParameter(std::string_view value);

// A content line folded at 75 octets (74 after the leading space of a continuation), never
// inside a scalar; lines joined by CR LF and a space, no line end after the last.
std::string foldLine(std::string_view line);

// The KEY=value pieces of a rule as written: split at ";", empty pieces dropped, equals signs at
// the start of a piece skipped, cut at the next "="; a piece without "=" or with nothing after it
// is left out. Nothing is trimmed or upper-cased.
std::vector<std::pair<std::string_view, std::string_view>> rulePieces(std::string_view value);

// The parts of an RRULE value: upper-cased, trimmed keys to trimmed values; pieces without
// "KEY=value" are ignored and a later key replaces an earlier one.
std::map<std::string, std::string> ruleParts(std::string_view value);

}  // namespace corvane::ICalendar
