#pragma once
// An app type token applied to a text item, as the views set one: the token's font at a scale
// (its size, weight, digits and tracking) and its line spacing, which a font cannot carry. A Text
// or Label takes the spacing into its line height; a TextEdit onto every paragraph of its
// document, again for each new text. QML, on the item:
//   Label { TypeStyle.token: "body"; wrapMode: Text.Wrap }
//   ReadOnlyText { TypeStyle.token: "reading"; TypeStyle.scale: zoom }
// The item's font then comes from here only.
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QFont;
class QTextDocument;

namespace corvane {

class TypeStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY changed)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY changed)
    QML_ATTACHED(TypeStyle)

public:
    explicit TypeStyle(QObject* item);
    static TypeStyle* qmlAttachedProperties(QObject* item);
    // The attached type TypeStyle of "Corvane.Kit".
    static void registerType();

    QString token() const { return token_; }
    void setToken(const QString& token);
    double scale() const { return scale_; }
    void setScale(double scale);

    // The height a Text gives each line in `font` with `spacing` between lines.
    static double lineHeight(const QFont& font, double spacing);
    // `spacing` between the lines of every paragraph of `document`; a paragraph split later takes
    // it along. An editable document keeps the change as a step to undo.
    static void spaceLines(QTextDocument& document, double spacing);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    // The spacing onto every paragraph of a TextEdit's document.
    void spaceParagraphs();

private:
    void apply();

    QObject* item_;
    QString token_;
    double scale_ = 1;
    double spacing_ = 0;
    bool watchingText_ = false;
    bool spacingParagraphs_ = false;
};

}  // namespace corvane
