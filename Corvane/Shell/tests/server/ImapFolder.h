#pragma once
// One user's IMAP mailbox on the harness's Dovecot as any mail program reads it (through curl):
// the UIDs whose subject holds a text, and a message's raw bytes; emptied for a test that counts.
#include <algorithm>
#include <filesystem>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "mailserver/MailServerEnv.h"

namespace corvane::testing {

inline std::string curlOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

struct ImapFolder {
    const fixtures::MailServerEnv& env;
    std::string user;
    std::string folder;

    std::string curl(const std::string& path, const std::string& command = "") const {
        const auto& account = env.user(user);
        return curlOutput("curl -sS --cacert '" + env.caFile() + "' --user '" + account.name + ":" +
                          account.password + "' --url 'imaps://" + env.host() + ":" +
                          std::to_string(env.imapsPort()) + "/" + path + "'" +
                          (command.empty() ? "" : " -X '" + command + "'") + " 2>&1");
    }
    std::vector<std::string> uidsWithSubject(const std::string& text) const {
        std::istringstream words(curl(folder, "UID SEARCH SUBJECT \"" + text + "\""));
        std::vector<std::string> uids;
        std::string word;
        while (words >> word)
            if (!word.empty() && std::all_of(word.begin(), word.end(), ::isdigit)) uids.push_back(word);
        return uids;
    }
    std::string raw(const std::string& uid) const { return curl(folder + ";UID=" + uid); }
    // Appends the message in `file` (CR LF line ends); curl's complaint, empty when it went in.
    std::string append(const std::filesystem::path& file) const {
        const auto& account = env.user(user);
        return curlOutput("curl -sS --cacert '" + env.caFile() + "' --user '" + account.name + ":" + account.password +
                          "' --url 'imaps://" + env.host() + ":" + std::to_string(env.imapsPort()) + "/" + folder +
                          "' -T '" + file.string() + "' 2>&1");
    }
    // Removes every message: what an earlier round of the same test left would be counted again.
    void clear() const {
        curl(folder, "STORE 1:* +FLAGS.SILENT (\\Deleted)");
        curl(folder, "EXPUNGE");
    }
};

}  // namespace corvane::testing
