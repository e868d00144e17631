/*
 * Keeps mail addresses as one run of bytes and reads them back one at a time. Each address is an
 * optional name followed by an email, and the helpers that write, read and skip one must agree on
 * that order. No count is stored, so size, lookup and comparison walk from the start until the
 * reader is at its end. Changes are made in a plain string, which then replaces the packed bytes.
 */
#include "MIME/AddressList.h"

#include <stdexcept>

#include "Support/PackedText.h"

namespace corvane {

namespace {

MailAddress readPackedAddress(PackedText::Reader& in) {
    MailAddress address;
    // An absent name stays unset, so it remains distinct from a name that is present but empty.
    if (const auto name = in.optional()) address.name = std::string(*name);
    address.email = in.text();
    return address;
}

// Both fields must be consumed though their values are dropped; otherwise the next read would take
// this email for a name.
void skipPackedAddress(PackedText::Reader& in) {
    in.optional();
    in.text();
}

void putPackedAddress(std::string& out, std::optional<std::string_view> name, std::string_view email) {
    PackedText::putOptional(out, name);
    PackedText::putText(out, email);
}

// The view points into the address's own name, so it must be used while that address is alive and
// unchanged.
std::optional<std::string_view> nameOf(const MailAddress& address) {
    return address.name ? std::optional<std::string_view>(*address.name) : std::nullopt;
}

template <class Addresses>
std::string packedAddresses(const Addresses& addresses) {
    std::string bytes;
    for (const MailAddress& address : addresses) putPackedAddress(bytes, nameOf(address), address.email);
    return bytes;
}

}  // namespace

MailAddress AddressList::Entry::read(PackedText::Reader& in) { return readPackedAddress(in); }

void AddressList::Entry::skip(PackedText::Reader& in) { skipPackedAddress(in); }

void AddressList::Builder::append(std::optional<std::string_view> name, std::string_view email) {
    putPackedAddress(bytes_, name, email);
}

// The collected bytes stay in the builder, so more addresses can be appended and a longer list
// built later.
AddressList AddressList::Builder::build() const { return AddressList(PackedBytes(bytes_)); }

AddressList::AddressList(const std::vector<MailAddress>& addresses) : bytes_(packedAddresses(addresses)) {}

AddressList::AddressList(std::initializer_list<MailAddress> addresses) : bytes_(packedAddresses(addresses)) {}

void AddressList::append(std::optional<std::string_view> name, std::string_view email) {
    // Works on a copy and replaces bytes_ last, so the name and email may themselves be views into
    // this list.
    std::string bytes(bytes_.view());
    putPackedAddress(bytes, name, email);
    bytes_ = PackedBytes(bytes);
}

void AddressList::push_back(const MailAddress& address) { append(nameOf(address), address.email); }

std::size_t AddressList::size() const {
    std::size_t count = 0;
    for (PackedText::Reader in(bytes_.view()); !in.atEnd(); ++count) skipPackedAddress(in);
    return count;
}

const MailAddress AddressList::at(std::size_t index) const {
    PackedText::Reader in(bytes_.view());
    // The index counts down to the wanted address: for 2, two are skipped and the third is read.
    // It is tested for zero before each decrement, so it can't wrap. An index equal to the size
    // reaches the end and throws.
    for (; !in.atEnd(); --index) {
        if (index == 0) return readPackedAddress(in);
        skipPackedAddress(in);
    }
    throw std::out_of_range("AddressList::at");
}

std::vector<MailAddress> AddressList::addresses() const {
    std::vector<MailAddress> result;
    result.reserve(size());
    for (PackedText::Reader in(bytes_.view()); !in.atEnd();) result.push_back(readPackedAddress(in));
    return result;
}

bool operator==(const AddressList& list, const std::vector<MailAddress>& addresses) {
    PackedText::Reader in(list.bytes_.view());
    for (const MailAddress& address : addresses) {
        // A list that is too short stops here before reading past its end; one with addresses left
        // over is caught by the final atEnd().
        if (in.atEnd() || readPackedAddress(in) != address) return false;
    }
    return in.atEnd();
}

void JsonCodec<AddressList>::write(const JsonWriter& out, const AddressList& value) {
    JsonArrayWriter array = out.array();
    for (const MailAddress& address : value) array.add(address);
}

JsonResult<AddressList> JsonCodec<AddressList>::read(const JsonReader& in) {
    auto addresses = in.read<std::vector<MailAddress>>();
    // One failed address fails the whole array; no partial list is returned.
    if (!addresses) return std::unexpected(std::move(addresses.error()));
    return AddressList(*addresses);
}

}  // namespace corvane
