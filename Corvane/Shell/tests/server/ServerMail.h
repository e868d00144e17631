#pragma once
// Mail for the harness's users, sent the way any mail program sends it, and a verification mail.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"

namespace corvane::testing {

// Submits `raw` from alice to `user` through Postfix's submission port, whatever its headers say.
inline void submitThroughPostfix(const fixtures::MailServerEnv& env, const std::string& user,
                                 const std::filesystem::path& folder, const std::string& raw) {
    const auto& from = env.user("alice");
    const auto& to = env.user(user);
    const auto file = folder / (Uuid::random().string() + ".eml");
    std::ofstream(file) << raw;
    const std::string command = "curl -sS --ssl-reqd --cacert '" + env.caFile() + "' --url 'smtp://" + env.host() + ":" +
                                std::to_string(env.submissionPort()) + "' --user '" + from.name + ":" + from.password +
                                "' --mail-from '" + from.address + "' --mail-rcpt '" + to.address +
                                "' --upload-file '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << output;
}

// Sends a plain message from alice to `user` through Postfix's submission port.
inline void sendThroughPostfix(const fixtures::MailServerEnv& env, const std::string& user,
                               const std::filesystem::path& folder, const std::string& subject,
                               const std::string& body) {
    submitThroughPostfix(env, user, folder,
                         "From: Alice <" + env.user("alice").address + ">\r\nTo: " + env.user(user).address +
                             "\r\nSubject: " + subject + "\r\nMessage-ID: <" + Uuid::random().string() +
                             "@example.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body +
                             "\r\n");
}

// A verification mail to `to` from a sender whose domain carries `tag`, with `code` in its text.
inline std::string verificationCodeMail(const fixtures::MailServerEnv& env, const std::string& to, const std::string& tag,
                                        const std::string& subject, const std::string& code) {
    return "From: Acme Security <security@acme-" + tag + ".test>\r\nTo: " + env.user(to).address + "\r\nSubject: " +
           subject + "\r\nMessage-ID: <" + Uuid::random().string() +
           "@acme.test>\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHello,\r\n\r\nYour verification code is " +
           code + ".\r\nIt expires in 10 minutes.\r\n";
}

}  // namespace corvane::testing
