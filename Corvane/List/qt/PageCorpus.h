#pragma once
// What a list page watches to know when to build its contents again: the store's page corpus key.
// `revision` moves on only when the key becomes unequal to the last one, so a flag change, a
// selection or a toast leaves a page's running or finished build alone.
#include <optional>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

#include "List/core/PageCorpusKey.h"

namespace corvane {

class MailStore;

class PageCorpus : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(int revision READ revision NOTIFY rebuild)

public:
    explicit PageCorpus(QObject* parent = nullptr);
    ~PageCorpus() override;

    QObject* storeObject() const;
    void setStoreObject(QObject* store);
    // Tests drive the watcher straight on a store.
    void setStore(MailStore* store);

    int revision() const { return revision_; }
    const std::optional<PageCorpusKey>& key() const { return key_; }

Q_SIGNALS:
    void storeChanged();
    // The page's contents are out of date: build them again.
    void rebuild();

private:
    void check();
    void disconnectStore();

    QPointer<QObject> storeObject_;
    MailStore* store_ = nullptr;
    std::optional<PageCorpusKey> key_;
    int revision_ = 0;
    std::vector<std::pair<int, std::size_t>> connections_;
    std::size_t profileToken_ = 0;
};

}  // namespace corvane
