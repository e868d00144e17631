#include "Reader/AttachmentNaming.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "MIME/AttachmentSafety.h"
#include "Support/Text.h"

namespace corvane::AttachmentNaming {

std::vector<std::string> uniqueNames(const std::vector<std::string>& fileNames, const std::set<std::string>& existing,
                                     std::size_t* candidatesTried) {
    std::size_t tried = 0;
    std::unordered_set<std::string> taken;
    for (const std::string& name : existing) taken.insert(text::lowercased(name));
    // The next number to try for each numbered form, keyed by the form lower-cased with "\x01" for
    // the number. Names only ever join `taken`, so a number found taken stays taken: a later file of
    // the same form starts where the last one stopped instead of at 2. "\x01", like a digit, is
    // neither a letter nor skipped by case mapping, so it lower-cases what surrounds it as the
    // digits would, and names with one form key have the same numbered names.
    std::unordered_map<std::string, std::size_t> nextNumber;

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
            const auto numbered = [&](std::string_view number) {
                return hasExtension ? fmt::format("{} {}.{}", base, number, extension) : fmt::format("{} {}", base, number);
            };
            std::size_t& counter = nextNumber.try_emplace(text::lowercased(numbered("\x01")), 2).first->second;
            for (;; ++counter) {
                ++tried;
                std::string candidate = numbered(std::to_string(counter));
                std::string candidateKey = text::lowercased(candidate);
                if (!taken.contains(candidateKey)) {
                    name = std::move(candidate);
                    key = std::move(candidateKey);
                    ++counter;
                    break;
                }
            }
        }
        taken.insert(std::move(key));
        result.push_back(std::move(name));
    }
    if (candidatesTried) *candidatesTried = tried;
    return result;
}

}  // namespace corvane::AttachmentNaming
