/*
 * Checks a tag and length header and its content against the end of the data, and moves the offset
 * only once the whole element is known to fit.
 */
#include "Protocols/DERReader.h"

namespace corvane {

std::optional<DERReader::Element> DERReader::readElement(std::span<const std::uint8_t> data,
                                                         std::size_t& offset) {
    const std::size_t size = data.size();
    if (offset > size || size - offset < 2) return std::nullopt;
    const std::uint8_t tag = data[offset];
    const std::uint8_t first = data[offset + 1];
    std::size_t start = offset + 2;
    std::size_t length = first;
    if (first >= 0x80) {
        // Long form: 1 to 4 length bytes; the indefinite form (0x80) has no place in DER.
        const std::size_t count = first & 0x7F;
        if (count < 1 || count > 4) return std::nullopt;
        if (size - start < count) return std::nullopt;
        length = 0;
        // Big-endian: the bytes 0x82 0x01 0x00 give count 2 and length 256.
        for (std::size_t i = 0; i < count; ++i) length = (length << 8) | data[start + i];
        start += count;
    }
    // start is at most size here, so the subtraction cannot wrap, while start + length could.
    if (length > size - start) return std::nullopt;
    offset = start + length;
    return Element{tag, start, start + length};
}

std::optional<DERReader::Element> DERReader::next() { return readElement(bytes, offset); }

}  // namespace corvane
