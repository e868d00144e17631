#pragma once
// The two conversions between the library's rich document and the editor's QTextDocument: a
// document written into the editor (paragraph marks, lists, fonts, inline images, the rendered
// quoted original and the signature mark) and the editor's text read back into a document with
// its inline images. Pure functions of their inputs, one front-to-back pass each.
#include <optional>
#include <vector>

#include <QColor>

#include "Compose/RichDocument.h"
#include "MIME/OutgoingAttachment.h"
#include "Writing/qt/InlineImageAttachment.h"

class QTextDocument;

namespace corvane {

struct RichTextConversion {
    struct ReadBack {
        std::vector<RichBlock> blocks;
        std::vector<OutgoingAttachment> images;  // text order, one per occurrence
    };

    // Replaces the document's content with the blocks and clears its undo history. Image runs are looked
    // up in `images` by normalised Content-ID; one without a match writes nothing. Quoted text
    // takes `secondary` as its colour.
    static void write(QTextDocument& document, const std::vector<RichBlock>& blocks, const InlineImageMap& images,
                      const QColor& secondary);
    // The document's blocks and inline images. With a quoted original given, the characters
    // marked as quoted original come back as that quoted block while their text is unchanged.
    static ReadBack read(const QTextDocument& document, const std::optional<QuotedOriginal>& quoted,
                         const InlineImageMap& images);
};

}  // namespace corvane
