#pragma once
// A real newsletter of about the given size for the reader's benchmarks: the sample newsletters
// repeated, each copy's links told apart, with the message's number on its first screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Trust/tests/NewsletterHTML.h"

namespace corvane::bench {

inline std::string newsletterHTML(std::uint32_t uid, std::size_t bytes) {
    std::string html = "<html><body bgcolor=\"#F4F4F4\"><p>Issue " + std::to_string(uid) + "</p>";
    for (int round = 0; html.size() < bytes; ++round) {
        std::string block = testing::kShopNewsletter + testing::kSalesFollowUp + testing::kWritersDigest;
        for (auto at = block.find("week-42"); at != std::string::npos; at = block.find("week-42", at + 1))
            block.replace(at, 7, "week-" + std::to_string(round));
        html += block;
    }
    return html + "</body></html>";
}

}  // namespace corvane::bench
