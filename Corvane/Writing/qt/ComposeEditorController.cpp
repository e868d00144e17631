/*
 * Runs the message body editor behind a QML text area: it fills the text document, follows edits
 * and the caret, applies formatting and Markdown shortcuts, and reads the body back. Content
 * enters through load or switchFormat, waits in staged_ while there is no document, and leaves
 * through snapshot, which onChange receives after a pause in editing. While loading_ is set,
 * changes are not reported; while editing_ is set, they are reported but not treated as typing. A
 * format chosen without a selection waits in pendingTyping_ for the next typed text.
 */
#include "Writing/qt/ComposeEditorController.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtQml>

#include "Compose/MarkdownRenderer.h"
#include "Compose/MarkdownShortcuts.h"
#include "Compose/RichLink.h"
#include "Compose/RichMarkdownWriter.h"
#include "Compose/RichPlainText.h"
#include "Compose/TemplateTrigger.h"
#include "Kit/core/TypeToken.h"
#include "Kit/qt/TypeStyle.h"
#include "MIME/InlineImages.h"
#include "Support/Text.h"
#include "Writing/core/ComposeBodyBound.h"
#include "Writing/core/ComposeView.h"
#include "Writing/core/TemplateValues.h"
#include "Writing/qt/InlineImageImport.h"
#include "Writing/qt/RichTextAttributes.h"
#include "Writing/qt/RichTextConversion.h"

namespace corvane {

namespace {

using Attr = RichTextAttributes;
constexpr int kDebounceMs = 250;
constexpr std::size_t kPopupLimit = 6;
// How many characters before the caret updateTemplateTrigger reads. This bounds the work done on
// each caret move; a trigger that starts further back isn't found.
constexpr int kTriggerWindow = 34;

QString fromStd(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The body format without link and the marks that belong to the quoted original.
QTextCharFormat plainTypingFormat(QTextCharFormat format) {
    format.setAnchor(false);
    format.clearProperty(QTextFormat::AnchorHref);
    format.clearProperty(Attr::quotedOriginal);
    format.clearProperty(QTextFormat::ForegroundBrush);
    // A format taken next to an image carries an object type. If it stayed, text inserted with the
    // format would still count as an image.
    format.clearProperty(QTextFormat::ObjectType);
    return format;
}

}  // namespace

ComposeEditorController::ComposeEditorController(QObject* parent) : QObject(parent) {
    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounceMs);
    // The snapshot is taken when the timer fires, not when the edit happens, so one report covers
    // all edits of the pause.
    connect(&debounce_, &QTimer::timeout, this, [this] {
        if (onChange) onChange(snapshot());
    });
}

ComposeEditorController::~ComposeEditorController() = default;

void ComposeEditorController::registerType() {
    qmlRegisterType<ComposeEditorController>("Corvane.Writing", 1, 0, "ComposeEditorController");
}

QQuickItem* ComposeEditorController::textArea() const { return textArea_; }
QTextDocument* ComposeEditorController::document() const { return document_; }
QObject* ComposeEditorController::textAreaObject() const { return textArea_; }
void ComposeEditorController::attachObject(QObject* textArea) { attach(qobject_cast<QQuickItem*>(textArea)); }

void ComposeEditorController::attach(QQuickItem* textArea) {
    // Attaching the same item again must do nothing, because a full attach reloads the body.
    if (textArea == textArea_) return;
    // The old item and document are cut off first; otherwise their signals would go on driving
    // this controller with positions from another text.
    if (textArea_) disconnect(textArea_, nullptr, this, nullptr);
    if (document_) disconnect(document_, nullptr, this, nullptr);
    textArea_ = textArea;
    document_ = nullptr;
    if (textArea) {
        // An item without this property leaves document_ null, and the content then stays in
        // staged_.
        if (auto* handle = textArea->property("textDocument").value<QQuickTextDocument*>()) {
            document_ = handle->textDocument();
        }
        // The text area's class isn't public in Qt, so these signals are connected by name. A
        // misspelt name fails only at run time.
        connect(textArea, SIGNAL(cursorPositionChanged()), this, SLOT(caretMoved()));
        connect(textArea, SIGNAL(selectionStartChanged()), this, SLOT(selectionMoved()));
        connect(textArea, SIGNAL(selectionEndChanged()), this, SLOT(selectionMoved()));
    }
    if (document_) {
        // Connected before the body is loaded, so that contentsChanged sees the fill and brings
        // lastCharacterCount_ up to date.
        connect(document_, &QTextDocument::contentsChange, this, &ComposeEditorController::contentsChanged);
        if (staged_) {
            Staged content = std::move(*staged_);
            staged_.reset();
            loadBody(content);
        } else {
            loadBody({format_, std::make_shared<const std::string>(), {}, {}});
        }
    }
    Q_EMIT textAreaChanged();
}

// Copies the text and the document once and passes them on as shared, read-only values; callers
// that already share them can use the other overload.
void ComposeEditorController::load(ComposeFormat format, const std::string& text,
                                   const std::optional<RichDocument>& rich,
                                   const std::vector<OutgoingAttachment>& images) {
    load(format, std::make_shared<const std::string>(text), rich ? std::make_shared<const RichDocument>(*rich) : nullptr,
         images);
}

void ComposeEditorController::load(ComposeFormat format, std::shared_ptr<const std::string> text,
                                   std::shared_ptr<const RichDocument> rich, std::vector<OutgoingAttachment> images) {
    const bool changed = format != format_;
    format_ = format;
    // Kept beside the document because snapshot has to hand it to RichTextConversion::read. A body
    // without a rich document clears it.
    quoted_ = rich ? rich->quotedOriginal() : std::nullopt;
    Staged content{format, std::move(text), std::move(rich), std::move(images)};
    if (document_) {
        staged_.reset();
        loadBody(content);
    } else {
        staged_ = std::move(content);
    }
    // Sent after the body is in place, so a listener that reads the text gets the new one.
    if (changed) Q_EMIT formatChanged();
}

// Replaces the document's content and needs document_ to be set. Pending formats and the popup
// refer to positions in the old text, so they go first; the caret and typing state are set once
// the new text stands.
void ComposeEditorController::loadBody(const Staged& content) {
    loading_ = true;
    pendingTyping_.reset();
    dismissTemplatePopup();
    std::size_t shownBytes = 0;
    if (content.format == ComposeFormat::rich) {
        images_.clear();
        for (const OutgoingAttachment& image : content.images) {
            // Without a content ID nothing in the body can refer to the image. The key is the
            // normalised ID, while the entry keeps the ID as it was given.
            if (!image.contentID) continue;
            images_[InlineImages::normalize(*image.contentID)] = {*image.contentID, image.data, image.mimeType,
                                                                  image.filename};
        }
        // Only a body without formatting can come from outside as one huge text (a link, a file);
        // it is laid out within the bounds, the rest kept aside.
        std::optional<RichDocument> body;
        unshownText_.reset();
        unshownTail_ = {};
        if (!content.rich || content.rich->isPlain()) {
            // The text a document was made from is its text already: it is not built again.
            std::shared_ptr<const std::string> text = content.text;
            // The document decides when the two disagree: if the given text isn't the document's
            // own, it is built from the document. switchFormat relies on this when it passes an
            // empty text.
            if (content.rich && !RichPlainText::textIs(*content.rich, *text))
                text = std::make_shared<const std::string>(RichPlainText::text(*content.rich));
            const auto split = ComposeBodyBound::split(*text);
            shownBytes = split.shown.size();
            // The tail points into the text, so the text is held as long as the tail is needed.
            if (!split.tail.empty()) {
                unshownText_ = text;
                unshownTail_ = split.tail;
            }
            // A missing document gets a body here, which means the write below never falls back on
            // a null one. A complete document is written as it is; it is replaced only when the
            // text was cut.
            if (!content.rich || !unshownTail_.empty()) body = RichDocument::fromPlainText(split.shown);
        }
        // The cached document belongs to the previous tail; snapshot builds the next one when it
        // needs it.
        unshownTailDocument_.reset();
        RichTextConversion::write(*document_, (body ? *body : *content.rich).blocks, images_, secondary_);
    } else {
        const auto split = ComposeBodyBound::split(*content.text);
        shownBytes = split.shown.size();
        unshownText_ = split.tail.empty() ? nullptr : content.text;
        unshownTail_ = split.tail;
        unshownTailDocument_.reset();
        document_->setPlainText(fromStd(split.shown));
    }
    // The reading type's line spacing; done while loading, so it is no edit.
    TypeStyle::spaceLines(*document_, TypeToken::reading.lineSpacing(1));
    // Without this, Undo right after loading would take the fill itself back.
    document_->clearUndoRedoStacks();
    observeViewport();
    loading_ = false;
    setCaret(0);
    refreshTypingState();
    if (!unshownTail_.empty() && onError) {
        const QLocale locale;
        // Sizes use steps of 1000 with one decimal, so 1,500,000 bytes reads "1.5 MB" in an
        // English locale.
        const auto size = [&locale](std::size_t bytes) {
            return locale.formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeSIFormat);
        };
        onError(QStringLiteral("This message's text is too long to edit here: the first %1 are shown, and the other %2 "
                               "stay in the message as they are.")
                    .arg(size(shownBytes), size(unshownTail_.size()))
                    .toStdString());
    }
}

