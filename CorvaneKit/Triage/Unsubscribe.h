#pragma once
// Picks the way to leave a mailing list from its List-Unsubscribe and List-Unsubscribe-Post
// values: one-click when the marker is there and an https entry has a public host; else a valid
// mailto entry; else an https, then an http, web page with a public host. Entries are read only
// between angle brackets; unusable ones are skipped one by one. Pure functions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Triage/UnsubscribeMethod.h"

namespace corvane {

struct MessageHeaders;

namespace Unsubscribe {

// The subject and body of a mailto entry are cut to these many characters.
inline constexpr std::size_t maxSubjectLength = 200;
inline constexpr std::size_t maxBodyLength = 2000;

std::optional<UnsubscribeMethod> method(std::optional<std::string_view> listUnsubscribe,
                                        std::optional<std::string_view> listUnsubscribePost);
// The first List-Unsubscribe and List-Unsubscribe-Post fields (names matched ignoring case).
std::optional<UnsubscribeMethod> method(const MessageHeaders& headers);
// The texts between "<" and ">", white space inside removed; a "<" discards an entry still open,
// and one open at the end is dropped.
std::vector<std::string> bracketedEntries(std::string_view listUnsubscribe);
// A mailto entry with one valid address: subject and body from its query ("unsubscribe" when
// missing or without a value), cut to their maximum lengths; the subject loses its line breaks
// so that it cannot add header lines to the message sent.
std::optional<UnsubscribeMethod> mailtoMethod(std::string_view entry);

}  // namespace Unsubscribe

}  // namespace corvane
