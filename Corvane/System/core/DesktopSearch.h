#pragma once
// Desktop search over the app's records: answers the desktop's search provider calls from the
// index the search feed fills, and opens the result the user picks. Registered with the desktop by
// the search-provider file installed beside the app's desktop entry, which names the bus name and
// object path below.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/DBusSearchProvider.h"

namespace corvane {

class CorvaneLink;
class DesktopSearchIndex;

class DesktopSearch {
public:
    static constexpr const char* busName = "app.tandrel.corvane.SearchProvider";
    static constexpr const char* objectPath = "/app/tandrel/corvane/SearchProvider";

    // Called on the provider's thread: the picked result's app link, or none to show the app.
    using Open = std::function<void(std::optional<CorvaneLink>)>;

    DesktopSearch(std::shared_ptr<DesktopSearchIndex> index, Open open, std::string name = busName,
                  std::string path = objectPath, bool locked = false);

    bool serving() const { return provider_.serving(); }

    // While the app is locked the provider answers nothing: no subjects or senders leave it, and a
    // picked result opens nothing. Any thread.
    void setLocked(bool locked) { locked_->store(locked); }

private:
    std::shared_ptr<DesktopSearchIndex> index_;
    std::shared_ptr<std::atomic<bool>> locked_ = std::make_shared<std::atomic<bool>>(false);
    DBusSearchProvider provider_;
};

}  // namespace corvane