// Reads the current body without changing it, from the document when there is one and from the
// staged content otherwise. In rich format the plain text is derived from the same document that
// is returned, so the two agree.
ComposeEditorController::Snapshot ComposeEditorController::snapshot() const {
    Snapshot result;
    if (document_) {
        if (format_ != ComposeFormat::rich) {
            result.plain = document_->toPlainText().toStdString();
            // The tail that isn't shown is put back here, so the text beyond the editing bound
            // stays in the message.
            result.plain += unshownTail_;
            return result;
        }
        auto read = RichTextConversion::read(*document_, quoted_, images_);
        RichDocument document{std::move(read.blocks)};
        if (!unshownTail_.empty()) {
            // The tail goes on the shown text's last line, then its own lines follow.
            if (!unshownTailDocument_) unshownTailDocument_ = RichDocument::fromPlainText(unshownTail_);
            // Built once and kept until the next load, so repeated snapshots don't convert a long
            // tail again.
            const RichDocument& tail = *unshownTailDocument_;
            auto next = tail.blocks.begin();
            // If the cut fell inside a line, with "one tw" shown and "o three" plus a line "four"
            // in the tail, the result is "one two three" and then "four". When either side isn't a
            // paragraph, the tail's blocks simply follow.
            if (!document.blocks.empty() && document.blocks.back().paragraph() && next != tail.blocks.end() &&
                next->paragraph()) {
                auto& runs = std::get<RichParagraph>(document.blocks.back().value).runs;
                const auto& more = next->paragraph()->runs;
                runs.insert(runs.end(), more.begin(), more.end());
                runs = RichParagraph::merged(runs);
                // The tail's first block is already joined to the shown text; the insertion below
                // would otherwise add it twice.
                ++next;
            }
            document.blocks.insert(document.blocks.end(), next, tail.blocks.end());
        }
        result.plain = RichPlainText::text(document);
        result.rich = std::move(document);
        result.images = std::move(read.images);
        return result;
    }
    // Neither a document nor staged content: the snapshot is empty.
    if (!staged_) return result;
    result.images = staged_->images;
    if (staged_->format != ComposeFormat::rich) {
        result.plain = *staged_->text;
    } else {
        // A rich snapshot of staged content has a document even when only text was given.
        result.rich = staged_->rich ? *staged_->rich : RichDocument::fromPlainText(*staged_->text);
        result.plain = staged_->rich ? RichPlainText::text(*staged_->rich) : *staged_->text;
    }
    return result;
}

// Each call restarts the single-shot timer, so edits less than 250 ms apart lead to one report
// after the last of them.
void ComposeEditorController::scheduleChange() { debounce_.start(); }

// Reports at once and stops the timer, so that the same state isn't reported again. It calls
// onChange even if no change was waiting.
void ComposeEditorController::flushPendingChange() {
    debounce_.stop();
    if (onChange) onChange(snapshot());
}

// Converts the body and returns the inline images that the new format can't hold, for the caller
// to keep. Markdown is rendered into a document and a document is written out as Markdown; the
// other changes carry the plain text over.
std::vector<OutgoingAttachment> ComposeEditorController::switchFormat(ComposeFormat to) {
    if (to == format_) return {};
    // Has to come before format_ changes, because snapshot uses format_ to decide how to read the
    // document.
    const Snapshot current = snapshot();
    std::string text = current.plain;
    std::shared_ptr<const RichDocument> rich;
    std::vector<OutgoingAttachment> returned;
    if (format_ == ComposeFormat::markdown && to == ComposeFormat::rich) {
        // Left empty on purpose: loadBody takes the text from the document when the two differ.
        text.clear();
        rich = std::make_shared<const RichDocument>(MarkdownRenderer::document(current.plain));
    } else if (format_ == ComposeFormat::rich) {
        returned = current.images;
        if (to == ComposeFormat::markdown) text = RichMarkdownWriter::markdown(current.rich.value_or(RichDocument{}));
    }
    Staged next{to, std::make_shared<const std::string>(std::move(text)), std::move(rich), {}};
    format_ = to;
    quoted_.reset();
    if (document_) {
        staged_.reset();
        loadBody(next);
    } else {
        staged_ = std::move(next);
    }
    Q_EMIT formatChanged();
    // The fill ran under loading_ and scheduled nothing, so without this call the converted body
    // would not be reported until the next edit.
    flushPendingChange();
    // Without a content ID they stand as ordinary attachments instead of images that the body
    // refers to.
    for (OutgoingAttachment& image : returned) image.contentID.reset();
    return returned;
}

void ComposeEditorController::observeViewport() {
    // The text area draws only what is in view for a large text, but decides so only when its
    // own text property is set; bodies here are filled through the document.
    constexpr int kLargeText = 10'000;
    if (textArea_ && document_)
        textArea_->setFlag(QQuickItem::ItemObservesViewport, document_->characterCount() > kLargeText);
}

// ---- caret and selection ----

int ComposeEditorController::caret() const { return textArea_ ? textArea_->property("cursorPosition").toInt() : 0; }
int ComposeEditorController::selectionStart() const {
    return textArea_ ? textArea_->property("selectionStart").toInt() : 0;
}
int ComposeEditorController::selectionEnd() const { return textArea_ ? textArea_->property("selectionEnd").toInt() : 0; }

