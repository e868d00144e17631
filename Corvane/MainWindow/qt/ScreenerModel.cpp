/*
 * Turns the store's screener page into rows and texts for QML and passes the person's choices back
 * to the store. refresh() builds the page, converts each card with its message lines, stores the
 * body and subtitle, sets the rows and then emits changed(). The toast texts are not kept here but
 * read from the store on each call. The actions change only the store, and do nothing without one.
 */
#include "MainWindow/qt/ScreenerModel.h"

#include <QtQml/qqml.h>
#include <QDateTime>
#include <QVariantList>

#include "Kit/qt/MessageListModel.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/core/OutboxPage.h"
#include "MainWindow/core/ScreenerPage.h"
#include "Triage/ScreenerDecision.h"

namespace corvane {

namespace {

QString screenerText(const std::string& text) { return QString::fromStdString(text); }

// QML compares these strings, so they are part of the interface; a value outside the cases reads
// as "off".
QString bodyName(ScreenerPage::Body body) {
    switch (body) {
        case ScreenerPage::Body::off:
            return QStringLiteral("off");
        case ScreenerPage::Body::waiting:
            return QStringLiteral("waiting");
        case ScreenerPage::Body::nobody:
            return QStringLiteral("nobody");
    }
    return QStringLiteral("off");
}

}  // namespace

ScreenerModel::ScreenerModel(QObject* parent)
    : VariantRowModel(
          {"cardId", "displayName", "email", "ringIndex", "lines", "moreText", "selected", "accessibleName"},
          "cardId",
          {StoreGroup::books, StoreGroup::accounts, StoreGroup::messages, StoreGroup::selection,
           StoreGroup::settings, StoreGroup::requests},
          parent) {}

void ScreenerModel::registerType() {
    qmlRegisterType<ScreenerModel>("Corvane.MainWindow", 1, 0, "ScreenerModel");
}

ScreenerModel::~ScreenerModel() = default;

void ScreenerModel::refresh() {
    // Without a store a default page is used, so the cards of an earlier store do not linger.
    const auto page = mailStore() ? ScreenerPage::make(*mailStore()) : ScreenerPage{};
    // One moment for the whole pass, so that all date texts are worked out against the same time.
    const auto now = QDateTime::currentDateTime();
    std::vector<QVariantMap> rows;
    for (const auto& card : page.cards) {
        QVariantList lines;
        for (const auto& line : card.lines) {
            // dateText() takes a message summary, so an otherwise default one is made to carry the
            // line's date.
            MessageSummary dated;
            dated.date = line.date;
            lines.append(QVariantMap{{"messageId", screenerText(line.messageID)},
                                     {"subject", screenerText(line.subject)},
                                     {"subjectTooltip", screenerText(line.subjectTooltip)},
                                     {"dateText", MessageListModel::dateText(dated, now)},
                                     {"selected", line.selected}});
        }
        // The keys are the role names given to the constructor. A card without a ring index passes
        // -1.
        rows.push_back({{"cardId", screenerText(card.id)},
                        {"displayName", screenerText(card.displayName)},
                        {"email", screenerText(card.sender.email)},
                        {"ringIndex", card.ringIndex.value_or(-1)},
                        {"lines", lines},
                        {"moreText", screenerText(card.moreText)},
                        {"selected", card.selected},
                        {"accessibleName", screenerText(card.accessibleName)}});
    }
    // Body and subtitle are set before changed() goes out, because its listeners read them
    // straight away.
    body_ = bodyName(page.body);
    subtitle_ = screenerText(page.subtitle);
    setRows(std::move(rows));
    Q_EMIT changed();
}

QString ScreenerModel::toastText() const {
    if (!mailStore()) return {};
    const auto& toast = mailStore()->toast();
    return toast ? screenerText(toast->text) : QString();
}

QString ScreenerModel::toastSymbol() const {
    if (!mailStore()) return {};
    const auto& toast = mailStore()->toast();
    return toast ? screenerText(toast->symbol) : QString();
}

bool ScreenerModel::toastCanUndo() const {
    return mailStore() && mailStore()->toast() && mailStore()->toast()->canUndo;
}

void ScreenerModel::turnOn() {
    if (mailStore()) mailStore()->setScreenerEnabled(true);
}

void ScreenerModel::decide(const QString& cardId, const QString& decision) {
    const auto value = ScreenerDecision::fromRawValue(decision.toStdString());
    if (!value || !mailStore()) return;
    // The sender as the store lists them now: a card that already left decides nothing.
    for (const auto& pending : mailStore()->screenerWaiting())
        if (screenerText(pending.id()) == cardId) {
            // A copy, since deciding may change the waiting list this loop walks; for the same
            // reason the loop ends right after the call.
            const auto sender = pending.sender;
            mailStore()->decideScreener(*value, sender);
            return;
        }
}

void ScreenerModel::preview(const QString& messageId) {
    if (mailStore()) mailStore()->setSelectedMessageID(messageId.toStdString());
}

void ScreenerModel::undoToast() {
    if (mailStore()) mailStore()->performToastUndo();
}

QString ScreenerModel::windowTitle() const {
    return QString::fromStdString(OutboxPage::windowTitle("The Screener", subtitle().toStdString()));
}

}  // namespace corvane
