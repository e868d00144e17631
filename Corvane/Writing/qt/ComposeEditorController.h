#pragma once
// The body editor's model: one QTextDocument shown by a Qt Quick text area, edited through this
// adapter. It loads a body in one of the three formats, hands the body back as a snapshot 250 ms
// after the last edit (or at once on flush), keeps the formatting at the caret for the next typed
// characters, runs the formatting commands and Markdown shortcuts as single undo steps, takes
// dropped and pasted images in as inline images, and offers the templates a typed ";name" fits.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTextCharFormat>
#include <QTimer>
#include <QSizeF>
#include <QUrl>

#include "Accounts/ComposeFormat.h"
#include "Compose/MailTemplate.h"
#include "Compose/RichDocument.h"
#include "MIME/OutgoingAttachment.h"
#include "Writing/qt/InlineImageAttachment.h"

class QQuickItem;
class QTextDocument;
class QTextCursor;

namespace corvane {

// The formatting at the caret, or at the selection's start.
struct ComposeTypingState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    RichTextSize size = RichTextSize::normal;
    std::optional<RichListKind> list;
    bool quote = false;
    std::optional<std::string> link;
    bool hasSelection = false;
    friend bool operator==(const ComposeTypingState&, const ComposeTypingState&) = default;
};

class ComposeEditorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* textArea READ textAreaObject WRITE attachObject NOTIFY textAreaChanged)
    Q_PROPERTY(bool rich READ isRich NOTIFY formatChanged)
    // The body's name for assistive technologies: "Message body", and for Markdown ", Markdown".
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY formatChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY typingChanged)
    Q_PROPERTY(bool italic READ italic NOTIFY typingChanged)
    Q_PROPERTY(bool underline READ underline NOTIFY typingChanged)
    Q_PROPERTY(bool strikethrough READ strikethrough NOTIFY typingChanged)
    Q_PROPERTY(int size READ size NOTIFY typingChanged)
    Q_PROPERTY(int list READ list NOTIFY typingChanged)  // -1 none, 0 bullet, 1 numbered
    Q_PROPERTY(bool quote READ quote NOTIFY typingChanged)
    Q_PROPERTY(QString link READ link NOTIFY typingChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY typingChanged)
    Q_PROPERTY(bool hasFocus READ hasFocus WRITE setFocus NOTIFY hasFocusChanged)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY colorsChanged)
    Q_PROPERTY(bool popupVisible READ popupVisible NOTIFY popupChanged)
    Q_PROPERTY(QStringList popupNames READ popupNames NOTIFY popupChanged)
    Q_PROPERTY(int popupIndex READ popupIndex NOTIFY popupChanged)
    Q_PROPERTY(int popupAnchor READ popupAnchor NOTIFY popupChanged)
    // The line under each listed template's name.
    Q_PROPERTY(QStringList popupPreviews READ popupPreviews NOTIFY popupChanged)
    // Said when the popup opens on a new list: "3 templates. Thanks. Tab to insert."
    Q_PROPERTY(QString popupAnnouncement READ popupAnnouncement NOTIFY popupAnnounced)

