#pragma once
// Whether a one-click unsubscribe can be trusted to come from the list: a believed DKIM pass whose
// signature (a DKIM-Signature field of the same signing domain) covers both List-Unsubscribe and
// List-Unsubscribe-Post, so that neither could have been added on the way. Without that proof only
// the list's web page is offered.
#include "MIME/MessageHeaders.h"
#include "Trust/SenderAuthentication.h"

namespace corvane::OneClickSignature {

bool covers(const MessageHeaders& headers, const SenderAuthentication& authentication);

}  // namespace corvane::OneClickSignature
