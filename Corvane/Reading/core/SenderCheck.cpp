/*
 * Reduces a message's authentication results to one state and words everything the reader shows
 * about it. badge and banner both go through state, so they agree on what counts as failed, while
 * rows and reason read the individual results directly. banner also takes in the privacy report,
 * so it can appear for a lookalike or a mismatched link when the checks themselves did not fail.
 */
#include "Reading/core/SenderCheck.h"

#include <algorithm>
#include <cctype>

#include "Trust/LookalikeWarning.h"

namespace corvane {

namespace {

std::string capitalisedFirst(std::string text) {
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Every word with its first letter raised and the rest lowered.
std::string titleCased(const std::string& word) {
    // `start` records whether the byte before was white space, so "not CHECKED" becomes "Not
    // Checked". A hyphen does not begin a new word. The unsigned byte is needed because the
    // character functions are undefined for negative char values.
    std::string out = word;
    bool start = true;
    for (auto& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        c = char(start ? std::toupper(byte) : std::tolower(byte));
        start = std::isspace(byte) != 0;
    }
    return out;
}

}  // namespace

// The order decides: suspicion is tested first, so a message that isSuspicious flags is failed
// even where one of its results is a pass. The views borrow the strings of `sender`, which
// outlives the call.
SenderCheck::State SenderCheck::state(const SenderAuthentication& auth, const std::optional<MailAddress>& sender) {
    using Verdict = SenderAuthentication::Verdict;
    std::optional<std::string_view> name;
    std::optional<std::string_view> address;
    if (sender) {
        if (sender->name) name = *sender->name;
        address = sender->email;
    }
    const bool failed = auth.isSuspicious(name, address);
    if (failed) return State::failed;
    // A DMARC pass is enough alone. A DKIM pass is enough unless SPF failed, so DKIM pass with no
    // SPF result is verified. An SPF pass by itself is not, and falls through to unverified or
    // silent.
    if (auth.dmarcVerdict() == Verdict::pass || (auth.dkimVerdict() == Verdict::pass && auth.spfVerdict() != Verdict::fail))
        return State::verified;
    return auth.notVerifiedReason ? State::unverified : State::silent;
}

std::optional<SenderCheck::Badge> SenderCheck::badge(const SenderAuthentication& auth, const std::optional<MailAddress>& sender) {
    switch (state(auth, sender)) {
    case State::failed:
        return Badge{"exclamationmark.shield", "alert", "Didn't pass sender checks", "Sender checks failed",
                     "Shows mailed-by and signed-by", "exclamationmark.shield", "Sender checks failed", "alert"};
    case State::unverified:
        // state returns unverified only when a reason is set, so the empty fallback is never used
        // here.
        return Badge{"questionmark.circle", "faint", "Not verified: " + auth.notVerifiedReason.value_or(""),
                     "Sender not verified", "Shows why", "questionmark.circle", "Not verified", "soft"};
    case State::verified:
        return Badge{"checkmark.seal", "faint", "Sender verified by your mail provider", "Sender verified",
                     "Shows mailed-by and signed-by", "checkmark.seal", "Sender verified", "success"};
    case State::silent: break;
    }
    return std::nullopt;
}

// Words are matched exactly, in lower case. A permanent error reads as "Fail", a temporary one
// keeps its own text, and an unlisted word such as "policy" is shown as "Policy" rather than
// dropped.
std::string SenderCheck::resultText(const std::optional<std::string>& word) {
    if (!word) return "Not checked";
    if (*word == "pass") return "Pass";
    if (*word == "fail" || *word == "permerror") return "Fail";
    if (*word == "softfail") return "Soft fail";
    if (*word == "neutral") return "Neutral";
    if (*word == "none") return "None";
    if (*word == "temperror") return "Temporary error";
    return titleCased(*word);
}

std::vector<SenderCheck::Row> SenderCheck::rows(const SenderAuthentication& auth) {
    auto word = [](const std::optional<AuthResult>& result) {
        return result ? std::optional(result->result) : std::nullopt;
    };
    std::vector<Row> out;
    if (const auto domain = auth.spfDomain()) out.push_back({"Mailed by", *domain});
    if (const auto domain = auth.dkimPassDomain()) out.push_back({"Signed by", *domain});
    out.push_back({"SPF", resultText(word(auth.spf))});
    // A message can carry several DKIM results but gets one row. Any pass wins, else the first
    // result stands: fail then pass shows "Pass", fail then neutral shows "Fail", and an empty
    // list shows "Not checked".
    const auto passed = std::find_if(auth.dkim.begin(), auth.dkim.end(), [](const AuthResult& r) { return r.result == "pass"; });
    const auto dkim = passed != auth.dkim.end() ? std::optional(passed->result)
                      : auth.dkim.empty()       ? std::nullopt
                                                : std::optional(auth.dkim.front().result);
    out.push_back({"DKIM", resultText(dkim)});
    out.push_back({"DMARC", resultText(word(auth.dmarc))});
    return out;
}

std::optional<std::string> SenderCheck::reason(const SenderAuthentication& auth) {
    using Verdict = SenderAuthentication::Verdict;
    std::vector<std::string> clauses;
    if (auth.dmarcVerdict() == Verdict::fail) clauses.emplace_back("its domain's DMARC policy failed");
    if (auth.spfVerdict() == Verdict::fail)
        clauses.push_back("the sending server isn't allowed to send for " + auth.spfDomain().value_or("that domain"));
    // The provider's combined verdict is used only when neither clause above applied, so it never
    // follows a more specific cause.
    if (auth.compauth && auth.compauth->result == "fail" && clauses.empty())
        clauses.emplace_back("your provider couldn't confirm who sent it");
    if (clauses.empty()) return std::nullopt;
    std::string sentence;
    for (const auto& clause : clauses) sentence += (sentence.empty() ? "" : ", and ") + clause;
    // Clauses start in lower case because any of them may come second. With DMARC and SPF both
    // failed and no known domain, the result is "Its domain's DMARC policy failed, and the sending
    // server isn't allowed to send for that domain."
    return capitalisedFirst(sentence) + ".";
}

std::string SenderCheck::mismatchText(const LinkMismatch& mismatch) {
    return "A link that says " + mismatch.shownDomain + " actually goes to " + mismatch.actualDomain + ".";
}

std::optional<SenderCheck::Banner> SenderCheck::banner(const PrivacyReport& report,
                                                       const std::optional<SenderAuthentication>& auth,
                                                       const std::optional<MailAddress>& sender) {
    const bool failed = auth && state(*auth, sender) == State::failed;
    if (!report.hasWarnings() && !failed) return std::nullopt;
    Banner banner;
    // The title and reason stay unset when only the report warns. Even after a failure the reason
    // can be missing, if none of its clauses applies.
    if (failed) {
        banner.title = "This message didn't pass sender checks.";
        banner.reason = reason(*auth);
    }
    if (report.lookalike) banner.lines.push_back(report.lookalike->message());
    // Mismatches past the third are left out without a note, which keeps the banner short.
    for (std::size_t i = 0; i < report.mismatches.size() && i < 3; ++i)
        banner.lines.push_back(mismatchText(report.mismatches[i]));
    banner.caution = "Don't enter passwords or payment details from this message unless you're sure.";
    return banner;
}

}  // namespace corvane
