#pragma once
// A list of addresses packed into one heap block (PackedText, behind PackedBytes): a header sync
// keeps an envelope and a summary per message, and five recipients as MailAddress records took
// five 72-byte records and a string or two each; packed, they take one block and 8 bytes inline.
// Reads as a sequence of MailAddress values, each built when read; converts to and from
// std::vector<MailAddress>, so it stands where such a vector did.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAddress.h"
#include "Support/Json.h"
#include "Support/PackedBytes.h"
#include "Support/PackedText.h"

namespace corvane {

class AddressList {
public:
    // One packed address: optional(name) text(email).
    struct Entry {
        using value_type = MailAddress;
        static MailAddress read(PackedText::Reader& in);
        static void skip(PackedText::Reader& in);
    };
    using iterator = PackedText::Iterator<Entry>;
    using const_iterator = iterator;
    using value_type = MailAddress;

    // Collects addresses and packs them once at the end.
    class Builder {
    public:
        // The name as given (absent when nullopt), the email as given.
        void append(std::optional<std::string_view> name, std::string_view email);
        AddressList build() const;

    private:
        std::string bytes_;
    };

    AddressList() = default;
    AddressList(const std::vector<MailAddress>& addresses);
    AddressList(std::initializer_list<MailAddress> addresses);

    // Adds an address at the end (repacks the list: for a few additions; build long lists with a
    // Builder).
    void append(std::optional<std::string_view> name, std::string_view email);
    void push_back(const MailAddress& address);
    void clear() { bytes_ = PackedBytes(); }

    bool empty() const { return bytes_.empty(); }
    std::size_t size() const;
    iterator begin() const { return iterator(bytes_.view(), 0); }
    iterator end() const { return iterator(bytes_.view(), bytes_.view().size()); }
    // The first address; the list must not be empty.
    const MailAddress front() const { return *begin(); }
    // Walks from the first address; throws std::out_of_range past the end.
    const MailAddress at(std::size_t index) const;
    const MailAddress operator[](std::size_t index) const { return at(index); }
    std::vector<MailAddress> addresses() const;
    // Calls `visit(name, email)` for each address in order, with views into the list: reading
    // without building a MailAddress each.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (PackedText::Reader in(bytes_.view()); !in.atEnd();) {
            const std::optional<std::string_view> name = in.optional();
            visit(name, in.text());
        }
    }
    explicit operator std::vector<MailAddress>() const { return addresses(); }

    friend bool operator==(const AddressList&, const AddressList&) = default;
    friend bool operator==(const AddressList& list, const std::vector<MailAddress>& addresses);

private:
    friend struct std::hash<AddressList>;
    explicit AddressList(PackedBytes bytes) : bytes_(std::move(bytes)) {}
    PackedBytes bytes_;  // per address: optional(name) text(email)
};

// An array of addresses, as std::vector<MailAddress> is written.
template <>
struct JsonCodec<AddressList> {
    static void write(const JsonWriter& out, const AddressList& value);
    static JsonResult<AddressList> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::AddressList> {
    std::size_t operator()(const corvane::AddressList& list) const noexcept {
        return std::hash<std::string_view>{}(list.bytes_.view());
    }
};
