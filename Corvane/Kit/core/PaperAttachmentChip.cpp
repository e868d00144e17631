/*
 * Picks a file's symbol by looking up its lowercased extension in a fixed table, and builds the
 * texts spoken for a chip. The lookup works on the name alone and never opens the file.
 */
#include "Kit/core/PaperAttachmentChip.h"

#include <array>
#include <utility>

#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using SymbolRow = std::pair<std::string_view, std::string_view>;  // space-separated extensions, symbol

// Extensions must be lower case and separated by single spaces, since they are compared exactly
// with a lowercased one. Rows are tried from the top, so an extension listed twice would take the
// first symbol.
constexpr std::array<SymbolRow, 12> fileSymbolRows = {{
    {"pdf", "doc.richtext"},
    {"jpg jpeg png gif heic heif webp tiff tif bmp svg", "photo"},
    {"mov mp4 m4v avi mkv webm", "film"},
    {"mp3 m4a wav aiff aif flac ogg", "waveform"},
    {"zip gz tgz rar 7z tar bz2 xz", "doc.zipper"},
    {"ics ical vcs", "calendar"},
    {"vcf", "person.crop.rectangle"},
    {"xls xlsx numbers csv tsv ods", "tablecells"},
    {"key ppt pptx odp", "rectangle.on.rectangle"},
    {"doc docx pages rtf odt txt md", "doc.text"},
    {"eml msg", "envelope"},
    {"app exe pkg dmg command sh bat js jar scpt msi", "gearshape"},
}};

bool listsExtension(std::string_view list, std::string_view extension) {
    while (!list.empty()) {
        auto end = list.find(' ');
        // Whole words are compared: "jp" doesn't match "jpg". For the last word `end` is npos, and
        // substr then takes all that is left.
        if (list.substr(0, end) == extension) return true;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

std::string_view PaperAttachmentChip::fileSymbol(std::string_view name) {
    // The part after the last dot of the name's last path component; none without a dot.
    auto slash = name.rfind('/');
    // Without this, "v1.2/readme" would yield the extension "2/readme".
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    auto dot = name.rfind('.');
    // "README" and "notes." both stop here, so the lookup never sees an empty extension.
    if (dot == std::string_view::npos || dot + 1 == name.size()) return "doc";
    auto extension = text::lowercased(name.substr(dot + 1));
    // "Backup.tar.GZ" arrives as "gz" and gets "doc.zipper".
    for (const auto& [extensions, symbol] : fileSymbolRows) {
        if (listsExtension(extensions, extension)) return symbol;
    }
    return "doc";
}

std::string PaperAttachmentChip::accessibilityLabel(std::string_view name,
                                                    std::optional<std::string_view> formattedSize, bool risky) {
    std::string label = "Attachment " + std::string(name);
    if (formattedSize) label += ", " + std::string(*formattedSize);
    if (risky) label += ", app or script";
    return label;
}

std::string PaperAttachmentChip::accessibilityHint() { return LinuxWording::localized("Previews with Quick Look"); }

}  // namespace corvane
