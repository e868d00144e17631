#pragma once
// The records desktop search answers from, kept in memory in the order they were handed over
// (newest first). The feed changes it on the main thread while the search provider reads it on its
// own, so every call takes the lock.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "System/core/SearchIndex.h"

namespace corvane {

class DesktopSearchIndex final : public SearchIndex {
public:
    // What a result shows: the subject as its name, the sender under it.
    struct Meta {
        std::string identifier;
        std::string name;
        std::string description;
        friend bool operator==(const Meta&, const Meta&) = default;
    };

    void index(std::vector<SpotlightRecord> records) override;
    void remove(const std::vector<std::string>& identifiers) override;
    void removeAll() override;

    // The identifiers of the records that hold every term (ignoring case) in their title, sender
    // or sender address, in index order; nothing for no terms.
    std::vector<std::string> search(const std::vector<std::string>& terms) const;
    // Those of `previous` that still match the terms, in their order.
    std::vector<std::string> narrow(const std::vector<std::string>& previous, const std::vector<std::string>& terms) const;
    // The metas of the identifiers the index holds, in the order asked.
    std::vector<Meta> metas(const std::vector<std::string>& identifiers) const;
    std::size_t size() const;

private:
    struct Entry {
        SpotlightRecord record;
        std::string haystack;  // title, sender and address, lower-cased, one per line
    };
    static bool matches(const Entry& entry, const std::vector<std::string>& loweredTerms);
    const Entry* find(const std::string& identifier) const;

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace corvane
