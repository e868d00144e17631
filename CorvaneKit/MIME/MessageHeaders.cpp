#include "MIME/MessageHeaders.h"

#include <algorithm>
#include <cstring>

#include "MIME/Charset.h"
#include "MIME/EncodedWord.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {
namespace {

// Whole-name comparison under Unicode case folding, with the common all-ASCII case done inline.
class NameMatcher {
public:
    explicit NameMatcher(std::string_view name) : name_(name), ascii_(text::isASCII(name)) {}

    bool matches(std::string_view candidate) {
        if (ascii_) {
            // Folding turns an ASCII byte into its lower case, so an ASCII first or last byte that
            // differs from the name's settles it without reading the rest.
            const auto differs = [](char c, char n) {
                return static_cast<unsigned char>(c) < 0x80 && text::asciiLower(c) != text::asciiLower(n);
            };
            if (!candidate.empty() && !name_.empty() &&
                (differs(candidate.front(), name_.front()) || differs(candidate.back(), name_.back())))
                return false;
            if (candidate.size() == name_.size() && text::equalsIgnoringAsciiCase(name_, candidate)) return true;
            // Only a name beyond ASCII can fold to this one.
            if (candidate.empty() || name_.empty() || text::isASCII(candidate)) return false;
        }
        if (!folded_) folded_ = text::caseFolded(name_);
        return text::caseFolded(candidate) == *folded_;
    }

private:
    std::string_view name_;
    bool ascii_;
    std::optional<std::string> folded_;
};

// Splits one unfolded field text at its first ":", trimming both sides with `trim`.
template <typename Trim>
MessageHeaders::Field splitField(std::string_view line, Trim trim) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {};
    return {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))};
}

// The one header-block reader: decodes the block, splits it into lines, unfolds continuation
// lines and hands each finished field text to `makeField`; fields without a name are dropped.
template <typename MakeField>
std::vector<MessageHeaders::Field> readHeaderBlock(std::string_view bytes, MakeField makeField) {
    // The fields gather in a list each thread keeps, so that the block's own list is allocated
    // once, at its size, rather than grown field by field.
    thread_local std::vector<MessageHeaders::Field> gathered;
    std::vector<MessageHeaders::Field>& fields = gathered;
    fields.clear();
    std::string decoded;
    const std::string_view text = Charset::headerText(bytes, decoded);

    std::string folded;        // the pending field when it has continuation lines
    std::string_view pending;  // the pending field's first line
    bool hasPending = false;
    bool isFolded = false;
    auto finish = [&] {
        if (!hasPending) return;
        MessageHeaders::Field field = makeField(isFolded ? std::string_view(folded) : pending);
        if (!field.name.empty()) fields.push_back(std::move(field));
        hasPending = false;
        isFolded = false;
    };

    std::size_t start = 0;
    while (start < text.size()) {
        const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A CR before the LF belongs to the line break; then one more trailing CR goes (a block cut
        // just before its final LF, or the first CR of CR CR LF).
        if (lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line.empty()) continue;
        if (line.front() == ' ' || line.front() == '\t') {
            if (!hasPending) continue;
            if (!isFolded) {
                folded.assign(pending);
                isFolded = true;
            }
            folded.append(line);
            continue;
        }
        finish();
        pending = line;
        hasPending = true;
    }
    finish();
    std::vector<MessageHeaders::Field> result(std::make_move_iterator(fields.begin()),
                                              std::make_move_iterator(fields.end()));
    fields.clear();
    // A block of thousands of fields leaves no lasting list behind.
    if (fields.capacity() > 256) fields = {};
    return result;
}

}  // namespace

MessageHeaders::Field MessageHeaders::Field::parse(std::string_view line) {
    return splitField(line, text::trimWhitespace);
}

MessageHeaders MessageHeaders::parse(std::string_view headerBlock) {
    return MessageHeaders{readHeaderBlock(headerBlock, Field::parse)};
}

std::vector<MessageHeaders::Field> MessageHeaders::fieldsFromBytes(std::string_view bytes) {
    return readHeaderBlock(bytes, [](std::string_view line) { return splitField(line, text::trimSpacesAndTabs); });
}

std::optional<std::string> MessageHeaders::first(std::string_view name) const {
    if (const std::string* value = find(name)) return *value;
    return std::nullopt;
}

const std::string* MessageHeaders::find(std::string_view name) const {
    NameMatcher matcher(name);
    for (const auto& field : fields) {
        if (matcher.matches(field.name)) return &field.value;
    }
    return nullptr;
}

std::vector<std::string> MessageHeaders::all(std::string_view name) const {
    NameMatcher matcher(name);
    std::vector<std::string> values;
    for (const auto& field : fields) {
        if (matcher.matches(field.name)) values.push_back(field.value);
    }
    return values;
}

std::optional<std::string> MessageHeaders::decoded(std::string_view name) const {
    auto value = first(name);
    if (!value) return std::nullopt;
    return EncodedWord::decode(*value);
}

}  // namespace corvane

namespace {
inline void combineHash(std::size_t& seed, std::size_t h) {
    corvane::hashCombine(seed, h);
}
}  // namespace

std::size_t std::hash<corvane::MessageHeaders::Field>::operator()(
    const corvane::MessageHeaders::Field& field) const noexcept {
    std::size_t seed = std::hash<std::string>{}(field.name);
    combineHash(seed, std::hash<std::string>{}(field.value));
    return seed;
}

std::size_t std::hash<corvane::MessageHeaders>::operator()(
    const corvane::MessageHeaders& headers) const noexcept {
    std::size_t seed = std::hash<std::size_t>{}(headers.fields.size());
    for (const auto& field : headers.fields) {
        combineHash(seed, std::hash<std::string>{}(field.name));
        combineHash(seed, std::hash<std::string>{}(field.value));
    }
    return seed;
}
