/*
 * Packs compose drafts and mailto requests into QVariantMaps and reads them back. Each travels
 * whole as JSON under a key of its own, which carried() and linkRequest() decode. reply() and
 * forward() get their draft from the store and pass it through fields(), giving an empty map when
 * the store has none.
 */
#include "Kit/qt/ReplyDraft.h"

#include <QStringList>

#include "Compose/RichPlainText.h"
#include "MailStore/core/ComposeDraft.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/OpenMessage.h"
#include "Support/Json.h"
#include "Surfaces/MailtoRequest.h"

namespace corvane::ReplyDraft {

namespace {

constexpr QLatin1String kDraftField("draft");
// Kept apart from the draft's key, so carried() finds nothing in a link's map and linkRequest()
// nothing in a draft's.
constexpr QLatin1String kLinkField("mailto");

QString replyText(const std::string& text) { return QString::fromStdString(text); }

// The opening takes the place of the first empty line the builder leaves for the person's text.
void open(ComposeDraft& draft, std::string_view opening) {
    if (opening.empty()) return;
    if (!draft.rich) {
        draft.body = std::string(opening) + draft.body;
        return;
    }
    // The first block goes only if it is a paragraph without text; otherwise the opening is put in
    // front and nothing is lost.
    auto& blocks = draft.rich->blocks;
    const RichDocument written = RichDocument::fromPlainText(opening);
    if (!blocks.empty() && blocks.front().paragraph() &&
        RichPlainText::text(RichDocument{{blocks.front()}}).empty())
        blocks.erase(blocks.begin());
    blocks.insert(blocks.begin(), written.blocks.begin(), written.blocks.end());
    // The plain body is made anew from the blocks, so that both forms hold the opening.
    draft.body = RichPlainText::text(*draft.rich);
}

// The record coded under `key`; none without the field or when it doesn't read.
template <class T>
std::optional<T> decodedField(const QVariantMap& fields, QLatin1String key) {
    // A missing key gives an empty string, as does a record that failed to encode, so both read as
    // none.
    const auto text = fields.value(key).toString();
    if (text.isEmpty()) return std::nullopt;
    auto value = decodeJson<T>(text.toStdString());
    if (!value) return std::nullopt;
    return std::move(*value);
}

}  // namespace

QVariantMap fields(const ComposeDraft& draft) {
    QStringList references;
    for (const auto& reference : draft.references) references << replyText(reference);
    // The fields beside the JSON are copies for reading: changing "subject" in the map doesn't
    // change the draft carried() returns.
    QVariantMap map{
        {kDraftField, replyText(encodeJson(draft).value_or(std::string()))},
        {"to", replyText(draft.to)},
        {"cc", replyText(draft.cc)},
        {"subject", replyText(draft.subject)},
        {"body", replyText(draft.body)},
        {"references", references},
    };
    // Optional values are inserted only when set, so a missing key means there is none.
    if (draft.accountID) map.insert(QStringLiteral("accountID"), replyText(draft.accountID->string()));
    if (draft.identityEmail) map.insert(QStringLiteral("identityEmail"), replyText(*draft.identityEmail));
    if (draft.inReplyTo) map.insert(QStringLiteral("inReplyTo"), replyText(*draft.inReplyTo));
    if (draft.replyMailbox) map.insert(QStringLiteral("replyMailbox"), replyText(*draft.replyMailbox));
    if (draft.replyUID) map.insert(QStringLiteral("replyUID"), *draft.replyUID);
    return map;
}

std::optional<ComposeDraft> carried(const QVariantMap& fields) {
    return decodedField<ComposeDraft>(fields, kDraftField);
}

QVariantMap linkFields(const MailtoRequest& request) {
    return {{kLinkField, replyText(encodeJson(request).value_or(std::string()))}};
}

std::optional<MailtoRequest> linkRequest(const QVariantMap& fields) {
    return decodedField<MailtoRequest>(fields, kLinkField);
}

QVariantMap reply(MailStore& store, const OpenMessage& message, bool all, std::string_view opening) {
    auto draft = store.replyDraft(message, all);
    if (!draft) return {};
    // Must come before fields(), which writes the body into both the JSON and its plain copy.
    open(*draft, opening);
    return fields(*draft);
}

QVariantMap forward(MailStore& store, const OpenMessage& message) {
    const auto draft = store.forwardDraft(message);
    return draft ? fields(*draft) : QVariantMap();
}

}  // namespace corvane::ReplyDraft
