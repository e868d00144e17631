#include "Kit/qt/TypeStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "Kit/core/TypeToken.h"
#include "Kit/qt/KitTheme.h"

namespace corvane {

namespace {

// QQuickText::LineHeightMode, whose header is private.
constexpr int proportionalLineHeight = 0;
constexpr int fixedLineHeight = 1;

}  // namespace

TypeStyle::TypeStyle(QObject* item) : QObject(item), item_(item) {}

TypeStyle* TypeStyle::qmlAttachedProperties(QObject* item) { return new TypeStyle(item); }

void TypeStyle::registerType() {
    qmlRegisterUncreatableType<TypeStyle>("Corvane.Kit", 1, 0, "TypeStyle",
                                          QStringLiteral("TypeStyle is set on a text item"));
}

void TypeStyle::setToken(const QString& token) {
    if (token == token_) return;
    token_ = token;
    apply();
    Q_EMIT changed();
}

void TypeStyle::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    apply();
    Q_EMIT changed();
}

double TypeStyle::lineHeight(const QFont& font, double spacing) { return QFontMetricsF(font).lineSpacing() + spacing; }

void TypeStyle::spaceLines(QTextDocument& document, double spacing) {
    QTextBlockFormat spaced;
    spaced.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spaced);
}

void TypeStyle::apply() {
    const TypeToken* token = TypeToken::named(token_.toStdString());
    if (!token) return;
    const QFont font = KitTheme::fontOf(*token, scale_);
    spacing_ = token->lineSpacing(scale_);
    item_->setProperty("font", font);
    if (item_->inherits("QQuickText")) {
        // Each line the font's own height plus the spacing; without spacing the font's own lines.
        item_->setProperty("lineHeightMode", spacing_ > 0 ? fixedLineHeight : proportionalLineHeight);
        item_->setProperty("lineHeight", spacing_ > 0 ? lineHeight(font, spacing_) : 1.0);
    } else if (item_->inherits("QQuickTextEdit")) {
        if (!watchingText_) {
            // A new text comes as a new document's paragraphs, without the spacing.
            connect(item_, SIGNAL(textChanged()), this, SLOT(spaceParagraphs()));
            watchingText_ = true;
        }
        spaceParagraphs();
    }
}

void TypeStyle::spaceParagraphs() {
    // The format change below is a change of the document's contents too.
    if (spacingParagraphs_) return;
    const auto* handle = item_->property("textDocument").value<QQuickTextDocument*>();
    QTextDocument* document = handle ? handle->textDocument() : nullptr;
    if (!document) return;
    spacingParagraphs_ = true;
    // Spacing is no edit: a text that is only read keeps no step to undo it.
    const bool readOnly = item_->property("readOnly").toBool();
    const bool undo = document->isUndoRedoEnabled();
    if (readOnly) document->setUndoRedoEnabled(false);
    spaceLines(*document, spacing_);
    if (readOnly) document->setUndoRedoEnabled(undo);
    spacingParagraphs_ = false;
}

}  // namespace corvane