// The text area signals the move during this call, so caretMoved may run before it returns. That
// is why code that keeps a pending format sets it after moving the caret.
void ComposeEditorController::setCaret(int position) {
    if (textArea_) textArea_->setProperty("cursorPosition", position);
}

QTextCharFormat ComposeEditorController::formatAtCaret() const {
    if (!document_) return Attr::bodyCharFormat();
    QTextCursor cursor(document_);
    const int start = selectionStart(), end = selectionEnd();
    // The character count includes the separator that ends the last paragraph, so the last valid
    // position is one less.
    const int last = document_->characterCount() - 1;
    if (start < end) {
        // A cursor reports the format of the character before it. For a selection from 5 to 9 it
        // is therefore placed at 6, to read the first selected character.
        cursor.setPosition(std::min(start + 1, last));
    } else {
        cursor.setPosition(std::clamp(caret(), 0, last));
    }
    return cursor.charFormat();
}

void ComposeEditorController::caretMoved() {
    // Moving elsewhere drops the pending format. While typedFrom_ is set, the caret is only moving
    // behind newly typed text, and afterInsertion still needs the format.
    if (pendingTyping_ && typedFrom_ < 0 && caret() != expectedCaret_) pendingTyping_.reset();
    refreshTypingState();
    updateTemplateTrigger();
}

void ComposeEditorController::selectionMoved() {
    refreshTypingState();
    updateTemplateTrigger();
}

void ComposeEditorController::refreshTypingState() {
    if (!document_ || !textArea_) return;
    ComposeTypingState state;
    const int start = selectionStart(), end = selectionEnd();
    state.hasSelection = end > start;
    // A pending format describes text yet to be typed, so it counts only without a selection; with
    // one, the first selected character decides.
    const QTextCharFormat format = pendingTyping_ && !state.hasSelection ? *pendingTyping_ : formatAtCaret();
    const QTextBlock block = document_->findBlock(state.hasSelection ? start : caret());
    const bool heading = Attr::headingLevel(block.blockFormat()).has_value();
    // A heading is heavy by its own style, so it isn't reported as bold.
    state.bold = !heading && Attr::isBold(format);
    state.italic = format.fontItalic();
    state.underline = format.fontUnderline();
    state.strikethrough = format.fontStrikeOut();
    state.size = Attr::sizeOf(Attr::sizeOfFormat(format));
    if (const QTextList* list = block.textList()) {
        state.list = list->format().style() == QTextListFormat::ListDecimal ? RichListKind::numbered
                                                                            : RichListKind::bullet;
    }
    state.quote = Attr::quoteLevelOf(block.blockFormat()) > 0;
    if (format.isAnchor() && !format.anchorHref().isEmpty()) state.link = format.anchorHref().toStdString();
    // This runs on each caret move, so an unchanged state must not send a signal.
    if (state == typing_) return;
    typing_ = state;
    Q_EMIT typingChanged();
}

void ComposeEditorController::setFocus(bool focus) {
    if (focus == hasFocus_) return;
    hasFocus_ = focus;
    if (!focus) dismissTemplatePopup();
    Q_EMIT hasFocusChanged();
}

void ComposeEditorController::setSecondaryColor(const QColor& color) {
    if (color == secondary_) return;
    secondary_ = color;
    Q_EMIT colorsChanged();
}

void ComposeEditorController::setLinkColor(const QColor& color) {
    if (color == linkColor_) return;
    linkColor_ = color;
    Q_EMIT colorsChanged();
}

// ---- typing ----

void ComposeEditorController::contentsChanged(int position, int removed, int added) {
    // An input method's composition shows as a change of equal lengths that adds nothing.
    const int count = document_->characterCount();
    // Typing "a" arrives as 0 removed and 1 added, with the count going up: an insertion. A
    // composition update may come as 5 removed and 5 added with the count unchanged: not one.
    const bool inserted = added > 0 && (count != lastCharacterCount_ || removed != added);
    // Ordinary typing changes the count by one and doesn't need the check; larger changes may
    // cross the size limit.
    if (std::abs(count - lastCharacterCount_) > 1) observeViewport();
    // Updated before the return for loading, so that the first edit after a load is compared with
    // the loaded text.
    lastCharacterCount_ = count;
    if (loading_) return;
    scheduleChange();
    // The controller's own edits have been scheduled by now but stop here. Otherwise an inserted
    // template or a replaced shortcut would be searched for shortcuts again.
    if (editing_ || format_ != ComposeFormat::rich || !inserted) return;
    // Text typed or committed by an input method: the caret format and the shortcuts apply once
    // the text area has finished its own edit and moved the caret behind the new text.
    if (pendingTyping_) typedFrom_ = position;
    // Handled on the next turn of the loop, or before the next key when keys come faster.
    insertedAt_ = position;
    QMetaObject::invokeMethod(
        this, [this] {
            // Empty when handleKey has already dealt with the insertion.
            if (insertedAt_) afterInsertion(*insertedAt_);
        },
        Qt::QueuedConnection);
}

// Finishes one insertion after the text area has moved the caret: the new text lies between
// position and the caret. It applies the pending format first, then looks for a heading's end or a
// Markdown shortcut.
void ComposeEditorController::afterInsertion(int position) {
    insertedAt_.reset();
    const int end = caret();
    typedFrom_ = -1;
    // If the caret isn't behind the inserted text, its extent can't be told, and the text is left
    // as it is.
    if (!document_ || end <= position || end > document_->characterCount() - 1) return;
    editing_ = true;
    if (pendingTyping_) {
        QTextCursor cursor(document_);
        // Joining the edit block of the typing makes the text and its format one Undo step.
        cursor.joinPreviousEditBlock();
        cursor.setPosition(position);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(*pendingTyping_);
        cursor.endEditBlock();
        pendingTyping_.reset();
    }
    // Shortcuts react to a single typed character; a longer insertion, such as pasted text, is not
    // converted.
    if (end - position == 1) {
        const QChar typed = document_->characterAt(position);
        if (typed == QChar::ParagraphSeparator) {
            // A new paragraph after a heading starts as body text.
            const QTextBlock block = document_->findBlock(position + 1);
            // A length of 1 means that the paragraph holds only its separator. Return in the
            // middle of a heading leaves text in the new paragraph, which then remains a heading.
            if (Attr::headingLevel(block.blockFormat()) && block.length() == 1) {
                QTextCursor cursor(block);
                cursor.joinPreviousEditBlock();
                QTextBlockFormat format = block.blockFormat();
                format.clearProperty(Attr::heading);
                cursor.setBlockFormat(format);
                cursor.setBlockCharFormat(Attr::bodyCharFormat());
                cursor.endEditBlock();
                pendingTyping_ = Attr::bodyCharFormat();
                // The caret is here already, so recording it stops a later caretMoved at this
                // place from dropping the body format.
                expectedCaret_ = position + 1;
            }
        } else {
            handleTypedText(position);
        }
    }
    editing_ = false;
    refreshTypingState();
    updateTemplateTrigger();
}

