#pragma once
// The Accounts pane as QML sees it: the accounts in their saved order narrowed by the search and
// the filter chips, the selection, the empty state and footer, and the account actions (pause,
// resume, colour, remove after confirmation, add through the set-up hand-over).
#include <functional>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Settings/core/AccountsPaneFilter.h"

namespace corvane {

class StoreObject;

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
public:
    explicit AccountsPaneModel(QObject* parent = nullptr);
    ~AccountsPaneModel() override;

    // The store's object; the model reads it afresh on every change it announces.
    Q_INVOKABLE void attach(QObject* store);
    // The pane is shown anew: no search, filter All, nothing selected.
    Q_INVOKABLE void reset();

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
    bool canReorder() const;

    Q_INVOKABLE void pause(const QString& id);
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

    StoreObject* store_ = nullptr;
    QString query_;
    AccountsFilter filter_ = AccountsFilter::all;
    QString selection_;
    QString removing_;
};

}  // namespace corvane
