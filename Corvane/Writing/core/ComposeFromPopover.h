#pragma once
// The From control of a compose window and the list it opens. The control shows the draft's
// sender (the account, the identity the draft's address matches, else the account's own) with
// its help and spoken texts and the Gmail note; the list holds every sender address in the From
// sections, searchable with more than four addresses, with a highlight the arrow keys move and
// Return picks. A pick reports the account and the address (none for the account's own). Main
// thread only; everything shown is derived afresh from the store on each call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Support/Uuid.h"
#include "Writing/core/ComposeFromGroup.h"

namespace corvane {

class MailStore;

class ComposeFromPopover {
public:
    // One line of the list: a section title, or an address (with its index among the addresses).
    struct Row {
        std::optional<std::string> header;
        std::optional<ComposeFromOption> option;
        int index = -1;
        bool selected = false;
        bool highlighted = false;
        // "Name" (or the address), and "address · alias of account" under it.
        std::string title;
        std::string detail;
        std::string accessibleName;
    };

    ComposeFromPopover(const MailStore& store,
                       std::function<void(Uuid, std::optional<std::string>)> onSelect);

    // --- The control, for the draft's account and address ---------------------------------------
    void setSender(std::optional<Uuid> accountID, std::optional<std::string> identityEmail);
    std::optional<MailAccount> selectedAccount() const;
    std::optional<MailIdentity> selectedIdentity() const;
    std::optional<std::string> selectedOptionID() const;
    // "From" or "From " and the formatted identity.
    std::string help() const;
    // The formatted identity, and with several accounts ", <account> account, <colour>".
    std::string accessibilitySummary() const;
    // A Gmail account sending from another address than its own.
    bool showsGmailNote() const;

    // --- The list ---------------------------------------------------------------------------------
    // Opening: no search, the current sender highlighted.
    void open();
    bool showsSearch() const;
    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    std::vector<Row> rows() const;
    int highlighted() const { return highlighted_; }
    // "No address matches “…”" or "No accounts yet" when the list is empty.
    std::string emptyText() const;
    void down();
    void up();
    void hover(int index);
    // Return: the highlighted address, when there is one.
    void submit();
    void pick(const ComposeFromOption& option);

private:
    std::vector<ComposeFromOption> flattened() const;

    const MailStore& store_;
    std::function<void(Uuid, std::optional<std::string>)> onSelect_;
    std::optional<Uuid> accountID_;
    std::optional<std::string> identityEmail_;
    std::string query_;
    int highlighted_ = 0;
};

}  // namespace corvane
