#pragma once
// The settings window as QML sees it: the sidebar's panes or the search results, the current
// pane with its title and subtitle, the search text, the selected result and the setting lit up
// right now. It takes the router's requests when the window shows and while it is open.
#include <memory>

#include <QObject>
#include <QString>
#include <QVariantList>

namespace corvane {

class SettingsNavigator;
class SettingsRouter;

class SettingsWindowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString pane READ pane NOTIFY changed)
    Q_PROPERTY(QString paneTitle READ paneTitle NOTIFY changed)
    Q_PROPERTY(QString paneSubtitle READ paneSubtitle NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    // Groups of panes: lists of {id, title, symbol}.
    Q_PROPERTY(QVariantList sidebarGroups READ sidebarGroups CONSTANT)
    // The results best first: {id, title, paneTitle, symbol, tooltip}.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    Q_PROPERTY(QString selectedResult READ selectedResult NOTIFY changed)
    Q_PROPERTY(QString highlight READ highlight NOTIFY changed)
public:
    explicit SettingsWindowModel(QObject* parent = nullptr);
    SettingsWindowModel(SettingsRouter& router, QObject* parent = nullptr);
    ~SettingsWindowModel() override;

    QString pane() const;
    QString paneTitle() const;
    QString paneSubtitle() const;
    QString query() const;
    void setQuery(const QString& query);
    bool searching() const;
    QVariantList sidebarGroups() const;
    QVariantList results() const;
    QString selectedResult() const;
    QString highlight() const;

    Q_INVOKABLE void selectPane(const QString& pane);
    Q_INVOKABLE void reveal(const QString& setting);
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void moveSelection(int step);
    // The window showed (takes a waiting request) or closed (stops the highlight).
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

Q_SIGNALS:
    void changed();

private:
    void consumeRequest();

    SettingsRouter& router_;
    std::unique_ptr<SettingsNavigator> navigator_;
    bool shown_ = false;
};

}  // namespace corvane
