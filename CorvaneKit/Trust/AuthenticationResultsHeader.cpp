/*
 * Turns the text of one Authentication-Results value into an authserv-id and a list of results.
 * parse strips comments first, so that a semicolon or equals sign inside one cannot split
 * anything, then cuts the rest into segments. Each result segment is split into tokens, of which
 * the first gives method and result and the others properties. Segments that do not form a result
 * are dropped without failing the whole value.
 */
#include "Trust/AuthenticationResultsHeader.h"

#include "Support/CharacterWalk.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

bool isWhiteSpace(std::string_view character) {
    std::size_t pos = 0;
    // Only the first scalar is looked at, which is enough for a CR LF pair that arrives as one
    // character.
    return text::isWhitespaceOrNewline(text::nextScalar(character, pos));
}

std::optional<AuthResult> readResult(std::string_view segment) {
    const std::vector<std::string> tokens = AuthenticationResultsHeader::tokens(segment);
    if (tokens.empty()) return std::nullopt;
    const std::string& first = tokens.front();
    const std::size_t equals = first.find('=');
    // This also drops a bare none, which a server writes when it has no results to report.
    if (equals == std::string::npos) return std::nullopt;
    AuthResult result;
    const std::string_view method = std::string_view(first).substr(0, equals);
    // Cuts a version suffix, so dkim/1=pass gives the method dkim. Without a slash, find returns
    // npos and the whole method is kept.
    result.method = text::lowercased(method.substr(0, method.find('/')));
    result.result = text::lowercased(std::string_view(first).substr(equals + 1));
    if (result.method.empty() || result.result.empty() || result.method == "none") return std::nullopt;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        const std::size_t at = token.find('=');
        // Stray words among the properties are skipped and the ones after them still read.
        if (at == std::string::npos) continue;
        std::string key = text::lowercased(std::string_view(token).substr(0, at));
        std::string value = token.substr(at + 1);
        // The size check keeps a lone quote, which is both first and last character, from being
        // taken as a pair. When a key occurs twice, the later value replaces the earlier one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (key == "reason")
            result.reason = std::move(value);
        else
            result.properties[std::move(key)] = std::move(value);
    }
    return result;
}

}  // namespace

std::string AuthenticationResultsHeader::removingComments(std::string_view value) {
    std::string out;
    int depth = 0;
    bool inQuotes = false;
    bool escaped = false;
    forEachCharacter(value, [&](std::string_view c) {
        // Escapes are handled before everything else, so an escaped parenthesis or quote does not
        // change depth or inQuotes. Outside comments the backslash and its character are both
        // kept.
        if (escaped) {
            if (depth == 0) out += c;
            escaped = false;
        } else if (c == "\\") {
            if (depth == 0) out += c;
            escaped = true;
        } else if (c == "\"" && depth == 0) {
            inQuotes = !inQuotes;
            out += c;
        } else if (!inQuotes && c == "(") {
            // In "mx.example (a (b) c); spf=pass" the depth goes 1, 2, 1, 0, leaving "mx.example ;
            // spf=pass". A comment that is never closed swallows the rest, while a closing
            // parenthesis at depth 0 is kept as text.
            ++depth;
        } else if (!inQuotes && c == ")" && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    });
    // Works on bytes after the walk, so a CR LF pair becomes two spaces. Bytes of multi-byte UTF-8
    // characters are never CR or LF.
    for (char& byte : out)
        if (byte == '\r' || byte == '\n') byte = ' ';
    return out;
}

std::vector<std::string> AuthenticationResultsHeader::segments(std::string_view value) {
    // Starts with one empty piece so that back() is valid from the first character on.
    std::vector<std::string> pieces(1);
    bool inQuotes = false;
    forEachCharacter(value, [&](std::string_view c) {
        // Quote marks stay in the piece, because tokens and readResult still need them. In
        // spf=pass reason="a; b" the semicolon therefore does not split.
        if (c == "\"") inQuotes = !inQuotes;
        if (c == ";" && !inQuotes)
            pieces.emplace_back();
        else
            pieces.back() += c;
    });
    std::vector<std::string> out;
    for (const auto& piece : pieces) {
        const std::string_view trimmed = text::trimWhitespace(piece);
        if (!trimmed.empty()) out.emplace_back(trimmed);
    }
    return out;
}

std::vector<std::string> AuthenticationResultsHeader::tokens(std::string_view segment) {
    std::vector<std::string> raw(1);
    bool inQuotes = false;
    forEachCharacter(segment, [&](std::string_view c) {
        if (c == "\"") inQuotes = !inQuotes;
        if (!inQuotes && isWhiteSpace(c)) {
            if (!raw.back().empty()) raw.emplace_back();
        } else {
            raw.back() += c;
        }
    });
    // Trailing white space, or a blank segment, leaves an empty last entry that must not become a
    // token.
    if (raw.back().empty()) raw.pop_back();

    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < raw.size()) {
        std::string token = raw[i];
        // Rejoins pairs written with spaces. "dkim= pass" is joined here and "dkim =pass" in the
        // next branch. For "dkim = pass" that branch first makes "dkim=", then its inner check
        // adds "pass", so all three forms give dkim=pass.
        if (token.ends_with('=') && i + 1 < raw.size()) {
            token += raw[i + 1];
            i += 2;
        } else if (i + 1 < raw.size() && raw[i + 1].starts_with('=')) {
            token += raw[i + 1];
            i += 2;
            if (token.ends_with('=') && i < raw.size()) {
                token += raw[i];
                i += 1;
            }
        } else {
            i += 1;
        }
        out.push_back(std::move(token));
    }
    return out;
}

std::optional<AuthenticationResultsHeader> AuthenticationResultsHeader::parse(std::string_view value) {
    std::vector<std::string> pieces = segments(removingComments(value));
    if (pieces.empty()) return std::nullopt;
    AuthenticationResultsHeader header;
    const std::string_view first = text::trimWhitespace(pieces.front());
    std::size_t firstResult = 0;
    // A first segment with an equals sign is already a result, so the id stays empty and reading
    // starts at segment 0. Otherwise that segment names the server and is not read as a result.
    if (first.find('=') == std::string_view::npos) {
        std::string word;
        bool done = false;
        forEachCharacter(first, [&](std::string_view c) {
            // Returning early ignores whatever follows the first word, so "mx.google.com 1" gives
            // the id mx.google.com.
            if (done) return;
            if (!isWhiteSpace(c))
                word += c;
            else if (!word.empty())
                done = true;
        });
        header.authservID = text::lowercased(word);
        firstResult = 1;
    }
    for (std::size_t i = firstResult; i < pieces.size(); ++i)
        if (auto result = readResult(pieces[i])) header.results.push_back(std::move(*result));
    return header;
}

}  // namespace corvane

std::size_t std::hash<corvane::AuthenticationResultsHeader>::operator()(
    const corvane::AuthenticationResultsHeader& value) const noexcept {
    std::size_t seed = std::hash<std::string>{}(value.authservID);
    // Results are combined in field order, which equality of the vectors depends on as well.
    for (const auto& result : value.results)
        corvane::hashCombine(seed, std::hash<corvane::AuthResult>{}(result));
    return seed;
}
