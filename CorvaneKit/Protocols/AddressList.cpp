/*
 * Packs addresses one after another as an optional name followed by an email, and reads them back
 * by walking the bytes from a known boundary. Appending, reading and skipping must agree on that
 * field order, because nothing else marks where an address begins.
 */
#include "Protocols/AddressList.h"

#include <stdexcept>

#include "Protocols/PackedText.h"

namespace corvane {

namespace {

MailAddress readAddress(PackedText::Reader& in) {
    MailAddress address;
    if (const auto name = in.optional()) address.name = std::string(*name);
    address.email = in.text();
    return address;
}

void skipAddress(PackedText::Reader& in) {
    in.optional();
    in.text();
}

}  // namespace

MailAddress AddressList::iterator::operator*() const {
    PackedText::Reader in(bytes_.substr(at_));
    return readAddress(in);
}

// The reader starts at at_, so its position after one skipped address is that address's length,
// and adding it lands on the next one or on end().
AddressList::iterator& AddressList::iterator::operator++() {
    PackedText::Reader in(bytes_.substr(at_));
    skipAddress(in);
    at_ += in.position();
    return *this;
}

AddressList::AddressList(const std::vector<MailAddress>& addresses) {
    for (const MailAddress& address : addresses) {
        append(address.name ? std::optional<std::string_view>(*address.name) : std::nullopt, address.email);
    }
    shrinkToFit();
}

void AddressList::append(std::optional<std::string_view> name, std::string_view email) {
    PackedText::putOptional(bytes_, name);
    PackedText::putText(bytes_, email);
}

// Counts by walking the whole list, so the cost grows with its length.
std::size_t AddressList::size() const {
    std::size_t count = 0;
    for (PackedText::Reader in(bytes_); !in.atEnd(); ++count) skipAddress(in);
    return count;
}

MailAddress AddressList::at(std::size_t index) const {
    PackedText::Reader in(bytes_);
    for (; !in.atEnd(); --index) {
        if (index == 0) return readAddress(in);
        skipAddress(in);
    }
    throw std::out_of_range("AddressList::at");
}

std::vector<MailAddress> AddressList::addresses() const {
    std::vector<MailAddress> result;
    result.reserve(size());
    for (PackedText::Reader in(bytes_); !in.atEnd();) result.push_back(readAddress(in));
    return result;
}

bool operator==(const AddressList& list, const std::vector<MailAddress>& addresses) {
    PackedText::Reader in(list.bytes_);
    for (const MailAddress& address : addresses) {
        if (in.atEnd() || readAddress(in) != address) return false;
    }
    // Bytes left over mean the list is longer than the vector.
    return in.atEnd();
}

}  // namespace corvane
