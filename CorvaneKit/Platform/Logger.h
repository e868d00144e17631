#pragma once
// The system log: every message goes to syslog (read by journald) under the identifier
// "app.tandrel.corvane", with the category in front of the text. The message is data, never a
// format string, so any "%" in it is written as it stands.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class Logger {
public:
    static constexpr const char* kSubsystem = "app.tandrel.corvane";

    enum class Level { debug, info, error };

    explicit Logger(std::string category) : category_(std::move(category)) {}

    void debug(std::string_view message) const;
    void info(std::string_view message) const;
    void error(std::string_view message) const;

    const std::string& category() const { return category_; }

    // Keeps a copy of every line logged in this process while it lives, besides sending it to
    // syslog: for tests that check what is logged, and what never is. Captures nest; the newest
    // one collects until it ends. Any thread may log meanwhile.
    class Capture {
    public:
        struct Line {
            Level level;
            std::string category;
            std::string message;
        };

        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<Line> lines() const;
        // Whether some line's category or message contains `text`.
        bool contains(std::string_view text) const;

    private:
        friend class Logger;
        void add(Level level, const std::string& category, std::string_view message);

        Capture* previous_ = nullptr;
        mutable std::mutex mutex_;
        std::vector<Line> lines_;
    };

private:
    void write(Level level, std::string_view message) const;

    std::string category_;
};

}  // namespace corvane
