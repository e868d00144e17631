/*
 * Looks in the text the user typed for phrases saying that something is attached, and reports the
 * earliest one that isn't negated. warning calls detect, which has authoredText cut off quoted
 * text and the signature, with isQuoteBoundary judging each line. What is left goes into a
 * FoldedText, which is searched for attachment patterns and then, within the sentence around the
 * winner, for image patterns. The search works in character indices, which become byte offsets
 * where text is cut out.
 */
#include "Compose/AttachmentMention.h"

#include <array>
#include <unordered_set>

#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

namespace {

using namespace std::string_view_literals;
using Pattern = AttachmentMention::Pattern;
// A byte range of a text.
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Flattens the rows into one list and stamps the row's language on a copy of each pattern. The
// texts stay views, so callers must pass string literals or other storage that outlives the list.
std::vector<Pattern> patterns(std::initializer_list<std::pair<std::string_view, std::vector<Pattern>>> rows) {
    std::vector<Pattern> out;
    for (const auto& [language, row] : rows)
        for (Pattern p : row) {
            p.language = language;
            out.push_back(p);
        }
    return out;
}

Pattern stem(std::string_view text) { return {text, {}, true, false}; }
Pattern word(std::string_view text) { return {text, {}, false, false}; }
Pattern cjk(std::string_view text) { return {text, {}, false, true}; }

// Compared byte for byte with a lower-cased word that keeps its accents, which is why "não" and
// "nao" are both listed. A new entry must be one lower-case word.
const std::unordered_set<std::string_view>& negationWords() {
    static const std::unordered_set<std::string_view> words{
        "no",     "not",  "without", "never", "kein", "keine", "keinen", "ohne",   "nicht",
        "sans",   "pas",  "aucune",  "aucun", "sin",  "senza", "non",    "nessun", "nessuno",
        "zonder", "geen", "niet",    "sem",   "não",  "nao",   "nenhum", "utan",   "inte",
        "ingen",  "inga", "bez",     "nie",   "без",  "нет",   "не"};
    return words;
}

const std::unordered_set<std::string_view>& determiners() {
    static const std::unordered_set<std::string_view> words{
        "a",   "an",  "the", "any", "ein", "eine", "einen", "einer",   "den",    "die",
        "der", "le",  "la",  "les", "un",  "une",  "una",   "uno",     "il",     "lo",
        "um",  "uma", "het", "een", "de",  "en",   "ett",   "żadnego", "żadnych"};
    return words;
}

bool isSentenceEnd(std::string_view character) {
    static constexpr std::array ends{"."sv, "!"sv, "?"sv, "\n"sv, "\u3002"sv, "\uFF01"sv, "\uFF1F"sv, ";"sv};
    for (std::string_view end : ends)
        if (character == end) return true;
    return false;
}

// The text as characters, each with its folded form (case and accents removed) placed in one
// folded string, so that a folded pattern found there maps back to whole characters.
class FoldedText {
public:
    // Keeps only a view of the text, so the string behind it must outlive this object. Folding can
    // change the byte length, so each character records its place in both strings: if "Äb" folds
    // to "ab", b covers bytes 2 to 3 of the text and 1 to 2 of the folded string.
    explicit FoldedText(std::string_view text) : text_(text) {
        forEachCharacter(text, [&](std::string_view c) {
            Char entry;
            entry.start = static_cast<std::size_t>(c.data() - text.data());
            entry.end = entry.start + c.size();
            entry.foldStart = folded_.size();
            // A short cut for ASCII. It must agree with foldedForSearch, which folds the needles
            // that are later compared byte for byte.
            if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80)
                folded_ += text::asciiLower(c[0]);
            else
                folded_ += text::foldedForSearch(c);
            entry.foldEnd = folded_.size();
            entry.alnum = CharacterClass::isLetterOrNumber(c);
            chars_.push_back(entry);
        });
        startAt_.assign(folded_.size() + 1, npos);
        endAt_.assign(folded_.size() + 1, npos);
        // A character may fold to nothing and then share its offset with a neighbour. Running
        // backwards here keeps the lowest character index at each offset, and running forwards
        // below keeps the highest end, so a match takes in such characters on both sides.
        for (std::size_t i = chars_.size(); i-- > 0;) startAt_[chars_[i].foldStart] = i;
        for (std::size_t i = 0; i < chars_.size(); ++i) endAt_[chars_[i].foldEnd] = i + 1;
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t size() const { return chars_.size(); }
    bool alnum(std::size_t i) const { return chars_[i].alnum; }
    std::string_view character(std::size_t i) const {
        return text_.substr(chars_[i].start, chars_[i].end - chars_[i].start);
    }
    Range bytes(std::size_t first, std::size_t last) const {
        if (first >= last) {
            const std::size_t at = first < chars_.size() ? chars_[first].start : text_.size();
            return {at, at};
        }
        return {chars_[first].start, chars_[last - 1].end};
    }

