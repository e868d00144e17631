/*
 * Turns a parsed IMAP body structure list into one packed byte string and answers questions about
 * a message's parts from those bytes. Parsing goes through writeStructure for owned values and
 * views alike, and trees built from SinglePart or Multipart values use the same putPart and
 * putParameters, so both routes give the same form. The queries walk the bytes with eachPart and
 * see each leaf as a StoredPart, whose views point into the stored string. Fields are told apart
 * by position alone, so writers and readers must keep the same order.
 */
#include "Protocols/BodyStructure.h"

#include <string_view>

#include "MIME/AttachmentNames.h"
#include "MIME/EncodedWord.h"
#include "MIME/HeaderParameters.h"
#include "Support/HashCombine.h"
#include "Support/PackedText.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Returns an owned copy, so nothing handed back points into scratch. In parsed structures the
// type, subtype, encoding, disposition and parameter names pass through here, which lets the rules
// below compare them with lowercase literals directly. Ids and parameter values keep their case.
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
        // Without the backslash a quote in the value would end the quoted string early: a"b is
        // written as "a\"b".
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

// The stored form of a structure (PackedText), depth first:
//   part       = 'S' text(type) text(subtype) text(encoding) number(size) optional(id)
//                optional(disposition) parameters parameters(disposition's)
//   multipart  = 'M' (part | multipart)... 'E' text(subtype) parameters
//   parameters = count (text(name) text(value))..., in name order
// The form of a tree is unique, so equal trees store equal bytes.
constexpr char singleTag = 'S';
constexpr char multipartTag = 'M';
// A child begins with 'S' or 'M', so one peeked byte at a child boundary tells whether another
// child follows or the list has ended.
constexpr char endTag = 'E';

using PackedText::putLength;
using PackedText::putText;
using PackedText::Reader;

// The map iterates in name order, so the bytes do not depend on the order in which the parameters
// were received.
void putParameters(std::string& out, const std::map<std::string, std::string>& parameters) {
    putLength(out, parameters.size());
    for (const auto& [name, value] : parameters) {
        putText(out, name);
        putText(out, value);
    }
}

// StoredPart::read takes the fields in exactly this order after the tag; the two must change
// together.
void putPart(std::string& out, const BodyStructure::SinglePart& part) {
    out += singleTag;
    putText(out, part.type);
    putText(out, part.subtype);
    putText(out, part.encoding);
    PackedText::putNumber(out, part.size);
    PackedText::putOptional(out, part.id);
    PackedText::putOptional(out, part.disposition);
    putParameters(out, part.params);
    putParameters(out, part.dispositionParams);
}

// A parameter list's stored bytes, passed over.
std::string_view skipParameters(Reader& in) {
    const std::size_t start = in.position();
    for (std::uint64_t count = in.length(); count > 0; --count) {
        in.text();
        in.text();
    }
    // The range includes the count at its front, so StoredParameters can start a Reader of its own
    // on it.
    return in.since(start);
}

// A stored parameter list, searched where it lies.
struct StoredParameters {
    std::string_view bytes;

    // Searches linearly from the count onwards. The view returned points into the stored bytes and
    // is valid only as long as they are.
    std::optional<std::string_view> find(std::string_view name) const {
        Reader in(bytes);
        for (std::uint64_t count = in.length(); count > 0; --count) {
            const std::string_view key = in.text();
            // Read before the names are compared, so that a mismatch leaves the reader at the next
            // name.
            const std::string_view value = in.text();
            if (key == name) return value;
        }
        return std::nullopt;
    }
    std::map<std::string, std::string> map() const {
        std::map<std::string, std::string> result;
        Reader in(bytes);
        for (std::uint64_t count = in.length(); count > 0; --count) {
            // Read in a statement of its own, because two reads among the arguments of one call
            // would have no fixed order. The names are stored sorted, so the end is the right hint
            // for each insertion.
            const std::string_view key = in.text();
            result.emplace_hint(result.end(), std::string(key), std::string(in.text()));
        }
        return result;
    }
};

