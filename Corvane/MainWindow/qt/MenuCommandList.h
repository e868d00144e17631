#pragma once
// A menu's body made in C++ from MenuItemRows: the rows, whether a main window is in front (the
// commands on mail wait for it), and the title and state of an item by its identifier. The app
// lock's changes rebuild the rows, as no command reaches the mail while it holds.
#include <vector>

#include <QString>

#include "MainWindow/qt/VariantRowModel.h"

namespace corvane {

class MenuCommandList : public VariantRowModel {
    Q_OBJECT
    // True while a main window is the window in front.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged)
public:
    MenuCommandList(std::vector<StoreGroup> groups, QObject* parent = nullptr);

    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);

    // The row's title, and whether it is enabled (false for an identifier not listed).
    Q_INVOKABLE QString title(const QString& id) const;
    Q_INVOKABLE bool isEnabled(const QString& id) const;
    // Runs the item of that identifier.
    Q_INVOKABLE virtual void trigger(const QString& id) = 0;

Q_SIGNALS:
    void windowActiveChanged();

private:
    bool windowActive_ = false;
};

}  // namespace corvane
