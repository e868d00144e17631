/*
 * Picks the most likely one-time code out of a message's subject and body. best() prepares both
 * texts and ranks the subject first, turning to the body when the subject yields nothing. rank()
 * reads code-shaped tokens from the unfolded text, where capitals still show, and keywords from
 * its folded copy; both use character positions, so it gives up when the two copies differ in
 * length. Tokens within reach of a keyword are scored by distance, then put through isExcluded().
 * The keyword tables are built once and shared by all threads, while the fold cache belongs to one
 * thread.
 */
#include "Codes/OneTimeCode.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <array>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Store/QuoteStripper.h"
#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane::OneTimeCode {

namespace {

using namespace CharacterClass;

// A table entry ready for matching, with the flags that decide which neighbouring characters
// acceptsOccurrence() puts up with.
struct Keyword {
    std::string folded;
    // Letters may follow the keyword, as asked for by a trailing "*" in the raw table.
    bool openEnded = false;
    // Set when at least one character is CJK; the tests of the neighbouring letters are then
    // skipped.
    bool cjk = false;
    bool inflected = false;
};

// Entries are folded by keywords(), so capitals and diacritics are fine here, and a trailing "*"
// is a mark, not text. No entry may fold to nothing, as its first byte is read, and the table must
// not outgrow 256 entries, because the buckets hold indexes as single bytes.
constexpr std::array<std::string_view, 95> rawKeywords{
    "verification code", "security code", "login code", "log-in code", "sign-in code", "sign in code",
    "signin code", "confirmation code", "authentication code", "access code", "one-time code", "one time code",
    "one-time password", "one time password", "one-time passcode", "single-use code", "passcode",
    "verification", "verify", "otp", "2fa", "two-factor", "two factor", "2-step", "two-step", "code", "pin",
    "anmeldecode", "bestatigungscode", "sicherheitscode", "verifizierungscode", "einmalcode", "einmalpasswort",
    "zugangscode", "code de verification", "code de securite", "code de connexion", "code a usage unique",
    "codigo", "codigo de verificacion", "codigo de seguridad", "codigo de acceso", "verificacion", "codice",
    "codice di verifica", "verifica", "verificatiecode", "beveiligingscode", "inlogcode", "verifieringskod",
    "engangskod", "bekraeftelseskode", "bekreftelseskode", "engangskode", "kod weryfikacyjny", "kod",
    "認証コード", "確認コード", "認証番号", "ワンタイムパスワード", "セキュリティコード", "验证码", "驗證碼",
    "校验码", "动态码", "动态密码", "認證碼", "安全码", "인증번호", "인증 번호", "인증코드", "인증 코드",
    "보안코드", "확인 코드", "код подтверждения", "проверочный код", "одноразовый код", "одноразовый пароль",
    "код доступа", "код", "doğrulama kod*", "güvenlik kod*", "onay kod*", "giriş kod*", "kodunuz",
    "tek kullanımlık şifre*", "رمز التحقق", "رمز التأكيد", "رمز الدخول", "رمز الأمان",
    "كلمة المرور لمرة واحدة", "सत्यापन कोड", "ओटीपी", "वन टाइम पासवर्ड", "लॉगिन कोड"};

// Words that turn a following keyword into something else, as in "promo code" or "source code".
// They are compared as written with folded text, so a new entry must be lower case and without
// diacritics. Only the end of the preceding text is compared, so "dress" also rejects "address
// code".
constexpr std::array<std::string_view, 63> wordsBefore{
    "promo", "promotional", "discount", "coupon", "voucher", "gift", "referral", "invite code", "zip",
    "postal", "post code", "area", "source", "dress", "error", "status", "product", "tracking", "country",
    "bar", "qr", "sort", "swift", "iban", "tax", "pin it", "pinterest", "booking", "reservation",
    "reference", "payment", "pickup", "flight", "vat", "colour", "color", "html", "sample", "rabatt",
    "gutschein", "descuento", "cupon", "codice sconto", "code promo", "postleitzahl", "recovery", "backup",
    "rescue", "reset", "postcode", "post-code", "plz", "pnr", "shipping", "discount-", "sconto", "korting",
    "rabatt-", "промокод", "kupon", "优惠", "クーポン", "쿠폰"};

// Words that do the same from behind, as in "code review". They match as prefixes, so "sample"
// covers "code samples" too.
constexpr std::array<std::string_view, 11> wordsAfter{"freeze", "of conduct", "of practice", "review",
                                                      "promo",  "base",       "snippet",     "red",
                                                      "editor", "repository", "sample"};

// Endings accepted after a keyword marked as inflected. The whole ending must be equal to one of
// these, not merely begin with it.
constexpr std::array<std::string_view, 7> inflections{"а", "у", "ом", "е", "u", "un", "em"};

// Searched for anywhere in the folded text; a single match makes rank() drop every candidate of
// that text. A stem such as "резервн" covers its inflected forms.
constexpr std::array<std::string_view, 12> codeListPhrases{
    "recovery code",    "backup code", "wiederherstellungscode", "codes de recuperation",
    "codigos de recuperacion", "codici di recupero", "herstelcode", "резервн", "复原码", "恢复码",
    "リカバリーコード", "バックアップコード"};

// Folding one character through ICU costs far more than the scans; mail repeats its characters.
std::string foldOne(std::string_view character) {
    // Most characters of a typical Latin text take this way and touch neither the cache nor ICU.
    if (character.size() == 1) return std::string(1, text::asciiLower(character[0]));
    // CR LF is a single character and stays whole, so that it still counts as one line break.
    if (character == "\r\n") return std::string(character);
    // One cache for each thread, so no lock is needed.
    thread_local std::unordered_map<std::string, std::string> cache;
    const std::string key(character);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string folded = text::foldedForSearch(character);
    // Folding may give several characters or none, but exactly one must come out, or positions in
    // the folded text would shift against the original.
    std::string result = folded.empty() ? key : leadingCharacters(folded, 1);
    if (result.empty()) result = key;
    // Emptying the whole cache keeps its memory bounded; result is a copy of its own and is not
    // affected.
    if (cache.size() > 4096) cache.clear();
    cache.emplace(key, result);
    return result;
}

// Folds the raw table on the first call and keeps it. Entry order is preserved, since the indexes
// serve as keyword identities in the buckets and in the order of the hits.
const std::vector<Keyword>& keywords() {
    static const std::vector<Keyword> table = [] {
        std::vector<Keyword> out;
        out.reserve(rawKeywords.size());
        for (std::string_view raw : rawKeywords) {
            Keyword k;
            if (raw.ends_with('*')) {
                k.openEnded = true;
                raw.remove_suffix(1);
            }
            k.folded = fold(raw);
            const MailCharacters chars(k.folded);
            for (std::size_t i = 0; i < chars.size(); ++i)
                if (isCJK(chars.first(i))) k.cjk = true;
            // Only the bare stem takes endings; longer phrases that contain it do not.
            k.inflected = k.folded == "код" || k.folded == "kod";
            out.push_back(std::move(k));
        }
        return out;
    }();
    return table;
}

// CJK characters count as boundaries because such text runs on without spaces: in "验证码123456" the
// digits still form a token of their own.
bool isWordBoundary(char32_t c) { return !isWordCharacter(c) || isCJK(c); }

bool isSpaceOrTab(const MailCharacters& t, std::size_t i) { return t.is(i, ' ') || t.is(i, '\t'); }

// Accepts the ASCII colon and the full-width one.
bool isColon(std::string_view c) { return c == ":" || c == "："; }

}  // namespace

