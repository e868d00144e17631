#pragma once
// The template list and editor of the Writing settings' templates sheet: the store's templates in
// their order, the one selected and a working copy of it. Every keystroke in the editor saves the
// working copy through the store, which replaces the template in place; Add appends "New
// Template" and selects it, Delete removes the selected one and leaves nothing selected. The
// working copy is not refreshed by changes made elsewhere while it is open.
#include <functional>
#include <optional>
#include <string>

#include <QStringList>

#include "Compose/MailTemplate.h"
#include "Settings/qt/StoreSettingsModel.h"

namespace corvane {

class TemplatesSettingsModel : public StoreSettingsModel {
    Q_OBJECT
    // A row per template: its name, or "Untitled".
    Q_PROPERTY(QStringList names READ names NOTIFY changed)
    // The selected row, -1 with nothing selected.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    // The working copy's fields; told apart from typing by editorChanged (a new working copy).
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY editorChanged)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY editorChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY editorChanged)
    Q_PROPERTY(QString blanksText READ blanksText NOTIFY changed)

public:
    explicit TemplatesSettingsModel(QObject* parent = nullptr);
    ~TemplatesSettingsModel() override;
    static void registerType();

    QStringList names() const;
    int selectedIndex() const;
    bool hasSelection() const { return selection_.has_value(); }
    QString name() const;
    QString subject() const;
    QString body() const;
    void setName(const QString& text);
    void setSubject(const QString& text);
    void setBody(const QString& text);
    QString blanksText() const;
    // "Blanks: {{a}}, {{b}}", or the hint to add some.
    static QString blanksText(const std::string& subject, const std::string& body);

    // The sheet opened: it starts on the first template.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void add();
    Q_INVOKABLE void removeSelected();

Q_SIGNALS:
    void editorChanged();

private:
    void open(const std::optional<Uuid>& id);
    void edit(const std::function<void(MailTemplate&)>& change);

    std::optional<Uuid> selection_;
    std::optional<MailTemplate> working_;
};

}  // namespace corvane
