/*
 * Writes a list of rich blocks into a QTextDocument and reads such a document back into blocks.
 * The writer moves one cursor forward and carries state from block to block: the open lists,
 * whether the signature has begun, and the images decoded so far. The reader works on character
 * positions in the raw text. It finds the quoted original by its mark and returns it as the block
 * it was given if the text is unchanged; otherwise the quote is read as ordinary paragraphs. The
 * image bytes to send stay in a map outside the document, looked up by normalised Content-ID on
 * both sides.
 */
#include "Writing/qt/RichTextConversion.h"

#include <algorithm>
#include <cmath>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include "Compose/RichLink.h"
#include "MIME/InlineImages.h"
#include "Writing/qt/RichTextAttributes.h"

namespace corvane {

namespace {

using Attr = RichTextAttributes;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A valid link target for the text as a run holds it, or none.
std::optional<QString> linkTarget(const std::optional<std::string>& link) {
    if (!link) return std::nullopt;
    const auto target = RichLink::normalized(*link);
    if (!target) return std::nullopt;
    // The target must pass Qt's strict parser too. If a check fails, the run keeps its text and
    // loses only the link.
    const QUrl url(qs(*target), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return qs(*target);
}

// Bullets alternate with depth: disc at 0, circle at 1, disc at 2.
QTextListFormat::Style listStyle(RichListKind kind, std::size_t depth) {
    if (kind == RichListKind::numbered) return QTextListFormat::ListDecimal;
    return depth % 2 == 1 ? QTextListFormat::ListCircle : QTextListFormat::ListDisc;
}

// The list open at one depth. The pointer stays null at a depth that was only passed over on the
// way to a deeper item.
struct OpenList {
    QTextList* list = nullptr;  // made with its first item
    QTextListFormat::Style style = QTextListFormat::ListDisc;
};

class DocumentWriter {
public:
    DocumentWriter(QTextDocument& document, const InlineImageMap& images, const QColor& secondary)
        : document_(document), cursor_(&document), images_(images), secondary_(secondary) {}

    void write(const std::vector<RichBlock>& blocks) {
        for (const RichBlock& block : blocks) {
            if (const auto* quoted = block.quoted()) {
                writeQuote(*quoted);
            } else {
                writeParagraph(*block.paragraph());
            }
        }
    }

private:
    void startBlock(const QTextBlockFormat& blockFormat, const QTextCharFormat& charFormat) {
        // A cleared document already has one empty block. The first paragraph takes it over;
        // inserting another would leave a blank line on top.
        if (first_) {
            cursor_.setBlockFormat(blockFormat);
            cursor_.setBlockCharFormat(charFormat);
            first_ = false;
        } else {
            cursor_.insertBlock(blockFormat, charFormat);
        }
    }

    void writeQuote(const QuotedOriginal& quoted) {
        // A quote ends the open lists and the signature, so neither carries on in the paragraphs
        // after it.
        lists_.clear();
        signature_ = false;
        QTextCharFormat base = Attr::bodyCharFormat();
        base.setForeground(secondary_);
        // Every character written here carries the mark, by which intactQuote finds the range
        // again.
        base.setProperty(Attr::quotedOriginal, true);
        auto writeLines = [&](std::string_view text, const QTextBlockFormat& format) {
            const QString lines = qs(text);
            qsizetype start = 0;
            // One block per line, empty lines included: "a\n\nb" gives three blocks, and an empty
            // text still gives one.
            while (true) {
                const qsizetype end = lines.indexOf(QLatin1Char('\n'), start);
                startBlock(format, base);
                cursor_.insertText(lines.mid(start, end < 0 ? -1 : end - start), base);
                if (end < 0) break;
                start = end + 1;
            }
        };
        writeLines(quoted.header, Attr::paragraphFormat(0));
        writeLines(quoted.text, Attr::paragraphFormat(quoted.kind == QuotedOriginal::Kind::reply ? 1 : 0));
    }

    void writeParagraph(const RichParagraph& paragraph) {
        // The line must match exactly, trailing space included, outside lists and quotes.
        // Paragraphs from here on carry the signature mark until a quote ends it.
        if (!paragraph.list && paragraph.quoteLevel == 0 && paragraph.plainText() == "-- ") signature_ = true;
        QTextBlockFormat blockFormat = Attr::paragraphFormat(paragraph.quoteLevel);
        if (signature_) blockFormat.setProperty(Attr::signature, true);
        QTextCharFormat charFormat = Attr::bodyCharFormat();
        // The heading and code block setters below touch only font properties, so this colour
        // survives them.
        if (paragraph.quoteLevel > 0) charFormat.setForeground(secondary_);
        const bool heading = paragraph.style.isHeading();
        const bool codeBlock = paragraph.style.isCodeBlock();
        if (heading) {
            blockFormat.setProperty(Attr::heading, static_cast<int>(paragraph.style.level()));
            Attr::setHeadingFont(charFormat, paragraph.style.level());
        } else if (codeBlock) {
            Attr::setCodeBlockFont(charFormat);
        }
        // Comes before placeInList, which works on the cursor's current block.
        startBlock(blockFormat, charFormat);
        if (paragraph.list) {
            placeInList(*paragraph.list, paragraph.listLevel, blockFormat.leftMargin());
        } else {
            // A paragraph outside lists closes them all, so a numbered item after it starts again
            // at 1.
            lists_.clear();
        }
        RichParagraph::forEachMergedRun(paragraph.runs, [&](const RichRun& run, bool) {
            writeRun(run, charFormat, heading || codeBlock);
        });
    }

    // lists_[d] is the list open at depth d. Going back up drops the deeper ones: with levels 0,
    // 1, 0, 1 the last item opens a second inner list instead of continuing the first. A first
    // item at level 2 also adds entries for depths 0 and 1, which have no list yet.
    void placeInList(RichListKind kind, std::int64_t level, double margin) {
        const auto depth = static_cast<std::size_t>(std::clamp<std::int64_t>(level, 0, Attr::maxListLevel));
        if (lists_.size() > depth + 1) lists_.resize(depth + 1);
        while (lists_.size() <= depth) lists_.push_back({nullptr, listStyle(kind, lists_.size())});
        const bool numbered = lists_[depth].style == QTextListFormat::ListDecimal;
        // The style belongs to the whole list, so a switch between bullets and numbers starts a
        // new one.
        if (numbered != (kind == RichListKind::numbered)) lists_[depth] = {nullptr, listStyle(kind, depth)};
        if (lists_[depth].list) {
            lists_[depth].list->add(cursor_.block());
            return;
        }
        QTextListFormat format;
        format.setStyle(lists_[depth].style);
        // List indents count from 1, and readParagraph takes the 1 off again. Depth 1 gets indent
        // 2, which is 48 wide at a listIndent of 24.
        format.setIndent(static_cast<int>(depth) + 1);
        lists_[depth].list = cursor_.createList(format);
        // The quote indent comes on top of the list's own.
        if (margin > 0) {
            QTextBlockFormat keep;
            keep.setLeftMargin(margin);
            cursor_.mergeBlockFormat(keep);
        }
    }

    // In headings and code blocks the paragraph's font stands: the run adds italic, but its size
    // and bold are not applied. Elsewhere the run decides the whole font.
    void writeRun(const RichRun& run, const QTextCharFormat& paragraphFormat, bool paragraphFont) {
        if (run.image) {
            writeImage(run);
            return;
        }
        QTextCharFormat format = paragraphFormat;
        if (!paragraphFont) {
            Attr::setRunFont(format, run.size, run.bold, run.italic, run.code);
        } else if (run.italic) {
            format.setFontItalic(true);
        }
        // readFragment recognises code by this mark, not by the monospaced font.
        if (run.code) format.setProperty(Attr::code, true);
        if (run.underline) format.setFontUnderline(true);
        if (run.strikethrough) format.setFontStrikeOut(true);
        if (const auto target = linkTarget(run.link)) {
            format.setAnchor(true);
            format.setAnchorHref(*target);
        }
        QString text = qs(run.text);
        // insertText would start a new block at a line feed and split the paragraph. A line
        // separator breaks the line inside it, and readFragment turns it back.
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // This character is Qt's placeholder for an inline object, so it must not come in with
        // plain text.
        text.remove(QChar::ObjectReplacementCharacter);
        cursor_.insertText(text, format);
    }

    void writeImage(const RichRun& run) {
        const RichImage& image = *run.image;
        const auto found = images_.find(InlineImages::normalize(image.contentID));
        // An image without a record is left out, with nothing in its place.
        if (found == images_.end()) return;
        const QString name = QStringLiteral("cid:") + qs(image.contentID);
        const QUrl url(name);
        // A picture used several times is decoded only at its first use.
        auto [known, added] = decoded_.try_emplace(found->first);
        if (added) {
            known->second = InlineImageAttachment::decode(found->second.imageData);
            document_.addResource(QTextDocument::ImageResource, url, known->second);
        }
        const QImage& decoded = known->second;
        const QSizeF size = InlineImageAttachment::displaySize(decoded, image.width, image.height);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(size.width());
        format.setHeight(size.height());
        format.setProperty(Attr::imageContentID, qs(image.contentID));
        if (const auto target = linkTarget(run.link)) {
            format.setAnchor(true);
            format.setAnchorHref(*target);
        }
        cursor_.insertImage(format);
    }

    QTextDocument& document_;
    QTextCursor cursor_;
    const InlineImageMap& images_;
    QColor secondary_;
    bool first_ = true;
    bool signature_ = false;
    std::vector<OpenList> lists_;
    std::unordered_map<std::string, QImage> decoded_;  // by normalised Content-ID, each added once
};

bool isSeparator(QChar c) { return c == QChar::ParagraphSeparator || c == QLatin1Char('\n'); }

// "photo.old.png" gives "photo.old"; a name without a dot, or with its only dot in front, stays
// whole.
std::string filenameStem(const std::string& filename) {
    const auto dot = filename.rfind('.');
    return dot == std::string::npos || dot == 0 ? filename : filename.substr(0, dot);
}

// Good for one read: the result is moved out at the end. It refers to the document and the map, so
// both must outlive it.
class DocumentReader {
public:
    DocumentReader(const QTextDocument& document, const InlineImageMap& images)
        : document_(document), images_(images) {}

    RichTextConversion::ReadBack read(const std::optional<QuotedOriginal>& quoted) {
        // Raw text has one character per document position, image placeholders and separators
        // included, so fragment positions index it directly.
        text_ = document_.toRawText();
        const qsizetype end = text_.size();
        if (quoted) {
            if (const auto range = intactQuote(*quoted)) {
                const auto [start, length] = *range;
                // The separator before the quote closes the paragraph above it. With "Hi" and the
                // quote at position 3 the range is [0, 2); ending at 3 would add an empty
                // paragraph.
                if (start > 0) readParagraphs(0, isSeparator(text_[start - 1]) ? start - 1 : start, result_.blocks);
                result_.blocks.emplace_back(*quoted);
                const qsizetype after = start + length + 1;
                if (after < end) {
                    std::vector<RichBlock> rest;
                    readParagraphs(after, end, rest);
                    const bool any = std::any_of(rest.begin(), rest.end(),
                                                 [](const RichBlock& b) { return !b.paragraph()->isEmpty(); });
                    // Blank paragraphs after the quote are dropped if nothing else follows; if
                    // something does, they are kept with it.
                    if (any) std::move(rest.begin(), rest.end(), std::back_inserter(result_.blocks));
                }
                return std::move(result_);
            }
        }
        // Reached without a quote or with an edited one, whose lines then become paragraphs with
        // the quote level of their block format.
        readParagraphs(0, end, result_.blocks);
        return std::move(result_);
    }

private:
    // The marked range, from its first to its last marked character less trailing separators,
    // when its text equals the original's (trailing line feeds left out on both sides).
    std::optional<std::pair<qsizetype, qsizetype>> intactQuote(const QuotedOriginal& quoted) const {
        qsizetype first = -1, last = -1;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().hasProperty(RichTextAttributes::quotedOriginal)) continue;
                if (first < 0) first = fragment.position();
                // The range runs from the first mark to the last, so unmarked text typed in
                // between also makes the comparison fail.
                last = fragment.position() + fragment.length() - 1;
            }
        }
        if (first < 0) return std::nullopt;
        while (last >= first && isSeparator(text_[last])) --last;
        QString shown = text_.mid(first, last - first + 1);
        // writeQuote made a block of each line, so separators become line feeds again. Only text
        // is compared; a change of formatting alone leaves the quote intact.
        shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QString expected = qs(quoted.header) + QLatin1Char('\n') + qs(quoted.text);
        while (expected.endsWith(QLatin1Char('\n'))) expected.chop(1);
        while (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
        if (shown != expected) return std::nullopt;
        return std::pair{first, last - first + 1};
    }

