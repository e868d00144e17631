#pragma once
// The quick-filter bar (QuickFilterBar) and its chips (QuickFilterChip).
// The quick filter: the chips under the header (All, Unread, Starred, …, each with its count and
// tooltip) and the header's funnel menu, which offers the same filters. Either chooses the
// store's quick filter.
#include <QObject>
#include <QString>
#include <QVariantList>

#include "MessageList/QuickFilter.h"

namespace corvane {

class MessageListController;

class QuickFilterController : public QObject {
    Q_OBJECT
    // The chips: name, title, symbol, count (the Unread chip's only), tooltip, accessibleName, active.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    // The filter chosen, by its raw value ("all" while none is).
    Q_PROPERTY(QString current READ current NOTIFY changed)
    // The funnel menu: items (name, title, symbol, checked), its icon, tooltip and value.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QString value READ value NOTIFY changed)

public:
    explicit QuickFilterController(MessageListController& list);

    // A filter's name where the list shows it: the flagged filter is "Starred".
    static QString title(QuickFilter filter);

    QVariantList chips() const;
    QString current() const;
    QVariantList menu() const;
    QString symbol() const;
    bool active() const;
    QString tooltip() const;
    QString value() const;
    Q_INVOKABLE void choose(const QString& filter);
    Q_INVOKABLE void showAll();

Q_SIGNALS:
    void changed();

private:
    QuickFilter chosen() const;
    MessageListController& list_;
};

}  // namespace corvane