void ComposeEditorController::handleTypedText(int position) {
    const int after = position + 1;
    const QTextBlock block = document_->findBlock(position);
    QTextCursor probe(document_);
    probe.setPosition(after);
    const QTextCharFormat typedFormat = probe.charFormat();
    // In the quoted original and in code, characters such as "*" are content, so they stay as
    // typed.
    if (typedFormat.hasProperty(Attr::quotedOriginal) || typedFormat.hasProperty(Attr::code)) return;
    // The paragraph's text up to and including the typed character. If a paragraph starts at 100
    // and the space of "## " is typed at 102, after is 103 and the prefix is "## ".
    const QString prefix = block.text().left(after - block.position());
    const QChar typed = document_->characterAt(position);
    if (typed == QLatin1Char(' ')) {
        // Inside a list item a marker followed by a space stays plain text.
        if (!block.textList()) applyBlockShortcut(block.position(), after, prefix);
    } else if (typed == QLatin1Char('*') || typed == QLatin1Char('_') || typed == QLatin1Char('~') ||
               typed == QLatin1Char('`')) {
        applyInlineShortcut(after, prefix);
    }
}

// Removes the typed marker together with its space, then turns the paragraph into what the marker
// stands for.
void ComposeEditorController::applyBlockShortcut(int start, int caretAt, const QString& prefix) {
    const auto shortcut = MarkdownShortcuts::blockShortcut(prefix.toStdString());
    if (!shortcut) return;
    QTextCursor cursor(document_);
    cursor.setPosition(start);
    cursor.setPosition(caretAt, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // toggleList and toggleQuote work on the paragraph at the caret, so the caret has to be there
    // before they run.
    setCaret(start);
    switch (shortcut->kind) {
        case MarkdownShortcuts::Block::Kind::list:
            refreshTypingState();
            // toggleList removes a list of the same kind, so it may be called only when the
            // paragraph isn't in one yet.
            if (typing_.list != shortcut->listKind) toggleList(shortcut->listKind);
            break;
        case MarkdownShortcuts::Block::Kind::heading: applyHeading(static_cast<int>(shortcut->level), start); break;
        case MarkdownShortcuts::Block::Kind::quote: toggleQuote(); break;
    }
}

// A heading is recorded as a paragraph property and also as a font. The paragraph property is what
// other methods test; the font alone would not make it a heading.
void ComposeEditorController::applyHeading(int level, int position) {
    QTextCursor cursor(document_->findBlock(position));
    cursor.beginEditBlock();
    QTextBlockFormat blockFormat = cursor.blockFormat();
    blockFormat.setProperty(Attr::heading, level);
    cursor.setBlockFormat(blockFormat);
    QTextCharFormat font = Attr::bodyCharFormat();
    Attr::setHeadingFont(font, level);
    // The paragraph's own character format covers an empty paragraph; the merge below covers text
    // that is already there and keeps its other attributes.
    cursor.setBlockCharFormat(font);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(font);
    cursor.endEditBlock();
    pendingTyping_ = font;
    expectedCaret_ = caret();
    refreshTypingState();
}

void ComposeEditorController::applyInlineShortcut(int caretAt, const QString& prefix) {
    const auto match = MarkdownShortcuts::inlineMatch(prefix.toStdString());
    if (!match) return;
    // The match counts user-perceived characters; step back over that many from the end.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, prefix);
    graphemes.toEnd();
    for (std::int64_t k = 0; k < match->length; ++k) {
        // Positions are UTF-16 units, and an emoji can take several of them for one counted
        // character. For the prefix "see **hi**" with a match of 6, the finder stops at 4; with
        // the caret at 50, the start is 50 - (10 - 4) = 44.
        if (graphemes.toPreviousBoundary() < 0) return;
    }
    const int start = caretAt - static_cast<int>(prefix.size() - graphemes.position());
    QTextCursor cursor(document_);
    // One past the start, to read the format of the first matched character.
    cursor.setPosition(start + 1);
    QTextCharFormat format = cursor.charFormat();
    const QTextCharFormat before = format;
    switch (match->style) {
        case MarkdownShortcuts::InlineStyle::bold: format.setFontWeight(QFont::DemiBold); break;
        case MarkdownShortcuts::InlineStyle::italic: format.setFontItalic(true); break;
        case MarkdownShortcuts::InlineStyle::strikethrough: format.setFontStrikeOut(true); break;
        case MarkdownShortcuts::InlineStyle::code:
            Attr::setRunFont(format, Attr::sizeOf(Attr::sizeOfFormat(before)), false, before.fontItalic(), true);
            format.setProperty(Attr::code, true);
            break;
    }
    // A new edit block, not joined to the typing, so that one Undo can bring the typed marks back.
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(caretAt, QTextCursor::KeepAnchor);
    cursor.insertText(fromStd(match->text), format);
    cursor.endEditBlock();
    setCaret(cursor.position());
    // Typing goes on in plain text.
    QTextCharFormat next = plainTypingFormat(before);
    // Monospaced text is drawn at a scaled size, as in setSize, so typing after it returns to the
    // body size instead of taking over the scaled one.
    const double size = Attr::isMonospaced(before) ? Attr::bodyFontSize : Attr::sizeOfFormat(before);
    Attr::setRunFont(next, Attr::sizeOf(size), false, false, false);
    next.setFontStrikeOut(false);
    next.clearProperty(Attr::code);
    // plainTypingFormat removed the colour. Putting it back keeps typing inside a quote in the
    // quote's colour.
    if (before.hasProperty(QTextFormat::ForegroundBrush)) next.setForeground(before.foreground());
    // Set after setCaret, since the caret move could have dropped it.
    pendingTyping_ = next;
    expectedCaret_ = cursor.position();
}

// ---- formatting commands ----

void ComposeEditorController::applyAttributeChange(const std::function<void(QTextCharFormat&)>& change) {
    // The common path of the character commands. It applies only to rich text, and the change it
    // is given must alter just the attributes it is about.
    if (!document_ || !textArea_ || format_ != ComposeFormat::rich) return;
    const int start = selectionStart(), end = selectionEnd();
    // With nothing selected the document isn't touched: the change goes into the pending format
    // and builds on one already waiting, so bold followed by italic gives both.
    if (start >= end) {
        QTextCharFormat format = pendingTyping_ ? *pendingTyping_ : formatAtCaret();
        change(format);
        pendingTyping_ = format;
        expectedCaret_ = caret();
        refreshTypingState();
        return;
    }
    editing_ = true;
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    for (QTextBlock block = document_->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int a = std::max(start, fragment.position());
            // The range is cut to the selection: with 3 to 12 selected over fragments 0 to 5 and 5
            // to 20, the change goes to 3 to 5 and 5 to 12. Each fragment starts from its own
            // format, so its other attributes stay.
            const int b = std::min(end, fragment.position() + fragment.length());
            if (a >= b || fragment.charFormat().isImageFormat()) continue;  // images keep theirs
            QTextCharFormat format = fragment.charFormat();
            change(format);
            cursor.setPosition(a);
            cursor.setPosition(b, QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
    editing_ = false;
    refreshTypingState();
}

void ComposeEditorController::applyFontChange(const std::function<void(QTextCharFormat&)>& change) {
    applyAttributeChange(change);
}

void ComposeEditorController::toggleBold() {
    // The state comes from the first selected character, so a mixed selection goes one way as a
    // whole: if it starts bold, all of its text loses bold.
    const bool on = !typing_.bold;
    applyFontChange([on](QTextCharFormat& f) { f.setFontWeight(on ? QFont::DemiBold : QFont::Normal); });
}

void ComposeEditorController::toggleItalic() {
    const bool on = !typing_.italic;
    applyFontChange([on](QTextCharFormat& f) { f.setFontItalic(on); });
}

void ComposeEditorController::setUnderline(bool on) {
    applyAttributeChange([on](QTextCharFormat& f) { f.setFontUnderline(on); });
}

void ComposeEditorController::setStrikethrough(bool on) {
    applyAttributeChange([on](QTextCharFormat& f) { f.setFontStrikeOut(on); });
}

void ComposeEditorController::setSize(int value) {
    // Checked before the cast, because the number comes from outside and must name an existing
    // size.
    if (value < 0 || value > RichTextSize::huge) return;
    const RichTextSize size(static_cast<RichTextSize::Value>(value));
    applyFontChange([size](QTextCharFormat& f) {
        // Code keeps its scale at each size, so that it goes on matching the text around it.
        const double pixels = Attr::pixelSize(size) * (Attr::isMonospaced(f) ? Attr::codeScale : 1.0);
        f.setProperty(QTextFormat::FontPixelSize, pixels);
    });
}

// Works on whole paragraphs. A paragraph in a list of the other kind is moved to a new list of the
// requested kind; only the same kind is taken off.
void ComposeEditorController::toggleList(RichListKind kind) {
    if (!document_ || !textArea_ || format_ != ComposeFormat::rich) return;
    refreshTypingState();
    const bool removing = typing_.list == kind;
    const int start = std::min(selectionStart(), caret()), end = std::max(selectionEnd(), caret());
    QTextCursor cursor(document_);
    editing_ = true;
    cursor.beginEditBlock();
    cursor.setPosition(document_->findBlock(start).position());
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (removing) {
        // The end is inclusive, unlike in applyAttributeChange: a selection that ends at the very
        // start of a paragraph takes that paragraph in.
        for (QTextBlock block = document_->findBlock(start); block.isValid() && block.position() <= end;
             block = block.next()) {
            // Removing an item moves the list's indent onto the paragraph and ends its membership.
            // The format is therefore read afterwards; one read earlier would put the paragraph
            // back into the list.
            if (QTextList* list = block.textList()) list->remove(block);
            QTextCursor one(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            one.setBlockFormat(format);
        }
    } else {
        QTextListFormat format;
        format.setStyle(kind == RichListKind::numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
        format.setIndent(1);
        cursor.createList(format);
    }
    cursor.endEditBlock();
    editing_ = false;
    refreshTypingState();
}

// Quotes or unquotes whole paragraphs, following the state of the first one. The margin, the level
// and the colour have to change together, since refreshTypingState reads only the level while the
// reader sees the other two.
void ComposeEditorController::toggleQuote() {
    if (!document_ || !textArea_ || format_ != ComposeFormat::rich) return;
    refreshTypingState();
    const bool adding = !typing_.quote;
    const int start = std::min(selectionStart(), caret()), end = std::max(selectionEnd(), caret());
    editing_ = true;
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    for (QTextBlock block = document_->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        QTextCursor one(block);
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(adding ? Attr::quoteIndent : 0);
        if (adding) {
            format.setProperty(Attr::quoteLevel, 1);
        } else {
            format.clearProperty(Attr::quoteLevel);
        }
        one.setBlockFormat(format);
        QTextCharFormat blockChars = block.charFormat();
        if (adding) {
            blockChars.setForeground(secondary_);
        } else {
            blockChars.clearProperty(QTextFormat::ForegroundBrush);
        }
        // This gives an empty paragraph the colour as well; the loop below reaches only existing
        // text.
        one.setBlockCharFormat(blockChars);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat chars = fragment.charFormat();
            // Links keep their own colour, in and out of a quote.
            if (chars.isImageFormat() || chars.isAnchor()) continue;
            if (adding) {
                chars.setForeground(secondary_);
            } else {
                chars.clearProperty(QTextFormat::ForegroundBrush);
            }
            one.setPosition(fragment.position());
            one.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            one.setCharFormat(chars);
        }
    }
    cursor.endEditBlock();
    editing_ = false;
    // A format still waiting would otherwise bring the old colour to the next typed letter.
    if (pendingTyping_) {
        if (adding) {
            pendingTyping_->setForeground(secondary_);
        } else {
            pendingTyping_->clearProperty(QTextFormat::ForegroundBrush);
        }
    }
    refreshTypingState();
}

// Returns false when the text can't take a link or the address isn't usable, so the caller can
// keep its dialog open. An empty address removes the link and counts as success.
bool ComposeEditorController::setLink(const QString& address, const QString& title) {
    if (!document_ || !textArea_ || format_ != ComposeFormat::rich) return false;
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        removeLink();
        return true;
    }
    const auto target = RichLink::normalized(trimmed.toStdString());
    // The address has to pass the normaliser and also Qt's strict parsing, because the document
    // stores it as an href.
    if (!target || !QUrl(fromStd(*target), QUrl::StrictMode).isValid()) return false;
    const QString href = fromStd(*target);
    const QColor linkColor = linkColor_;
    // Selected text keeps its wording and becomes the link; the title is used only when there is
    // no selection.
    if (selectionStart() < selectionEnd()) {
        applyAttributeChange([&](QTextCharFormat& f) {
            f.setAnchor(true);
            f.setAnchorHref(href);
            f.setForeground(linkColor);
        });
        return true;
    }
    QTextCharFormat format = pendingTyping_ ? *pendingTyping_ : formatAtCaret();
    // Taken before the link attributes are set, so that typing after the inserted link doesn't
    // extend it.
    const QTextCharFormat unlinked = plainTypingFormat(format);
    format.setAnchor(true);
    format.setAnchorHref(href);
    format.setForeground(linkColor);
    QTextCursor cursor(document_);
    cursor.setPosition(caret());
    editing_ = true;
    // Without a title the address is shown as it was typed, while the link itself goes to the
    // normalised form.
    cursor.insertText(title.isEmpty() ? trimmed : title, format);
    editing_ = false;
    setCaret(cursor.position());
    pendingTyping_ = unlinked;
    expectedCaret_ = cursor.position();
    refreshTypingState();
    return true;
}

void ComposeEditorController::removeLink() {
    applyAttributeChange([](QTextCharFormat& f) {
        // Text that isn't a link is left alone, so a selection that also covers quoted text keeps
        // the quote's colour.
        if (!f.isAnchor()) return;
        f.setAnchor(false);
        f.clearProperty(QTextFormat::AnchorHref);
        f.clearProperty(QTextFormat::ForegroundBrush);
    });
}

void ComposeEditorController::clearFormatting() {
    const QColor secondary = secondary_;
    auto clear = [secondary](QTextCharFormat& f) {
        const bool quoted = f.hasProperty(Attr::quotedOriginal) || f.hasProperty(QTextFormat::ForegroundBrush);
        QTextCharFormat plain = Attr::bodyCharFormat();
        // The mark of the quoted original is no formatting: authoredRange and the shortcuts depend
        // on it, so it outlives the clearing.
        if (f.hasProperty(Attr::quotedOriginal)) plain.setProperty(Attr::quotedOriginal, true);
        // The quote colour stays, while any other colour, such as a link's, is dropped.
        if (quoted && f.foreground().color() == secondary) plain.setForeground(secondary);
        f = plain;
    };
    if (document_ && selectionStart() < selectionEnd()) {
        // Headings are paragraph marks: cleared with the text of their paragraphs.
        QTextCursor cursor(document_);
        cursor.beginEditBlock();
        for (QTextBlock block = document_->findBlock(selectionStart()); block.isValid() && block.position() < selectionEnd();
             block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            if (!format.hasProperty(Attr::heading)) continue;
            format.clearProperty(Attr::heading);
            QTextCursor(block).setBlockFormat(format);
        }
        cursor.endEditBlock();
        // Joining makes the heading change and the character change a single Undo step.
        cursor.joinPreviousEditBlock();
        applyAttributeChange(clear);
        cursor.endEditBlock();
        return;
    }
    applyAttributeChange(clear);
}

// ---- keys, paste, drops ----

bool ComposeEditorController::handleKey(int key, int modifiers, const QString& text) {
    // Returns true when the key has been used up here. Any earlier insertion is finished first, so
    // that the popup and the pending format checked below are current.
    if (insertedAt_) afterInsertion(*insertedAt_);
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    if (popupVisible()) {
        switch (key) {
            case Qt::Key_Up:
                popupIndex_ = std::max(0, popupIndex_ - 1);
                Q_EMIT popupChanged();
                return true;
            case Qt::Key_Down:
                popupIndex_ = std::min(static_cast<int>(popupMatches_.size()) - 1, popupIndex_ + 1);
                Q_EMIT popupChanged();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
                // Return with Ctrl doesn't pick a template; it leaves the switch and reaches the
                // command below.
                if (!control) {
                    pickTemplate(popupIndex_);
                    return true;
                }
                break;
            case Qt::Key_Escape: dismissTemplatePopup(); return true;
            default: break;
        }
    }
    if (control && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return onCommandReturn && onCommandReturn((modifiers & Qt::ShiftModifier) != 0);
    // The keypad's Enter carries its own modifier, which is ignored; with Shift or another
    // modifier the list stays as it is.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == 0 &&
        endEmptyListItem())
        return true;
    // The key is used up even when there was nothing to paste, so the text area doesn't run its
    // own paste too.
    if ((control && key == Qt::Key_V) || ((modifiers & Qt::ShiftModifier) && key == Qt::Key_Insert)) {
        paste();
        return true;
    }
    if (control && formatShortcut(key, (modifiers & Qt::ShiftModifier) != 0)) return true;
    // Typed with a caret format: inserted here with that format, so it undoes like any typing
    // (one step, merged with what follows) instead of as an insertion plus a format change.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !control && (modifiers & Qt::AltModifier) == 0;
    if (printable && pendingTyping_ && format_ == ComposeFormat::rich && document_) {
        QTextCursor cursor(document_);
        cursor.setPosition(selectionStart());
        cursor.setPosition(selectionEnd(), QTextCursor::KeepAnchor);
        // A copy, because the insertion moves the caret and pendingTyping_ could change during it.
        const QTextCharFormat format = *pendingTyping_;
        // Set before the insertion, which moves the caret by the length of the text. editing_ is
        // left unset, so the text still reaches contentsChanged as typing and can complete a
        // shortcut.
        expectedCaret_ = selectionStart() + static_cast<int>(text.size());
        cursor.insertText(text, format);
        pendingTyping_.reset();
        setCaret(cursor.position());
        return true;
    }
    return false;
}

// Returns true when Return was used to leave a list. It needs an empty item, editable rich text
// and no selection; otherwise Return goes on to the text area.
bool ComposeEditorController::endEmptyListItem() {
    if (!document_ || format_ != ComposeFormat::rich || selectionStart() < selectionEnd()) return false;
    if (textArea_ && textArea_->property("readOnly").toBool()) return false;
    const QTextBlock item = document_->findBlock(caret());
    QTextList* list = item.textList();
    if (!list || item.length() != 1) return false;
    // Return on an empty item ends the list there; a nested item moves out one level instead,
    // into the list around it.
    QTextList* outer = nullptr;
    const int level = list->format().indent();
    // Walks back to the nearest item one level up. From an empty item at level 2, other items at
    // level 2 are passed and the first one at level 1 gives the list to join. A paragraph outside
    // any list ends the search.
    for (QTextBlock b = item.previous(); level > 1 && b.isValid() && b.textList(); b = b.previous()) {
        if (b.textList()->format().indent() == level - 1) {
            outer = b.textList();
            break;
        }
    }
    editing_ = true;
    QTextCursor cursor(item);
    cursor.beginEditBlock();
    list->remove(item);
    if (outer) {
        outer->add(item);
    } else {
        // Read after the removal, so the format no longer ties the paragraph to the list.
        QTextBlockFormat format = item.blockFormat();
        format.setIndent(0);
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
    editing_ = false;
    refreshTypingState();
    return true;
}

bool ComposeEditorController::formatShortcut(int key, bool shift) {
    // Only rich, editable text takes formatting; elsewhere the keys go on as usual.
    if (format_ != ComposeFormat::rich || !document_ || (textArea_ && textArea_->property("readOnly").toBool()))
        return false;
    // With Shift the digit keys arrive as their shifted characters on most layouts.
    switch (key) {
        // A combination with the wrong Shift state returns false, which leaves Ctrl+Shift+B free
        // for other uses.
        case Qt::Key_B: if (shift) return false; toggleBold(); return true;
        case Qt::Key_I: if (shift) return false; toggleItalic(); return true;
        case Qt::Key_U: if (shift) return false; toggleUnderline(); return true;
        case Qt::Key_X: if (!shift) return false; toggleStrikethrough(); return true;
        case Qt::Key_8:
        case Qt::Key_Asterisk: if (!shift) return false; toggleBulletList(); return true;
        case Qt::Key_7:
        case Qt::Key_Ampersand: if (!shift) return false; toggleNumberedList(); return true;
        case Qt::Key_Apostrophe: if (shift) return false; toggleQuote(); return true;
        case Qt::Key_K: if (!shift) return false; Q_EMIT linkRequested(); return true;
        default: return false;
    }
}

void ComposeEditorController::replaceSelectionWithText(const QString& text) {
    if (!document_) return;
    QTextCursor cursor(document_);
    cursor.setPosition(selectionStart());
    cursor.setPosition(selectionEnd(), QTextCursor::KeepAnchor);
    QTextCharFormat format = pendingTyping_ ? *pendingTyping_ : formatAtCaret();
    // Takes the link, the quote mark and the colour off the neighbouring format, so that text
    // inserted beside a link doesn't become part of it. Plain and Markdown bodies carry no format.
    format = format_ == ComposeFormat::rich ? plainTypingFormat(format) : QTextCharFormat();
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cursor.insertText(plain, format);
    setCaret(cursor.position());
}

// Tries files first, then image bytes, then text, because a clipboard often offers several of
// these at once.
void ComposeEditorController::paste() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !document_) return;
    if (data->hasUrls()) {
        // One list: each call of urls() builds a new one.
        const QList<QUrl> urls = data->urls();
        // A copied web address is a URL too, but not a local file; it falls through and goes in as
        // text.
        if (std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); })) {
            // The position -1 tells readImages to replace the selection instead of inserting at a
            // fixed place.
            dropFiles(urls, -1);
            return;
        }
    }
    if (format_ == ComposeFormat::rich) {
        for (const char* type : {"image/png", "image/jpeg", "image/gif"}) {
            if (!data->hasFormat(QString::fromLatin1(type))) continue;
            readImages({}, data->data(QString::fromLatin1(type)).toStdString(), -1);
            return;
        }
    }
    // Text of any kind goes in as plain text.
    if (data->hasText()) replaceSelectionWithText(data->text());
}

