/*
 * Walks a raw DNS message with bounds checks and rebuilds MX or SRV record data with its names
 * written out in full. `recordData` steps over the questions, then goes through the answers, using
 * `expandName` both to find where each name ends and to expand the name inside a matching record.
 * `mxRecords` and `srvRecords` pass the rebuilt bytes to the record parsers and keep what those
 * accept.
 */
#include "Platform/DNSAnswer.h"

namespace corvane::DNSAnswer {

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::uint16_t kClassIN = 1;

// Doesn't check bounds: the caller must know that `offset + 1` is inside the data. Bytes 0x81 0x80
// give 0x8180.
std::uint16_t be16(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}

// The bytes before the name in each record type's data.
std::optional<std::size_t> namePosition(std::uint16_t type) {
    // An MX name follows a 2-byte preference; an SRV name follows priority, weight and port, 2
    // bytes each. Other types give nothing, which makes `recordData` return empty.
    switch (type) {
        case typeMX:
            return 2;
        case typeSRV:
            return 6;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Take a name at 40 made of the label "www" and the pointer C0 0C, with "example.com" at 12. The
// label is copied and `pos` becomes 44; the pointer sets `next` to 46 and moves `pos` to 12. The
// result is 17 bytes, and the caller reads on at 46.
std::optional<ExpandedName> expandName(std::span<const std::uint8_t> message, std::size_t offset) {
    ExpandedName name;
    std::optional<std::size_t> next;
    // Each pointer must lead before the start of the piece that holds it, so the walk ends.
    std::size_t lowest = offset;
    std::size_t pos = offset;
    while (true) {
        if (pos >= message.size()) return std::nullopt;
        const std::uint8_t length = message[pos];
        if ((length & 0xC0) == 0xC0) {
            if (pos + 1 >= message.size()) return std::nullopt;
            const std::size_t target = static_cast<std::size_t>(((length & 0x3F) << 8) | message[pos + 1]);
            // Only the first pointer counts: the name ends there in the message, however many
            // jumps follow.
            if (!next) next = pos + 2;
            if (target >= lowest) return std::nullopt;
            lowest = target;
            pos = target;
            continue;
        }
        if ((length & 0xC0) != 0) return std::nullopt;  // the reserved label types
        if (length == 0) {
            name.wire.push_back(0);
            if (name.wire.size() > kMaxNameBytes) return std::nullopt;
            name.next = next.value_or(pos + 1);
            return name;
        }
        // The length byte is copied along with its label, so `wire` stays in wire format.
        if (pos + 1 + length > message.size()) return std::nullopt;
        name.wire.insert(name.wire.end(), message.begin() + static_cast<std::ptrdiff_t>(pos),
                         message.begin() + static_cast<std::ptrdiff_t>(pos + 1 + length));
        // The 1 keeps room for the closing zero byte, which counts towards the 255.
        if (name.wire.size() + 1 > kMaxNameBytes) return std::nullopt;
        pos += 1 + length;
    }
}

// A damaged question makes the result empty, since the answers can't be found without it. A
// damaged answer ends the walk but keeps the records already read.
std::vector<std::vector<std::uint8_t>> recordData(std::span<const std::uint8_t> message, std::uint16_t type) {
    const auto prefix = namePosition(type);
    if (!prefix || message.size() < kHeaderSize) return {};
    const std::uint16_t flags = be16(message, 2);
    // A response (QR set) with no error.
    if ((flags & 0x8000) == 0 || (flags & 0x000F) != 0) return {};
    const std::uint16_t questions = be16(message, 4);
    const std::uint16_t answers = be16(message, 6);

    std::size_t pos = kHeaderSize;
    for (std::uint16_t i = 0; i < questions; ++i) {
        const auto name = expandName(message, pos);
        // The 4 bytes are the question's type and class.
        if (!name || name->next + 4 > message.size()) return {};
        pos = name->next + 4;
    }
    std::vector<std::vector<std::uint8_t>> records;
    for (std::uint16_t i = 0; i < answers; ++i) {
        const auto owner = expandName(message, pos);
        // The 10 bytes are type, class, a 4-byte time to live and the data length, which is why
        // the length is read at offset 8.
        if (!owner || owner->next + 10 > message.size()) break;
        const std::size_t fields = owner->next;
        const std::uint16_t recordType = be16(message, fields);
        const std::uint16_t recordClass = be16(message, fields + 2);
        const std::size_t dataLength = be16(message, fields + 8);
        const std::size_t dataStart = fields + 10;
        const std::size_t dataEnd = dataStart + dataLength;
        if (dataEnd > message.size()) break;
        // Moved on before the checks below, so that each `continue` lands on the next record.
        // Answers of another type, such as a CNAME ahead of the wanted records, are passed over
        // this way.
        pos = dataEnd;
        if (recordType != type || recordClass != kClassIN || dataLength <= *prefix) continue;
        // Expanded against the whole message, because pointers count from its start and not from
        // the record's data.
        const auto target = expandName(message, dataStart + *prefix);
        // The name must end inside this record's data, wherever its pointers lead.
        if (!target || target->next > dataEnd) continue;
        // MX data 00 0A C0 0C, pointing at "example.com", becomes 00 0A and the 13 bytes of the
        // full name.
        std::vector<std::uint8_t> data(message.begin() + static_cast<std::ptrdiff_t>(dataStart),
                                       message.begin() + static_cast<std::ptrdiff_t>(dataStart + *prefix));
        data.insert(data.end(), target->wire.begin(), target->wire.end());
        records.push_back(std::move(data));
    }
    return records;
}

std::vector<MXRecords::MXRecord> mxRecords(std::span<const std::uint8_t> message) {
    std::vector<MXRecords::MXRecord> records;
    for (const auto& data : recordData(message, typeMX))
        if (auto record = MXRecords::parseMX(data)) records.push_back(std::move(*record));
    return records;
}

std::vector<SRVRecord> srvRecords(std::span<const std::uint8_t> message) {
    std::vector<SRVRecord> records;
    for (const auto& data : recordData(message, typeSRV))
        if (auto record = SRVRecord::parse(data)) records.push_back(std::move(*record));
    return records;
}

}  // namespace corvane::DNSAnswer
