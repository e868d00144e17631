#pragma once
// The tab editor's working copy of one custom inbox tab: its name, symbol and conditions as the
// person edits them, what the sheet's header and buttons say, and whether it can be saved. The
// organiser is written only by save() and deleteTab(); dropping the model drops the edits.
#include <QObject>
#include <QString>
#include <QStringList>

#include "Organize/CustomTab.h"

namespace corvane {

class ConditionSetModel;
class MailStore;

class CustomTabEditorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    Q_PROPERTY(QStringList symbolChoices READ symbolChoices CONSTANT)
    Q_PROPERTY(QObject* conditions READ conditions CONSTANT)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)
    Q_PROPERTY(QString deleteMessage READ deleteMessage CONSTANT)
public:
    // `isNew`: the organiser's layout has no tab with this id yet.
    CustomTabEditorModel(MailStore& store, const CustomTab& tab, bool isNew, QObject* parent = nullptr);
    ~CustomTabEditorModel() override;

    bool isNew() const { return isNew_; }
    QString title() const;
    QString caption() const;
    QString saveTitle() const;
    QString name() const;
    void setName(const QString& name);
    QString symbol() const;
    void setSymbol(const QString& symbol);
    QStringList symbolChoices() const;
    QObject* conditions() const;
    bool canSave() const;
    QString deleteTitle() const;
    QString deleteMessage() const;
    // The working copy as it stands, conditions included.
    CustomTab tab() const;

    // Stores the tab (its name trimmed, blank conditions kept) in its place or at the end and
    // selects it; false, and nothing stored, while it can't be saved.
    Q_INVOKABLE bool save();
    // Removes the stored tab with this id (whatever the edits) and the rule actions that move mail
    // to it; the mail goes back to the built-in tabs.
    Q_INVOKABLE void deleteTab();

Q_SIGNALS:
    void changed();

private:
    MailStore& store_;
    CustomTab tab_;
    bool isNew_;
    ConditionSetModel* conditions_;
};

}  // namespace corvane
