#pragma once
// The trailing control of an account row in the Accounts pane: a few words on how the account is
// kept up to date (push or polling) or what is wrong with it, its full sentence as help, and the
// one action that helps (retry now, resume, or the account form to enter the password again).
#include <optional>
#include <string>

#include "MailStore/core/SidebarAccountStatus.h"
#include "Support/Date.h"

namespace corvane {

struct AccountStatusAccessory {
    enum class Kind { label, passwordButton, note };
    enum class Action { none, retry, resume, edit };

    Kind kind = Kind::note;
    std::string title;
    std::optional<std::string> symbol;
    bool alert = false;  // red, else soft ink
    std::string help;
    std::optional<std::string> buttonTitle;  // the button beside the label
    Action action = Action::none;

    // `idle`: a mailbox of the account is in IMAP IDLE now; `signsInWithMicrosoft` picks the sign-in
    // flavour of the password button, whatever the status case says. `passwordLoading`: the
    // keyring has not answered yet, so the button offers typing the password instead of waiting.
    static AccountStatusAccessory make(const SidebarAccountStatus& status, bool idle,
                                       bool signsInWithMicrosoft, Date now, bool passwordLoading = false);

    friend bool operator==(const AccountStatusAccessory&, const AccountStatusAccessory&) = default;
};

}  // namespace corvane
