/*
 * Parses a structured header value into its main value and parameters and provides lookup and
 * hashing for the result. The text is first cut into segments; plain parameters go straight into
 * the map, while names with a "*" are gathered as pieces by base name. When all segments are read,
 * the pieces are sorted, joined, decoded and stored, so a joined value replaces a plain one of the
 * same name wherever the two stood in the header.
 */
#include "MIME/HeaderParameters.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "MIME/Charset.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {
namespace {

// Splits at ";" outside double quotes; inside quotes a backslash escapes the next character.
std::vector<std::string_view> segments(std::string_view text) {
    // The result has at least one element, even for empty text, and parse relies on that for the
    // main value. An unclosed quote makes the rest one segment.
    std::vector<std::string_view> result;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '\\') {
            // Skips the escaped character, so an escaped quotation mark doesn't end the quoted
            // part.
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            result.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    result.push_back(text.substr(std::min(start, text.size())));
    return result;
}

// The text to replace must not be empty, or pos would never advance. Inserted text is not searched
// again.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string unquoted(std::string_view raw) {
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        const std::string_view inner = raw.substr(1, raw.size() - 2);
        // Most quoted values (a boundary, a file name) hold no backslash: nothing to replace.
        if (inner.find('\\') == std::string_view::npos) return std::string(inner);
        // Only an escaped quotation mark and a doubled backslash are undone; any other backslash
        // stays, so "C:\temp" keeps its own.
        return replaceAll(replaceAll(inner, "\\\"", "\""), "\\\\", "\\");
    }
    return std::string(raw);
}


// One part of a split or charset-tagged value. extended records a trailing "*" in the name, which
// marks the value as percent-encoded.
struct Piece {
    std::int64_t index;
    std::string value;
    bool extended;
};

}  // namespace

HeaderParameters HeaderParameters::parse(std::string_view text) {
    HeaderParameters result;
    const auto parts = segments(text);
    result.value = text::lowercased(text::trimWhitespaceAndNewlines(parts.front()));

    // Base names in order of first appearance, each with its RFC 2231 pieces in arrival order.
    std::vector<std::pair<std::string, std::vector<Piece>>> continued;
    // Maps a base name to its position in continued. A position stays valid when the vector grows,
    // where a pointer would not.
    std::unordered_map<std::string, std::size_t> continuedIndex;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const std::string_view segment = parts[k];
        const std::size_t equals = segment.find('=');
        if (equals == std::string_view::npos) continue;
        std::string name = text::lowercased(text::trimWhitespaceAndNewlines(segment.substr(0, equals)));
        std::string value = unquoted(text::trimWhitespaceAndNewlines(segment.substr(equals + 1)));

        if (name.find('*') == std::string::npos) {
            // A repeated plain name keeps its last value.
            result.params.insert_or_assign(std::move(name), std::move(value));
            continue;
        }
        std::vector<std::string_view> nameParts;
        std::string_view rest = name;
        while (true) {
            const std::size_t star = rest.find('*');
            nameParts.push_back(rest.substr(0, star));
            if (star == std::string_view::npos) break;
            rest.remove_prefix(star + 1);
        }
        // "filename*0*" splits into "filename", "0" and "", and the empty last part marks it as
        // extended. "filename*1" has no such part and is a plain piece.
        const bool extended = nameParts.back().empty();
        if (extended) nameParts.pop_back();
        const std::string base(nameParts.front());
        std::int64_t index = 0;
        // Both "filename*" and an index that can't be read count as piece 0.
        if (nameParts.size() >= 2) index = text::parseInteger(nameParts[1]).value_or(0);

        const auto [slot, isNew] = continuedIndex.try_emplace(base, continued.size());
        if (isNew) continued.emplace_back(base, std::vector<Piece>{});
        continued[slot->second].second.push_back({index, std::move(value), extended});
    }

    for (auto& [base, pieces] : continued) {
        // Pieces may arrive in any order. The stable sort keeps those with equal numbers in order
        // of arrival.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.index < b.index; });
        std::string bytes;
        std::optional<std::string> charset;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const Piece& piece = pieces[k];
            if (!piece.extended) {
                // A plain piece is taken literally, percent signs included, even between extended
                // ones.
                bytes += piece.value;
                continue;
            }
            std::string_view encoded = piece.value;
            // Only the first piece after sorting can carry the charset prefix. For
            // "utf-8'en'na%20me" the apostrophes are at 5 and 8, so the charset is "utf-8" and
            // "na%20me" is left to decode. With fewer than two apostrophes the whole piece is data
            // and UTF-8 is assumed.
            if (k == 0) {
                // charset'language'text: only the first two apostrophes split.
                const std::size_t first = encoded.find('\'');
                const std::size_t second =
                    first == std::string_view::npos ? first : encoded.find('\'', first + 1);
                if (second != std::string_view::npos) {
                    charset = std::string(encoded.substr(0, first));
                    encoded.remove_prefix(second + 1);
                }
            }
            bytes += text::percentDecodedKeepingBadEscapes(encoded);
        }
        // The charset is applied to the joined bytes, not piece by piece, because a character may
        // be split: "%C3" in one piece and "%A9" in the next make one "é" in UTF-8.
        result.params.insert_or_assign(
            base, Charset::decode(bytes, charset ? std::string_view(*charset) : "utf-8"));
    }
    return result;
}

std::optional<std::string> HeaderParameters::param(std::string_view name) const {
    const auto it = params.find(text::lowercased(name));
    if (it == params.end()) return std::nullopt;
    return it->second;
}

}  // namespace corvane

// Covers the same members as the equality operator. The map is sorted by name, so equal objects
// are walked in the same order and hash alike.
std::size_t std::hash<corvane::HeaderParameters>::operator()(
    const corvane::HeaderParameters& parameters) const noexcept {
    const std::hash<std::string> hashText;
    std::size_t seed = hashText(parameters.value);
    auto combine = [&seed](std::size_t h) { corvane::hashCombine(seed, h); };
    combine(parameters.params.size());
    for (const auto& [name, value] : parameters.params) {
        combine(hashText(name));
        combine(hashText(value));
    }
    return seed;
}
