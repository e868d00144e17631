#pragma once
// One approval panel's model for its view: the request's texts, the choices with their ticks, and
// the buttons. The confirm button arms a moment after the panel is shown. The answer leaves
// once, through `answered`.
#include <QObject>
#include <QTimer>
#include <QVariantList>

#include <functional>

#include "AIAccess/core/MCPPromptForm.h"

namespace corvane {

class MCPPromptPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString warning READ warning CONSTANT)
    Q_PROPERTY(QVariantList details READ details CONSTANT)
    Q_PROPERTY(QVariantList recipientRows READ recipientRows CONSTANT)
    Q_PROPERTY(QString recipientsSummary READ recipientsSummary CONSTANT)
    Q_PROPERTY(QString recipientsLabel READ recipientsLabel CONSTANT)
    Q_PROPERTY(bool showsRecipients READ showsRecipients CONSTANT)
    Q_PROPERTY(bool recipientsScroll READ recipientsScroll CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(bool showsBody READ showsBody CONSTANT)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)

public:
    MCPPromptPanel(MCPPromptRequest request, std::function<void(MCPPromptAnswer)> answer, QObject* parent = nullptr);

    QString symbol() const;
    QString title() const;
    QString message() const;
    QString warning() const;
    QVariantList details() const;
    QVariantList recipientRows() const;
    QString recipientsSummary() const;
    QString recipientsLabel() const;
    bool showsRecipients() const { return !form_.request().recipients.empty(); }
    bool recipientsScroll() const;
    QString body() const;
    bool showsBody() const { return form_.showsBody(); }
    QString confirmTitle() const;
    QString cancelTitle() const;
    QVariantList choices() const;
    bool confirmEnabled() const { return form_.confirmEnabled(); }

    // The view is on screen: the confirm button arms after the delay.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void setChosen(const QString& id, bool on);
    Q_INVOKABLE void confirm();
    // Cancel, Escape and closing the window.
    Q_INVOKABLE void cancel();
    bool answered() const { return !answer_; }

Q_SIGNALS:
    void changed();
    void finished();

private:
    void deliver(MCPPromptAnswer answer);

    MCPPromptForm form_;
    std::function<void(MCPPromptAnswer)> answer_;
    QTimer arming_;
};

}  // namespace corvane
