#pragma once
// What the reader says about a message's sender checks: one of four states for the badge beside
// the sender, the rows of its details card, and the warning banner above the body (failed checks,
// a lookalike sender, links whose text names another site).
#include <optional>
#include <string>
#include <vector>

#include "MIME/MailAddress.h"
#include "Trust/PrivacyReport.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {

struct SenderCheck {
    enum class State { failed, verified, unverified, silent };

    struct Badge {
        std::string symbol;
        // "alert" or "faint".
        std::string tone;
        std::string tooltip;
        std::string accessibleName;
        std::string hint;
        // The details card's head.
        std::string detailsSymbol;
        std::string detailsTitle;
        // "alert", "soft" or "success".
        std::string detailsTone;
    };

    struct Row {
        std::string label;
        std::string value;
    };

    struct Banner {
        // Only for failed checks.
        std::optional<std::string> title;
        std::optional<std::string> reason;
        // The lookalike sentence, then at most three link sentences.
        std::vector<std::string> lines;
        std::string caution;
    };

    static State state(const SenderAuthentication& auth, const std::optional<MailAddress>& sender);
    // Nothing in the silent state.
    static std::optional<Badge> badge(const SenderAuthentication& auth, const std::optional<MailAddress>& sender);
    // "Pass", "Fail", "Soft fail", ...; "Not checked" without a result.
    static std::string resultText(const std::optional<std::string>& word);
    // Mailed by, signed by (when known), then SPF, DKIM and DMARC.
    static std::vector<Row> rows(const SenderAuthentication& auth);
    // The clauses of why the checks failed as one sentence; nothing when no clause applies.
    static std::optional<std::string> reason(const SenderAuthentication& auth);
    // Nothing when the report has no warnings and the checks did not fail.
    static std::optional<Banner> banner(const PrivacyReport& report, const std::optional<SenderAuthentication>& auth,
                                        const std::optional<MailAddress>& sender);
    static std::string mismatchText(const LinkMismatch& mismatch);
};

}  // namespace corvane
