#pragma once
// Also the running search's status (SearchStatus).
// The message list's search module while a search is on: the scope bar (where the search looks,
// which show-only filters apply, the search in plain words), the result count with where it
// searches, the operator menu, and the state the list shows when nothing was found. It keeps no
// state of its own: every value is read from the store's search tokens and text when asked, and
// every choice edits the tokens through the store, which reruns the search.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "Store/SearchQuery.h"

namespace corvane {

class MailStore;
class StoreObject;
struct SearchProfile;
struct SearchTerm;

class SearchScopeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // The search holds a term (tokens and typed text together): the bar, status and menu show.
    Q_PROPERTY(bool active READ active NOTIFY changed)
    // The scope chip and the folder chip: title, symbol, accent while active, and their menus,
    // each entry {title, action, heading, divider}.
    Q_PROPERTY(QString scopeTitle READ scopeTitle NOTIFY changed)
    Q_PROPERTY(QString scopeSymbol READ scopeSymbol NOTIFY changed)
    Q_PROPERTY(bool scopeActive READ scopeActive NOTIFY changed)
    Q_PROPERTY(QVariantList scopeMenu READ scopeMenu NOTIFY changed)
    Q_PROPERTY(QString folderTitle READ folderTitle NOTIFY changed)
    Q_PROPERTY(bool folderActive READ folderActive NOTIFY changed)
    Q_PROPERTY(QVariantList folderMenu READ folderMenu NOTIFY changed)
    // The show-only chips: {name, title, symbol, on, tooltip}.
    Q_PROPERTY(QVariantList toggles READ toggles NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // "N results" and where the search looks.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusTooltip READ statusTooltip NOTIFY changed)
    // The operator menu: whether tokens exist (filled funnel, "Clear Filters"), its "Show Only"
    // toggles {title, operator, checked} and its "Match" and "When" keywords {title, keyword}.
    Q_PROPERTY(bool hasTokens READ hasTokens NOTIFY changed)
    Q_PROPERTY(QVariantList showOnlyItems READ showOnlyItems NOTIFY changed)
    Q_PROPERTY(QVariantList matchItems READ matchItems NOTIFY changed)
    Q_PROPERTY(QVariantList whenItems READ whenItems NOTIFY changed)
    // Nothing found: the servers are still searched, or what was looked for and how to widen it.
    // The store's results of the search as it stands now are in: only then may the list say it
    // found nothing (the loaded messages filtered meanwhile are not the answer).
    Q_PROPERTY(bool resultsIn READ resultsIn NOTIFY changed)
    Q_PROPERTY(bool emptySearching READ emptySearching NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(QString emptyActionTitle READ emptyActionTitle NOTIFY changed)

public:
    explicit SearchScopeController(QObject* parent = nullptr);
    ~SearchScopeController() override;

    QObject* store() const;
    void setStore(QObject* store);
    // For tests, which hold the store itself.
    void setMailStore(MailStore* store);

    bool active() const;
    QString scopeTitle() const;
    QString scopeSymbol() const;
    bool scopeActive() const;
    QVariantList scopeMenu() const;
    QString folderTitle() const;
    bool folderActive() const;
    QVariantList folderMenu() const;
    QVariantList toggles() const;
    QString description() const;
    QString statusText() const;
    QString statusTooltip() const;
    bool hasTokens() const;
    QVariantList showOnlyItems() const;
    QVariantList matchItems() const;
    QVariantList whenItems() const;
    bool resultsIn() const;
    bool emptySearching() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    QString emptyActionTitle() const;

    // The result count's text for `count` conversations: "1 result", "1,204 results".
    static QString resultsText(std::size_t count);

    // A menu entry's action, as the menus hand it back.
    Q_INVOKABLE void chooseScope(const QString& action);
    Q_INVOKABLE void chooseFolder(const QString& action);
    // A show-only chip's click: adds an equal token, or takes it off.
    Q_INVOKABLE void toggle(const QString& name);
    // The operator menu's "Show Only" toggles, which read and write the tokens only.
    Q_INVOKABLE void setShowOnly(const QString& operatorText, bool on);
    Q_INVOKABLE void insertOperator(const QString& keyword);
    Q_INVOKABLE void clearFilters();
    // The empty state's two buttons.
    Q_INVOKABLE void widen();
    Q_INVOKABLE void clearSearch();

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    SearchQuery query() const;
    std::optional<SearchProfile> currentProfile() const;
    bool profilesExist() const;
    SearchTerm everywhereTerm() const;
    void connectStore();
    void scheduleChanged();
    void disconnectStore();

    QPointer<StoreObject> storeObject_;
    MailStore* store_ = nullptr;
    std::vector<std::pair<int, std::size_t>> tokens_;
    bool changePending_ = false;
};

}  // namespace corvane