public:
    struct Snapshot {
        std::string plain;
        std::optional<RichDocument> rich;
        std::vector<OutgoingAttachment> images;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    explicit ComposeEditorController(QObject* parent = nullptr);
    ~ComposeEditorController() override;
    static void registerType();

    // Owner callbacks; never called when unset.
    // The snapshot is the owner's to keep: a megabyte body is handed over, not copied.
    std::function<void(Snapshot)> onChange;
    std::function<void(const std::vector<QUrl>&)> onFiles;
    std::function<void(const std::string&)> onError;
    std::function<bool(bool shift)> onCommandReturn;
    std::function<std::vector<MailTemplate>()> templateSource;
    std::function<void(const MailTemplate&, int location, int length)> onTemplatePick;

    QQuickItem* textArea() const;
    // The Qt Quick text area (TextEdit or TextArea) whose document this controller edits. Content
    // loaded before is filled in now.
    void attach(QQuickItem* textArea);
    QObject* textAreaObject() const;
    void attachObject(QObject* textArea);
    QTextDocument* document() const;

    void load(ComposeFormat format, const std::string& text, const std::optional<RichDocument>& rich,
              const std::vector<OutgoingAttachment>& images);
    // The same for a body the caller shares (`rich` may be null): a body of megabytes is neither
    // copied to wait for the text area nor to keep the part that isn't laid out.
    void load(ComposeFormat format, std::shared_ptr<const std::string> text, std::shared_ptr<const RichDocument> rich,
              std::vector<OutgoingAttachment> images);
    Snapshot snapshot() const;
    void scheduleChange();
    Q_INVOKABLE void flushPendingChange();
    bool changePending() const { return debounce_.isActive(); }
    ComposeFormat format() const { return format_; }
    bool isRich() const { return format_ == ComposeFormat::rich; }
    QString accessibleLabel() const {
        return format_ == ComposeFormat::markdown ? QStringLiteral("Message body, Markdown")
                                                  : QStringLiteral("Message body");
    }
    // Converts the body; returns the inline images that become ordinary attachments.
    std::vector<OutgoingAttachment> switchFormat(ComposeFormat format);

    // Formatting (rich only). A caret changes the formatting of what is typed next; a selection
    // is changed in one undo step.
    const ComposeTypingState& typing() const { return typing_; }
    void refreshTypingState();
    void applyFontChange(const std::function<void(QTextCharFormat&)>& change);
    void applyAttributeChange(const std::function<void(QTextCharFormat&)>& change);
    Q_INVOKABLE void toggleBold();
    Q_INVOKABLE void toggleItalic();
    Q_INVOKABLE void setUnderline(bool on);
    Q_INVOKABLE void setStrikethrough(bool on);
    Q_INVOKABLE void toggleUnderline() { setUnderline(!typing_.underline); }
    Q_INVOKABLE void toggleStrikethrough() { setStrikethrough(!typing_.strikethrough); }
    Q_INVOKABLE void setSize(int size);
    void toggleList(RichListKind kind);
    Q_INVOKABLE void toggleBulletList() { toggleList(RichListKind::bullet); }
    Q_INVOKABLE void toggleNumberedList() { toggleList(RichListKind::numbered); }
    Q_INVOKABLE void toggleQuote();
    Q_INVOKABLE bool setLink(const QString& address, const QString& title = {});
    Q_INVOKABLE void removeLink();
    Q_INVOKABLE void clearFormatting();

    // Input the text area can't do alone. Keys: the popup's keys while it shows, Ctrl+Return,
    // Ctrl+V (pasted text goes in as plain text), the formatting shortcuts in rich text (Ctrl+B,
    // Ctrl+I, Ctrl+U, Ctrl+Shift+X, Ctrl+Shift+8, Ctrl+Shift+7, Ctrl+', and Ctrl+Shift+K, which
    // asks the owner for the link popover). True when the key was taken.
    // Text typed while a caret format is pending goes in with that format.
    Q_INVOKABLE bool handleKey(int key, int modifiers, const QString& text = {});
    Q_INVOKABLE void paste();
    // Files dropped at a text position: images are read off the main thread and inlined there,
    // the rest go to onFiles.
    Q_INVOKABLE void dropFiles(const QList<QUrl>& urls, int position);
    // Image bytes dragged from another program (no file behind them): an inline image of a rich
    // body at `position`, read like a pasted one; nothing in plain or Markdown text.
    Q_INVOKABLE void dropImageData(const QByteArray& data, int position);
    // Inline images: the image's position, or -1; its shown size; a new size (one undo step).
    Q_INVOKABLE int imageAt(int position) const;
    // The image selected alone (a selection of just its character) in a rich body, or -1: only
    // then does it show its frame and resize handle.
    Q_INVOKABLE int selectedImage(int selectionStart, int selectionEnd) const;
    Q_INVOKABLE QSizeF imageSize(int position) const;
    // The size a resize drag gives the image: `width` asked for, kept from 32 points up to the
    // column's width (less 8, never under 64), the height in the image's proportion, both rounded.
    Q_INVOKABLE QSizeF resizedImage(int position, double width, double columnWidth) const;
    Q_INVOKABLE void resizeImage(int position, double width, double height);
    // Inserts an image (already normalised) at a position; false when not rich.
    bool insertImage(const std::string& data, const std::string& mimeType, const QString& stem, const QImage& decoded,
                     int position);
    // The work of one drop or paste still being read off the main thread.
    int pendingReads() const { return pendingReads_; }

    // The template popup.
    bool popupVisible() const { return !popupMatches_.empty(); }
    QStringList popupNames() const;
    QStringList popupPreviews() const;
    QString popupAnnouncement() const { return popupAnnouncement_; }
    // The pointer over a listed template highlights it.
    Q_INVOKABLE void highlightTemplate(int index);
    int popupIndex() const { return popupIndex_; }
    int popupAnchor() const { return popupLocation_; }
    Q_INVOKABLE void pickTemplate(int index);
    Q_INVOKABLE void dismissTemplatePopup();
    void updateTemplateTrigger();
    void insertTemplate(const std::string& text, int location, int length);
    // Part of the body is too long to lay out and kept out of the document (text() lacks it).
    bool hasUnshownText() const { return !unshownTail_.empty(); }
    // The plain body text, and a replacement of `length` characters at `location` in the body's
    // typing format (one undo step).
    QString text() const;
    void replaceText(int location, int length, const std::string& text);
    // Where the text the person wrote lies (location and length in the body's characters): above
    // the signature and the quoted original, trimmed; (0, 0) when there is none.
    std::pair<int, int> authoredRange() const;

    bool bold() const { return typing_.bold; }
    bool italic() const { return typing_.italic; }
    bool underline() const { return typing_.underline; }
    bool strikethrough() const { return typing_.strikethrough; }
    int size() const { return static_cast<int>(static_cast<RichTextSize::Value>(typing_.size)); }
    int list() const { return typing_.list ? static_cast<int>(*typing_.list) : -1; }
    bool quote() const { return typing_.quote; }
    QString link() const { return typing_.link ? QString::fromStdString(*typing_.link) : QString(); }
    bool hasSelection() const { return typing_.hasSelection; }
    bool hasFocus() const { return hasFocus_; }
    void setFocus(bool focus);
    QColor secondaryColor() const { return secondary_; }
    void setSecondaryColor(const QColor& color);
    QColor linkColor() const { return linkColor_; }
    void setLinkColor(const QColor& color);

private Q_SLOTS:
    void caretMoved();
    void selectionMoved();

Q_SIGNALS:
    void textAreaChanged();
    void formatChanged();
    void typingChanged();
    void hasFocusChanged();
    void colorsChanged();
    void popupChanged();
    void popupAnnounced();
    // Ctrl+Shift+K in rich text: the window that owns this editor opens its link popover.
    void linkRequested();

private:
    struct Staged {
        ComposeFormat format = ComposeFormat::rich;
        std::shared_ptr<const std::string> text;  // never null
        std::shared_ptr<const RichDocument> rich;
        std::vector<OutgoingAttachment> images;
    };

    void loadBody(const Staged& content);
    void observeViewport();
    void contentsChanged(int position, int removed, int added);
    void afterInsertion(int position);
    int caret() const;
    int selectionStart() const;
    int selectionEnd() const;
    void setCaret(int position);
    QTextCharFormat formatAtCaret() const;
    void handleTypedText(int position);
    void applyBlockShortcut(int start, int caret, const QString& prefix);
    void applyInlineShortcut(int caret, const QString& prefix);
    void applyHeading(int level, int position);
    // Reads files or pasted image data off the main thread, then inlines the images at position.
    void readImages(std::vector<QString> paths, std::optional<std::string> pasted, int position);
    void replaceSelectionWithText(const QString& text);
    bool formatShortcut(int key, bool shift);
    // Return on an empty list item: true when it ended the list (or moved the item out a level).
    bool endEmptyListItem();
    bool loading_ = false;
    int lastCharacterCount_ = 1;

    QPointer<QQuickItem> textArea_;
    QPointer<QTextDocument> document_;
    ComposeFormat format_ = ComposeFormat::rich;
    std::optional<QuotedOriginal> quoted_;
    std::optional<Staged> staged_;
    // The end of a body too long to lay out, kept out of the document as it came and joined back
    // in every snapshot: the person edits what is shown, and the rest goes out unchanged. It lies
    // in the loaded text, which the editor holds on to.
    std::shared_ptr<const std::string> unshownText_;
    std::string_view unshownTail_;
    mutable std::optional<RichDocument> unshownTailDocument_;  // its paragraphs, made when first read
    InlineImageMap images_;
    ComposeTypingState typing_;
    std::optional<QTextCharFormat> pendingTyping_;  // what the next typed characters get
    int expectedCaret_ = -1;
    std::optional<int> insertedAt_;  // text went in here and awaits the typed-text handling
    int typedFrom_ = -1;  // where text went in while a caret format waits for it
    bool hasFocus_ = false;
    bool editing_ = false;  // our own edit: no typed-text handling
    QTimer debounce_;
    QColor secondary_{0x80, 0x80, 0x80};
    QColor linkColor_{0x2a, 0x6f, 0xdb};
    std::vector<MailTemplate> popupMatches_;
    std::vector<MailTemplate> shownMatches_;  // the last list shown, kept while hidden
    int popupIndex_ = 0;
    int popupLocation_ = -1;
    int popupLength_ = 0;
    QString popupAnnouncement_;
    int pendingReads_ = 0;
};

}  // namespace corvane