    // Character ranges [first, last) of the pattern within characters [from, to), in order.
    std::vector<std::pair<std::size_t, std::size_t>> occurrences(const Pattern& pattern, std::size_t from,
                                                                 std::size_t to) const {
        std::vector<std::pair<std::size_t, std::size_t>> hits;
        const std::string needle = text::foldedForSearch(pattern.text);
        // An empty needle would be found at the same offset again and again, and the loop would
        // not end.
        if (needle.empty()) return hits;
        const std::size_t limit = to < chars_.size() ? chars_[to].foldStart : folded_.size();
        std::size_t search = from < chars_.size() ? chars_[from].foldStart : folded_.size();
        while (true) {
            const std::size_t at = folded_.find(needle, search);
            if (at == std::string::npos || at + needle.size() > limit) break;
            const std::size_t first = startAt_[at];
            const std::size_t last = endAt_[at + needle.size()];
            // If, say, ß folds to "ss", a needle ending after the first s would cut that character
            // in two. Such a hit is passed over and the search resumes one byte later.
            if (first == npos || last == npos) {  // not on character boundaries
                search = at + 1;
                continue;
            }
            // Moving on before the word tests means that a rejected hit isn't found again and that
            // hits don't overlap.
            search = chars_[last - 1].foldEnd;
            bool counts = true;
            // Stems and words must start a word, so "attach" isn't found in "unattached". A plain
            // word must end there too, so "anhang" isn't found in "Anhangs". Chinese and Japanese
            // put no spaces between words, so cjk patterns skip both tests.
            if (!pattern.cjk) {
                if (first > 0 && chars_[first - 1].alnum) counts = false;
                if (!pattern.stem && last < chars_.size() && chars_[last].alnum) counts = false;
            }
            if (!counts) continue;
            std::size_t end = last;
            // In "Attached file" the stem "attach" covers characters 0 to 6, and the range grows
            // to 8 to take in "Attached".
            if (pattern.stem)
                while (end < chars_.size() && chars_[end].alnum) ++end;
            hits.emplace_back(first, end);
        }
        return hits;
    }

    // Reads backwards over two words at most. In "without any attachment" the phrase starts at 12,
    // "any" (8 to 11) is a determiner and is stepped over once, and "without" (0 to 7) gives true.
    // A word in neither list gives false.
    bool isNegated(std::size_t start, bool isCJK) const {
        if (isCJK) return false;
        bool examined = false;
        std::size_t at = start;
        while (true) {
            while (at > 0 && (character(at - 1) == " " || character(at - 1) == "\t")) --at;
            if (at == 0) return false;
            std::size_t wordStart = at;
            while (wordStart > 0 && chars_[wordStart - 1].alnum) --wordStart;
            // A line break or punctuation mark before the phrase stops the walk, so a "no" beyond
            // a comma doesn't count.
            if (wordStart == at) return false;
            const Range range = bytes(wordStart, at);
            const std::string lower = text::lowercased(text_.substr(range.start, range.end - range.start));
            if (negationWords().contains(lower)) return true;
            if (examined || !determiners().contains(lower)) return false;
            examined = true;
            at = wordStart;
        }
    }

    std::pair<std::size_t, std::size_t> sentence(std::size_t first, std::size_t last) const {
        std::size_t start = first;
        while (start > 0 && !isSentenceEnd(character(start - 1))) --start;
        std::size_t end = last;
        while (end < chars_.size() && !isSentenceEnd(character(end))) ++end;
        return {start, end};
    }

private:
    struct Char {
        std::size_t start = 0, end = 0, foldStart = 0, foldEnd = 0;
        bool alnum = false;
    };
    std::string_view text_;
    std::string folded_;
    std::vector<Char> chars_;
    // Indexed by folded offset: the character that starts there, and one past the character that
    // ends there. npos means that none does.
    std::vector<std::size_t> startAt_, endAt_;
};

template <std::size_t N>
bool startsWithAny(std::string_view text, const std::array<std::string_view, N>& prefixes) {
    for (std::string_view p : prefixes)
        if (text.starts_with(p)) return true;
    return false;
}

}  // namespace