    // The paragraphs of [start, end): each block cut to the range; an empty range is one empty
    // paragraph.
    void readParagraphs(qsizetype start, qsizetype end, std::vector<RichBlock>& out) {
        QTextBlock block = document_.findBlock(static_cast<int>(start));
        if (!block.isValid() || start >= end) {
            out.emplace_back(RichParagraph{});
            return;
        }
        // With <= an empty last block counts too: "Hi" and a blank line give end 3, and the blank
        // block starts at 3.
        for (; block.isValid() && block.position() <= end; block = block.next()) {
            const qsizetype from = std::max<qsizetype>(start, block.position());
            const qsizetype to = std::min<qsizetype>(end, block.position() + block.length() - 1);
            if (from > to) break;
            readParagraph(block, from, to, out);
        }
    }

    void readParagraph(const QTextBlock& block, qsizetype from, qsizetype to, std::vector<RichBlock>& out) {
        // A block with no text in range gives a default paragraph; its list, quote and heading
        // marks are not read.
        if (from == to) {
            out.emplace_back(RichParagraph{});
            return;
        }
        RichParagraph paragraph;
        const QTextBlockFormat format = block.blockFormat();
        if (const QTextList* list = block.textList()) {
            const QTextListFormat listFormat = list->format();
            paragraph.list =
                listFormat.style() == QTextListFormat::ListDecimal ? RichListKind::numbered : RichListKind::bullet;
            paragraph.listLevel = std::max(0, listFormat.indent() - 1);
        }
        paragraph.quoteLevel = RichTextAttributes::quoteLevelOf(format);
        const auto heading = RichTextAttributes::headingLevel(format);
        if (heading) paragraph.style = RichParagraphStyle::heading(*heading);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const qsizetype a = std::max<qsizetype>(from, fragment.position());
            const qsizetype b = std::min<qsizetype>(to, fragment.position() + fragment.length());
            // Fragments wholly outside the range are skipped.
            if (a >= b) continue;
            readFragment(fragment.charFormat(), text_.mid(a, b - a), heading.has_value(), paragraph);
        }
        out.emplace_back(std::move(paragraph));
    }

