#pragma once
// The Storage pane over the process's storage controller: the limit picker, one row per account
// with its cache size split into mail bodies and index (bars on one shared scale), the footer's
// total, and the confirmation before an account's cached bodies are cleared. All work is the
// controller's; this only shows its state and calls it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "Settings/qt/SettingsStoreWatch.h"
#include "Support/Uuid.h"

namespace corvane {

class MailStore;
class StorageController;

class StorageSettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList limitChoices READ limitChoices CONSTANT)
    Q_PROPERTY(int limitIndex READ limitIndex NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(bool confirmShown READ confirmShown NOTIFY changed)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY changed)

public:
    StorageSettingsModel(std::shared_ptr<StorageController> controller, std::function<MailStore*()> store,
                         QObject* parent = nullptr);
    ~StorageSettingsModel() override;

    QStringList limitChoices() const;
    int limitIndex() const;
    bool working() const;
    // Each account: id, email, colorIndex, sizeText ("" while unmeasured), accessibleSize,
    // bodiesFraction and indexFraction of the bar, clearEnabled, clearLabel.
    QVariantList rows() const;
    // "Total …" once measured, else "".
    QString totalText() const;
    bool confirmShown() const { return confirmAccount_.has_value(); }
    QString confirmTitle() const;

    // The bytes that fill a whole bar: the largest account, or the limit when that is larger.
    static std::int64_t barScale(std::optional<std::int64_t> largest, std::optional<std::int64_t> limitBytes);

    // The pane came on screen: attach and measure; while shown, a changed account list measures.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();
    Q_INVOKABLE void chooseLimit(int index);
    Q_INVOKABLE void askClear(const QString& accountID);
    Q_INVOKABLE void confirmClear();
    Q_INVOKABLE void cancelClear();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<StorageController> controller_;
    std::function<MailStore*()> store_;
    std::size_t controllerToken_ = 0;
    // While shown, a changed account list measures again.
    SettingsStoreWatch accounts_;
    bool shown_ = false;
    std::optional<Uuid> confirmAccount_;
};

}  // namespace corvane
