#pragma once
// The settings window's "Swipes and Row Actions" section: what the four swipes on a list row do
// and whether they are on, the hover action strip and VIPs first. The swipes live in one stored
// string, read and written whole; the list reads all of it from the defaults at once.
#include <QString>
#include <QVariantList>

#include "Settings/qt/ListSettingsModel.h"

namespace corvane {

class ListSwipeSettingsModel : public ListSettingsModel {
    Q_OBJECT
    Q_PROPERTY(bool swipesEnabled READ swipesEnabled NOTIFY changed)
    // The four pickers: {slot, title, action}, in the order right, long right, left, long left.
    Q_PROPERTY(QVariantList swipeSlots READ swipeSlots NOTIFY changed)
    // Every action a swipe can hold: {action, title, symbol}.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
    Q_PROPERTY(bool hoverActions READ hoverActions NOTIFY changed)
    Q_PROPERTY(bool vipsFirst READ vipsFirst NOTIFY changed)
    // "Restore Default Swipes" shows while the swipes differ from the standard ones in any way.
    Q_PROPERTY(bool restoreShown READ restoreShown NOTIFY changed)
public:
    explicit ListSwipeSettingsModel(QObject* parent = nullptr);

    bool swipesEnabled() const;
    QVariantList swipeSlots() const;
    static QVariantList choices();
    bool hoverActions() const;
    bool vipsFirst() const;
    bool restoreShown() const;

    Q_INVOKABLE void setSwipesEnabled(bool on);
    Q_INVOKABLE void setSlot(const QString& slot, const QString& action);
    Q_INVOKABLE void restoreDefaultSwipes();
    Q_INVOKABLE void setHoverActions(bool on);
    Q_INVOKABLE void setVipsFirst(bool on);
};

}  // namespace corvane
