/*
 * Holds one template while its blanks are filled, as two lists, names and typed values, matched by
 * index. The model counts as shown exactly while template_ has a value: open sets it, cancel
 * clears it together with both lists, and insert ends in cancel. The rendered previews and the
 * values passed on by insert all come from effectiveValues, so a blank left empty is treated alike
 * in both.
 */
#include "Writing/qt/TemplateFillModel.h"

#include <algorithm>

#include <QVariantMap>

#include "Compose/TemplateEngine.h"

namespace corvane {

TemplateFillModel::TemplateFillModel(QObject* parent) : QObject(parent) {}

void TemplateFillModel::open(MailTemplate mailTemplate, const Values& defaults) {
    names_.clear();
    values_.clear();
    for (auto& name : TemplateEngine::variables(mailTemplate.subject + "\n" + mailTemplate.body)) {
        // A name used twice gets one field. Skipping it before either push keeps names_ and
        // values_ the same length.
        if (std::find(names_.begin(), names_.end(), name) != names_.end()) continue;
        // The lookup has to come before name is moved into names_ below.
        const auto given = defaults.find(name);
        values_.push_back(given != defaults.end() ? given->second : std::string());
        names_.push_back(std::move(name));
    }
    template_ = std::move(mailTemplate);
    Q_EMIT changed();
    Q_EMIT previewChanged();
}

QString TemplateFillModel::title() const { return template_ ? QString::fromStdString(template_->name) : QString(); }

QVariantList TemplateFillModel::blanks() const {
    QVariantList list;
    const auto& automatic = TemplateEngine::automaticVariableNames();
    for (std::size_t i = 0; i < names_.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("label"), QString::fromStdString(TemplateEngine::label(names_[i]))},
                                {QStringLiteral("value"), QString::fromStdString(values_[i])},
                                {QStringLiteral("placeholder"), automatic.contains(names_[i]) ? QStringLiteral("automatic")
                                                                                              : QStringLiteral("required")}});
    return list;
}

TemplateFillModel::Values TemplateFillModel::effectiveValues() const {
    Values values;
    // A value of two spaces is left out, while " Ann " is kept with its spaces.
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (values_[i].find_first_not_of(" \t") != std::string::npos) values[names_[i]] = values_[i];
    return values;
}

QString TemplateFillModel::previewSubject() const {
    return template_ ? QString::fromStdString(TemplateEngine::render(template_->subject, effectiveValues())) : QString();
}

QString TemplateFillModel::previewBody() const {
    return template_ ? QString::fromStdString(TemplateEngine::render(template_->body, effectiveValues())) : QString();
}

void TemplateFillModel::setValue(int index, const QString& text) {
    // The sign is checked first, since casting -1 to std::size_t gives a huge index. With nothing
    // open values_ is empty, so no index passes.
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return;
    values_[static_cast<std::size_t>(index)] = text.toStdString();
    Q_EMIT previewChanged();
}

void TemplateFillModel::insert() {
    if (!template_) return;
    // The callback gets a reference into template_, so cancel may only clear it afterwards.
    if (onInsert) onInsert(*template_, effectiveValues());
    cancel();
}

void TemplateFillModel::cancel() {
    if (!template_) return;
    template_.reset();
    names_.clear();
    values_.clear();
    Q_EMIT changed();
    Q_EMIT previewChanged();
}

}  // namespace corvane
