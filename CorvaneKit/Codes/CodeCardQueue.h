#pragma once
// The code cards on screen: only usable findings enter, expired ones leave, a finding already
// shown is recognised, and each sender domain keeps one card, a newer code replacing an older
// one. A plain value; its owner serialises access.
#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Codes/CodeFinding.h"
#include "Support/Date.h"

namespace corvane {

template <class ID>
class CodeCardQueue {
public:
    struct Entry {
        ID id;
        CodeFinding finding;
    };

    struct Outcome {
        enum class Case { replaced, duplicate, added, rejected };
        Case kind = Case::rejected;
        // The replaced or duplicate card; absent for added and rejected.
        std::optional<ID> id;

        static Outcome replaced(ID id) { return {Case::replaced, std::move(id)}; }
        static Outcome duplicate(ID id) { return {Case::duplicate, std::move(id)}; }
        static Outcome added() { return {Case::added, std::nullopt}; }
        static Outcome rejected() { return {Case::rejected, std::nullopt}; }
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // In the order the cards entered; a new or replacing card goes to the end.
    std::vector<Entry> entries;

    // The sender domain, U+001F, then "c:" and the code, or "l:" and the link's host and path.
    static std::string key(const CodeFinding& finding) {
        std::string out = finding.senderDomain.value_or("");
        out += '\x1F';
        if (const auto* code = std::get_if<CodeFinding::Code>(&finding.kind)) {
            out += "c:" + code->text;
        } else {
            const URLComponents& url = std::get<CodeFinding::Link>(finding.kind).link.url;
            out += "l:" + url.host().value_or("");
            out += url.percentEncodedPath();
        }
        return out;
    }

    Outcome enqueue(const CodeFinding& finding, ID id, Date now) {
        removeExpired(now);
        if (finding.score < 4 || finding.ambiguous || now >= finding.expiresAt) return Outcome::rejected();
        const std::string k = key(finding);
        for (const Entry& entry : entries)
            if (key(entry.finding) == k) return Outcome::duplicate(entry.id);
        if (finding.senderDomain) {
            for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
                if (it->finding.senderDomain != finding.senderDomain) continue;
                if (it->finding.issuedAt > finding.issuedAt) return Outcome::rejected();
                ID replacedID = it->id;
                entries.erase(std::next(it).base());
                entries.push_back({std::move(id), finding});
                return Outcome::replaced(std::move(replacedID));
            }
        }
        entries.push_back({std::move(id), finding});
        return Outcome::added();
    }

    // The identifiers of the removed entries, in list order.
    std::vector<ID> removeExpired(Date now) {
        std::vector<ID> removed;
        std::erase_if(entries, [&](const Entry& entry) {
            if (now < entry.finding.expiresAt) return false;
            removed.push_back(entry.id);
            return true;
        });
        return removed;
    }

    std::optional<CodeFinding> remove(const ID& id) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries.end()) return std::nullopt;
        CodeFinding finding = std::move(it->finding);
        entries.erase(it);
        return finding;
    }

    std::optional<CodeFinding> finding(const ID& id) const {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries.end()) return std::nullopt;
        return it->finding;
    }

    std::optional<Entry> newest() const {
        if (entries.empty()) return std::nullopt;
        return entries.back();
    }

    std::optional<Date> nextExpiry() const {
        std::optional<Date> earliest;
        for (const Entry& e : entries)
            if (!earliest || e.finding.expiresAt < *earliest) earliest = e.finding.expiresAt;
        return earliest;
    }
};

}  // namespace corvane
