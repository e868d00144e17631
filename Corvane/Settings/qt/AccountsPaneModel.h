#pragma once
// The Accounts pane as QML sees it: the accounts in their saved order narrowed by the search and
// the filter chips, each row with its avatar, subtitle, status accessory and context menu, the
// selection, the empty state and footer, and the account actions (retry, pause, resume, the
// keyring again, colour, profiles, remove after confirmation, add through the set-up hand-over).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include "Settings/core/AccountsPaneFilter.h"

namespace corvane {

class MailStore;
class StoreObject;
class Uuid;

class AccountsPaneModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(bool showsFilterBar READ showsFilterBar NOTIFY changed)
    Q_PROPERTY(QString placeholderTitle READ placeholderTitle NOTIFY changed)
    Q_PROPERTY(QString placeholderSymbol READ placeholderSymbol NOTIFY changed)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    // Rows can be dragged into a new order only in the full list: filter All, no search.
    Q_PROPERTY(bool canReorder READ canReorder NOTIFY changed)
    // Set while a removal waits for confirmation: "Remove <address>?".
    Q_PROPERTY(QString removeTitle READ removeTitle NOTIFY changed)
    Q_PROPERTY(QVariantList colours READ colours CONSTANT)
    // The context menu's colour rows: eight swatches a row, in palette order.
    Q_PROPERTY(QVariantList colourRows READ colourRows CONSTANT)
public:
    explicit AccountsPaneModel(QObject* parent = nullptr);
    ~AccountsPaneModel() override;

    // The store's object; the model reads it afresh on every change it announces.
    Q_INVOKABLE void attach(QObject* store);
    // The pane is shown anew: no search, filter All, nothing selected.
    Q_INVOKABLE void reset();
    // A view of the pane came or went: the first to come shows the pane anew; one more (a
    // screenshot's second view of the window) leaves the shown one's search and selection alone.
    Q_INVOKABLE void viewShown();
    Q_INVOKABLE void viewGone();
    // The settings search lit another setting while the pane shows: the attention chip is chosen
    // when it lights the chips and an account needs attention.
    Q_INVOKABLE void highlightChanged(const QString& setting);

    QVariantList rows() const;
    QString query() const { return query_; }
    void setQuery(const QString& query);
    int filter() const { return static_cast<int>(filter_); }
    void setFilter(int filter);
    QVariantList chips() const;
    bool showsFilterBar() const;
    QString placeholderTitle() const;
    QString placeholderSymbol() const;
    QString placeholderText() const;
    QString footer() const;
    QString selection() const { return selection_; }
    void setSelection(const QString& id);
    bool hasSelection() const { return !selection_.isEmpty(); }
    QString removeTitle() const;
    QVariantList colours() const;
    QVariantList colourRows() const;
    bool canReorder() const;

    Q_INVOKABLE void pause(const QString& id);
    // The status accessory's button: retry now, resume, or (returned true) the account form.
    Q_INVOKABLE bool runAccessory(const QString& id);
    Q_INVOKABLE void retry(const QString& id);
    Q_INVOKABLE void retryWithoutRetyping(const QString& id);
    Q_INVOKABLE void tryKeychainAgain(const QString& id);
    Q_INVOKABLE void setProfile(const QString& id, const QString& profileID, bool included);
    Q_INVOKABLE void resume(const QString& id);
    Q_INVOKABLE void setColour(const QString& id, int index);
    // The shown row at `from` dropped at shown position `to`: the saved account order (and every
    // profile's) follows, as in the sidebar.
    Q_INVOKABLE void move(int from, int to);
    // Asks to remove the account (the selected one when `id` is empty); confirm or cancel after.
    Q_INVOKABLE void askToRemove(const QString& id = {});
    Q_INVOKABLE void confirmRemove();
    Q_INVOKABLE void cancelRemove();

Q_SIGNALS:
    void changed();

private:
    std::vector<AccountsPaneEntry> entries() const;
    std::optional<AccountsPaneFilter::Placeholder> currentPlaceholder() const;

    void disconnectStore();
    // Runs `action` on the store for the account of this id, when there is one; the rows follow.
    void onAccount(const QString& id, const std::function<void(MailStore&, const Uuid&)>& action);
    std::size_t attentionCount() const;
    // The last account needing attention recovered while the attention chip was chosen: All.
    void followAttention();

    StoreObject* store_ = nullptr;
    std::vector<std::pair<int, std::size_t>> storeTokens_;
    std::size_t profileToken_ = 0;
    QString query_;
    AccountsFilter filter_ = AccountsFilter::all;
    QString selection_;
    QString removing_;
    bool noneNeedAttention_ = true;
    int views_ = 0;
    // Shows the rows again when an account's status text next moves on by itself.
    QTimer countdown_;
};

}  // namespace corvane