void ComposeEditorController::dropImageData(const QByteArray& data, int position) {
    if (format_ != ComposeFormat::rich || data.isEmpty() || !document_) return;
    readImages({}, data.toStdString(), position);
}

// In rich format local files are first tried as images, and those that turn out to be something
// else reach onFiles after reading. In the other formats everything goes to onFiles directly.
void ComposeEditorController::dropFiles(const QList<QUrl>& urls, int position) {
    std::vector<QUrl> others;
    std::vector<QString> paths;
    for (const QUrl& url : urls) {
        if (format_ == ComposeFormat::rich && url.isLocalFile()) {
            paths.push_back(url.toLocalFile());
        } else {
            others.push_back(url);
        }
    }
    if (!others.empty() && onFiles) onFiles(others);
    if (!paths.empty()) readImages(std::move(paths), std::nullopt, position);
}

// Reads and decodes on a separate thread so that a large file doesn't block typing, then inserts
// on the application's thread. Either paths or pasted bytes are used; the paths are ignored when
// bytes are given.
void ComposeEditorController::readImages(std::vector<QString> paths, std::optional<std::string> pasted,
                                         int position) {
    ++pendingReads_;
    QPointer<ComposeEditorController> self(this);
    std::thread([self, paths = std::move(paths), pasted = std::move(pasted), position] {
        std::vector<InlineImageImport::Item> items =
            pasted ? std::vector{InlineImageImport::readData(*pasted)} : InlineImageImport::readFiles(paths);
        // Posted to the application object and not to the controller, since the controller may be
        // gone by then; the pointer is tested only once the call runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, items = std::move(items), position]() mutable {
                if (!self) return;
                --self->pendingReads_;
                std::vector<QUrl> others;
                bool failed = false;
                int at = position;
                for (const InlineImageImport::Item& item : items) {
                    switch (item.outcome) {
                        case InlineImageImport::Item::Outcome::image:
                            // The selection is removed only when an image was really read, so a
                            // failed paste leaves it untouched.
                            if (at < 0) {  // a paste replaces the selection
                                self->replaceSelectionWithText({});
                                at = self->caret();
                            }
                            // An image takes one character, so three files dropped at 10 land at
                            // 10, 11 and 12 in their order.
                            if (self->insertImage(item.image.data, item.image.mimeType, item.stem, item.decoded, at))
                                ++at;
                            break;
                        case InlineImageImport::Item::Outcome::notAnImage:
                            others.push_back(QUrl::fromLocalFile(item.path));
                            break;
                        case InlineImageImport::Item::Outcome::unreadable: failed = true; break;
                    }
                }
                // Several unreadable files give one message.
                if (failed && self->onError) self->onError("Couldn't read that image.");
                if (!others.empty() && self->onFiles) self->onFiles(others);
            },
            Qt::QueuedConnection);
    }).detach();
}