std::string fold(std::string_view text) {
    // Split first: folding one character walks characters itself, and the walks share their
    // per-thread break iterator, so they must not nest.
    return foldCharacters(MailCharacters(text)).text();
}

MailCharacters foldCharacters(const MailCharacters& characters) {
    // Lower-casing ASCII keeps its length, so the slower walk through each character can be
    // skipped.
    if (text::isASCII(characters.text())) return MailCharacters(text::asciiLowercased(characters.text()));
    std::string out;
    out.reserve(characters.text().size());
    for (std::size_t i = 0; i < characters.size(); ++i) out += foldOne(characters[i]);
    return MailCharacters(out);
}

namespace {

// The keywords by their first byte, so that one pass over the text tries only the keywords that
// can start at each byte.
const std::array<std::vector<std::uint8_t>, 256>& keywordsByFirstByte() {
    // Built from keywords() and holding indexes into that table, so the two must stay in step.
    static const std::array<std::vector<std::uint8_t>, 256> buckets = [] {
        std::array<std::vector<std::uint8_t>, 256> out;
        const auto& table = keywords();
        for (std::size_t k = 0; k < table.size(); ++k)
            out[static_cast<unsigned char>(table[k].folded[0])].push_back(static_cast<std::uint8_t>(k));
        return out;
    }();
    return buckets;
}

// Whether an occurrence of a keyword at [start, end) passes the word-boundary and context rules.
bool acceptsOccurrence(const Keyword& keyword, const MailCharacters& folded, std::int64_t start, std::int64_t end) {
    const auto n = static_cast<std::int64_t>(folded.size());
    // The edges of the text count as spaces, so a keyword may begin or end it.
    const char32_t before = start == 0 ? U' ' : folded.first(static_cast<std::size_t>(start - 1));
    const char32_t after = end >= n ? U' ' : folded.first(static_cast<std::size_t>(end));
    if (!keyword.cjk) {
        // A letter in front means the keyword is the tail of a longer word: "code" is refused in
        // "barcode". Compounds such as "anmeldecode" therefore need table entries of their own.
        if (isLetter(before) && !isCJK(before)) return false;
        bool passes = keyword.openEnded || !isLetter(after) || isCJK(after);
        // Lets a plural through: "codes" passes, while "codeset" does not, as a letter follows the
        // "s".
        if (!passes && after == U's' && (end + 1 >= n || !isLetter(folded.first(static_cast<std::size_t>(end + 1)))))
            passes = true;
        if (!passes && keyword.inflected) {
            // Reads up to three letters, one more than the longest listed ending, so that a longer
            // ending is not mistaken for a short one: "кодом" gives "ом" and passes, "кодекс"
            // gives "екс" and fails.
            std::int64_t e = end;
            while (e < n && e - end < 3 && isLetter(folded.first(static_cast<std::size_t>(e)))) ++e;
            const std::string_view ending = folded.slice(static_cast<std::size_t>(end), static_cast<std::size_t>(e));
            passes = std::find(inflections.begin(), inflections.end(), ending) != inflections.end();
        }
        if (!passes) return false;
    }
    // Fourteen characters hold the longest entry, "codice sconto" with thirteen, and one
    // separator. A longer entry would need a wider window.
    const std::string_view windowBefore =
        folded.slice(static_cast<std::size_t>(std::max<std::int64_t>(0, start - 14)), static_cast<std::size_t>(start));
    for (const std::string_view word : wordsBefore) {
        // The word may touch the keyword or be parted from it by one space or hyphen, so "promo
        // code" and "promo-code" are both refused.
        if (windowBefore.ends_with(word) ||
            (windowBefore.size() > word.size() && (windowBefore.back() == ' ' || windowBefore.back() == '-') &&
             windowBefore.substr(0, windowBefore.size() - 1).ends_with(word)))
            return false;
    }
    const std::string_view windowAfter = folded.slice(static_cast<std::size_t>(end), static_cast<std::size_t>(end + 14));
    // The second form allows for a plural: after "code" in "codes of conduct" the window begins
    // with "s of conduct".
    for (const std::string_view word : wordsAfter) {
        if ((windowAfter.starts_with(' ') && windowAfter.substr(1).starts_with(word)) ||
            (windowAfter.starts_with("s ") && windowAfter.substr(2).starts_with(word)))
            return false;
    }
    return true;
}

}  // namespace