    void readFragment(const QTextCharFormat& format, const QString& text, bool heading, RichParagraph& paragraph) {
        const std::optional<std::string> link =
            format.isAnchor() ? std::optional(format.anchorHref().toStdString()) : std::nullopt;
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            QString contentID = image.property(RichTextAttributes::imageContentID).toString();
            // Without the property, the id is the image name less the four characters of "cid:".
            if (contentID.isEmpty()) contentID = image.name().mid(4);
            const auto found = images_.find(InlineImages::normalize(contentID.toStdString()));
            if (found == images_.end()) return;
            const InlineImageAttachment& attachment = found->second;
            // Neighbouring images of equal format can share a fragment, so each placeholder gets
            // its own run and its own entry in the result.
            for (const QChar c : text) {
                if (c != QChar::ObjectReplacementCharacter) continue;
                RichImage richImage{contentID.toStdString(), std::llround(image.width()), std::llround(image.height()),
                                    filenameStem(attachment.filename)};
                RichRun run = RichRun::imageRun(std::move(richImage));
                run.link = link;
                paragraph.runs.push_back(std::move(run));
                result_.images.emplace_back(Uuid::random(), attachment.filename, attachment.mimeType,
                                            attachment.imageData, contentID.toStdString());
            }
            return;
        }
        QString plain = text;
        plain.remove(QChar::ObjectReplacementCharacter);
        plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
        if (plain.isEmpty()) return;
        const bool code = format.hasProperty(RichTextAttributes::code);
        RichRun run = RichRun::textRun(plain.toStdString());
        // Headings are written semibold, so their weight doesn't mean the run is bold. Their size
        // comes from the level as well: 22 at level 1 would read as huge, so below they count as
        // normal, as does code.
        run.bold = !heading && RichTextAttributes::isBold(format);
        run.italic = format.fontItalic();
        run.underline = format.fontUnderline();
        run.strikethrough = format.fontStrikeOut();
        run.code = code;
        run.link = link;
        run.size = heading || code ? RichTextSize(RichTextSize::normal) : RichTextAttributes::sizeOf(RichTextAttributes::sizeOfFormat(format));
        paragraph.runs.push_back(std::move(run));
    }

    const QTextDocument& document_;
    const InlineImageMap& images_;
    QString text_;
    RichTextConversion::ReadBack result_;
};

}  // namespace

void RichTextConversion::write(QTextDocument& document, const std::vector<RichBlock>& blocks,
                               const InlineImageMap& images, const QColor& secondary) {
    // A written body starts a new undo history, so recording one for the writing is wasted work.
    const bool undo = document.isUndoRedoEnabled();
    // Turning undo off also discards the existing history; the earlier setting is restored at the
    // end.
    document.setUndoRedoEnabled(false);
    document.clear();
    document.setIndentWidth(RichTextAttributes::listIndent);
    QTextCursor cursor(&document);
    // Edit blocks belong to the document, so this one also covers the writer's own cursor and
    // holds back layout updates until the whole body is in.
    cursor.beginEditBlock();
    DocumentWriter(document, images, secondary).write(blocks);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

RichTextConversion::ReadBack RichTextConversion::read(const QTextDocument& document,
                                                      const std::optional<QuotedOriginal>& quoted,
                                                      const InlineImageMap& images) {
    return DocumentReader(document, images).read(quoted);
}

}  // namespace corvane
