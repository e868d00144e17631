#pragma once
// JSON coding of a plain enumeration class through its raw value: a type with rawValue() and
// static fromRawValue(text) becomes codable with
//     template <> struct JsonCodec<ShortcutAction> : RawValueCodec<ShortcutAction> {};
// Any other text fails to read.
#include <string>

#include "Support/Json.h"

namespace corvane {

template <class T>
struct RawValueCodec {
    static void write(const JsonWriter& out, const T& value) { out.string(value.rawValue()); }
    static JsonResult<T> read(const JsonReader& in) {
        auto text = in.string();
        if (!text) return std::unexpected(std::move(text.error()));
        if (auto value = T::fromRawValue(*text)) return *value;
        return std::unexpected(in.error("unknown case"));
    }
};

}  // namespace corvane