// Different keywords may overlap: "verification code" gives hits for the phrase, for
// "verification" and for "code". rank() looks for the nearest hit, so the extra ones do no harm.
std::vector<Hit> keywordHits(const MailCharacters& folded) {
    // One pass over the bytes finds what a search per keyword would: each keyword's occurrences
    // in text order, none overlapping another of the same keyword, only on character boundaries.
    const auto& table = keywords();
    const auto& buckets = keywordsByFirstByte();
    const std::string_view text = folded.text();
    // For each keyword, the byte offset from which it may match again, which keeps its own matches
    // from overlapping.
    std::array<std::size_t, rawKeywords.size()> nextFrom{};
    std::vector<std::pair<std::size_t, Hit>> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const std::uint8_t k : buckets[static_cast<unsigned char>(text[i])]) {
            const Keyword& keyword = table[k];
            if (i < nextFrom[k] || text.compare(i, keyword.folded.size(), keyword.folded) != 0) continue;
            const std::size_t startPos = folded.positionOfOffset(i);
            const std::size_t endPos = folded.positionOfOffset(i + keyword.folded.size());
            // An offset inside a character has no position, so a match that would cut a character
            // in two is dropped.
            if (startPos == MailCharacters::npos || endPos == MailCharacters::npos) continue;
            nextFrom[k] = i + keyword.folded.size();
            const Hit hit{static_cast<std::int64_t>(startPos), static_cast<std::int64_t>(endPos)};
            if (acceptsOccurrence(keyword, folded, hit.start, hit.end)) found.emplace_back(k, hit);
        }
    }
    // The scan finds hits in text order. Sorting by table index groups them by keyword, and the
    // sort must be stable to keep text order within each group.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Hit> hits;
    hits.reserve(found.size());
    for (const auto& [k, hit] : found) hits.push_back(hit);
    return hits;
}

