/*
 * Checks that a message body which speaks of an attachment is noticed in many languages, that only
 * the text the sender wrote counts, and when this leads to a warning. A match holds the words as
 * they stand in the body, the language code, and a flag that is true where the sentence speaks of
 * a picture. The warning test builds on that flag.
 */
#include <gtest/gtest.h>

#include "Compose/AttachmentMention.h"

namespace corvane {
namespace {

using Match = AttachmentMention::Match;

TEST(AttachmentMention, PhrasesPerLanguage) {
    // A negation counts only in some positions: "no attachment" gives nothing, but "No, the
    // attachment" and "not yet attached" still match. "Anbeigabe" shows that a German phrase must
    // be a whole word, whereas the Japanese and Chinese ones are found inside running text.
    const struct {
        const char* body;
        std::optional<Match> match;
    } cases[] = {
        {"Please see the attached file.", Match{"attached", "en", false}},
        {"I have attached a screenshot.", Match{"attached", "en", true}},
        {"I enclosed the invoice and attached the report.", Match{"enclosed", "en", false}},
        {"There is no attachment.", std::nullopt},
        {"Without the attachment it fails.", std::nullopt},
        {"No, the attachment is below", Match{"attachment", "en", false}},
        {"I have not yet attached it", Match{"attached", "en", false}},
        {"not even the attachment", Match{"attachment", "en", false}},
        {"Anbei die Unterlagen", Match{"Anbei", "de", false}},
        {"Anbeigabe", std::nullopt},
        {"Das geht ohne Anhang", std::nullopt},
        {"Die Datei habe ich ANGEHÄNGT.", Match{"ANGEHÄNGT", "de", false}},
        {"Voici la pièce jointe", Match{"pièce jointe", "fr", false}},
        {"Voici la PIECE JOINTE", Match{"PIECE JOINTE", "fr", false}},
        {"C'est sans pièce jointe", std::nullopt},
        {"Te mando el archivo adjunto", Match{"adjunto", "es", false}},
        {"Trovi il file in allegato", Match{"in allegato", "it", false}},
        {"Zie de bijlage", Match{"bijlage", "nl", false}},
        {"Segue em anexo o contrato", Match{"em anexo", "pt", false}},
        {"Jag bifogar filen", Match{"bifogar", "sv", false}},
        {"Wysyłam bez żadnego załącznika", std::nullopt},
        {"Przesyłam w załączniku zdjęcie", Match{"w załączniku", "pl", true}},
        {"Смотрите вложение", Match{"вложение", "ru", false}},
        {"添付ファイルをご確認ください", Match{"添付", "ja", false}},
        {"请查看附件中的照片", Match{"附件", "zh", true}},
        {"첨부 파일을 확인하세요", Match{"첨부", "ko", false}},
        {"Nothing to see here.", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AttachmentMention::detect(c.body, std::nullopt), c.match) << c.body;
}

TEST(AttachmentMention, LooksOnlyAtTheAuthoredText) {
    // The authored text ends at a reply line, a first quoted line, the "-- " separator, the given
    // signature or a forwarded header block. "From:" starts such a block only with other header
    // lines close by: a "Sent:" five lines further down doesn't count, so the mention after it is
    // found.
    const struct {
        const char* body;
        std::optional<std::string> signature;
        bool found;
    } cases[] = {
        {"Thanks!\n\nOn Monday, Ann wrote:\n> see attached", std::nullopt, false},
        {"Thanks!\n> see attached\nattached here", std::nullopt, false},
        {"Thanks!\n-- \nAttached files are scanned", std::nullopt, false},
        {"Thanks!\nAnn | attachments welcome", std::string("Ann | attachments welcome"), false},
        {"Ok\nFrom: Ann\nTo: Bob\nSent: Monday\nattached", std::nullopt, false},
        {"Ok\nFrom: Ann\n1\n2\n3\n4\nSent: x\nattached", std::nullopt, true},
        {"> only quoted attachment", std::nullopt, false},
        {"Le 3 mars, ann@example.com a écrit :\npièce jointe", std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttachmentMention::detect(c.body, c.signature).has_value(), c.found) << c.body;
}

TEST(AttachmentMention, WarningAtSendTime) {
    EXPECT_EQ(AttachmentMention::warning("See attached.", std::nullopt, true, 0), std::nullopt);
    // One image answers a mention of a photo, but not one of a contract, which still warns.
    EXPECT_EQ(AttachmentMention::warning("I attached a photo.", std::nullopt, false, 1), std::nullopt);
    EXPECT_EQ(AttachmentMention::warning("I attached the contract.", std::nullopt, false, 1),
              (Match{"attached", "en", false}));
    // The sizes of both lists are pinned, so adding or removing a pattern means changing these
    // numbers too.
    EXPECT_EQ(AttachmentMention::attachmentPatterns().size(), 53u);
    EXPECT_EQ(AttachmentMention::imagePatterns().size(), 37u);
}

}  // namespace
}  // namespace corvane
