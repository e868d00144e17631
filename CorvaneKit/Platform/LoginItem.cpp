/*
 * Builds, reads and removes a per-user autostart entry that runs a program at login. The path is
 * worked out anew on each call, from the folder given at construction or, when that is empty, from
 * the environment; the file itself is the only record of the state. Registering reads that file
 * first and leaves it alone when it is switched off, otherwise it replaces the whole text.
 */
#include "Platform/LoginItem.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "Support/AtomicFile.h"

namespace corvane {

namespace fs = std::filesystem;

namespace {

// A relative value counts as unset, so the result is either absolute or empty; registerItem()
// relies on this to notice that there is no folder.
fs::path defaultConfigHome() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') return config;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return fs::path(home) / ".config";
    return {};
}

// The string-value escapes of desktop entry files.
std::string escapeValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::string unescapeValue(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            // Covers the doubled backslash, which becomes one; an unknown escape loses its
            // backslash and keeps the character.
            default: out += text[i];
        }
    }
    return out;
}

bool isTrue(std::string_view value) { return value == "true"; }

}  // namespace

// entry_ holds string_views, so the texts behind a caller's own Entry must outlive this object.
LoginItem::LoginItem(fs::path executable, fs::path configHome, Entry entry)
    : helper_(std::move(executable)), configHome_(std::move(configHome)), entry_(entry) {}

fs::path LoginItem::entryPath() const {
    const fs::path base = configHome_.empty() ? defaultConfigHome() : configHome_;
    // Appended with += because replace_extension() would cut a dotted identifier: "a.b.c" would
    // become "a.b.desktop".
    fs::path file(entry_.identifier);
    file += ".desktop";
    return base / "autostart" / file;
}

// Two layers, in this order: /opt/a b$ is first quoted as "/opt/a b\$", then escapeValue doubles
// the backslash, giving "/opt/a b\\$" in the file.
std::string LoginItem::execArgument(std::string_view argument) {
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool needsQuotes = argument.empty() || argument.find_first_of(reserved) != std::string_view::npos;
    if (needsQuotes) quoted += '"';
    for (const char c : argument) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
        // Doubled with or without quotes, since a single '%' starts a field code in Exec.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    if (needsQuotes) quoted += '"';
    return escapeValue(quoted);
}

std::string LoginItem::entryText() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + escapeValue(entry_.name) + "\n"
           "Comment=" + escapeValue(entry_.comment) + "\n"
           "Exec=" +
           execArgument(helper_.string()) +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

LoginItem::Status LoginItem::status() const {
    std::ifstream in(entryPath());
    // A file that cannot be opened for whatever reason counts as not registered.
    if (!in) return Status::notRegistered;
    std::string line;
    bool inEntry = false;
    bool disabled = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Keys in other groups, such as desktop actions, must not affect the result.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        std::string_view value(line);
        value.remove_prefix(equals + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        const std::string text = unescapeValue(value);
        // Either key is enough, and a later line never clears the flag.
        if (key == "Hidden" && isTrue(text)) disabled = true;
        if (key == "X-GNOME-Autostart-enabled" && text == "false") disabled = true;
    }
    return disabled ? Status::disabledByUser : Status::enabled;
}

std::expected<LoginItem::Status, std::string> LoginItem::registerItem() const {
    // Must come before the write, which would replace the user's switched-off entry with an
    // enabled one.
    if (status() == Status::disabledByUser) return Status::disabledByUser;
    const fs::path path = entryPath();
    // Without a base folder the path is the relative autostart/<identifier>.desktop, which would
    // land in the working directory.
    if (!path.is_absolute()) return std::unexpected(std::string("no configuration folder for autostart entries"));
    if (auto made = AtomicFile::createFolders(path.parent_path(), 0700); !made) return std::unexpected(made.error());
    if (auto written = AtomicFile::write(path, entryText(), 0644); !written) return std::unexpected(written.error());
    return Status::enabled;
}

std::expected<void, std::string> LoginItem::unregisterItem() const {
    std::error_code error;
    // This overload throws no filesystem error and leaves the code clear when the file does not
    // exist.
    fs::remove(entryPath(), error);
    if (error) return std::unexpected(entryPath().string() + ": " + error.message());
    return {};
}

}  // namespace corvane
