// create_draft and send_draft: drafts AI apps write, and the person's OK before one is sent.
#include <asio/async_result.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>

#include "AIAccess/core/MCPDraftsBook.h"
#include "AIAccess/core/MCPMailTools.h"
#include "MCP/MCPArguments.h"
#include "MCP/MCPTools.h"
#include "MIME/OutgoingMessage.h"
#include "MIME/ParsedMessage.h"
#include "MIME/Signature.h"
#include "MailStore/core/MailStore.h"
#include "Support/Text.h"
#include "Protocols/MailErrorText.h"
#include "Trust/RecipientGuard.h"

namespace corvane {

using namespace text;

namespace {

std::string refusalText(const RecipientGuard::RejectedInput& rejected) {
    return "“" + rejected.input + "” was refused: " + std::string(RecipientGuard::message(rejected.reason));
}

std::string subjectShown(const std::string& subject) { return subject.empty() ? "(no subject)" : subject; }

// The store's draft save as an awaitable: true when the Drafts mailbox holds it.
asio::awaitable<std::expected<bool, std::string>> saveDraft(MailStore& store, ComposeDraft draft) {
    auto executor = store.environment().main;
    std::weak_ptr<MailStore> weak = store.weak_from_this();
    auto saving = asio::async_initiate<decltype(asio::use_awaitable), void(std::expected<bool, std::string>)>(
        [weak, executor, draft = std::move(draft)](auto handler) {
            auto shared = std::make_shared<decltype(handler)>(std::move(handler));
            auto store = weak.lock();
            auto done = [shared, executor](std::expected<bool, std::string> outcome) {
                asio::post(executor, [shared, outcome = std::move(outcome)]() mutable { (*shared)(std::move(outcome)); });
            };
            if (!store) return done(false);
            store->saveDraftOnServer(draft, {}, std::move(done));
        },
        asio::use_awaitable);
    co_return co_await std::move(saving);
}

}  // namespace

asio::awaitable<MCPMailTools::Answer> MCPMailTools::createDraft(const MCPJSON::Object& arguments, MailStore& store,
                                                                const MCPClientInfo& client) {
    auto bodyArgument = MCPArguments::string(arguments, "body", true, 100'000);
    if (!bodyArgument) co_return std::unexpected(bodyArgument.error().message);
    auto toArgument = MCPArguments::strings(arguments, "to", false);
    if (!toArgument) co_return std::unexpected(toArgument.error().message);
    const auto to = RecipientGuard::checkList(*toArgument);
    auto ccArgument = MCPArguments::strings(arguments, "cc", false);
    if (!ccArgument) co_return std::unexpected(ccArgument.error().message);
    const auto cc = RecipientGuard::checkList(*ccArgument);
    if (!to.rejected.empty()) co_return std::unexpected(refusalText(to.rejected.front()));
    if (!cc.rejected.empty()) co_return std::unexpected(refusalText(cc.rejected.front()));
    if (to.accepted.size() + cc.accepted.size() > 50)
        co_return std::unexpected(std::string("At most 50 recipients per draft."));
    auto subjectArgument = MCPArguments::string(arguments, "subject", false, 500);
    if (!subjectArgument) co_return std::unexpected(subjectArgument.error().message);
    std::optional<std::string> subject;
    if (*subjectArgument) subject = RecipientGuard::cleaned(**subjectArgument, 500);
    auto replyAll = MCPArguments::boolean(arguments, "reply_all", false);
    if (!replyAll) co_return std::unexpected(replyAll.error().message);
    const std::string text(trimWhitespaceAndNewlines(RecipientGuard::removingControlCharacters(**bodyArgument)));
    auto replyTo = MCPArguments::string(arguments, "reply_to", false, 1000);
    if (!replyTo) co_return std::unexpected(replyTo.error().message);
    ComposeDraft draft;
    draft.id = Uuid::random();
    MailAccount account;
    if (*replyTo) {
        auto locating = locate(**replyTo, "reply_to", store);
        auto located = co_await std::move(locating);
        if (!located) co_return std::unexpected(located.error());
        const auto& ref = located->ref;
        account = located->account;
        if (!located->message || !store.session(ref.accountID))
            co_return std::unexpected(std::string("The message to reply to wasn't found."));
        auto reading = loadBody(*located->message, MailboxRef{ref.accountID, ref.mailbox}, located->list->uidValidity,
                                store);
        auto loaded = co_await std::move(reading);
        if (!loaded) co_return std::unexpected(loaded.error());
        draft = MailStore::replyDraft(account, **loaded, *replyAll, ref.mailbox, ref.uid, text);
        if (!to.accepted.empty()) draft.to = RecipientGuard::headerValue(to.accepted);
        if (!cc.accepted.empty()) draft.cc = RecipientGuard::headerValue(cc.accepted);
        if (subject) draft.subject = *subject;
    } else {
        auto accountArgument = MCPArguments::string(arguments, "account", false, 320);
        if (!accountArgument) co_return std::unexpected(accountArgument.error().message);
        auto chosen = accounts(*accountArgument, store);
        if (!chosen) co_return std::unexpected(chosen.error());
        if (chosen->empty()) co_return std::unexpected(std::string("No shared account."));
        account = chosen->front();
        if (to.accepted.empty()) co_return std::unexpected(std::string("Add at least one address in “to”."));
        draft.accountID = account.id;
        draft.to = RecipientGuard::headerValue(to.accepted);
        draft.cc = RecipientGuard::headerValue(cc.accepted);
        draft.subject = subject.value_or("");
        draft.body = Signature::apply(account.signature, text);
    }
    draft.messageID = OutgoingMessage::makeMessageID(MailAddress(std::nullopt, account.email).domain());

    auto saving = saveDraft(store, draft);
    auto saved = co_await std::move(saving);
    if (!saved) {
        store.noteDraftSaved(draft, false);
        co_return std::unexpected(saved.error());
    }
    store.noteDraftSaved(draft, *saved);
    draft.savedAsDraft = *saved;
    const Uuid id = Uuid::random();
    drafts_->add(MCPDraftRecord{id, draft, client.displayName(), now()});

    const std::string shown = subjectShown(draft.subject);
    MCPJSON::Object result{
        {"draft_id", MCPJSON(asciiLowercased(id.string()))},
        {"saved_to_drafts", MCPJSON(*saved)},
        {"from", MCPJSON(account.email)},
        {"to", MCPJSON(draft.to)},
        {"subject", MCPJSON(shown)},
        {"note", MCPJSON(std::string(*saved ? "Saved in Drafts. Nothing was sent."
                                            : "This account has no Drafts mailbox; the draft is kept in Corvane only. "
                                              "Nothing was sent."))}};
    std::optional<MCPUndoAction> undo;
    if (*saved) undo = MCPUndoAction{MCPUndoAction::Draft{account.id, *draft.messageID}};
    co_return Reply{MCPToolResult::json(MCPJSON(std::move(result))),
                    {Entry{"Drafted “" + characterPrefix(shown, 60) + "” to " + characterPrefix(draft.to, 80),
                           MCPActivityEntry::Outcome::done, std::move(undo)}}};
}

asio::awaitable<MCPMailTools::Answer> MCPMailTools::sendDraft(const MCPJSON::Object& arguments, MailStore& store,
                                                              const MCPClientInfo& client) {
    auto idArgument = MCPArguments::string(arguments, "draft_id", true, 100);
    if (!idArgument) co_return std::unexpected(idArgument.error().message);
    const auto id = Uuid::parse(**idArgument);
    const auto record = id ? drafts_->record(*id) : std::nullopt;
    if (!record)
        co_return std::unexpected(
            std::string("Unknown draft_id. Only drafts made with create_draft can be sent this way."));
    const auto& draft = record->draft;
    const auto shared = sharedAccounts(store);
    const auto account = draft.accountID ? std::ranges::find(shared, *draft.accountID, &MailAccount::id) : shared.end();
    if (account == shared.end())
        co_return std::unexpected(std::string("The draft's account isn't shared with AI apps any more."));

    MCPMailApproval::Request request;
    bool international = false;
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"To", &draft.to}, {"Cc", &draft.cc}, {"Bcc", &draft.bcc}};
    for (const auto& [label, field] : fields) {
        if (trimSpacesAndTabs(*field).empty()) continue;
        const auto checked = RecipientGuard::check(*field);
        if (!checked.rejected.empty())
            co_return std::unexpected("The draft has a recipient that was refused (“" + checked.rejected.front().input +
                                      "”: " + std::string(RecipientGuard::message(checked.rejected.front().reason)) +
                                      "). Nothing was sent.");
        std::vector<std::string> shown;
        for (const auto& accepted : checked.accepted) {
            shown.push_back(RecipientGuard::display(accepted));
            international = international || accepted.isInternational;
        }
        request.recipients.emplace_back(std::string(label), std::move(shown));
    }
    if (request.recipients.empty()) co_return std::unexpected(std::string("The draft has no recipients."));