bool ComposeEditorController::insertImage(const std::string& data, const std::string& mimeType, const QString& stem,
                                          const QImage& decoded, int position) {
    if (!document_ || format_ != ComposeFormat::rich) return false;
    const std::string contentID = OutgoingAttachment::makeContentID("");
    const auto slash = mimeType.find('/');
    // The extension comes from the second half of the type: "image/jpeg" gives "jpeg" and then
    // "jpg". A type without a slash counts as "png".
    std::string extension = slash == std::string::npos ? "png" : mimeType.substr(slash + 1);
    if (extension == "jpeg") extension = "jpg";
    const std::string filename = (stem.isEmpty() ? std::string("Image") : stem.toStdString()) + "." + extension;
    // Registered before the insertion, because snapshot looks up the images of the body in this
    // map.
    images_[InlineImages::normalize(contentID)] = {contentID, data, mimeType, filename};
    const QString name = QStringLiteral("cid:") + fromStd(contentID);
    // The document finds the picture by this name when it lays the text out, so the decoded image
    // has to be there first.
    document_->addResource(QTextDocument::ImageResource, QUrl(name), decoded);
    const QSizeF size = InlineImageAttachment::displaySize(decoded, std::nullopt, std::nullopt);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    format.setProperty(Attr::imageContentID, fromStd(contentID));
    QTextCursor cursor(document_);
    // The text may have become shorter while the file was being read, so the position is brought
    // back into range.
    cursor.setPosition(std::clamp(position, 0, document_->characterCount() - 1));
    editing_ = true;
    cursor.insertImage(format);
    editing_ = false;
    setCaret(cursor.position());
    return true;
}

