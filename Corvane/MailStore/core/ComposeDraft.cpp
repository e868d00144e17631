#include "MailStore/core/ComposeDraft.h"

#include "Compose/MarkdownRenderer.h"
#include "Compose/RichCompose.h"
#include "Compose/RichPlainText.h"

namespace corvane {

ComposeDraft::BodyParts ComposeDraft::bodyParts(bool unwrapped) const {
    switch (format.value_or(ComposeFormat::plain)) {
    case ComposeFormat::rich: {
        const RichDocument document = rich.value_or(RichDocument::fromPlainText(body));
        if (document.isPlain()) return BodyParts{RichPlainText::text(document), std::nullopt};
        auto parts = RichCompose::bodyParts(document);
        return BodyParts{unwrapped ? RichPlainText::text(document) : std::move(parts.text), std::move(parts.html)};
    }
    case ComposeFormat::markdown: {
        auto rendered = MarkdownRenderer::render(body);
        return BodyParts{std::move(rendered.text), std::move(rendered.html)};
    }
    case ComposeFormat::plain:
        break;
    }
    return BodyParts{body, std::nullopt};
}

}  // namespace corvane
