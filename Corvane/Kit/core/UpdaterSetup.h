#pragma once
// Whether updates can run in this build, and from which feed: ready with the feed's URL, or
// disabled with the reason shown in the settings and logged.
#include <string>
#include <variant>

namespace corvane {

class UpdaterSetup {
public:
    struct Ready {
        std::string feedURL;
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    struct Disabled {
        std::string reason;
        friend bool operator==(const Disabled&, const Disabled&) = default;
    };

    static UpdaterSetup ready(std::string feedURL) { return UpdaterSetup(Ready{std::move(feedURL)}); }
    static UpdaterSetup disabled(std::string reason) { return UpdaterSetup(Disabled{std::move(reason)}); }

    const Ready* ifReady() const { return std::get_if<Ready>(&value_); }
    const Disabled* ifDisabled() const { return std::get_if<Disabled>(&value_); }

    friend bool operator==(const UpdaterSetup&, const UpdaterSetup&) = default;

private:
    explicit UpdaterSetup(std::variant<Ready, Disabled> value) : value_(std::move(value)) {}
    std::variant<Ready, Disabled> value_;
};

}  // namespace corvane