int ComposeEditorController::imageAt(int position) const {
    if (!document_) return -1;
    // Looks at the character after the position and then at the one before it, so a caret on
    // either side of an image finds it. The result is the image's own position.
    for (const int at : {position, position - 1}) {
        if (at < 0 || at >= document_->characterCount() - 1) continue;
        if (document_->characterAt(at) != QChar::ObjectReplacementCharacter) continue;
        QTextCursor cursor(document_);
        cursor.setPosition(at + 1);
        if (cursor.charFormat().isImageFormat()) return at;
    }
    return -1;
}

int ComposeEditorController::selectedImage(int selectionStart, int selectionEnd) const {
    if (!isRich() || selectionEnd - selectionStart != 1) return -1;
    // imageAt may also answer with the character before, so its result has to equal the start of
    // the selection.
    return imageAt(selectionStart) == selectionStart ? selectionStart : -1;
}

// Only computes the size and changes nothing. An image of 400 by 300 in a column of 600 gives 200
// by 150 for a width of 200, and 592 by 444 for a width of 900, since 600 - 8 is the widest.
QSizeF ComposeEditorController::resizedImage(int position, double width, double columnWidth) const {
    if (imageAt(position) != position) return {};
    const QSizeF start = imageSize(position);
    constexpr double smallest = 32;
    const double widest = std::max(columnWidth - 8, 64.0);
    // The lower bound of 1 avoids a division by zero for an image without a width.
    const double ratio = start.height() / std::max(1.0, start.width());
    const double shown = width <= smallest ? smallest : std::min(width, widest);
    return {std::round(shown), std::round(ratio * shown)};
}

QSizeF ComposeEditorController::imageSize(int position) const {
    if (imageAt(position) != position) return {};
    QTextCursor cursor(document_);
    cursor.setPosition(position + 1);
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    return {format.width(), format.height()};
}

void ComposeEditorController::resizeImage(int position, double width, double height) {
    if (imageAt(position) != position) return;
    QTextCursor cursor(document_);
    cursor.setPosition(position);
    // Selects exactly the image's character; the cursor then stands behind it, which is where its
    // format can be read.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    format.setWidth(std::max(1.0, std::round(width)));
    format.setHeight(std::max(1.0, std::round(height)));
    editing_ = true;
    cursor.setCharFormat(format);
    editing_ = false;
    scheduleChange();
}