// This overload and the next let the rule templates take either kind of part. The temporary string
// serves only the lookup; the view returned refers to the value inside the map.
std::optional<std::string_view> parameter(const std::map<std::string, std::string>& parameters, std::string_view name) {
    const auto found = parameters.find(std::string(name));
    if (found == parameters.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string_view> parameter(const StoredParameters& parameters, std::string_view name) {
    return parameters.find(name);
}

// A stored single part, read without copies; the same fields as SinglePart.
struct StoredPart {
    std::string_view type;
    std::string_view subtype;
    std::string_view encoding;
    std::int64_t size = 0;
    std::optional<std::string_view> id;
    std::optional<std::string_view> disposition;
    StoredParameters params;
    StoredParameters dispositionParams;

    // After the tag.
    static StoredPart read(Reader& in) {
        StoredPart part;
        part.type = in.text();
        part.subtype = in.text();
        part.encoding = in.text();
        part.size = in.number();
        part.id = in.optional();
        part.disposition = in.optional();
        part.params.bytes = skipParameters(in);
        part.dispositionParams.bytes = skipParameters(in);
        return part;
    }

    // Copies every field, so the result can outlive the stored bytes that the views point into.
    BodyStructure::SinglePart value() const {
        BodyStructure::SinglePart part;
        part.type = type;
        part.subtype = subtype;
        part.params = params.map();
        if (id) part.id = std::string(*id);
        part.encoding = encoding;
        part.size = size;
        if (disposition) part.disposition = std::string(*disposition);
        part.dispositionParams = dispositionParams.map();
        return part;
    }
};

// The rules below read a SinglePart and a StoredPart alike.
template <class Part>
std::optional<std::string_view> fileNameParameter(const Part& part) {
    // A filename given with the disposition wins over the name parameter of the content type.
    if (const auto name = parameter(part.dispositionParams, "filename")) return name;
    return parameter(part.params, "name");
}

template <class Part>
std::optional<std::string> decodedFileName(const Part& part) {
    const auto name = fileNameParameter(part);
    if (!name) return std::nullopt;
    return EncodedWord::decode(*name);
}

// The tests run in order and the first that applies decides. An image/png with an id, the name
// logo.png and the disposition inline is no attachment, because the id is tested before the name;
// without the id its name makes it one. An unnamed text/calendar reaches the last line and is
// none, while an unnamed application/pdf is one.
template <class Part>
bool isAttachmentPart(const Part& part) {
    if (part.disposition == "attachment") return true;
    const bool named = fileNameParameter(part).has_value();
    if (part.type == "text" && (part.subtype == "plain" || part.subtype == "html") && !named) return false;
    if (part.id && part.type == "image") return false;
    if (named) return true;
    return part.type != "text" && part.type != "multipart";
}

template <class Part>
bool isInlinePart(const Part& part) {
    // An id of nothing but whitespace counts as no id. A missing disposition passes the test
    // below, since an empty optional differs from any text.
    if (!part.id || text::trimWhitespace(*part.id).empty()) return false;
    return part.disposition != "attachment";
}

// Calls `each(part, section)` for the single parts in depth-first order (section: the IMAP
// section number, "1" for a single part at the top) until it returns false; returns false then.
template <class Each>
bool eachPart(Reader& in, std::string& section, bool top, Each& each) {
    if (in.byte() == singleTag) {
        const StoredPart part = StoredPart::read(in);
        // The section view points into a string that the walk goes on changing, so a callback that
        // keeps it must copy it.
        return each(part, top ? std::string_view("1") : std::string_view(section));
    }
    const std::size_t base = section.size();
    for (std::size_t number = 1; in.peek() != endTag; ++number) {
        // Cuts off what the previous child added. For a second child that is itself a multipart,
        // section is "2" and base is 1: its children become "2.1" and then, cut back to "2",
        // "2.2".
        section.resize(base);
        if (base > 0) section += '.';
        section += std::to_string(number);
        // A stop leaves the reader and section midway; the overload below owns both and discards
        // them.
        if (!eachPart(in, section, false, each)) return false;
    }
    section.resize(base);
    // Passes the end tag, subtype and parameters, so that an enclosing multipart's loop finds its
    // own next child or end tag.
    in.byte();
    in.text();
    skipParameters(in);
    return true;
}

template <class Each>
void eachPart(std::string_view stored, Each each) {
    Reader in(stored);
    std::string section;
    eachPart(in, section, true, each);
}

// Passes over one part or multipart.
void skip(Reader& in) {
    if (in.byte() == singleTag) {
        StoredPart::read(in);
        return;
    }
    while (in.peek() != endTag) skip(in);
    in.byte();
    in.text();
    skipParameters(in);
}

}  // namespace

std::string BodyStructure::SinglePart::mimeType() const { return type + "/" + subtype; }

std::optional<std::string> BodyStructure::SinglePart::charset() const {
    const auto found = params.find("charset");
    if (found == params.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> BodyStructure::SinglePart::filename() const { return decodedFileName(*this); }

bool BodyStructure::SinglePart::isAttachment() const { return isAttachmentPart(*this); }

bool BodyStructure::SinglePart::isInline() const { return isInlinePart(*this); }

const BodyStructure::SinglePart& BodyStructure::fallbackPart() {
    // Built once on first use and kept for the rest of the program, so the reference returned
    // stays valid.
    static const SinglePart part = [] {
        SinglePart p;
        p.type = "application";
        p.subtype = "octet-stream";
        p.encoding = "7bit";
        return p;
    }();
    return part;
}

BodyStructure::BodyStructure(const SinglePart& part) {
    std::string stored;
    putPart(stored, part);
    stored_ = PackedBytes(stored);
}

BodyStructure::BodyStructure(const Multipart& multipart) {
    std::string stored(1, multipartTag);
    // Each child's bytes go in whole. A child's own form shows where it ends, so no length or
    // count is stored.
    for (const BodyStructure& part : multipart.parts) stored += part.stored_.view();
    stored += endTag;
    putText(stored, multipart.subtype);
    putParameters(stored, multipart.params);
    stored_ = PackedBytes(stored);
}

BodyStructure::Case BodyStructure::value() const {
    const std::string_view stored = stored_.view();
    Reader in(stored);
    if (in.byte() == singleTag) return StoredPart::read(in).value();
    Multipart multipart;
    while (in.peek() != endTag) {
        // Unpacks one level only: the child's byte range is cut out and becomes a structure of its
        // own, which its own value() unpacks when asked.
        const std::size_t start = in.position();
        skip(in);
        multipart.parts.push_back(BodyStructure(stored.substr(start, in.position() - start)));
    }
    in.byte();
    multipart.subtype = in.text();
    multipart.params = StoredParameters{skipParameters(in)}.map();
    return multipart;
}

std::optional<BodyStructure::SinglePart> BodyStructure::single() const {
    // Calling front() needs at least one byte; both constructors above begin with a tag.
    if (stored_.view().front() != singleTag) return std::nullopt;
    return std::get<SinglePart>(value());
}

std::optional<BodyStructure::Multipart> BodyStructure::multipart() const {
    if (stored_.view().front() != multipartTag) return std::nullopt;
    return std::get<Multipart>(value());
}

namespace {

template <class Value>
std::map<std::string, std::string> readParameters(const Value& list);

// Writes the structure of `items` in the stored form; writes nothing and returns false for a list
// that holds none.
template <class Items>
bool writeStructure(std::string& out, const Items& items, int depth) {
    if (items.empty()) return false;
    // Bounds the recursion here and, for parsed input, that of the later walks. A list at the
    // limit becomes one application/octet-stream part, so its siblings keep their section numbers.
    if (depth >= BodyStructure::maxDepth) {
        putPart(out, BodyStructure::fallbackPart());
        return true;
    }

    // A single part starts with its type as text, so a list in first place means a multipart.
    if (items[0].listItems()) {
        out += multipartTag;
        std::size_t i = 0;
        for (; i < items.size(); ++i) {
            const auto children = items[i].listItems();
            if (!children) break;
            writeStructure(out, *children, depth + 1);
        }
        out += endTag;
        // The loop stopped at the first item that is no list, which is the subtype. For two child
        // lists, "ALTERNATIVE" and ("BOUNDARY" "b"), i is 2: the subtype is stored as
        // "alternative" and the parameters come from item 3.
        if (i < items.size()) {
            putText(out, textOr(items[i], "mixed"));
            putParameters(out, i + 1 < items.size() ? readParameters(items[i + 1]) : std::map<std::string, std::string>());
        } else {
            putText(out, "mixed");
            // The same bytes putParameters writes for an empty map, which keeps the stored form
            // unique.
            putLength(out, 0);
        }
        return true;
    }

    // Items 0 to 6 are read by position below, so a shorter list is refused before any byte is
    // written.
    if (items.size() < 7) return false;
    BodyStructure::SinglePart part;
    part.type = textOr(items[0], "text");
    part.subtype = textOr(items[1], "plain");
    part.params = readParameters(items[2]);
    part.id = items[3].stringValue();
    part.encoding = textOr(items[5], "7bit");
    std::string scratch;
    // A size that does not read as a number becomes 0.
    if (const auto size = items[6].textView(scratch)) part.size = IMAPValue::readInt64(*size).value_or(0);

    // The disposition follows the seven common fields and the MD5 field at 7. A text part has a
    // line count before the MD5, which moves it to 9; a message/rfc822 has an envelope, a body and
    // a line count there, which moves it to 11.
    std::size_t dispositionAt = 8;
    if (part.type == "text") {
        dispositionAt = 9;
    } else if (part.type == "message" && part.subtype == "rfc822") {
        dispositionAt = 11;
    }
    if (dispositionAt < items.size()) {
        const auto disposition = items[dispositionAt].listItems();
        if (disposition && !disposition->empty()) {
            // The item has the shape ("attachment" ("filename" "a.pdf")): the kind first, then an
            // optional parameter list.
            part.disposition = loweredText((*disposition)[0]);
            if (disposition->size() > 1) part.dispositionParams = readParameters((*disposition)[1]);
        }
    }
    putPart(out, part);
    return true;
}

// The stored form of a structure; the structure keeps an exact copy of it.
template <class Items>
std::optional<std::string> readStructure(const Items& items, int depth) {
    std::string stored;
    stored.reserve(256);
    if (!writeStructure(stored, items, depth)) return std::nullopt;
    return stored;
}

template <class Value>
std::map<std::string, std::string> readParameters(const Value& list) {
    std::map<std::string, std::string> result;
    const auto items = list.listItems();
    if (!items || items->size() < 2) return result;
    bool extended = false;
    // Steps by pairs and ignores a name left without a value: with 5 items it reads 0 and 1, then
    // 2 and 3, and stops at i = 4.
    for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
        auto name = loweredText((*items)[i]);
        auto value = (*items)[i + 1].stringValue();
        if (!name || !value) continue;
        if (name->find('*') != std::string::npos) extended = true;
        // When a name occurs twice, the later value replaces the earlier one.
        result.insert_or_assign(std::move(*name), std::move(*value));
    }
    if (!extended) return result;

    // RFC 2231 continuations and charset-tagged values: let the header parameter reader join and
    // decode them, as it does for the same parameters in a header.
    std::string header = "x/x";
    // The x/x only fills the place of a header's main value; just the parameters are taken from
    // the result. With filename*0 = ab and filename*1 = c the text becomes x/x; filename*0="ab";
    // filename*1="c".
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
    const auto stored = readStructure(items, depth);
    if (!stored) return std::nullopt;
    return BodyStructure(*stored);
}

std::optional<BodyStructure> BodyStructure::parse(const IMAPValueView::List& items, int depth) {
    const auto stored = readStructure(items, depth);
    if (!stored) return std::nullopt;
    return BodyStructure(*stored);
}

std::map<std::string, std::string> BodyStructure::parameters(const IMAPValue& list) {
    return readParameters(list);
}

std::map<std::string, std::string> BodyStructure::parameters(const IMAPValueView& list) {
    return readParameters(list);
}

bool BodyStructure::hasAttachment() const {
    bool found = false;
    eachPart(stored_.view(), [&found](const StoredPart& part, std::string_view) {
        found = isAttachmentPart(part);
        // Returning false ends the walk at the first attachment.
        return !found;
    });
    return found;
}

std::vector<std::string> BodyStructure::attachmentNames() const {
    std::vector<std::string> names;
    eachPart(stored_.view(), [&names](const StoredPart& part, std::string_view) {
        // Tested before each part, so the walk ends once the limit is reached, however many parts
        // remain.
        if (names.size() >= AttachmentNames::maxNames) return false;
        // A part with an id and no attachment disposition counts as inline and gets no name here,
        // even where isAttachmentPart holds.
        if (isAttachmentPart(part) && !isInlinePart(part)) {
            std::string mimeType;
            mimeType.reserve(part.type.size() + 1 + part.subtype.size());
            mimeType.append(part.type).append(1, '/').append(part.subtype);
            names.push_back(AttachmentNames::safeFileName(decodedFileName(part), mimeType));
        }
        return true;
    });
    return names;
}

BodyStructure::TextParts BodyStructure::textParts() const {
    TextParts found;
    eachPart(stored_.view(), [&found](const StoredPart& part, std::string_view section) {
        if (part.type != "text" || isAttachmentPart(part)) return true;
        // Only the first part of each kind in depth-first order is kept. The section and the part
        // are copied, as the result outlives the walk.
        if (part.subtype == "plain" && !found.plain) found.plain = Section{std::string(section), part.value()};
        if (part.subtype == "html" && !found.html) found.html = Section{std::string(section), part.value()};
        return !found.plain || !found.html;
    });
    return found;
}

std::optional<BodyStructure::Section> BodyStructure::preferredTextPart() const {
    TextParts found = textParts();
    // Plain text is preferred; without it the result is the HTML part, or empty when there is
    // neither.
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
    // A present id adds 1 to its hash and a missing one gives 0, so the empty optional has a value
    // of its own to feed in; the disposition is treated the same way.
    h = corvane::combine(h, p.id ? text(*p.id) + 1 : 0);
    h = corvane::combine(h, text(p.encoding));
    h = corvane::combine(h, std::hash<std::int64_t>{}(p.size));
    h = corvane::combine(h, p.disposition ? text(*p.disposition) + 1 : 0);
    h = corvane::combine(h, corvane::hashMap(p.dispositionParams));
    return h;
}

// Equal trees store equal bytes, so hashing the bytes gives equal structures equal hashes without
// unpacking them.
std::size_t std::hash<corvane::BodyStructure>::operator()(const corvane::BodyStructure& s) const noexcept {
    return std::hash<std::string_view>{}(s.stored_.view());
}
