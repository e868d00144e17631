#pragma once
// The panel the tray icon opens: the unread count, the newest unread messages of all accounts,
// what waits in the Screener and the Outbox, and the quick actions. Placed beside the icon where
// the tray says where it is, else at the pointer, always inside the screen.
#include <functional>
#include <memory>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace corvane {

class MailStore;
class StoreObject;
class StoreWatch;

class TrayPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // The six newest unread messages: sender, subject, tooltip, dateText, accountIndex.
    Q_PROPERTY(QVariantList recent READ recent NOTIFY changed)
    // Empty when nothing waits there (or screening is off).
    Q_PROPERTY(QString screenerText READ screenerText NOTIFY changed)
    Q_PROPERTY(QString outboxText READ outboxText NOTIFY changed)
    Q_PROPERTY(bool canCompose READ canCompose NOTIFY changed)
public:
    struct Services {
        // Shows the app's own main window (building it when there is none) and brings it forward.
        std::function<void()> openMain;
        std::function<void(const QVariantMap& draft)> openCompose;
    };
    static constexpr int kWidth = 320;

    TrayPanel(StoreObject& store, Services services, QObject* parent = nullptr);
    ~TrayPanel() override;

    QString countText() const;
    QVariantList recent() const;
    QString screenerText() const;
    QString outboxText() const;
    bool canCompose() const;

    // Top-left corner of a panel of `size`: below (or above, at the bottom of the screen) a valid
    // icon area, else at the pointer; moved inside `screen`.
    static QPoint position(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& screen);

    Q_INVOKABLE void openMessage(int index);
    Q_INVOKABLE void showScreener();
    Q_INVOKABLE void showOutbox();
    Q_INVOKABLE void newMessage();
    Q_INVOKABLE void checkForNewMail();
    Q_INVOKABLE void openMain();

Q_SIGNALS:
    void changed();

private:
    MailStore& store_;
    Services services_;
    std::unique_ptr<StoreWatch> watch_;
};

}  // namespace corvane
