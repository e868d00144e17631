#include "MainWindow/qt/ScreenerModel.h"

#include <QtQml/qqml.h>
#include <QDateTime>
#include <QVariantList>

#include "Kit/qt/MessageListModel.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/core/OutboxPage.h"
#include "MainWindow/core/ScreenerPage.h"
#include "MainWindow/qt/StoreWatch.h"
#include "Triage/ScreenerDecision.h"

namespace corvane {

namespace {

QString screenerText(const std::string& text) { return QString::fromStdString(text); }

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
          "cardId", parent) {}

void ScreenerModel::registerType() {
    qmlRegisterType<ScreenerModel>("Corvane.MainWindow", 1, 0, "ScreenerModel");
}

QObject* ScreenerModel::store() const { return object_.data(); }

void ScreenerModel::setStore(QObject* store) {
    auto* object = qobject_cast<StoreObject*>(store);
    if (object == object_.data()) return;
    watch_.reset();
    object_ = object;
    store_ = object ? &object->store() : nullptr;
    if (store_)
        watch_ = std::make_unique<StoreWatch>(
            *store_,
            std::initializer_list<StoreGroup>{StoreGroup::books, StoreGroup::accounts, StoreGroup::messages,
                                              StoreGroup::selection, StoreGroup::settings,
                                              StoreGroup::requests},
            [this] { refresh(); });
    refresh();
    Q_EMIT storeChanged();
}

ScreenerModel::~ScreenerModel() = default;

void ScreenerModel::refresh() {
    const auto page = store_ ? ScreenerPage::make(*store_) : ScreenerPage{};
    const auto now = QDateTime::currentDateTime();
    std::vector<QVariantMap> rows;
    for (const auto& card : page.cards) {
        QVariantList lines;
        for (const auto& line : card.lines) {
            MessageSummary dated;
            dated.date = line.date;
            lines.append(QVariantMap{{"messageId", screenerText(line.messageID)},
                                     {"subject", screenerText(line.subject)},
                                     {"subjectTooltip", screenerText(line.subjectTooltip)},
                                     {"dateText", MessageListModel::dateText(dated, now)},
                                     {"selected", line.selected}});
        }
        rows.push_back({{"cardId", screenerText(card.id)},
                        {"displayName", screenerText(card.displayName)},
                        {"email", screenerText(card.sender.email)},
                        {"ringIndex", card.ringIndex.value_or(-1)},
                        {"lines", lines},
                        {"moreText", screenerText(card.moreText)},
                        {"selected", card.selected},
                        {"accessibleName", screenerText(card.accessibleName)}});
    }
    body_ = bodyName(page.body);
    subtitle_ = screenerText(page.subtitle);
    setRows(std::move(rows));
    Q_EMIT changed();
}

QString ScreenerModel::toastText() const {
    if (!store_) return {};
    const auto& toast = store_->toast();
    return toast ? screenerText(toast->text) : QString();
}

QString ScreenerModel::toastSymbol() const {
    if (!store_) return {};
    const auto& toast = store_->toast();
    return toast ? screenerText(toast->symbol) : QString();
}

bool ScreenerModel::toastCanUndo() const { return store_ && store_->toast() && store_->toast()->canUndo; }

void ScreenerModel::turnOn() {
    if (store_) store_->setScreenerEnabled(true);
}

void ScreenerModel::decide(const QString& cardId, const QString& decision) {
    const auto value = ScreenerDecision::fromRawValue(decision.toStdString());
    if (!value || !store_) return;
    // The sender as the store lists them now: a card that already left decides nothing.
    for (const auto& pending : store_->screenerWaiting())
        if (screenerText(pending.id()) == cardId) {
            const auto sender = pending.sender;
            store_->decideScreener(*value, sender);
            return;
        }
}

void ScreenerModel::preview(const QString& messageId) {
    if (store_) store_->setSelectedMessageID(messageId.toStdString());
}

void ScreenerModel::undoToast() {
    if (store_) store_->performToastUndo();
}

QString ScreenerModel::windowTitle() const {
    return QString::fromStdString(OutboxPage::windowTitle("The Screener", subtitle().toStdString()));
}

}  // namespace corvane
