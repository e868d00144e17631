#pragma once
// What the two list pages share: the store they read, the corpus key they watch, and the load
// that runs when the page is first shown and again whenever that key changes. The store answers
// the page's messages on the main thread; the page's own build of them runs in the background and
// its result is taken over on the main thread. Only the newest load's result is kept: an older
// one finishing late would put back mail that has since changed.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <QAbstractListModel>
#include <QPointer>

#include "Accounts/MessageSummary.h"
#include "Kit/core/LatestLoad.h"
#include "Store/LibraryPage.h"
#include "Support/Date.h"

namespace corvane {

class MailStore;
class PageCorpus;

class ListPageModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)

public:
    ~ListPageModel() override;

    QObject* storeObject() const;
    void setStoreObject(QObject* store);
    // Tests drive the page straight on a store.
    void setStore(MailStore* store);
    MailStore* store() const { return store_; }
    // How many loads have been taken over.
    int loads() const { return loads_; }

Q_SIGNALS:
    void storeChanged();
    // A message was shown in the main window: the sheet closes.
    void revealed();

protected:
    using Apply = std::function<void()>;
    ListPageModel(LibraryPage page, QObject* parent);
    // A UTF-8 text for QML.
    static QString shown(std::string_view text);
    // Runs in the background on the page's messages; returns what takes the result over on the
    // main thread.
    virtual std::function<Apply()> build(std::vector<MessageSummary> messages, Date now) = 0;
    // A new store (or none) is in place; the page reads its settings from it.
    virtual void storeSet() {}

private:
    void reload();

    LibraryPage page_;
    QPointer<QObject> storeObject_;
    MailStore* store_ = nullptr;
    PageCorpus* corpus_ = nullptr;
    LatestLoad latest_;
    int loads_ = 0;
};

}  // namespace corvane
