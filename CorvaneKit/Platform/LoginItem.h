#pragma once
// Starting a program at login (the background helper, or the app itself): an XDG autostart
// entry, $XDG_CONFIG_HOME/autostart/<identifier>.desktop, whose Exec runs the program.
// The desktop's own "startup applications" settings switch such an entry off with Hidden=true
// or X-GNOME-Autostart-enabled=false; that choice is the user's and is kept.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

class LoginItem {
public:
    enum class Status { enabled, notRegistered, disabledByUser };

    static constexpr std::string_view helperBundleIdentifier = "app.tandrel.corvane.helper";
    static constexpr std::string_view appBundleIdentifier = "app.tandrel.corvane";

    // Which program the entry starts, as the desktop's startup settings name it.
    struct Entry {
        std::string_view identifier;
        std::string_view name;
        std::string_view comment;
    };
    static constexpr Entry helperEntry{helperBundleIdentifier, "Corvane Helper",
                                       "Sends scheduled mail and shows reminders while Corvane is closed"};
    static constexpr Entry appEntry{appBundleIdentifier, "Corvane", "Opens Corvane when you log in"};

    // `executable`: the absolute path of the program. `configHome`: where autostart entries live
    // under; empty for $XDG_CONFIG_HOME (or ~/.config).
    explicit LoginItem(std::filesystem::path executable, std::filesystem::path configHome = {},
                       Entry entry = helperEntry);

    std::filesystem::path entryPath() const;
    Status status() const;
    // Writes the entry (atomically). An entry the user switched off stays off: the result is
    // then that status, not an error. The error text names the file and the reason.
    std::expected<Status, std::string> registerItem() const;
    // Removes the entry; one that is not there is no error.
    std::expected<void, std::string> unregisterItem() const;

    // The entry's text: Exec quoted and escaped per the Desktop Entry rules.
    std::string entryText() const;
    // One argument as an Exec value writes it: quoted when it holds a reserved character, with
    // '"', '`', '$' and '\' escaped inside the quotes, '%' doubled; then the string-value escapes.
    static std::string execArgument(std::string_view argument);

private:
    std::filesystem::path helper_;
    std::filesystem::path configHome_;
    Entry entry_;
};

}  // namespace corvane
