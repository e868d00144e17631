#pragma once
// The send-as addresses of one account: the account's own address (its Reply-To, always-Bcc and
// signature) and its aliases, each with name, address, signature, Reply-To, always-Bcc and the
// catch-all switch. Edits stay here until Done writes them; Cancel writes nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Accounts/MailIdentity.h"

namespace corvane {

class IdentitiesEditor {
public:
    struct Ports {
        // The store's writes: the identities (saved with the account file), the signature (saved
        // after a pause), and a save still waiting for that pause made at once.
        std::function<void(std::vector<MailIdentity>, const Uuid&)> setIdentities = [](auto, const Uuid&) {};
        std::function<void(std::optional<std::string>, const Uuid&)> setSignature = [](auto, const Uuid&) {};
        std::function<void()> flushPendingSave = [] {};
        std::function<void(bool)> writeRemember = [](bool) {};
        std::function<void()> done = [] {};
    };

    struct Row {
        Uuid id;
        std::string title;    // the address, or "New Address"
        bool placeholder;     // the title is "New Address"
        std::string caption;  // may be empty
        std::string tooltip;  // the full address
    };

    IdentitiesEditor(Ports ports, MailAccount account, bool remember);

    // --- State ---------------------------------------------------------------------------------
    const MailAccount account;
    std::vector<MailIdentity> aliases;
    MailIdentity primary;
    std::string primarySignature;
    std::optional<Uuid> selection;
    bool remember = false;

    // --- Derived -------------------------------------------------------------------------------
    std::vector<Row> rows() const;
    bool primarySelected() const { return selection == account.id; }
    // The alias on show; null for the own address or nothing selected.
    MailIdentity* selectedAlias();
    const MailIdentity* selectedAlias() const;
    bool removeEnabled() const { return selection && *selection != account.id; }
    bool doneEnabled() const;
    std::string aliasFooter() const;
    // "Enter a full email address." for a typed address that is no address.
    static std::optional<std::string> addressNote(const MailIdentity& alias);

    // --- Actions -------------------------------------------------------------------------------
    void add();
    void remove();
    // An alias's signature: as typed while anything but white space is left, else none.
    static void setSignature(MailIdentity& alias, const std::string& text);
    void done();
    void cancel() { ports_.done(); }

private:
    Ports ports_;
};

}  // namespace corvane
