#pragma once
// The person's arrangement of the main toolbar, kept in the defaults under "corvane.main" and
// shared by every main window.
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "MainWindow/core/ToolbarArrangement.h"

namespace corvane {

class DefaultsDomain;

class ToolbarLayout : public QObject {
    Q_OBJECT
    // The shown items' identifiers, left to right.
    Q_PROPERTY(QStringList shown READ shown NOTIFY changed)
    // The items that can still be added, in declared order.
    Q_PROPERTY(QStringList available READ available NOTIFY changed)
    Q_PROPERTY(bool isDefault READ isDefault NOTIFY changed)
    // The customisation sheet is up.
    Q_PROPERTY(bool customizing READ customizing WRITE setCustomizing NOTIFY customizingChanged)
public:
    static constexpr std::string_view key = "corvane.main";

    explicit ToolbarLayout(std::shared_ptr<DefaultsDomain> defaults, QObject* parent = nullptr);

    const ToolbarArrangement& arrangement() const { return arrangement_; }
    QStringList shown() const;
    QStringList available() const;
    bool isDefault() const { return arrangement_.isDefault(); }
    bool customizing() const { return customizing_; }
    void setCustomizing(bool customizing);

    Q_INVOKABLE void add(const QString& id, int position = -1);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void move(const QString& id, int position);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void changed();
    void customizingChanged();

private:
    void save();

    std::shared_ptr<DefaultsDomain> defaults_;
    ToolbarArrangement arrangement_;
    bool customizing_ = false;
};

}  // namespace corvane
