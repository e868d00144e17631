/*
 * Supplies the user-facing sentence for each error case and tells a cancelled request apart from a
 * real failure.
 */
#include "AI/LLMError.h"

#include "Support/Cancellation.h"

namespace corvane {

std::string LLMError::errorDescription() const {
    struct Describe {
        std::string operator()(const Http& e) const {
            // The server's own words win. Only an empty message falls back to the status, so
            // status 500 without text reads "The model server returned an error (500)."
            if (!e.message.empty()) return e.message;
            return "The model server returned an error (" + std::to_string(e.status) + ").";
        }
        std::string operator()(const Unreachable& e) const {
            return "Couldn't reach " + e.host + ". Is the server running?";
        }
        std::string operator()(const NotConfigured&) const { return "No model is set up."; }
        std::string operator()(const InvalidEndpoint&) const {
            return "The server address isn't valid. Use http://localhost\u2026 or an https:// address.";
        }
        std::string operator()(const Unauthorized&) const { return "The API key was rejected."; }
        std::string operator()(const RateLimited&) const {
            return "The provider is busy or your quota is used up. Try again later.";
        }
        std::string operator()(const EmptyResponse&) const { return "The model returned nothing."; }
        std::string operator()(const MalformedResponse&) const {
            return "The model server sent a response Corvane doesn't understand.";
        }
    };
    // Describe has one overload per alternative and no catch-all, so a case added to the variant
    // without a sentence here does not compile.
    return std::visit(Describe{}, value_);
}

bool isCancellation(const LLMFailure& failure) {
    // For a failure that holds an LLMError the pointer is null, so the answer is false without
    // asking the shared check.
    const auto* code = std::get_if<std::error_code>(&failure);
    return code != nullptr && corvane::isCancellation(*code);
}

}  // namespace corvane
