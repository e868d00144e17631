#pragma once
// The symbol a folder is drawn with, by its special use.
#include <optional>
#include <string_view>

#include "Accounts/SpecialUse.h"

namespace corvane {

constexpr std::string_view folderSymbol(const std::optional<SpecialUse>& use) {
    if (!use) return "folder";
    switch (*use) {
    case SpecialUse::inbox: return "tray";
    case SpecialUse::drafts: return "doc";
    case SpecialUse::sent: return "paperplane";
    case SpecialUse::archive: return "archivebox";
    case SpecialUse::all: return "tray.2";
    case SpecialUse::flagged: return "flag";
    case SpecialUse::junk: return "xmark.bin";
    case SpecialUse::trash: return "trash";
    }
    return "folder";
}

}  // namespace corvane
