/*
 * Runs one PAM transaction whose conversation callback supplies the password, then turns the final
 * status into an outcome. The service name is looked up again on each call, in the same folder
 * that availability is tested against. A check opens a handle, authenticates, reads the error text
 * and closes the handle, in that order.
 */
#include "Kit/core/PamPasswordCheck.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace corvane {

namespace {

std::filesystem::path pamFolder(const std::optional<std::filesystem::path>& configFolder) {
    return configFolder.value_or("/etc/pam.d");
}

std::optional<std::string> currentUserName() {
    if (const auto* entry = ::getpwuid(::getuid())) return std::string(entry->pw_name);
    return std::nullopt;
}

// Answers every hidden prompt with the password and every shown one with nothing; PAM frees the
// replies.
int answerWithPassword(int count, const pam_message** messages, pam_response** replies, void* password) {
    // Zeroed memory leaves the reply to a shown prompt null. It comes from the C heap because PAM
    // releases it with free, as it does the strdup copies.
    auto* answers = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
    if (!answers) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF) answers[i].resp = ::strdup(static_cast<const char*>(password));
    }
    *replies = answers;
    return PAM_SUCCESS;
}

}  // namespace

std::string PamPasswordCheck::service() const {
    // With an error code, a folder that can't be read counts as having no such file instead of
    // throwing.
    std::error_code error;
    return std::filesystem::exists(pamFolder(configFolder) / "corvane", error) ? "corvane" : "login";
}

bool PamPasswordCheck::available() const {
    std::error_code error;
    // The name "login" is also the fallback when neither file exists, so the file is tested again
    // here: an empty folder gives "login" but false.
    return currentUserName() && std::filesystem::exists(pamFolder(configFolder) / service(), error);
}

UserAuthenticator::Result PamPasswordCheck::check(const std::string& password) const {
    const auto user = currentUserName();
    if (!user) return {UserAuthenticator::Outcome::unavailable, {}};
    // PAM keeps only a pointer to this writable copy, so it must outlive the authentication.
    std::string secret = password;
    pam_conv conversation{answerWithPassword, secret.data()};
    pam_handle_t* handle = nullptr;
    const auto folder = configFolder ? configFolder->string() : std::string();
    int status = configFolder ? ::pam_start_confdir(service().c_str(), user->c_str(), &conversation, folder.c_str(), &handle)
                              : ::pam_start(service().c_str(), user->c_str(), &conversation, &handle);
    if (status != PAM_SUCCESS) return {UserAuthenticator::Outcome::unavailable, {}};
    status = ::pam_authenticate(handle, PAM_SILENT);
    UserAuthenticator::Result result;
    if (status == PAM_SUCCESS) {
        result.outcome = UserAuthenticator::Outcome::success;
    } else {
        // A PAM service that couldn't reach its data or aborted says nothing about the password,
        // so it isn't reported as a failed attempt.
        result.outcome = status == PAM_AUTHINFO_UNAVAIL || status == PAM_ABORT ? UserAuthenticator::Outcome::unavailable
                                                                               : UserAuthenticator::Outcome::failed;
        // The text is copied while the handle is still open.
        if (const char* text = ::pam_strerror(handle, status)) result.error = std::string(text) + ".";
    }
    ::pam_end(handle, status);
    std::memset(secret.data(), 0, secret.size());
    return result;
}

}  // namespace corvane
