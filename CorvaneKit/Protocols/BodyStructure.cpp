#include "Protocols/BodyStructure.h"

#include <string_view>

#include "MIME/AttachmentNames.h"
#include "MIME/EncodedWord.h"
#include "MIME/HeaderParameters.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

template <class Value>
std::optional<std::string> loweredText(const Value& value) {
    std::string scratch;
    if (const auto raw = value.textView(scratch)) return text::lowercased(*raw);
    return std::nullopt;
}

template <class Value>
std::string textOr(const Value& value, std::string_view fallback) {
    if (auto text = loweredText(value)) return std::move(*text);
    return std::string(fallback);
}

// A value written for HeaderParameters::parse between double quotes.
void appendQuoted(std::string& out, std::string_view value) {
    out += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

std::size_t combine(std::size_t seed, std::size_t value) {
    return corvane::hashCombined(seed, value);
}

std::size_t hashMap(const std::map<std::string, std::string>& map) {
    std::size_t h = map.size();
    for (const auto& [key, value] : map) {
        h = combine(h, std::hash<std::string>{}(key));
        h = combine(h, std::hash<std::string>{}(value));
    }
    return h;
}

void collectNames(const BodyStructure& structure, std::vector<std::string>& names) {
    if (names.size() >= AttachmentNames::maxNames) return;
    if (const auto* part = structure.single()) {
        if (part->isAttachment() && !part->isInline()) {
            names.push_back(AttachmentNames::safeFileName(part->filename(), part->mimeType()));
        }
        return;
    }
    for (const BodyStructure& child : structure.multipart()->parts) collectNames(child, names);
}

void collectText(const BodyStructure& structure, const std::string& section, bool topLevel,
                 BodyStructure::TextParts& found) {
    if (const auto* multipart = structure.multipart()) {
        for (std::size_t i = 0; i < multipart->parts.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            collectText(multipart->parts[i], section.empty() ? number : section + "." + number, false, found);
        }
        return;
    }
    const BodyStructure::SinglePart& part = *structure.single();
    if (part.type != "text" || part.isAttachment()) return;
    const std::string number = topLevel ? "1" : section;
    if (part.subtype == "plain" && !found.plain) found.plain = BodyStructure::Section{number, part};
    if (part.subtype == "html" && !found.html) found.html = BodyStructure::Section{number, part};
}

}  // namespace

std::string BodyStructure::SinglePart::mimeType() const { return type + "/" + subtype; }

