#pragma once
// The app's answers to the desktop's search (the GNOME Shell search provider interface,
// org.gnome.Shell.SearchProvider2) on the session bus: the desktop sends the typed terms, gets the
// matching result identifiers, asks for their names and descriptions, and hands back the one the
// user picked. KRunner's interface (org.kde.krunner1) answers at the same path from the same
// handlers: Match searches the query's words, Run opens the picked result. The answers come from
// the handlers, which run on the provider's own thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

class DBusSearchProvider {
public:
    static constexpr const char* interfaceName = "org.gnome.Shell.SearchProvider2";

    struct Meta {
        std::string identifier;
        std::string name;
        std::string description;
    };
    struct Handlers {
        std::function<std::vector<std::string>(const std::vector<std::string>& terms)> search;
        std::function<std::vector<std::string>(const std::vector<std::string>& previous,
                                               const std::vector<std::string>& terms)>
            narrow;
        std::function<std::vector<Meta>(const std::vector<std::string>& identifiers)> metas;
        std::function<void(const std::string& identifier)> activate;
        // The user asked to see the search in the app itself.
        std::function<void(const std::vector<std::string>& terms)> launch;
    };

    // Connects to the session bus, exports the interface at `objectPath` and takes `busName` on the
    // provider's thread; returns at once (a failure is logged).
    DBusSearchProvider(std::string busName, std::string objectPath, Handlers handlers);
    // Gives up the name and stops the thread.
    ~DBusSearchProvider();
    DBusSearchProvider(const DBusSearchProvider&) = delete;
    DBusSearchProvider& operator=(const DBusSearchProvider&) = delete;

    // Whether the name is ours and the interface answers; waits for the set-up to finish.
    bool serving() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
