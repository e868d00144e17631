#pragma once
// Reading a saved list element by element: an entry that cannot be read is stepped over instead
// of costing the whole list (and, at the next save, the user's data). Each one stepped over is
// logged by its position and the kind of failure, never by content, and counted, so that the
// file's loader keeps a recovery copy of the bytes before anything overwrites them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Accounts/PersistedFile.h"
#include "Support/Json.h"

namespace corvane {

class DroppedEntries {
public:
    // `book` names the record being read in the log lines ("ProfileBook").
    explicit DroppedEntries(std::string_view book) : book_(book) {}

    // Logs "{book}: dropped {path}: {reason}" and counts it.
    void add(const JsonError& error);
    std::int64_t count() const { return count_; }

    // The array's readable elements. A value that is not an array gives none and counts once.
    template <class E>
    std::vector<E> array(const JsonReader& in) {
        std::vector<E> entries;
        const auto size = in.arraySize();
        if (!size) {
            add(size.error());
            return entries;
        }
        for (std::size_t i = 0; i < *size; ++i) {
            auto entry = in.element(i).template read<E>();
            if (entry)
                entries.push_back(std::move(*entry));
            else
                add(entry.error());
        }
        return entries;
    }

    // The object's readable members. A value that is not an object gives none and counts once.
    template <class V>
    std::map<std::string, V> object(const JsonReader& in) {
        std::map<std::string, V> entries;
        if (const JsonObjectReader probe(in); !probe.ok()) {
            add(*probe.firstError());
            return entries;
        }
        for (const JsonEntry& entry : in.entries()) {
            auto value = entry.value.template read<V>();
            if (value)
                entries.insert_or_assign(std::string(entry.key), std::move(*value));
            else
                add(value.error());
        }
        return entries;
    }

    // The value, or the value with the number of entries stepped over when there were any.
    template <class T>
    PersistedFile::DecodeResult<T> result(T value) const {
        if (count_ == 0) return value;
        return std::unexpected(PersistedFile::PartialDecodeError<T>{std::move(value), count_});
    }

private:
    std::string book_;
    std::int64_t count_ = 0;
};

}  // namespace corvane