    const std::string subject = subjectShown(draft.subject);
    request.symbol = "paperplane";
    request.title = "Send this email?";
    request.message = "Drafted by “" + record->client + "”. “" + client.displayName() +
                      "” is asking to send it now. Check every recipient below.";
    request.details = {{"From", account->email}, {"Subject", subject}};
    request.body = draft.body;
    request.confirmTitle = "Send";
    request.cancelTitle = "Don't Send";
    request.timeoutSeconds = 600;
    if (international)
        request.warning = "Some addresses use international characters. Their real (ASCII) form is shown in brackets.";
    auto asking = approval_.requestApproval(std::move(request));
    const bool approved = co_await std::move(asking);
    if (!approved)
        co_return Reply{MCPToolResult::error("The person chose not to send it. The draft is still in Drafts."),
                        {Entry{"Send of “" + characterPrefix(subject, 60) + "” declined by you",
                               MCPActivityEntry::Outcome::cancelled, std::nullopt}}};
    if (auto queued = store.enqueueSend(draft, {}); !queued) co_return std::unexpected(MailErrorText::message(queued.error()));
    drafts_->remove(record->id);
    co_return Reply{MCPToolResult::json(MCPJSON::object(
                        {{"sent", MCPJSON(true)},
                         {"note", MCPJSON("Approved in Corvane and handed to the Outbox (Undo Send applies).")}})),
                    {Entry{"Sent “" + characterPrefix(subject, 60) + "” after your OK", MCPActivityEntry::Outcome::done,
                           std::nullopt}}};
}

}  // namespace corvane
