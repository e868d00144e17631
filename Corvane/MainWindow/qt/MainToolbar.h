#pragma once
// The main window's toolbar and the Message menu: each command's title, symbol, key hint and
// enabled state from the store and the key map, and what it does.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "Store/SearchTerm.h"

namespace corvane {

class KeymapStore;
class MailStore;
class StoreObject;
class StoreWatch;

class MainToolbar : public QObject {
    Q_OBJECT
    // Every command in toolbar order: identifier, title, symbol, hint, tooltip, enabled, and
    // whether the toolbar shows it before the person customises it.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    // The same commands by identifier, for the menus.
    Q_PROPERTY(QVariantMap byID READ byID NOTIFY changed)
    Q_PROPERTY(bool canCompose READ canCompose NOTIFY changed)
    // The toolbar's search field: the store's search text, and "Search" or "Search <profile>".
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(QString searchPrompt READ searchPrompt NOTIFY changed)
    // The search's tokens as the field's chips, in order: title, symbol. Told only when the tokens
    // change, so the chips are not made anew on every change of the store.
    Q_PROPERTY(QVariantList searchTokens READ searchTokens NOTIFY searchTokensChanged)
    // Under the field while it holds text: at most six suggestions for what is being typed, each
    // {id, title, subtitle, symbol, completion, accessibleName}.
    Q_PROPERTY(QVariantList searchSuggestions READ searchSuggestions NOTIFY changed)
public:
    struct Item {
        QString id;
        QString title;
        QString symbol;
        QString hint;
        bool enabled = false;
        bool shownByDefault = false;
    };

    MainToolbar(StoreObject& store, KeymapStore& keymaps, std::function<void(const QVariantMap&)> openCompose,
                QObject* parent = nullptr);
    ~MainToolbar() override;

    std::vector<Item> build() const;
    // build() once per change of what it reads, however many bindings ask; the same for the
    // items' and the map's QML forms.
    const std::vector<Item>& current() const;
    QVariantList items() const;
    QVariantMap byID() const;
    bool canCompose() const;
    // The selected folder is its account's Junk.
    bool viewingJunk() const;
    QString searchText() const;
    void setSearchText(const QString& text);
    QString searchPrompt() const;
    QVariantList searchTokens() const;
    QVariantList searchSuggestions() const;
    // A chosen suggestion's completion replaces the typed text (a finished operator then turns
    // into a chip).
    Q_INVOKABLE void chooseSuggestion(const QString& completion);
    // A chip's cross: that token leaves the search, the others and the text stay.
    Q_INVOKABLE void removeSearchToken(int index);
    // Escape in the field: the whole search ends, text and tokens.
    Q_INVOKABLE void endSearch();

    Q_INVOKABLE void trigger(const QString& id);
    Q_INVOKABLE void newMessage();

Q_SIGNALS:
    void changed();
    void searchTokensChanged();

private:
    bool gmailMode() const;
    void requestLabels();

    MailStore& store_;
    KeymapStore& keymaps_;
    std::function<void(const QVariantMap&)> openCompose_;
    std::unique_ptr<StoreWatch> watch_;
    mutable std::optional<std::vector<Item>> current_;
    mutable std::optional<QVariantList> items_;
    mutable std::optional<QVariantMap> byID_;
    std::vector<SearchTerm> shownTokens_;
};

}  // namespace corvane
