#pragma once
// The unsubscribe confirmation over the store's published request: shown while the store holds
// one, gone when it is confirmed or cancelled. Nothing is sent until the person confirms.
#include <cstddef>

#include <QObject>
#include <QString>

namespace corvane {

class StoreObject;

class UnsubscribeSheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString detailLabel READ detailLabel NOTIFY changed)
    Q_PROPERTY(QString detailValue READ detailValue NOTIFY changed)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY changed)
public:
    explicit UnsubscribeSheetModel(QObject* parent = nullptr);
    ~UnsubscribeSheetModel() override;
    static void registerType();

    QObject* store() const;
    void setStore(QObject* store);
    bool shown() const;
    QString title() const;
    QString explanation() const;
    QString detailLabel() const;
    QString detailValue() const;
    QString confirmTitle() const;

    // Clears the request; nothing else happens.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void confirm(bool alsoBlock);

Q_SIGNALS:
    void changed();

private:
    void disconnectStore();
    StoreObject* store_ = nullptr;
    std::size_t token_ = 0;
};

}  // namespace corvane
