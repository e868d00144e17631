#pragma once
// The empty views of a custom tab (CustomTabEmptyView), a derived list (DerivedListEmptyView), an
// inbox tab (EmptyTabView) and a unified folder (UnifiedFolderEmptyView) come from here.
// What the list says while it shows no rows: loading, or the state that fits the source (no
// accounts, no results, a quick filter that matches nothing, an empty tab, a unified folder or
// smart filter that would show mail here). The list works it out after each refresh of its lines.
#include <QObject>
#include <QString>

namespace corvane {

class MessageListController;

class EmptyStateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // A quick filter hides everything: "Show All" brings the whole list back.
    Q_PROPERTY(bool showsAll READ showsAll NOTIFY changed)
    Q_PROPERTY(QString editTabID READ editTabID NOTIFY changed)
    Q_PROPERTY(QString editFilterID READ editFilterID NOTIFY changed)

public:
    explicit EmptyStateController(MessageListController& list);

    bool loading() const { return state_.loading; }
    QString title() const { return state_.title; }
    QString symbol() const { return state_.symbol; }
    QString description() const { return state_.description; }
    bool showsAll() const { return state_.showAll; }
    // The id of the selected custom tab when it is empty: its "Edit Tab…" opens the tab editor.
    QString editTabID() const { return editTab_; }
    // The id of the selected smart filter when it matches nothing: its "Edit Filter…" opens the
    // filter's editor.
    QString editFilterID() const { return editFilter_; }
    Q_INVOKABLE void editFilter(const QString& id);

    // Works the state out again from the lines the list shows now.
    void update();

Q_SIGNALS:
    void changed();

private:
    struct State {
        QString title, symbol, description;
        bool showAll = false;
        bool loading = false;
    };
    // `editsTab`: the selected custom tab's id when the state is that tab's, empty otherwise;
    // `editsFilter` likewise the selected smart filter's.
    State stateNow(QString& editsTab, QString& editsFilter) const;

    MessageListController& list_;
    State state_;
    QString editTab_;
    QString editFilter_;
};

}  // namespace corvane
