#pragma once
// Where the attach dialog opens: the folder the person last attached files from, while it is still
// a folder, else their home; never the program's working folder, which means nothing to them.
// The last folder is kept in the settings, so it outlives a restart.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace corvane {

class DefaultsDomain;

class AttachFolder {
public:
    static constexpr std::string_view defaultsKey = "corvane.lastAttachFolder";

    AttachFolder(std::shared_ptr<DefaultsDomain> defaults, std::filesystem::path home);

    std::filesystem::path start() const;
    // After a pick: the first file's folder is where the next dialog opens. A cancelled pick (no
    // files) changes nothing.
    void remember(const std::vector<std::filesystem::path>& files);

private:
    std::shared_ptr<DefaultsDomain> defaults_;
    std::filesystem::path home_;
};

}  // namespace corvane
