#pragma once
// File names for saving several attachments into one folder at once: each cleaned to a safe
// name and numbered ("report 2.pdf") where it would collide, ignoring letter case, with a file
// already in the folder or with another attachment of the same save.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace corvane::AttachmentNaming {

// One name per file name, in the same order. candidatesTried, when given, receives the numbered
// names tried (tests check it stays linear).
std::vector<std::string> uniqueNames(const std::vector<std::string>& fileNames, const std::set<std::string>& existing,
                                     std::size_t* candidatesTried = nullptr);

}  // namespace corvane::AttachmentNaming
