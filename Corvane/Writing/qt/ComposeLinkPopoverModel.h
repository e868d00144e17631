#pragma once
// The link popover of a rich compose body: the address field starts from the link at the caret
// (an e-mail link without its "mailto:"), Return or the default button hands the address to the
// editor, and a refused address keeps the popover open with a note until the field changes.
#include <QObject>
#include <QPointer>
#include <QString>

namespace corvane {

class ComposeEditorController;

class ComposeLinkPopoverModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(bool invalid READ invalid NOTIFY changed)
    Q_PROPERTY(QString invalidText READ invalidText CONSTANT)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString commitTitle READ commitTitle NOTIFY changed)
    Q_PROPERTY(bool canCommit READ canCommit NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)

public:
    explicit ComposeLinkPopoverModel(ComposeEditorController& editor, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString url() const { return url_; }
    void setUrl(const QString& url);
    bool invalid() const { return invalid_; }
    static QString invalidText();
    // The caret is in a link: "Update" and "Remove Link" instead of "Add Link".
    bool editing() const;
    QString commitTitle() const;
    bool canCommit() const;
    static QString prompt();

    // Opens for the link at the caret; only a rich body takes links.
    Q_INVOKABLE bool open();
    // Return or the default button: true when the link was applied and the popover closed. An
    // empty field removes links from the selection, as Remove Link does.
    Q_INVOKABLE bool commit();
    Q_INVOKABLE void removeLink();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    ComposeEditorController& editor_;
    bool shown_ = false;
    QString url_;
    bool invalid_ = false;
};

}  // namespace corvane