std::optional<std::string> BodyStructure::SinglePart::charset() const {
    const auto found = params.find("charset");
    if (found == params.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> BodyStructure::SinglePart::filename() const {
    auto found = dispositionParams.find("filename");
    if (found == dispositionParams.end()) {
        found = params.find("name");
        if (found == params.end()) return std::nullopt;
    }
    return EncodedWord::decode(found->second);
}

bool BodyStructure::SinglePart::isAttachment() const {
    if (disposition == "attachment") return true;
    const bool named = filename().has_value();
    if (type == "text" && (subtype == "plain" || subtype == "html") && !named) return false;
    if (id && type == "image") return false;
    if (named) return true;
    return type != "text" && type != "multipart";
}

bool BodyStructure::SinglePart::isInline() const {
    if (!id || text::trimWhitespace(*id).empty()) return false;
    return disposition != "attachment";
}

const BodyStructure::SinglePart& BodyStructure::fallbackPart() {
    static const SinglePart part = [] {
        SinglePart p;
        p.type = "application";
        p.subtype = "octet-stream";
        p.encoding = "7bit";
        return p;
    }();
    return part;
}

namespace {

// The readers below run on IMAPValue and IMAPValueView alike.
template <class Value>
std::map<std::string, std::string> readParameters(const Value& list);

template <class Items>
std::optional<BodyStructure> readStructure(const Items& items, int depth) {
    if (items.empty()) return std::nullopt;
    if (depth >= BodyStructure::maxDepth) return BodyStructure(BodyStructure::fallbackPart());

    if (items[0].listItems()) {
        BodyStructure::Multipart multipart;
        // Room for the leading lists (the parts) only: the subtype and the extension items after
        // them would leave a body structure's worth of unused room per item.
        std::size_t lists = 1;
        while (lists < items.size() && items[lists].listItems()) ++lists;
        multipart.parts.reserve(lists);
        std::size_t i = 0;
        for (; i < items.size(); ++i) {
            const auto children = items[i].listItems();
            if (!children) break;
            if (auto child = readStructure(*children, depth + 1)) multipart.parts.push_back(std::move(*child));
        }
        if (i < items.size()) {
            multipart.subtype = textOr(items[i], "mixed");
            if (i + 1 < items.size()) multipart.params = readParameters(items[i + 1]);
        } else {
            multipart.subtype = "mixed";
        }
        return BodyStructure(std::move(multipart));
    }

    if (items.size() < 7) return std::nullopt;
    BodyStructure::SinglePart part;
    part.type = textOr(items[0], "text");
    part.subtype = textOr(items[1], "plain");
    part.params = readParameters(items[2]);
    part.id = items[3].stringValue();
    part.encoding = textOr(items[5], "7bit");
    std::string scratch;
    if (const auto size = items[6].textView(scratch)) part.size = IMAPValue::readInt64(*size).value_or(0);

    std::size_t dispositionAt = 8;
    if (part.type == "text") {
        dispositionAt = 9;
    } else if (part.type == "message" && part.subtype == "rfc822") {
        dispositionAt = 11;
    }
    if (dispositionAt < items.size()) {
        const auto disposition = items[dispositionAt].listItems();
        if (disposition && !disposition->empty()) {
            part.disposition = loweredText((*disposition)[0]);
            if (disposition->size() > 1) part.dispositionParams = readParameters((*disposition)[1]);
        }
    }
    return BodyStructure(std::move(part));
}

template <class Value>
std::map<std::string, std::string> readParameters(const Value& list) {
    std::map<std::string, std::string> result;
    const auto items = list.listItems();
    if (!items || items->size() < 2) return result;
    bool extended = false;
    for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
        auto name = loweredText((*items)[i]);
        auto value = (*items)[i + 1].stringValue();
        if (!name || !value) continue;
        if (name->find('*') != std::string::npos) extended = true;
        result.insert_or_assign(std::move(*name), std::move(*value));
    }
    if (!extended) return result;

    // RFC 2231 continuations and charset-tagged values: let the header parameter reader join and
    // decode them, as it does for the same parameters in a header.
    std::string header = "x/x";
    for (const auto& [name, value] : result) {
        header += "; ";
        header += name;
        header += '=';
        appendQuoted(header, value);
    }
    HeaderParameters parsed = HeaderParameters::parse(header);
    return {std::make_move_iterator(parsed.params.begin()), std::make_move_iterator(parsed.params.end())};
}

}  // namespace

std::optional<BodyStructure> BodyStructure::parse(const std::vector<IMAPValue>& items, int depth) {
    return readStructure(items, depth);
}

std::optional<BodyStructure> BodyStructure::parse(const IMAPValueView::List& items, int depth) {
    return readStructure(items, depth);
}

std::map<std::string, std::string> BodyStructure::parameters(const IMAPValue& list) {
    return readParameters(list);
}

std::map<std::string, std::string> BodyStructure::parameters(const IMAPValueView& list) {
    return readParameters(list);
}

bool BodyStructure::hasAttachment() const {
    if (const auto* part = single()) return part->isAttachment();
    for (const BodyStructure& child : multipart()->parts) {
        if (child.hasAttachment()) return true;
    }
    return false;
}

std::vector<std::string> BodyStructure::attachmentNames() const {
    std::vector<std::string> names;
    collectNames(*this, names);
    return names;
}

BodyStructure::TextParts BodyStructure::textParts() const {
    TextParts found;
    collectText(*this, "", true, found);
    return found;
}

std::optional<BodyStructure::Section> BodyStructure::preferredTextPart() const {
    TextParts found = textParts();
    if (found.plain) return std::move(found.plain);
    return std::move(found.html);
}

}  // namespace corvane

std::size_t std::hash<corvane::BodyStructure::SinglePart>::operator()(
    const corvane::BodyStructure::SinglePart& p) const noexcept {
    const std::hash<std::string> text;
    std::size_t h = text(p.type);
    h = corvane::combine(h, text(p.subtype));
    h = corvane::combine(h, corvane::hashMap(p.params));
    h = corvane::combine(h, p.id ? text(*p.id) + 1 : 0);
    h = corvane::combine(h, text(p.encoding));
    h = corvane::combine(h, std::hash<std::int64_t>{}(p.size));
    h = corvane::combine(h, p.disposition ? text(*p.disposition) + 1 : 0);
    h = corvane::combine(h, corvane::hashMap(p.dispositionParams));
    return h;
}

std::size_t std::hash<corvane::BodyStructure>::operator()(const corvane::BodyStructure& s) const noexcept {
    if (const auto* part = s.single()) return std::hash<corvane::BodyStructure::SinglePart>{}(*part);
    const auto& multipart = *s.multipart();
    std::size_t h = corvane::combine(0x6d70, std::hash<std::string>{}(multipart.subtype));
    for (const auto& child : multipart.parts) h = corvane::combine(h, (*this)(child));
    return corvane::combine(h, corvane::hashMap(multipart.params));
}