// Walks runs of characters between word boundaries and tries the shapes in turn: split digits,
// plain digits, mixed code, "G-" code. A run that fits none is skipped whole. It needs the
// unfolded text, as mixed codes are told by their capitals.
std::vector<Candidate> candidates(const MailCharacters& t) {
    std::vector<Candidate> out;
    const std::size_t n = t.size();
    // The size test refuses a digit that carries combining marks, since such a character is longer
    // than one byte.
    const auto digitRunEnd = [&](std::size_t from) {
        std::size_t k = from;
        while (k < n && isASCIIDigit(t.first(k)) && t[k].size() == 1) ++k;
        return k;
    };
    const auto boundaryAt = [&](std::size_t k) { return k >= n || isWordBoundary(t.first(k)); };
    std::size_t i = 0;
    while (i < n) {
        if (isWordBoundary(t.first(i))) {
            ++i;
            continue;
        }
        if (i > 0 && !isWordBoundary(t.first(i - 1))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && !isWordBoundary(t.first(j))) ++j;
        const std::size_t length = j - i;
        const std::string_view run = t.slice(i, j);
        bool allDigits = true;
        for (std::size_t k = i; k < j; ++k)
            if (t[k].size() != 1 || !isASCIIDigit(t.first(k))) allDigits = false;

        if (allDigits) {
            // Joins two groups of three or four digits: "123 456" becomes "123456", with a range
            // that covers both groups and the separator. When the second group does not fit, a
            // first group of four can still count alone, while one of three is dropped.
            if ((length == 3 || length == 4) && j + 1 < n && (t.is(j, ' ') || t.is(j, '-'))) {
                const std::size_t k = digitRunEnd(j + 1);
                const std::size_t second = k - (j + 1);
                if ((second == 3 || second == 4) && boundaryAt(k)) {
                    out.push_back({std::string(run) + std::string(t.slice(j + 1, k)), static_cast<std::int64_t>(i),
                                   static_cast<std::int64_t>(k), false});
                    // Continues after the second group, which would otherwise be read again as a
                    // code of its own.
                    i = k;
                    continue;
                }
            }
            if (length >= 4 && length <= 8)
                out.push_back({std::string(run), static_cast<std::int64_t>(i), static_cast<std::int64_t>(j), false});
            i = j;
            continue;
        }
        if (length >= 5 && length <= 8) {
            std::size_t letters = 0, digits = 0;
            bool shaped = true;
            for (std::size_t k = i; k < j && shaped; ++k) {
                const char32_t c = t.first(k);
                if (t[k].size() != 1) shaped = false;
                else if (isASCIIDigit(c)) ++digits;
                else if (c >= 'A' && c <= 'Z') ++letters;
                else shaped = false;
            }
            // "AB12CD" passes; "HELLO" has no digit, and "ABCDE1" has only one.
            if (shaped && letters >= 1 && digits >= 2) {
                out.push_back({std::string(run), static_cast<std::int64_t>(i), static_cast<std::int64_t>(j), true});
                i = j;
                continue;
            }
        }
        // The range begins at the "G", so tests of what comes before the code look in front of the
        // prefix. Digits that do not fit here are met again as a plain run: "G-1234" still gives
        // "1234".
        if (run == "G" && j + 1 < n && t.is(j, '-')) {
            const std::size_t k = digitRunEnd(j + 1);
            const std::size_t digits = k - (j + 1);
            if (digits >= 5 && digits <= 8 && boundaryAt(k)) {
                out.push_back({std::string(t.slice(j + 1, k)), static_cast<std::int64_t>(i), static_cast<std::int64_t>(k), false});
                i = k;
                continue;
            }
        }
        i = j;
    }
    return out;
}