// Order decides only ties, where detect keeps the pattern listed first. Longer phrases need no
// special place: "im Anhang" starts before the "Anhang" in it and so wins wherever it is listed.
const std::vector<Pattern>& AttachmentMention::attachmentPatterns() {
    static const std::vector<Pattern> list = patterns({
        {"en", {stem("attach"), stem("enclos")}},
        {"de",
         {word("anbei"), word("beiliegend"), word("im anhang"), word("anhang"), word("anhänge"),
          word("anhängen"), stem("angehängt"), stem("beigefügt"), stem("hänge ich"), stem("hänge dir"),
          stem("hänge ihnen")}},
        {"fr",
         {stem("ci-joint"), stem("ci joint"), stem("pièce jointe"), stem("pièces jointes"), stem("en pj"),
          stem("je joins"), stem("je vous joins"), stem("je te joins")}},
        {"es", {stem("adjunt"), stem("te envío anexo")}},
        {"it",
         {word("in allegato"), word("allegato"), word("allegata"), word("allegati"), word("allegate"),
          word("allego"), word("alleghiamo")}},
        {"nl", {stem("bijgevoegd"), stem("bijlage"), stem("bijgesloten"), stem("in de bijlage")}},
        {"pt", {stem("anex"), stem("em anexo"), stem("segue anexo")}},
        {"sv", {stem("bifoga"), stem("bilag")}},
        {"pl", {stem("załącz"), stem("w załączniku")}},
        {"ru", {stem("вложени"), stem("прикрепл"), stem("в приложении")}},
        {"ja", {cjk("添付"), cjk("添附")}},
        {"zh", {cjk("附件"), cjk("附上"), cjk("随附"), cjk("隨附"), cjk("附檔"), cjk("附档")}},
        {"ko", {cjk("첨부")}},
    });
    return list;
}

const std::vector<Pattern>& AttachmentMention::imagePatterns() {
    static const std::vector<Pattern> list = patterns({
        {"en",
         {stem("photo"), stem("picture"), stem("screenshot"), stem("screen shot"), word("image"),
          word("images"), word("pic"), word("pics")}},
        {"de", {stem("foto"), stem("bildschirmfoto"), word("bild"), word("bilder"), word("bildern")}},
        {"fr", {stem("capture d'écran")}},
        {"es", {stem("imagen"), stem("imágenes"), stem("captura")}},
        {"it", {stem("immagin")}},
        {"nl", {stem("afbeelding")}},
        {"pt", {stem("imagem"), stem("imagens")}},
        {"pl", {stem("zdjęci"), stem("obraz")}},
        {"ru", {stem("фото"), stem("изображени"), stem("скриншот"), stem("снимок")}},
        {"ja", {cjk("写真"), cjk("画像"), cjk("スクリーンショット")}},
        {"zh", {cjk("照片"), cjk("图片"), cjk("圖片"), cjk("截图"), cjk("截圖")}},
        {"ko", {cjk("사진"), cjk("이미지")}},
    });
    return list;
}

// The first rule that fits decides. Markers and separators count by themselves, an introduction
// such as "Ann wrote:" needs its closing colon, and a sender header needs a second header close
// below, because the user may also start a line with "From:".
bool AttachmentMention::isQuoteBoundary(std::string_view line,
                                        const std::vector<std::string_view>& following) {
    static constexpr std::array separators{"-----original message-----"sv,
                                           "---------- forwarded message"sv,
                                           "begin forwarded message"sv,
                                           "-------- original message"sv,
                                           "-------- message original"sv,
                                           "-------- ursprüngliche nachricht"sv,
                                           "-------- mensaje original"sv,
                                           "-------- messaggio originale"sv,
                                           "-------- oorspronkelijk bericht"sv,
                                           "-------- mensagem original"sv,
                                           "-------- weitergeleitete nachricht"sv,
                                           "-------- message transféré"sv};
    static constexpr std::array verbs{
        "wrote"sv,        "writes"sv,     "schrieb"sv, "a écrit"sv, "escribió"sv, "ha scritto"sv,
        "schreef"sv,      "escreveu"sv,   "skrev"sv,   "napisał"sv, "написал"sv,  "написала"sv,
        "が書きました"sv, "書きました"sv, "写道"sv,    "寫道"sv,    "작성"sv};
    static constexpr std::array senderHeaders{"from:"sv,   "von:"sv,    "de:"sv,    "da:"sv,
                                              "van:"sv,    "från:"sv,   "od:"sv,    "от:"sv,
                                              "差出人:"sv, "发件人:"sv, "寄件者:"sv};
    static constexpr std::array otherHeaders{
        "sent:"sv,     "date:"sv,      "gesendet:"sv, "datum:"sv,   "envoyé:"sv,     "enviado:"sv,
        "inviato:"sv,  "verzonden:"sv, "skickat:"sv,  "wysłano:"sv, "отправлено:"sv, "送信日時:"sv,
        "发送时间:"sv, "寄件日期:"sv,  "to:"sv,       "an:"sv,      "à:"sv,          "para:"sv,
        "a:"sv,        "aan:"sv,       "till:"sv,     "do:"sv,      "кому:"sv};

    const std::string_view t = text::trimWhitespace(line);
    if (t.starts_with('>')) return true;
    if (line == "-- " || t == "--" || t == "\u2014") return true;
    const std::string l = text::lowercased(t);
    if (startsWithAny(l, separators)) return true;
    // A view into l, which lives to the end of the method. The full-width colon takes three bytes
    // in UTF-8.
    std::string_view withoutColon;
    if (l.ends_with(':'))
        withoutColon = std::string_view(l).substr(0, l.size() - 1);
    else if (l.ends_with("\uFF1A"))
        withoutColon = std::string_view(l).substr(0, l.size() - 3);
    if (l.ends_with(':') || l.ends_with("\uFF1A")) {
        const std::string_view s = text::trimWhitespace(withoutColon);
        // "On Monday Ann wrote:" ends with a verb once the colon is off. A verb elsewhere in the
        // line also needs an @, so "She wrote the following:" stays the user's text.
        for (std::string_view verb : verbs) {
            if (s.ends_with(verb)) return true;
            if (s.find(verb) != std::string_view::npos && l.find('@') != std::string::npos) return true;
        }
    }
    if (startsWithAny(l, senderHeaders)) {
        for (std::string_view next : following)
            if (startsWithAny(text::lowercased(text::trimWhitespace(next)), otherHeaders)) return true;
        return false;
    }
    return false;
}

