#pragma once
// The process-wide reader command notice ("CorvaneReaderCommand"): menus, shortcuts and the
// command bar post a reader command; the reader views observe it and apply it to what they show.
// Posted and delivered on the main executor.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "Surfaces/ReaderCommand.h"

namespace corvane {

class ReaderCommandNotice {
public:
    static constexpr const char* name = "CorvaneReaderCommand";
    // The notice's user info: one entry, "command", holding the command's text.
    using UserInfo = std::map<std::string, std::variant<std::string, std::int64_t, double, bool>>;
    using Observer = std::function<void(const UserInfo&)>;

    static std::size_t observe(Observer observer);
    static void stopObserving(std::size_t token);
    static void post(ReaderCommand command);
    // The command named by the "command" entry, compared exactly; none for anything else.
    static std::optional<ReaderCommand> command(const UserInfo& userInfo);
};

}  // namespace corvane
