#include "Protocols/GmailLabels.h"

#include "Accounts/ModifiedUTF7.h"
#include "Protocols/IMAPValue.h"
#include "Protocols/IMAPValueView.h"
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

std::string quoted(std::string_view label) {
    const std::string encoded = ModifiedUTF7::encode(label);
    std::string out = "\"";
    for (char c : encoded) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

std::vector<std::string> labels(const IMAPValue& listItems) { return readLabels(listItems); }
std::vector<std::string> labels(const IMAPValueView& listItems) { return readLabels(listItems); }

std::string leafName(std::string_view name) {
    const auto pieces = text::nonEmptyPieces(name, '/');
    return pieces.empty() ? std::string(name) : std::string(pieces.back());
}

std::optional<std::string> storeCommand(const std::vector<std::uint32_t>& uids, const std::vector<std::string>& labels,
                                        bool adding) {
    std::vector<std::string> quotedLabels;
    for (const std::string& label : labels) {
        const std::string_view trimmed = text::trimSpacesAndTabs(label);
        if (trimmed.empty()) continue;
        quotedLabels.push_back(quoted(trimmed));
    }
    const UIDSet set(uids);
    if (set.isEmpty() || quotedLabels.empty()) return std::nullopt;
    std::string command = "UID STORE " + set.text() + (adding ? " +" : " -") + "X-GM-LABELS.SILENT (";
    for (std::size_t i = 0; i < quotedLabels.size(); ++i) {
        if (i > 0) command += ' ';
        command += quotedLabels[i];
    }
    command += ')';
    return command;
}

bool supportsLabels(const std::vector<std::string>& capabilities) {
    for (const std::string& name : capabilities)
        if (text::uppercased(name) == capability) return true;
    return false;
}

}  // namespace corvane::GmailLabels
