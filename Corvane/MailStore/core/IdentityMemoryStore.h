#pragma once
// Which of the person's own addresses was last used with each correspondent, kept in
// IdentityMemory.json so that a reply can start from it. Records and answers only while the
// composeRememberIdentity setting is on; with it off the file keeps what it has. Used on the main
// executor; the file is read once, when the store is made, and written on every recording.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compose/IdentityMemory.h"

namespace corvane {

class DefaultsDomain;
template <class T>
class LocalJSONStore;

class IdentityMemoryStore : public std::enable_shared_from_this<IdentityMemoryStore> {
public:
    static constexpr std::string_view fileName = "IdentityMemory.json";
    static constexpr std::string_view settingKey = "composeRememberIdentity";

    // Starts reading the file at once; until it is read, the memory holds what was recorded since.
    static std::shared_ptr<IdentityMemoryStore> create(const std::filesystem::path& supportDirectory,
                                                       asio::any_io_executor main,
                                                       asio::any_io_executor files,
                                                       std::shared_ptr<DefaultsDomain> defaults);
    ~IdentityMemoryStore();
    IdentityMemoryStore(const IdentityMemoryStore&) = delete;
    IdentityMemoryStore& operator=(const IdentityMemoryStore&) = delete;

    bool isOn() const;
    // Records `identity` for every plausible recipient and saves, while the setting is on.
    void remember(std::string_view identity, const std::vector<std::string>& recipients);
    // The address last used with `correspondent`; none while the setting is off.
    std::optional<std::string> lastFrom(std::optional<std::string_view> correspondent) const;

    const IdentityMemory& memory() const { return memory_; }
    bool isLoaded() const { return loaded_; }
    // Resumes once every write asked for so far is on disk (the one waiting for the read too).
    asio::awaitable<void> flush() const;

private:
    IdentityMemoryStore(const std::filesystem::path& supportDirectory, asio::any_io_executor main,
                        asio::any_io_executor files, std::shared_ptr<DefaultsDomain> defaults);
    void load();
    void save();

    asio::any_io_executor main_;
    std::shared_ptr<DefaultsDomain> defaults_;
    std::shared_ptr<LocalJSONStore<IdentityMemory>> file_;
    IdentityMemory memory_;
    bool loaded_ = false;
    // A recording made before the read: written once the read entries are merged in, so the
    // stored entries are never replaced by those of this run alone.
    bool saveAfterLoad_ = false;
};

}  // namespace corvane
