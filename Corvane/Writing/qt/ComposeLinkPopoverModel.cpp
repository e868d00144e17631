#include "Writing/qt/ComposeLinkPopoverModel.h"

#include "Writing/qt/ComposeEditorController.h"

namespace corvane {

ComposeLinkPopoverModel::ComposeLinkPopoverModel(ComposeEditorController& editor, QObject* parent)
    : QObject(parent), editor_(editor) {
    connect(&editor_, &ComposeEditorController::typingChanged, this, &ComposeLinkPopoverModel::changed);
}

void ComposeLinkPopoverModel::setUrl(const QString& url) {
    if (url == url_) return;
    url_ = url;
    invalid_ = false;
    Q_EMIT changed();
}

QString ComposeLinkPopoverModel::invalidText() { return QStringLiteral("That doesn't look like a web or email address."); }
bool ComposeLinkPopoverModel::editing() const { return !editor_.link().isEmpty(); }
QString ComposeLinkPopoverModel::commitTitle() const { return editing() ? QStringLiteral("Update") : QStringLiteral("Add Link"); }

bool ComposeLinkPopoverModel::canCommit() const {
    // Only spaces and tabs count as blank here, as the field shows them.
    for (const QChar c : url_)
        if (c != u' ' && c != u'\t') return true;
    return false;
}

QString ComposeLinkPopoverModel::prompt() { return QStringLiteral("example.com or name@example.com"); }

bool ComposeLinkPopoverModel::open() {
    if (!editor_.isRich()) return false;
    url_ = editor_.link();
    // Only this exact prefix goes: an e-mail link edits as the address it was typed as.
    if (url_.startsWith(QStringLiteral("mailto:"))) url_.remove(0, 7);
    invalid_ = false;
    shown_ = true;
    Q_EMIT changed();
    return true;
}

bool ComposeLinkPopoverModel::commit() {
    if (!shown_) return false;
    if (!editor_.setLink(url_)) {
        invalid_ = true;
        Q_EMIT changed();
        return false;
    }
    close();
    return true;
}

void ComposeLinkPopoverModel::removeLink() {
    editor_.setLink(QString());
    close();
}

void ComposeLinkPopoverModel::close() {
    if (!shown_) return;
    shown_ = false;
    invalid_ = false;
    Q_EMIT changed();
}

}  // namespace corvane