// Skips spaces and tabs outwards on both sides, then looks at the first other character. b ends at
// -1 and a at n when the text's edge is reached.
bool standsAlone(std::int64_t start, std::int64_t end, const MailCharacters& t) {
    const auto n = static_cast<std::int64_t>(t.size());
    std::int64_t b = start - 1;
    while (b >= 0 && isSpaceOrTab(t, static_cast<std::size_t>(b))) --b;
    std::int64_t a = end;
    while (a < n && isSpaceOrTab(t, static_cast<std::size_t>(a))) ++a;
    // A colon settles it whatever follows, so the code in "Code: 123456 is valid" stands alone.
    if (b >= 0 && isColon(t[static_cast<std::size_t>(b)])) return true;
    const bool leftClear = b < 0 || t.isLineFeed(static_cast<std::size_t>(b));
    bool rightClear = a >= n || t.isLineFeed(static_cast<std::size_t>(a));
    if (!rightClear && t.is(static_cast<std::size_t>(a), '.'))
        rightClear = a + 1 >= n || t.isLineFeed(static_cast<std::size_t>(a + 1));
    return leftClear && rightClear;
}

bool looksLikeCodeList(std::span<const Candidate> found, const MailCharacters& t, const MailCharacters& folded) {
    for (const std::string_view phrase : codeListPhrases)
        if (folded.text().find(phrase) != std::string::npos) return true;
    // Counting stops at the fourth, so three codes on lines of their own are not yet a list.
    int alone = 0;
    for (const Candidate& c : found)
        if (standsAlone(c.start, c.end, t) && ++alone >= 4) return true;
    return false;
}

bool isInsideLink(std::int64_t position, const MailCharacters& t) {
    std::int64_t from = position;
    while (from > 0 && position - from < 201 && !text::isWhitespaceOrNewline(t.first(static_cast<std::size_t>(from - 1)))) --from;
    // Lower-cased so that a link with capitals in its scheme is recognised as well.
    const std::string before =
        text::lowercased(t.slice(static_cast<std::size_t>(from), static_cast<std::size_t>(position)));
    return before.find("://") != std::string::npos || before.starts_with("www.");
}

