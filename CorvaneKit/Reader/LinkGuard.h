#pragma once
// Finds the links of an HTML body whose visible text names one site while the link opens
// another (the classic disguise of a phishing link), and gives every link the key under which a
// clicked URL is matched with what was found.
//
// The reader's name for logic that lives in Codes, and both functions only forward to it: the
// scan is SignInLink::hostsByDomain (Codes/SignInLink.h), because the sign-in link finder refuses
// a mismatched link by the same map and both share one anchor scan; the key is
// normalizedLinkComponents (Codes/NormalizedLink.h). Codes sits below Reader, so the logic
// cannot move up here.
#include <string>
#include <string_view>
#include <unordered_map>

#include "Trust/LinkMismatch.h"

namespace corvane::LinkGuard {

// The mismatched links of the first 200 anchors, keyed by key(for:) of each link; links through
// click trackers are left out. Empty when nothing is found.
std::unordered_map<std::string, LinkMismatch> mismatches(std::string_view html);

// The normalised form of a link: scheme and host lower-cased, no fragment, "/" for an empty
// path; a text that does not parse as a URL is its own key.
std::string key(std::string_view link);

}  // namespace corvane::LinkGuard
