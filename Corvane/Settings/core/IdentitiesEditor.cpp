/*
 * Keeps editable copies of one account's sending addresses and hands them to the store through the
 * ports when the person finishes. The constructor splits the stored identities into the account's
 * own address and its aliases, and done() joins them into one list again. The stored account stays
 * constant as the baseline that tells whether the signature changed. Rows and the selection are
 * tied together by id, with the account's id standing for its own address.
 */
#include "Settings/core/IdentitiesEditor.h"

#include <algorithm>

#include "Compose/AccountIdentities.h"
#include "MIME/MailAddress.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string lowerCopy(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool hasText(std::string_view text) { return !text::trimSpacesAndTabs(text).empty(); }

}  // namespace

// Members are initialized in the order the class declares them, so account must stay declared
// ahead of those that read it. The front() call needs allIdentities to return at least one entry.
IdentitiesEditor::IdentitiesEditor(Ports ports, MailAccount stored, bool rememberSetting)
    : account(std::move(stored)), primary(AccountIdentities::allIdentities(account).front()),
      primarySignature(account.signature.value_or(std::string())), selection(account.id),
      remember(rememberSetting), ports_(std::move(ports)) {
    const std::string own = lowerCopy(account.email);
    for (const auto& identity : account.identities.value_or(std::vector<MailIdentity>{}))
        if (lowerCopy(identity.email) != own) aliases.push_back(identity);
}

std::vector<IdentitiesEditor::Row> IdentitiesEditor::rows() const {
    std::vector<Row> list;
    auto row = [](const Uuid& id, const MailIdentity& identity, std::string caption) {
        const bool empty = identity.email.empty();
        return Row{id, empty ? "New Address" : identity.email, empty, std::move(caption), identity.email};
    };
    // This row carries the account's id, not primary.id, because primarySelected() and
    // removeEnabled() compare the selection with the account's id.
    list.push_back(row(account.id, primary, "Account address"));
    for (const auto& alias : aliases)
        list.push_back(row(alias.id, alias, alias.catchAll ? "Catch-all for @" + alias.domain() : std::string()));
    return list;
}

// The pointer leads into the aliases vector, so adding or removing an alias can invalidate it.
// Fetch it again afterwards.
MailIdentity* IdentitiesEditor::selectedAlias() {
    if (!selection) return nullptr;
    const auto found = std::ranges::find(aliases, *selection, &MailIdentity::id);
    return found == aliases.end() ? nullptr : &*found;
}

const MailIdentity* IdentitiesEditor::selectedAlias() const {
    // The cast only shares the lookup: the other overload modifies nothing, and the result goes
    // out as const.
    return const_cast<IdentitiesEditor*>(this)->selectedAlias();
}

bool IdentitiesEditor::doneEnabled() const {
    return std::ranges::all_of(aliases, [](const MailIdentity& alias) { return MailAddress::looksValid(alias.email); });
}

std::string IdentitiesEditor::aliasFooter() const {
    if (account.presetID == "gmail")
        return "Gmail sends from an alias only after you add it under Gmail \u25b8 Settings \u25b8 Accounts \u25b8 Send "
               "mail as.";
    return "Your provider must allow sending as this address.";
}

std::optional<std::string> IdentitiesEditor::addressNote(const MailIdentity& alias) {
    // An address still empty, as add() leaves it, gets no note before anything is typed.
    if (alias.email.empty() || MailAddress::looksValid(alias.email)) return std::nullopt;
    return "Enter a full email address.";
}

void IdentitiesEditor::add() {
    // The random id keeps several new aliases apart while their addresses are all still blank.
    aliases.emplace_back(Uuid::random(), account.name, "", std::nullopt, "", "", false);
    selection = aliases.back().id;
}

void IdentitiesEditor::remove() {
    if (!removeEnabled()) return;
    // The selection must change only after the erase, since the predicate reads it for each alias.
    // The guard above ensures that it holds a value.
    std::erase_if(aliases, [&](const MailIdentity& alias) { return alias.id == *selection; });
    selection = account.id;
}

void IdentitiesEditor::setSignature(MailIdentity& alias, const std::string& text) {
    if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
        alias.signature.reset();
    else
        alias.signature = text;
}

void IdentitiesEditor::done() {
    std::vector<MailIdentity> list;
    // Clearing both fields is how a stored own-address record goes away.
    if (hasText(primary.replyTo) || hasText(primary.alwaysBcc))
        list.emplace_back(Uuid::random(), "", account.email, std::nullopt, primary.replyTo, primary.alwaysBcc, false);
    for (const auto& alias : aliases)
        if (hasText(alias.email)) list.push_back(alias);
    ports_.setIdentities(std::move(list), account.id);
    // No signature and an empty one count as equal, so an untouched blank field writes nothing.
    // Clearing a stored signature passes on an empty string.
    if (primarySignature != account.signature.value_or(std::string()))
        ports_.setSignature(primarySignature, account.id);
    // Comes after the signature write, which is otherwise saved only after a pause.
    ports_.flushPendingSave();
    ports_.writeRemember(remember);
    ports_.done();
}

}  // namespace corvane
