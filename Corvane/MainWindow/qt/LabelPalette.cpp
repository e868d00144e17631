/*
 * Lets the person add or remove Gmail labels on the messages of the store's label request.
 * follow() copies that request, and the rows are worked out afresh from the copy, the store's
 * mailboxes and inbox lists, and the typed text whenever they are asked for. submit() ends in
 * apply(), which changes the copy first and then passes the same change to the store. Labels that
 * match come first in the rows, with the row for creating one after them, and rows(), rowCount()
 * and submit() all rely on that order.
 */
#include "MainWindow/qt/LabelPalette.h"

#include <algorithm>

#include <QVariantMap>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/StoreWatch.h"
#include "MessageList/GmailLabelChoices.h"
#include "MessageList/GmailLabelPalette.h"
#include "Protocols/GmailLabels.h"
#include "Accounts/ModifiedUTF7.h"
#include "Store/GmailLabelSearch.h"
#include "Support/Text.h"

namespace corvane {

LabelPalette::LabelPalette(StoreObject& store, QObject* parent) : KeyboardPalette(parent), store_(store.store()) {
    watch_ = std::make_unique<StoreWatch>(
        store_, std::initializer_list<StoreGroup>{StoreGroup::requests, StoreGroup::mailboxes, StoreGroup::messages},
        [this] { follow(); });
    // The watch reports later changes; this call picks up a request that is already there.
    follow();
}

LabelPalette::~LabelPalette() = default;

// A request with a new id starts a fresh picker; the same request keeps the picker's own copy.
void LabelPalette::follow() {
    const auto& request = store_.listUI().labelRequest;
    if (!request) {
        request_.reset();
    } else if (!request_ || request_->id != request->id) {
        request_ = *request;
        restart();
        // Names created during an earlier request are dropped, since from here on the lists must
        // come from the store again.
        created_.clear();
    }
    // Told even when the request is the same one, because the rows also depend on the mailboxes
    // and inbox lists that may have changed.
    Q_EMIT changed();
}

QString LabelPalette::placeholder() const {
    return request_ ? QStringLiteral("Label ") + QString::fromStdString(request_->title) + QStringLiteral("…")
                    : QString();
}

std::vector<std::string> LabelPalette::allLabels() const {
    if (!request_) return {};
    const auto& mailboxes = store_.mailboxes();
    const auto& lists = store_.inboxLists();
    const auto folders = mailboxes.find(request_->accountID);
    std::vector<MessageSummary> messages;
    if (const auto list = lists.find(request_->accountID); list != lists.end()) messages = list->second;
    // The request's own messages are added so that their labels are offered even if the inbox list
    // doesn't hold those messages.
    messages.insert(messages.end(), request_->messages.begin(), request_->messages.end());
    auto names = GmailLabelSearch::choices(folders == mailboxes.end() ? std::vector<Mailbox>{} : folders->second,
                                           messages);
    const auto known = names.size();
    for (const auto& name : created_) {
        // A created name is added only until the store's own names include it, compared without
        // regard to case: once "Travel" is listed there, a created "travel" adds no second row.
        const bool listed = std::any_of(names.begin(), names.begin() + std::ptrdiff_t(known),
                                        [&](const std::string& n) { return text::caseFolded(n) == text::caseFolded(name); });
        if (!listed) names.push_back(name);
    }
    GmailLabelSearch::sortByName(names);
    return names;
}

std::vector<GmailLabelChoice> LabelPalette::choices() const {
    if (!request_) return {};
    return GmailLabelChoices::choices(allLabels(), request_->messages, query_.toStdString());
}

std::optional<std::string> LabelPalette::newName() const {
    if (!request_) return std::nullopt;
    return GmailLabelChoices::newLabelName(query_.toStdString(), allLabels());
}

QVariantList LabelPalette::rows() const {
    QVariantList rows;
    for (const auto& choice : choices()) {
        const auto parent = GmailLabels::parentName(choice.name);
        const auto state = choice.state == GmailLabelChoice::State::all    ? QStringLiteral("all")
                           : choice.state == GmailLabelChoice::State::some ? QStringLiteral("some")
                                                                          : QStringLiteral("none");
        const auto symbol = choice.state == GmailLabelChoice::State::all    ? QStringLiteral("checkmark.square.fill")
                            : choice.state == GmailLabelChoice::State::some ? QStringLiteral("minus.square.fill")
                                                                           : QStringLiteral("square");
        rows.append(QVariantMap{{"create", false},
                                {"name", QString::fromStdString(choice.name)},
                                {"leaf", QString::fromStdString(GmailLabels::leafName(choice.name))},
                                {"parent", parent ? QString::fromStdString(*parent) : QString()},
                                {"state", state},
                                {"symbol", symbol},
                                {"slot", int(GmailLabels::paletteIndex(choice.name, std::nullopt))}});
    }
    // The create row goes last. With three matching labels and a new name, the labels are rows 0
    // to 2, the create row is row 3 and rowCount() gives 4.
    if (const auto name = newName()) {
        rows.append(QVariantMap{{"create", true},
                                {"name", QString::fromStdString(*name)},
                                {"title", QStringLiteral("Create label “") + QString::fromStdString(*name) +
                                              QStringLiteral("”")}});
    }
    return rows;
}

QString LabelPalette::emptyText() const {
    // Labels exist but none matched, so the typed text is quoted back; the other message is for an
    // account with no labels at all.
    if (!allLabels().empty()) return QStringLiteral("No label matches “") + query_ + QStringLiteral("”.");
    return QStringLiteral("No labels yet. Type a name to create one.");
}

QString LabelPalette::footer() const {
    const auto count = request_ ? request_->messages.size() : 0;
    const auto which = count == 1 ? QStringLiteral("the message") : QString::number(count) + QStringLiteral(" messages");
    return QStringLiteral("Return adds or removes the label on all ") + which + QStringLiteral(" · esc");
}

void LabelPalette::submit() {
    // This list is kept in a local because apply() takes the name by reference while changing the
    // messages that choices() reads.
    const auto shown = choices();
    if (cursor_.inside(int(shown.size()))) {
        const auto& choice = shown[std::size_t(cursor_.index)];
        // Only a label in the state "all" is removed. One in the state "some" is added, so the
        // first Return completes it on the remaining messages and the next one can take it off.
        return apply(choice.name, choice.state != GmailLabelChoice::State::all);
    }
    if (const auto name = newName()) create(*name);
}

void LabelPalette::close() {
    // Only the store's request is cleared here; the picker's copy goes when follow() finds no
    // request.
    store_.changeListUI([](ListUIState& ui) { ui.labelRequest.reset(); });
}

void LabelPalette::create(const std::string& name) {
    // Recorded before apply() emits changed(), so the rows read at that moment already list the
    // new label although the store may not know it yet.
    created_.push_back(name);
    apply(name, true);
    query_.clear();
    cursor_.reset();
    Q_EMIT changed();
}

void LabelPalette::apply(const std::string& name, bool adding) {
    if (!request_) return;
    // Taken before the loop below edits the copy, so the store receives the messages with the
    // labels they had before this change.
    const auto messages = request_->messages;
    // The picker's own copy shows the change at once; the server work follows in the store.
    for (auto& message : request_->messages) {
        // A message with no label list is treated as having an empty one, and has a list from here
        // on.
        auto labels = message.labels.value_or(std::vector<std::string>{});
        if (adding) {
            const auto shown = GmailLabels::displayLabels(labels, std::nullopt);
            // Names are compared in readable form but stored in modified UTF-7: "R&D" is appended
            // as "R&-D". The check keeps a label from being added twice to a message.
            if (std::find(shown.begin(), shown.end(), name) == shown.end()) labels.push_back(ModifiedUTF7::encode(name));
        } else {
            std::erase_if(labels, [&](const std::string& label) {
                // Entries starting with a backslash, such as Gmail's \Inbox, are system labels and
                // stay. The others are decoded before comparing, so "R&-D" is removed for the name
                // "R&D".
                return !label.starts_with('\\') && ModifiedUTF7::decode(label) == name;
            });
        }
        message.labels = std::move(labels);
    }
    store_.setGmailLabel(name, adding, messages, true);
    Q_EMIT changed();
}

// Has to agree with rows(), since move() passes this count to the cursor.
int LabelPalette::rowCount() const { return int(choices().size()) + (newName() ? 1 : 0); }

}  // namespace corvane
