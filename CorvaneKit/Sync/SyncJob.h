#pragma once
// One unit of sync work for one account. Equal jobs are the same work: the scheduler merges them.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Support/Uuid.h"

namespace corvane {

struct SyncJob {
    // The priority of the work, most urgent first.
    enum class Kind {
        visible = 0,     // the mailbox the user is looking at
        inbox = 1,       // an account's inbox
        folders = 2,     // the other folders of an account
        background = 3,  // background refresh
    };
    static constexpr std::array<Kind, 4> allKinds{Kind::visible, Kind::inbox, Kind::folders, Kind::background};
    // The kind for 0...3, nothing for any other value.
    static std::optional<Kind> kindFromRawValue(int rawValue);
    static int rawValue(Kind kind) { return static_cast<int>(kind); }
    // "visible", "inbox", "folders" or "background".
    static std::string_view name(Kind kind);

    SyncJob(Uuid accountID, Kind kind, std::optional<std::string> target = std::nullopt)
        : accountID(accountID), kind(kind), target(std::move(target)) {}

    Uuid accountID;
    Kind kind;
    // The mailbox path the job is about ("INBOX"), or none for work that names no mailbox.
    std::optional<std::string> target;

    // "inbox(1A2B:INBOX)", "folders(1A2B)": the kind, the account's first four characters and
    // the target.
    std::string description() const;

    friend bool operator==(const SyncJob&, const SyncJob&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SyncJob> {
    std::size_t operator()(const corvane::SyncJob& job) const noexcept;
};
