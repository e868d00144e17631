#pragma once
// ProfileMenuItems: the body of the View menu's "Profile" submenu, one list that both menu bars
// draw: All Accounts and each profile as check items (the first nine on Alt+1 to Alt+9, All on
// Alt+0), New Profile… and, while a profile is selected, Edit “name”…. No item is ever disabled;
// choosing the ticked item keeps the selection.
#include <cstddef>

#include <QString>

#include "MainWindow/qt/MenuCommandList.h"

namespace corvane {

class ProfileMenuItems : public MenuCommandList {
    Q_OBJECT
public:
    explicit ProfileMenuItems(QObject* parent = nullptr);
    ~ProfileMenuItems() override;

    void refresh() override;
    void trigger(const QString& id) override;

private:
    void follow(MailStore* store);

    MailStore* followed_ = nullptr;
    std::size_t token_ = 0;
};

}  // namespace corvane