std::vector<Ranked> rank(std::string_view textIn, std::string_view subject) {
    const MailCharacters t(textIn);
    const MailCharacters folded = foldCharacters(t);
    // Positions from one copy index the other below, which is only valid while both have the same
    // number of characters.
    if (folded.size() != t.size()) return {};
    const std::vector<Candidate> found = candidates(t);
    if (found.empty()) return {};
    const std::vector<Hit> hits = keywordHits(folded);
    const bool subjectHasKeyword = !subject.empty() && !keywordHits(foldCharacters(MailCharacters(subject))).empty();
    // Without a keyword in the text or the subject no candidate can rank.
    if (hits.empty() && !subjectHasKeyword) return {};
    if (looksLikeCodeList(found, t, folded)) return {};

    // The nearest keyword of each candidate from the hits' ends and starts in order: the last
    // end at or before the candidate, the first start at or after it, and none of the two when
    // some hit overlaps it (every hit either ends before the candidate, starts after it or
    // overlaps it).
    std::vector<std::int64_t> ends;
    // Sorted apart from the ends, so equal indexes in the two lists need not belong to the same
    // hit; only counts and nearest values are taken from them.
    std::vector<std::int64_t> starts;
    ends.reserve(hits.size());
    starts.reserve(hits.size());
    for (const Hit& h : hits) {
        ends.push_back(h.end);
        starts.push_back(h.start);
    }
    std::sort(ends.begin(), ends.end());
    std::sort(starts.begin(), starts.end());
    // For a candidate at 10 to 16 with hits at 0 to 4 and 20 to 24, the gaps are 6 and 4, and the
    // result is 4. With no hits there is no distance, which leaves only the subject rule.
    const auto nearestHit = [&](const Candidate& c) -> std::optional<std::int64_t> {
        if (hits.empty()) return std::nullopt;
        const auto endsBefore = std::upper_bound(ends.begin(), ends.end(), c.start);
        const auto startsAfter = std::lower_bound(starts.begin(), starts.end(), c.end);
        const auto before = static_cast<std::size_t>(endsBefore - ends.begin());
        const auto after = static_cast<std::size_t>(starts.end() - startsAfter);
        // A hit counted on neither side overlaps the candidate, as "code" does in "CODE12", and
        // that gives distance 0.
        if (before + after < hits.size()) return 0;
        std::optional<std::int64_t> distance;
        if (before > 0) distance = c.start - *(endsBefore - 1);
        if (after > 0 && (!distance || *startsAfter - c.end < *distance)) distance = *startsAfter - c.end;
        return distance;
    };
    std::optional<TextSigns> signs;  // found on the first candidate that needs them

    std::vector<Ranked> out;
    for (const Candidate& c : found) {
        const std::optional<std::int64_t> distance = nearestHit(c);
        // Mixed tokens also occur as product names and references, so they must be closer to a
        // keyword than digits.
        const std::int64_t limit = c.alphanumeric ? 40 : 90;
        const bool alone = standsAlone(c.start, c.end, t);
        Ranked r;
        r.code = c.code;
        r.standsAlone = alone;
        if (distance && *distance <= limit) {
            // In "Your code: 123456" the keyword ends at 9 and the code starts at 11: 200 - 2 + 25
            // for standing alone, and 10 more below for six digits, makes 233.
            r.rank = 200 - *distance + (alone ? 25 : 0);
            r.keywordDistance = distance;
        } else if (subjectHasKeyword && !c.alphanumeric && alone) {
            // Even with the six-digit bonus this reaches only 95, below the 110 that a keyword at
            // the full distance of 90 gives.
            r.rank = 85;
        } else {
            continue;
        }
        // Asked last, as it is the costliest test; the order does not change the result.
        if (!signs) signs = textSigns(folded);
        if (isExcluded(c, t, folded, *signs)) continue;
        if (!c.alphanumeric && c.code.size() == 6) r.rank += 10;
        r.inURL = isInsideLink(c.start, t);
        out.push_back(std::move(r));
    }
    return out;
}

std::string preparedBody(std::string_view body) {
    // The first cut bounds the work of the quote stripper; the second is made after stripping, so
    // quoted history does not use up the 4000 characters.
    const std::string head = leadingCharacters(body, 16000);
    return leadingCharacters(QuoteStripper::strip(head), 4000);
}

std::string preparedSubject(std::string_view subject) { return leadingCharacters(subject, 4000); }

std::optional<std::string> best(std::string_view body, std::string_view subjectIn) {
    const std::string prepared = preparedBody(body);
    const std::string subject = preparedSubject(subjectIn);
    // The subject's own keywords already count as part of the text here. When both texts are equal
    // the subject is passed as well, so this call gives what ranking the body would.
    std::vector<Ranked> ranked = rank(subject, subject == prepared ? subject : std::string_view());
    if (ranked.empty()) ranked = rank(prepared, subject);
    if (ranked.empty()) return std::nullopt;
    const Ranked* winner = &ranked.front();
    for (const Ranked& r : ranked)
        if (r.rank > winner->rank) winner = &r;
    return winner->code;
}

}  // namespace corvane::OneTimeCode

namespace corvane {

bool isAllDigits(std::string_view text) {
    bool all = true;
    forEachCharacter(text, [&](std::string_view c) {
        std::size_t pos = 0;
        // Only the first scalar of each character is tested, so combining marks after a digit do
        // not matter.
        if (!CharacterClass::isNumber(text::nextScalar(c, pos))) all = false;
    });
    return all;
}

}  // namespace corvane
