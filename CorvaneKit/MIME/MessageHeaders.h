#pragma once
// The header fields of one message or MIME entity, unfolded, in the order written.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct MessageHeaders {
    struct Field {
        // As written (case kept), trimmed of white space; never empty in a parsed block.
        std::string name;
        // The unfolded body, trimmed of white space; folding white space inside is kept.
        std::string value;

        // One unfolded header line: name and value around the first ":", each trimmed. A line
        // without ":" gives an empty name and value.
        static Field parse(std::string_view line);

        friend bool operator==(const Field&, const Field&) = default;
    };

    std::vector<Field> fields;

    // Parses a header block (with or without its ending empty line). The bytes are read as UTF-8
    // when the whole block is valid UTF-8, else as Windows-1252. Lines break at LF and CR LF;
    // empty lines are skipped; lines beginning with a space or TAB continue the previous field;
    // fields without a name are dropped.
    static MessageHeaders parse(std::string_view headerBlock);

    // The fields of a raw header block (a fetched HEADER.FIELDS section, for one): read as parse()
    // does, except that names and values are trimmed of ASCII spaces and tabs only. Never fails.
    static std::vector<Field> fieldsFromBytes(std::string_view bytes);

    // Lookups compare the whole name without regard to case (Unicode case folding).
    // The value of the first field with that name.
    std::optional<std::string> first(std::string_view name) const;
    // That value where it stands; null when there is none.
    const std::string* find(std::string_view name) const;
    // The values of every field with that name, in message order.
    std::vector<std::string> all(std::string_view name) const;
    // first() with RFC 2047 encoded words decoded.
    std::optional<std::string> decoded(std::string_view name) const;

    friend bool operator==(const MessageHeaders&, const MessageHeaders&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MessageHeaders::Field> {
    std::size_t operator()(const corvane::MessageHeaders::Field& field) const noexcept;
};

template <>
struct std::hash<corvane::MessageHeaders> {
    std::size_t operator()(const corvane::MessageHeaders& headers) const noexcept;
};
