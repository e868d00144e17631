#pragma once
// The addresses of one envelope field, packed into one string (PackedText): a header sync keeps
// an envelope per message, and five recipients as MailAddress records took five 72-byte records
// and a string or two each. Reads as a sequence of MailAddress values, each built when read.
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAddress.h"

namespace corvane {

class AddressList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = MailAddress;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = MailAddress;

        iterator() = default;
        MailAddress operator*() const;
        iterator& operator++();
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        friend class AddressList;
        iterator(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}

        std::string_view bytes_;
        std::size_t at_ = 0;
    };
    using const_iterator = iterator;
    using value_type = MailAddress;

    AddressList() = default;
    explicit AddressList(const std::vector<MailAddress>& addresses);

    // Adds an address at the end: the name as given (absent when nullopt), the email as given.
    void append(std::optional<std::string_view> name, std::string_view email);
    // Gives back the room appending left over.
    void shrinkToFit() { bytes_.shrink_to_fit(); }

    bool empty() const { return bytes_.empty(); }
    std::size_t size() const;
    iterator begin() const { return iterator(bytes_, 0); }
    iterator end() const { return iterator(bytes_, bytes_.size()); }
    // Walks from the first address; throws std::out_of_range past the end.
    MailAddress at(std::size_t index) const;
    std::vector<MailAddress> addresses() const;

    friend bool operator==(const AddressList&, const AddressList&) = default;
    friend bool operator==(const AddressList& list, const std::vector<MailAddress>& addresses);

private:
    friend struct std::hash<AddressList>;
    std::string bytes_;  // per address: optional(name) text(email)
};

}  // namespace corvane

template <>
struct std::hash<corvane::AddressList> {
    std::size_t operator()(const corvane::AddressList& list) const noexcept { return std::hash<std::string>{}(list.bytes_); }
};
