#pragma once
// Starting the background helper at login: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/app.tandrel.corvane.helper.desktop, whose Exec runs the helper.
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

    // `helperExecutable`: the absolute path of the helper binary. `configHome`: where autostart
    // entries live under; empty for $XDG_CONFIG_HOME (or ~/.config).
    explicit LoginItem(std::filesystem::path helperExecutable, std::filesystem::path configHome = {});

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
};

}  // namespace corvane