// ---- template popup ----

QStringList ComposeEditorController::popupNames() const {
    QStringList names;
    for (const MailTemplate& t : popupMatches_)
        names << (t.name.empty() ? QStringLiteral("Untitled") : fromStd(t.name));
    return names;
}

QStringList ComposeEditorController::popupPreviews() const {
    QStringList previews;
    for (const MailTemplate& t : popupMatches_) previews << fromStd(TemplateValues::previewLine(t));
    return previews;
}

void ComposeEditorController::highlightTemplate(int index) {
    // A pointer moving within one row asks for the same index again and again, and this sends no
    // signal.
    if (index < 0 || index >= static_cast<int>(popupMatches_.size()) || index == popupIndex_) return;
    popupIndex_ = index;
    Q_EMIT popupChanged();
}

void ComposeEditorController::dismissTemplatePopup() {
    // Called on many caret moves, so a popup that is already hidden must not signal a change.
    if (popupMatches_.empty() && popupLocation_ < 0) return;
    popupMatches_.clear();
    popupLocation_ = -1;
    popupLength_ = 0;
    Q_EMIT popupChanged();
}

void ComposeEditorController::updateTemplateTrigger() {
    if (!templateSource || !document_ || !textArea_ || format_ != ComposeFormat::rich) return dismissTemplatePopup();
    const int at = caret();
    // No popup while text is selected or while an input method is still composing.
    if (selectionStart() < selectionEnd() || at > document_->characterCount() - 1 ||
        !textArea_->property("preeditText").toString().isEmpty())
        return dismissTemplatePopup();
    const int from = std::max(0, at - kTriggerWindow);
    QTextCursor cursor(document_);
    cursor.setPosition(from);
    cursor.setPosition(at, QTextCursor::KeepAnchor);
    QString window = cursor.selectedText();
    // A cursor's selected text marks paragraph breaks with U+2029, which the trigger wouldn't see
    // as a line break.
    window.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const auto query = TemplateTrigger::query(window.toStdString());
    if (!query) return dismissTemplatePopup();
    if (at > 0) {
        QTextCursor before(document_);
        before.setPosition(at);
        const QTextCharFormat format = before.charFormat();
        if (format.hasProperty(Attr::quotedOriginal) || format.hasProperty(Attr::code) ||
            before.blockFormat().hasProperty(Attr::signature))
            return dismissTemplatePopup();
    }
    auto matches = TemplateTrigger::suggestions(query->text, templateSource(), kPopupLimit);
    if (matches.empty()) return dismissTemplatePopup();
    // The match counts from the start of the window: with the caret at 50 the window starts at 16,
    // and a match at 30 lies at 46 in the document.
    const int location = from + static_cast<int>(query->location);
    const auto ids = [](const std::vector<MailTemplate>& list) {
        std::vector<Uuid> out;
        for (const MailTemplate& t : list) out.push_back(t.id);
        return out;
    };
    // A new list starts on its first row and is told; the same list (a further letter, or shown
    // again after Escape) keeps its row. The list is kept while hidden for that.
    const bool newList = ids(matches) != ids(shownMatches_);
    if (newList) popupIndex_ = 0;
    popupMatches_ = std::move(matches);
    shownMatches_ = popupMatches_;
    popupLocation_ = location;
    popupLength_ = static_cast<int>(query->length);
    Q_EMIT popupChanged();
    if (newList) {
        popupAnnouncement_ = QStringLiteral("%1 templates. %2. Tab to insert.")
                                 .arg(popupMatches_.size())
                                 .arg(fromStd(popupMatches_.front().name));
        Q_EMIT popupAnnounced();
    }
}

void ComposeEditorController::pickTemplate(int index) {
    if (index < 0 || index >= static_cast<int>(popupMatches_.size())) return;
    // The template and its place are copied first, because dismissing the popup clears all three.
    const MailTemplate picked = popupMatches_[static_cast<std::size_t>(index)];
    const int location = popupLocation_, length = popupLength_;
    dismissTemplatePopup();
    if (onTemplatePick) onTemplatePick(picked, location, length);
}

void ComposeEditorController::insertTemplate(const std::string& text, int location, int length) {
    if (!document_) return;
    int start = selectionStart(), end = selectionEnd();
    // Filling in blanks can take a while, and the text may have changed since the pick. The
    // trigger is replaced only if a semicolon still stands at its place; otherwise, and for a
    // negative location, the text replaces the selection.
    if (location >= 0 && location + length <= document_->characterCount() - 1 &&
        document_->characterAt(location) == QLatin1Char(';')) {
        start = location;
        end = location + length;
    }
    QTextCursor cursor(document_);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format = cursor.charFormat();
    format = format_ == ComposeFormat::rich ? plainTypingFormat(format) : QTextCharFormat();
    editing_ = true;
    cursor.insertText(fromStd(text), format);
    editing_ = false;
    setCaret(cursor.position());
    if (textArea_) textArea_->forceActiveFocus();
}

QString ComposeEditorController::text() const {
    return document_ ? document_->toPlainText() : QString::fromStdString(snapshot().plain);
}

// A range that doesn't fit the document is refused as a whole, not shortened, since it may have
// been measured on an older text.
void ComposeEditorController::replaceText(int location, int length, const std::string& text) {
    if (!document_ || location < 0 || length < 0 || location + length > document_->characterCount() - 1) return;
    QTextCursor cursor(document_);
    cursor.setPosition(location);
    cursor.setPosition(location + length, QTextCursor::KeepAnchor);
    const QTextCharFormat format = format_ == ComposeFormat::rich ? plainTypingFormat(cursor.charFormat()) : QTextCharFormat();
    editing_ = true;
    cursor.insertText(fromStd(text), format);
    editing_ = false;
}

// Finds the part of the body the person wrote, as a start and a length in document positions; {0,
// 0} means none. It cuts at marks in the document first and then at quoted text recognised by its
// wording.
std::pair<int, int> ComposeEditorController::authoredRange() const {
    if (!document_) return {0, 0};
    const QString all = document_->toPlainText();
    int end = static_cast<int>(all.size());
    // Text marked as the signature or the quoted original is never the person's own.
    for (QTextBlock block = document_->begin(); block.isValid() && block.position() < end; block = block.next()) {
        if (block.blockFormat().hasProperty(Attr::signature)) {
            end = block.position();
            break;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().hasProperty(Attr::quotedOriginal)) {
                // The break leaves only the inner loop; the lowered end then stops the outer one
                // at the next paragraph.
                end = std::min(end, it.fragment().position());
                break;
            }
        }
    }
    const QString before = all.left(end);
    // Plain and Markdown bodies have no such marks, so the text itself is searched for a quote as
    // well.
    const std::string split = ComposeView::quotedTextStart(before.toStdString()).written;
    const auto authored = QString::fromStdString(std::string(text::trimWhitespaceAndNewlines(split)));
    if (authored.isEmpty()) return {0, 0};
    // Searching the original gives the offset that trimming took away, in the document's UTF-16
    // units and not in bytes. Two line breaks before "Hello there" give location 2 and length 11.
    const auto location = before.indexOf(authored);
    if (location < 0) return {0, 0};
    return {static_cast<int>(location), static_cast<int>(authored.size())};
}

}  // namespace corvane