std::string AttachmentMention::authoredText(std::string_view body,
                                            const std::optional<std::string>& signature) {
    // The lines are views into this string, so it must stay alive and unchanged while they are
    // used.
    const std::string unified = text::withLineFeeds(body);
    const std::vector<std::string_view> lines = text::splitLines(unified);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> following(
            lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
            lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), i + 5)));
        if (isQuoteBoundary(lines[i], following)) break;
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    // Done after the quote is cut off, so a copy of the signature in quoted text can't be mistaken
    // for the user's. rfind takes the last copy, so the same words further up stay. A signature
    // the user has changed isn't found, and nothing is removed.
    if (signature) {
        const std::string_view trimmed = text::trimWhitespaceAndNewlines(*signature);
        if (!trimmed.empty())
            if (const std::size_t at = joined.rfind(trimmed); at != std::string::npos)
                joined.erase(at, trimmed.size());
    }
    return std::string(text::trimWhitespaceAndNewlines(joined));
}

std::optional<AttachmentMention::Match> AttachmentMention::detect(
    std::string_view body, const std::optional<std::string>& signature) {
    const std::string authored = authoredText(body, signature);
    if (authored.empty()) return std::nullopt;
    const FoldedText text(authored);

    // Points into the static pattern list. heldRange has a meaning only once this is set.
    const Pattern* held = nullptr;
    std::pair<std::size_t, std::size_t> heldRange;
    for (const Pattern& pattern : attachmentPatterns()) {
        for (const auto& hit : text.occurrences(pattern, 0, text.size())) {
            // A negated hit doesn't rule the pattern out: in "No attachment needed, see attached"
            // the first hit is skipped and "attached" is taken.
            if (text.isNegated(hit.first, pattern.cjk)) continue;
            if (!held || hit.first < heldRange.first) {
                held = &pattern;
                heldRange = hit;
            }
            // Hits come in text order, so this one is the pattern's earliest.
            break;
        }
    }
    if (!held) return std::nullopt;

    const auto [sentenceStart, sentenceEnd] = text.sentence(heldRange.first, heldRange.second);
    bool image = false;
    for (const Pattern& pattern : imagePatterns()) {
        if (!text.occurrences(pattern, sentenceStart, sentenceEnd).empty()) {
            image = true;
            break;
        }
    }
    const Range bytes = text.bytes(heldRange.first, heldRange.second);
    return Match{authored.substr(bytes.start, bytes.end - bytes.start), std::string(held->language), image};
}

std::optional<AttachmentMention::Match> AttachmentMention::warning(
    std::string_view body, const std::optional<std::string>& signature, bool hasAttachments,
    std::int64_t inlineImageCount) {
    if (hasAttachments) return std::nullopt;
    auto match = detect(body, signature);
    // With one inline image "attached photo" gives nothing, while "attached contract" is still
    // returned.
    if (!match || (match->refersToImage && inlineImageCount > 0)) return std::nullopt;
    return match;
}

}  // namespace corvane
