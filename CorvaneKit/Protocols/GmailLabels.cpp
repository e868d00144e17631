/*
 * Reads Gmail labels from a FETCH value, prepares them for display and builds the arguments of the
 * command that changes them. What labels() returns is still encoded, and displayLabels decodes it;
 * storeCommand goes the other way and expects decoded names, which it encodes itself.
 */
#include "Protocols/GmailLabels.h"

#include <algorithm>

#include "Accounts/ModifiedUTF7.h"
#include "Protocols/IMAPValue.h"
#include "Protocols/IMAPValueView.h"
#include "Protocols/LineBreakOrNul.h"
#include "Protocols/UIDSet.h"
#include "Support/Text.h"

namespace corvane::GmailLabels {

namespace {

template <class Value>
std::vector<std::string> readLabels(const Value& value) {
    std::vector<std::string> result;
    const auto items = value.listItems();
    if (!items) return result;
    for (const auto& item : *items) {
        auto text = item.stringValue();
        if (text && !text->empty()) result.push_back(std::move(*text));
    }
    return result;
}

constexpr std::string_view kLineBreakText = "A label name contained a line break or a NUL byte. Nothing was sent.";

}  // namespace

std::vector<std::string> labels(const IMAPValue& listItems) { return readLabels(listItems); }
std::vector<std::string> labels(const IMAPValueView& listItems) { return readLabels(listItems); }

std::vector<std::string> displayLabels(const std::vector<std::string>& labels,
                                       const std::optional<std::string>& excluding) {
    const std::optional<std::string> excluded =
        excluding ? std::optional<std::string>(text::caseFolded(*excluding)) : std::nullopt;
    std::vector<std::string> shown;
    for (const std::string& label : labels) {
        if (label.starts_with('\\')) continue;
        std::string decoded = ModifiedUTF7::decode(label);
        // Compared after decoding, with both sides folded, so that work excludes Work. The repeat
        // test below is exact, so Work and work can both be shown.
        if (excluded && text::caseFolded(decoded) == *excluded) continue;
        if (std::find(shown.begin(), shown.end(), decoded) != shown.end()) continue;
        shown.push_back(std::move(decoded));
    }
    return shown;
}

std::string leafName(std::string_view name) {
    // Empty pieces are left out, so A/B/ gives B; a name with no piece at all, such as /, comes
    // back whole.
    const auto pieces = text::nonEmptyPieces(name, '/');
    return pieces.empty() ? std::string(name) : std::string(pieces.back());
}

std::optional<std::string> parentName(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // A/B/C gives A/B, and /A gives an empty parent.
    return std::string(name.substr(0, slash));
}

std::expected<std::optional<std::vector<IMAPArg>>, MailError> storeCommand(const std::vector<std::uint32_t>& uids,
                                                                           const std::vector<std::string>& labels,
                                                                           bool adding) {
    // Labels are checked untrimmed and before the UIDs are looked at, so a bad one fails the call
    // even when there would be nothing to send.
    for (const std::string& label : labels)
        if (holdsLineBreakOrNul(label)) return std::unexpected(MailError::protocolError(std::string(kLineBreakText)));
    std::vector<IMAPArg> encoded;
    for (const std::string& label : labels) {
        const std::string_view trimmed = text::trimSpacesAndTabs(label);
        if (!trimmed.empty()) encoded.push_back(IMAPArg::astring(ModifiedUTF7::encode(trimmed)));
    }
    const UIDSet set(uids);
    // An empty optional is a success with nothing to send, which the caller must tell apart from
    // the error.
    if (set.isEmpty() || encoded.empty()) return std::optional<std::vector<IMAPArg>>();
    std::vector<IMAPArg> arguments;
    // Only the UID set and fixed words go into the raw text, which is sent as it stands. Adding
    // Work to UID 7 gives UID STORE 7 +X-GM-LABELS.SILENT ("Work") on the wire.
    arguments.push_back(IMAPArg::raw("UID STORE " + set.text() + (adding ? " +" : " -") + "X-GM-LABELS.SILENT"));
    arguments.push_back(IMAPArg::list(std::move(encoded)));
    return std::optional<std::vector<IMAPArg>>(std::move(arguments));
}

bool supportsLabels(const std::vector<std::string>& capabilities) {
    // The constant is in upper case, so only the listed names need converting.
    for (const std::string& name : capabilities)
        if (text::uppercased(name) == capability) return true;
    return false;
}

}  // namespace corvane::GmailLabels
