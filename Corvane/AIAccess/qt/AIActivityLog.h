#pragma once
// The AI audit log's model for its window: the host's log under the chosen filter, undo of a
// logged change, clearing, and copying the whole log.
#include <QObject>
#include <QVariantList>

#include <set>

#include <asio/any_io_executor.hpp>

#include "AIAccess/core/MCPActivityView.h"

namespace corvane {

class MCPHost;

class AIActivityLog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList filters READ filters CONSTANT)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool hasEntries READ hasEntries NOTIFY changed)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY changed)

public:
    AIActivityLog(MCPHost& host, asio::any_io_executor main, QObject* parent = nullptr);

    QString title() const;
    QStringList filters() const;
    int filter() const { return static_cast<int>(filter_); }
    void setFilter(int filter);
    QVariantList rows() const;
    bool hasEntries() const;
    QString copyTitle() const;

    // The window opens: "Changes", nothing undoing, not copied.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void undo(const QString& id);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void copy();

Q_SIGNALS:
    void changed();

private:
    MCPHost& host_;
    asio::any_io_executor main_;
    MCPActivityView::Filter filter_ = MCPActivityView::Filter::changes;
    std::set<Uuid> undoing_;
    bool copied_ = false;
};

}  // namespace corvane
