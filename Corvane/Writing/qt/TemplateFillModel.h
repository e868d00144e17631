#pragma once
// The sheet that fills a template's blanks before it goes into a message: one field per blank
// (in order of first use, subject first) prefilled with the values known from the message, and a
// preview rendered with what is filled. Insert hands over only the blanks filled with more than
// spaces; the rest stay as their tokens in the text.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "Compose/MailTemplate.h"

namespace corvane {

class TemplateFillModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // {label, value, placeholder} per blank.
    Q_PROPERTY(QVariantList blanks READ blanks NOTIFY changed)
    // Typing in a blank changes only the preview: the blanks' fields stay, and so does the focus.
    Q_PROPERTY(QString previewSubject READ previewSubject NOTIFY previewChanged)
    Q_PROPERTY(QString previewBody READ previewBody NOTIFY previewChanged)

public:
    using Values = std::map<std::string, std::string>;
    explicit TemplateFillModel(QObject* parent = nullptr);

    // Called with the filled values when the person inserts.
    std::function<void(const MailTemplate&, const Values&)> onInsert;

    void open(MailTemplate mailTemplate, const Values& defaults);
    bool shown() const { return template_.has_value(); }
    QString title() const;
    QVariantList blanks() const;
    QString previewSubject() const;
    QString previewBody() const;
    // The values handed over: blanks of this template whose text is more than spaces and tabs.
    Values effectiveValues() const;

    Q_INVOKABLE void setValue(int index, const QString& text);
    Q_INVOKABLE void insert();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();
    void previewChanged();

private:
    std::optional<MailTemplate> template_;
    std::vector<std::string> names_;
    std::vector<std::string> values_;
};

}  // namespace corvane
