/*
 * Keeps a list of strings as one packed run of bytes rather than as separate string objects. Both
 * constructors pack their texts in order through the same helper, and the accessors here decode
 * from the front again, so size, last element and indexed access each take a walk over the list.
 * JSON reading and writing go through an ordinary array of strings.
 */
#include "Support/TextList.h"

#include <stdexcept>

#include "Support/HashCombine.h"
#include "Support/PackedText.h"

namespace corvane {

namespace {

template <class Texts>
PackedBytes packedTexts(const Texts& texts) {
    std::string bytes;
    std::size_t total = 0;
    // The 2 extra bytes per text only size the reservation: "ab" and "c" reserve 4 + 3 = 7.
    for (const auto& text : texts) total += std::string_view(text).size() + 2;
    bytes.reserve(total);
    for (const auto& text : texts) PackedText::putText(bytes, text);
    return PackedBytes(bytes);
}

}  // namespace

TextList::TextList(const std::vector<std::string>& texts) : bytes_(packedTexts(texts)) {}

TextList::TextList(std::initializer_list<std::string_view> texts) : bytes_(packedTexts(texts)) {}

std::size_t TextList::size() const {
    std::size_t count = 0;
    for (PackedText::Reader in(bytes_.view()); !in.atEnd(); ++count) in.text();
    return count;
}

// An empty list gives an empty view, just as a list whose last text is empty does.
const std::string_view TextList::back() const {
    std::string_view last;
    for (PackedText::Reader in(bytes_.view()); !in.atEnd();) last = in.text();
    return last;
}

const std::string_view TextList::at(std::size_t index) const {
    PackedText::Reader in(bytes_.view());
    // Index 2 passes over two texts, counting down to 0, and returns the third; running out first
    // ends in the throw.
    for (; !in.atEnd(); --index) {
        const std::string_view text = in.text();
        if (index == 0) return text;
    }
    throw std::out_of_range("TextList::at");
}

std::vector<std::string> TextList::vector() const {
    std::vector<std::string> texts;
    // Counting is a walk of its own, so the list is decoded twice here.
    texts.reserve(size());
    for (const std::string_view text : *this) texts.emplace_back(text);
    return texts;
}

bool operator==(const TextList& list, const std::vector<std::string>& texts) {
    PackedText::Reader in(list.bytes_.view());
    for (const std::string& text : texts) {
        if (in.atEnd() || in.text() != text) return false;
    }
    // Texts left over in the list mean it is longer than the vector, hence unequal.
    return in.atEnd();
}

void JsonCodec<TextList>::write(const JsonWriter& out, const TextList& value) {
    JsonArrayWriter array = out.array();
    for (const std::string_view text : value) array.append().string(text);
}

JsonResult<TextList> JsonCodec<TextList>::read(const JsonReader& in) {
    auto texts = in.read<std::vector<std::string>>();
    if (!texts) return std::unexpected(std::move(texts.error()));
    return TextList(*texts);
}

}  // namespace corvane

std::size_t std::hash<corvane::TextList>::operator()(const corvane::TextList& list) const noexcept {
    // The same value as hashing each text of the list in turn, after the count.
    std::size_t seed = list.size();
    for (const std::string_view text : list) corvane::hashCombine(seed, std::hash<std::string_view>{}(text));
    return seed;
}
