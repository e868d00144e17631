#pragma once
// What one harness user's IMAP sessions sent, as Dovecot's rawlog writes it: once the folder
// rawlog/ is in the user's home, each session logged in from then on writes every command it gets,
// with the time it came, to a file of its own there.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mailserver/MailServerEnv.h"
#include "mailserver/MaildirDrop.h"

namespace corvane::testing {

class WireLog {
public:
    struct Command {
        double at = 0;            // seconds since the epoch, as Dovecot stamped it
        std::string session;      // the session's file
        std::string text;         // the command without its tag, in capitals
    };

    // Starts the log afresh: what earlier sessions wrote is gone.
    WireLog(const fixtures::MailServerEnv& env, const std::string& user)
        : folder_(std::filesystem::path(env.root()) / "mail" / user / "rawlog") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        (void)::chown(folder_.c_str(), fixtures::MaildirDrop::kMailOwner, fixtures::MaildirDrop::kMailOwner);
    }
    ~WireLog() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    WireLog(const WireLog&) = delete;
    WireLog& operator=(const WireLog&) = delete;

    // Every command logged so far, oldest first. A line that goes on a literal, and IDLE's DONE,
    // have no tag and are left out.
    std::vector<Command> commands() const {
        std::vector<Command> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.path().extension() != ".in") continue;
            std::ifstream file(entry.path(), std::ios::binary);
            for (std::string line; std::getline(file, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const auto stamp = line.find(' ');
                if (stamp == std::string::npos || stamp == 0 ||
                    !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(stamp),
                                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }))
                    continue;
                const auto tag = line.find(' ', stamp + 1);
                if (tag == std::string::npos) continue;
                std::string text = line.substr(tag + 1);
                std::transform(text.begin(), text.end(), text.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                found.push_back({std::stod(line.substr(0, stamp)), entry.path().filename().string(), std::move(text)});
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const Command& a, const Command& b) { return a.at < b.at; });
        return found;
    }

    static std::size_t count(const std::vector<Command>& commands, const std::function<bool(const std::string&)>& is) {
        return static_cast<std::size_t>(
            std::count_if(commands.begin(), commands.end(), [&](const Command& command) { return is(command.text); }));
    }
    // The inbox pass's three steps and the folder list, counted the way each is written.
    static bool selectsInbox(const std::string& text) {
        return text.starts_with("SELECT ") && text.find("INBOX") != std::string::npos;
    }
    static bool searchesAll(const std::string& text) { return text.starts_with("UID SEARCH"); }
    static bool fetchesFlags(const std::string& text) {
        return text.starts_with("UID FETCH ") && text.find("FLAGS") != std::string::npos &&
               text.find("BODY") == std::string::npos;
    }
    static bool lists(const std::string& text) { return text.starts_with("LIST "); }
    static bool idles(const std::string& text) { return text == "IDLE"; }

    // The whole log as text, for a failure's message.
    static std::string shown(const std::vector<Command>& commands) {
        std::string text;
        for (const auto& command : commands)
            text += std::to_string(command.at) + " " + command.session + " " + command.text.substr(0, 120) + "\n";
        return text;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace corvane::testing
