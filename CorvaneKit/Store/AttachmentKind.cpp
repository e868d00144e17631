/*
 * Maps file names to attachment kinds and kinds to their fixed texts. A name is cut down to its
 * last extension, lowercased and looked up in constant tables, and whatever finds no row becomes
 * the catch-all kind. The raw text runs both ways, since parsing compares against what each case
 * prints. All tables are compile-time constants, so the views and spans handed out stay valid for
 * the whole program.
 */
#include "Store/AttachmentKind.h"

#include <array>
#include <string>

#include "Support/Text.h"

namespace corvane {

namespace {

// Follows the order of the enum. A new case must be added here too, or it will be absent from the
// list of cases and its raw value will not parse.
constexpr std::array<AttachmentKind, 10> kAttachmentKindCases{AttachmentKind::image,        AttachmentKind::pdf,
                                                AttachmentKind::document,     AttachmentKind::spreadsheet,
                                                AttachmentKind::presentation, AttachmentKind::archive,
                                                AttachmentKind::audio,        AttachmentKind::video,
                                                AttachmentKind::calendar,     AttachmentKind::other};

// The span only points at one of the arrays below, which lets rows have lists of different
// lengths.
struct KindExtensions {
    AttachmentKind kind;
    std::span<const std::string_view> extensions;
};

// Entries in these lists must be lowercase and without the dot, because they are compared exactly
// with a lowercased extension.
constexpr std::array<std::string_view, 11> kImage{"jpg",  "jpeg", "png",  "gif", "heic", "heif",
                                                  "webp", "tif",  "tiff", "bmp", "svg"};
constexpr std::array<std::string_view, 1> kPDF{"pdf"};
constexpr std::array<std::string_view, 7> kDocument{"doc", "docx", "pages", "rtf", "odt", "txt", "md"};
constexpr std::array<std::string_view, 6> kSpreadsheet{"xls", "xlsx", "numbers", "csv", "tsv", "ods"};
constexpr std::array<std::string_view, 4> kPresentation{"key", "ppt", "pptx", "odp"};
constexpr std::array<std::string_view, 8> kArchive{"zip", "gz", "tgz", "rar", "7z", "tar", "bz2", "xz"};
constexpr std::array<std::string_view, 7> kAudio{"mp3", "m4a", "wav", "aif", "aiff", "flac", "ogg"};
constexpr std::array<std::string_view, 6> kVideo{"mov", "mp4", "m4v", "avi", "mkv", "webm"};
constexpr std::array<std::string_view, 3> kCalendar{"ics", "ical", "vcs"};

// The catch-all kind has no row; it is what remains when no row matches. No extension stands in
// two lists, so the order of the rows does not affect the result.
constexpr std::array<KindExtensions, 9> kExtensions{{
    {AttachmentKind::image, kImage},
    {AttachmentKind::pdf, kPDF},
    {AttachmentKind::document, kDocument},
    {AttachmentKind::spreadsheet, kSpreadsheet},
    {AttachmentKind::presentation, kPresentation},
    {AttachmentKind::archive, kArchive},
    {AttachmentKind::audio, kAudio},
    {AttachmentKind::video, kVideo},
    {AttachmentKind::calendar, kCalendar},
}};

// The text after the last "." of the last path component (trailing slashes ignored); empty
// when there is none.
std::string_view pathExtension(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    // The directory part goes first, so a dot in it cannot count: "a.zip/readme" is cut to
    // "readme", which has no extension.
    if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind('.');
    // A trailing dot gives an empty extension, as substr may start at the very end. A name that is
    // only ".pdf" gives "pdf".
    return dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
}

}  // namespace

AttachmentKind AttachmentKind::fromFileName(std::string_view fileName) {
    // For "Backup.tar.GZ" this holds "gz", which the archive list contains; "tar" is never looked
    // at.
    const std::string extension = text::lowercased(pathExtension(fileName));
    for (const KindExtensions& row : kExtensions)
        for (const std::string_view candidate : row.extensions)
            if (candidate == extension) return row.kind;
    return other;
}

// The match is exact, so "PDF" or a chip title such as "Images" yields nothing.
std::optional<AttachmentKind> AttachmentKind::fromRawValue(std::string_view text) {
    for (const AttachmentKind kind : kAttachmentKindCases)
        if (kind.rawValue() == text) return kind;
    return std::nullopt;
}

std::span<const AttachmentKind> AttachmentKind::allCases() { return kAttachmentKindCases; }

// Parsing and the hash both rest on these texts, so they must stay distinct from one another.
std::string_view AttachmentKind::rawValue() const {
    switch (value_) {
        case image:
            return "image";
        case pdf:
            return "pdf";
        case document:
            return "document";
        case spreadsheet:
            return "spreadsheet";
        case presentation:
            return "presentation";
        case archive:
            return "archive";
        case audio:
            return "audio";
        case video:
            return "video";
        case calendar:
            return "calendar";
        case other:
            return "other";
    }
    // Reached only if the stored value is none of the enumerators; it is then treated as the
    // catch-all kind.
    return "other";
}

// Display text only: it cannot be turned back into a kind, and "Invitations" shares nothing with
// its raw value "calendar".
std::string_view AttachmentKind::title() const {
    switch (value_) {
        case image:
            return "Images";
        case pdf:
            return "PDFs";
        case document:
            return "Documents";
        case spreadsheet:
            return "Spreadsheets";
        case presentation:
            return "Presentations";
        case archive:
            return "Archives";
        case audio:
            return "Audio";
        case video:
            return "Video";
        case calendar:
            return "Invitations";
        case other:
            return "Other";
    }
    return "Other";
}

std::string_view AttachmentKind::symbolName() const {
    switch (value_) {
        case image:
            return "photo";
        case pdf:
            return "doc.richtext";
        case document:
            return "doc.text";
        case spreadsheet:
            return "tablecells";
        case presentation:
            return "rectangle.on.rectangle";
        case archive:
            return "doc.zipper";
        case audio:
            return "waveform";
        case video:
            return "film";
        case calendar:
            return "calendar";
        case other:
            return "doc";
    }
    // The same fallback symbol as for the catch-all kind.
    return "doc";
}

}  // namespace corvane
