#include "Writing/qt/ComposeFromPickerModel.h"

#include <QVariantMap>

#include "MailStore/core/MailStore.h"

namespace corvane {

namespace {

QString fromQs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ComposeFromPickerModel::ComposeFromPickerModel(const MailStore& store,
                                               std::function<void(Uuid, std::optional<std::string>)> onSelect,
                                               QObject* parent)
    : QObject(parent),
      store_(store),
      onSelect_(std::move(onSelect)),
      popover_(store, [this](Uuid account, std::optional<std::string> email) {
          // The list closes first; the owner then redraws the control with the new sender.
          shown_ = false;
          Q_EMIT changed();
          Q_EMIT rowsChanged();
          onSelect_(account, std::move(email));
      }) {}

void ComposeFromPickerModel::setSender(std::optional<Uuid> accountID,
                                       std::optional<std::string> identityEmail) {
    if (sender_ && sender_->first == accountID && sender_->second == identityEmail) return;
    sender_ = std::pair(accountID, identityEmail);
    popover_.setSender(accountID, std::move(identityEmail));
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

bool ComposeFromPickerModel::hasAccount() const { return popover_.selectedAccount().has_value(); }

QString ComposeFromPickerModel::avatarName() const {
    const auto account = popover_.selectedAccount();
    return account ? fromQs(account->name.empty() ? account->email : account->name) : QString();
}

int ComposeFromPickerModel::colorIndex() const {
    const auto account = popover_.selectedAccount();
    return account ? store_.colorIndex(account->id) : 0;
}

QString ComposeFromPickerModel::senderName() const {
    const auto identity = popover_.selectedIdentity();
    return identity ? fromQs(identity->name) : QString();
}

QString ComposeFromPickerModel::senderAddress() const {
    const auto identity = popover_.selectedIdentity();
    return identity ? fromQs(identity->email) : QString();
}

QString ComposeFromPickerModel::help() const { return fromQs(popover_.help()); }
QString ComposeFromPickerModel::accessibilityValue() const { return fromQs(popover_.accessibilitySummary()); }
QString ComposeFromPickerModel::accessibleName() const {
    const QString value = accessibilityValue();
    return value.isEmpty() ? QStringLiteral("From") : QStringLiteral("From, ") + value;
}
bool ComposeFromPickerModel::showsGmailNote() const { return popover_.showsGmailNote(); }
bool ComposeFromPickerModel::showsSearch() const { return popover_.showsSearch(); }
QString ComposeFromPickerModel::query() const { return fromQs(popover_.query()); }

void ComposeFromPickerModel::setQuery(const QString& query) {
    if (query == this->query()) return;
    popover_.setQuery(query.toStdString());
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

QVariantList ComposeFromPickerModel::rows() const {
    QVariantList list;
    if (!shown_) return list;
    for (const auto& row : popover_.rows()) {
        if (row.header) {
            list.append(QVariantMap{{QStringLiteral("header"), fromQs(*row.header)}});
            continue;
        }
        const auto& option = *row.option;
        list.append(QVariantMap{
            {QStringLiteral("index"), row.index},
            {QStringLiteral("title"), fromQs(row.title)},
            {QStringLiteral("detail"), fromQs(row.detail)},
            {QStringLiteral("avatarName"),
             fromQs(option.accountName.empty() ? option.accountEmail : option.accountName)},
            {QStringLiteral("colorIndex"), option.colorIndex},
            {QStringLiteral("selected"), row.selected},
            {QStringLiteral("accessibleName"), fromQs(row.accessibleName)},
        });
    }
    return list;
}

QString ComposeFromPickerModel::emptyText() const { return fromQs(popover_.emptyText()); }

void ComposeFromPickerModel::toggle() {
    shown_ = !shown_;
    if (shown_) popover_.open();
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

void ComposeFromPickerModel::close() {
    if (!shown_) return;
    shown_ = false;
    Q_EMIT changed();
    Q_EMIT rowsChanged();
}

void ComposeFromPickerModel::keyDown() {
    popover_.down();
    Q_EMIT changed();
}

void ComposeFromPickerModel::keyUp() {
    popover_.up();
    Q_EMIT changed();
}

void ComposeFromPickerModel::submit() { popover_.submit(); }

void ComposeFromPickerModel::pick(int index) {
    for (const auto& row : popover_.rows())
        if (row.option && row.index == index) return popover_.pick(*row.option);
}

void ComposeFromPickerModel::hover(int index) {
    if (index == popover_.highlighted()) return;
    popover_.hover(index);
    Q_EMIT changed();
}

}  // namespace corvane
