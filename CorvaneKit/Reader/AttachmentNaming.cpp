#include "Reader/AttachmentNaming.h"

#include <string_view>
#include <unordered_set>

#include <fmt/format.h>

#include "MIME/AttachmentSafety.h"
#include "Support/Text.h"

namespace corvane::AttachmentNaming {

std::vector<std::string> uniqueNames(const std::vector<std::string>& fileNames, const std::set<std::string>& existing) {
    std::unordered_set<std::string> taken;
    for (const std::string& name : existing) taken.insert(text::lowercased(name));

    std::vector<std::string> result;
    result.reserve(fileNames.size());
    for (const std::string& fileName : fileNames) {
        std::string name = AttachmentSafety::sanitizedFilename(fileName);
        std::string key = text::lowercased(name);
        if (taken.contains(key)) {
            const std::size_t dot = name.rfind('.');
            const bool hasExtension = dot != std::string::npos && dot + 1 < name.size();
            const std::string_view base = hasExtension ? std::string_view(name).substr(0, dot) : std::string_view(name);
            const std::string_view extension = hasExtension ? std::string_view(name).substr(dot + 1) : std::string_view();
            for (std::size_t counter = 2;; ++counter) {
                std::string candidate = hasExtension ? fmt::format("{} {}.{}", base, counter, extension)
                                                     : fmt::format("{} {}", base, counter);
                std::string candidateKey = text::lowercased(candidate);
                if (!taken.contains(candidateKey)) {
                    name = std::move(candidate);
                    key = std::move(candidateKey);
                    break;
                }
            }
        }
        taken.insert(std::move(key));
        result.push_back(std::move(name));
    }
    return result;
}

}  // namespace corvane::AttachmentNaming
