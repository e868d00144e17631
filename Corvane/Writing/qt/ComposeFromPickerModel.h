#pragma once
// The From control and its list as QML sees them, over a ComposeFromPopover: the sender shown,
// the help and spoken texts, the Gmail note, and while the list is open its search, rows,
// highlight and keys. Picks go to the owner through `onSelect` once the list has closed.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Writing/core/ComposeFromPopover.h"

namespace corvane {

class ComposeFromPickerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY changed)
    Q_PROPERTY(QString avatarName READ avatarName NOTIFY changed)
    Q_PROPERTY(int colorIndex READ colorIndex NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName NOTIFY changed)
    Q_PROPERTY(QString senderAddress READ senderAddress NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString accessibilityValue READ accessibilityValue NOTIFY changed)
    // "From" and, after a comma, the value: what a screen reader reads of the button, whose
    // element has no text value of its own.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(bool showsGmailNote READ showsGmailNote NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // {header} or {index, title, detail, avatarName, colorIndex, selected, accessibleName}; built
    // again only when the list itself changes, so moving the highlight keeps the rows under the
    // pointer.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
public:
    ComposeFromPickerModel(const MailStore& store,
                           std::function<void(Uuid, std::optional<std::string>)> onSelect,
                           QObject* parent = nullptr);

    ComposeFromPopover& popover() { return popover_; }
    // The draft's sender changed (or the accounts did).
    void setSender(std::optional<Uuid> accountID, std::optional<std::string> identityEmail);

    bool hasAccount() const;
    QString avatarName() const;
    int colorIndex() const;
    QString senderName() const;
    QString senderAddress() const;
    QString help() const;
    QString accessibilityValue() const;
    QString accessibleName() const;
    bool showsGmailNote() const;
    bool shown() const { return shown_; }
    bool showsSearch() const;
    QString query() const;
    void setQuery(const QString& query);
    QVariantList rows() const;
    QString emptyText() const;
    int highlighted() const { return popover_.highlighted(); }

    Q_INVOKABLE void toggle();
    Q_INVOKABLE void close();
    Q_INVOKABLE void keyDown();
    Q_INVOKABLE void keyUp();
    Q_INVOKABLE void submit();
    // An address row, by its index among the addresses.
    Q_INVOKABLE void pick(int index);
    Q_INVOKABLE void hover(int index);

Q_SIGNALS:
    void changed();
    void rowsChanged();

private:
    const MailStore& store_;
    std::function<void(Uuid, std::optional<std::string>)> onSelect_;
    ComposeFromPopover popover_;
    bool shown_ = false;
    std::optional<std::pair<std::optional<Uuid>, std::optional<std::string>>> sender_;
};

}  // namespace corvane
