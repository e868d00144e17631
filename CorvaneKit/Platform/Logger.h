#pragma once
// The system log: every message goes to syslog (read by journald) under the identifier
// "app.tandrel.corvane", with the category in front of the text. The message is data, never a
// format string, so any "%" in it is written as it stands.
#include <string>
#include <string_view>

namespace corvane {

class Logger {
public:
    static constexpr const char* kSubsystem = "app.tandrel.corvane";

    explicit Logger(std::string category) : category_(std::move(category)) {}

    void debug(std::string_view message) const;
    void info(std::string_view message) const;
    void error(std::string_view message) const;

    const std::string& category() const { return category_; }

private:
    std::string category_;
};

}  // namespace corvane
