#pragma once
// The send-as addresses sheet as QML binds it: one editor per opening of an account, the list of
// addresses, the form of the selected one and the bottom bar.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Settings/core/IdentitiesEditor.h"

namespace corvane {

class IdentitiesEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Each row: id, title, placeholder, caption, tooltip.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY changed)
    Q_PROPERTY(bool primarySelected READ primarySelected NOTIFY changed)
    Q_PROPERTY(bool aliasSelected READ aliasSelected NOTIFY changed)
    Q_PROPERTY(bool removeEnabled READ removeEnabled NOTIFY changed)
    Q_PROPERTY(bool doneEnabled READ doneEnabled NOTIFY changed)
    Q_PROPERTY(QString accountEmail READ accountEmail NOTIFY changed)
    Q_PROPERTY(QString aliasFooter READ aliasFooter NOTIFY changed)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY changed)
    // The selected address's fields: the own address uses replyTo, alwaysBcc and signature.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString addressNote READ addressNote NOTIFY changed)
    Q_PROPERTY(bool catchAll READ catchAll WRITE setCatchAll NOTIFY changed)
    Q_PROPERTY(QString replyTo READ replyTo WRITE setReplyTo NOTIFY changed)
    Q_PROPERTY(QString alwaysBcc READ alwaysBcc WRITE setAlwaysBcc NOTIFY changed)
    Q_PROPERTY(QString signature READ signature WRITE setSignature NOTIFY changed)
public:
    struct Services {
        std::function<std::optional<MailAccount>(const Uuid&)> account;
        IdentitiesEditor::Ports ports;  // its `done` is the model's own
        std::function<bool()> readRemember = [] { return false; };
    };

    explicit IdentitiesEditorModel(Services services, QObject* parent = nullptr);
    ~IdentitiesEditorModel() override;

    Q_INVOKABLE void open(const QString& accountID);
    bool shown() const { return static_cast<bool>(editor_); }

    QVariantList rows() const;
    QString selection() const;
    void setSelection(const QString& id);
    bool primarySelected() const;
    bool aliasSelected() const;
    bool removeEnabled() const;
    bool doneEnabled() const;
    QString accountEmail() const;
    QString aliasFooter() const;
    bool remember() const;
    void setRemember(bool on);
    QString name() const;
    void setName(const QString& text);
    QString email() const;
    void setEmail(const QString& text);
    QString addressNote() const;
    bool catchAll() const;
    void setCatchAll(bool on);
    QString replyTo() const;
    void setReplyTo(const QString& text);
    QString alwaysBcc() const;
    void setAlwaysBcc(const QString& text);
    QString signature() const;
    void setSignature(const QString& text);

    Q_INVOKABLE void add();
    Q_INVOKABLE void remove();
    Q_INVOKABLE void done();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    void shownChanged();

private:
    void close();
    // The identity whose fields the form shows: the selected alias, or the own address.
    MailIdentity* shownIdentity() const;
    void edit(const std::function<void(MailIdentity&)>& change);

    Services services_;
    std::unique_ptr<IdentitiesEditor> editor_;
};

}  // namespace corvane
