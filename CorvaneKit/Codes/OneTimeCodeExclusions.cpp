// The tests that tell a one-time code from the other numbers and tokens of mail: prices,
// quantities, years, phone numbers, dates and times, order and booking numbers, meeting IDs.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Codes/OneTimeCode.h"
#include "Support/CharacterClass.h"
#include "Support/Text.h"

namespace corvane::OneTimeCode {

namespace {

using namespace CharacterClass;

// Compared with whole characters of the unfolded text, on either side of the number.
constexpr std::array<std::string_view, 10> currencySymbolTable{"$", "€", "£", "¥", "₹", "₩", "₽", "₺", "₪", "฿"};

// Looked for in the folded text after exactly one space, and matched as prefixes with no test of
// what follows.
constexpr std::array<std::string_view, 13> currencyWords{"usd", "eur", "gbp", "chf", "jpy", "cad", "aud",
                                                         "sek", "nok", "dkk", "pln", "dollars", "euros"};

// Must be followed by something other than a letter, so "1234 min" is a quantity and "1234 mint"
// is not. The window read after the candidate has ten characters including the space, so an entry
// longer than eight leaves no room to see the character behind it.
constexpr std::array<std::string_view, 22> unitWords{"units", "items", "people", "users", "minutes", "min",
                                                     "hours", "days",  "km",     "kg",    "mb",      "gb",
                                                     "pages", "words", "points", "pts",   "miles",   "steps",
                                                     "times", "views", "members", "orders"};

// Compared with the end of the folded text before the candidate. ASCII labels of up to four
// letters count only when no letter precedes them; all others also match at the end of a longer
// word.
constexpr std::array<std::string_view, 101> referenceLabels{
    "order", "invoice", "receipt", "ref", "reference", "ticket", "case", "account", "acct", "customer", "member",
    "booking", "confirmation number", "tracking", "shipment", "transaction", "policy", "claim", "serial", "model",
    "phone", "tel", "call", "fax", "mobile", "sms to", "text to", "iso", "iec", "din", "en", "rfc", "item", "sku",
    "flight", "room", "suite", "unit", "box", "route", "bestellung", "rechnung", "kundennummer", "pedido",
    "factura", "commande", "facture", "ordine", "fattura", "bestelling", "factuur", "no.", "nr.", "nº", "#", "id",
    "id:", "ending", "ending in", "card", "build", "version", "release", "gate", "seat", "platform", "page", "line",
    "pnr", "locator", "itinerary", "parcel", "package", "invoice no", "заказ", "заказа", "номер", "siparis",
    "注文番号", "注文", "订单号", "订单", "訂單", "주문번호", "주문", "رقم الطلب", "ऑर्डर", "postcode", "zip",
    "bestellnummer", "bestellnr", "auftragsnummer", "auftragsnr", "rechnungsnummer", "rechnungsnr", "kundennr",
    "numero de commande", "numero de pedido", "numero d'ordine", "ordernummer", "bestelnummer"};

// What may stand between a label and its number, as in "order no. 123456". The empty form covers
// the bare label.
constexpr std::array<std::string_view, 11> labelForms{"",    " number", " no.", " no", " nr.", " nr",
                                                      " num.", " num",  " nummer", " #", " id"};

// The join links' hosts are the services' current public ones.
constexpr std::array<std::string_view, 18> meetingPhrases{
    "meeting id", "meeting number", "meeting password", "conference id", "conference pin", "webinar id",
    "join zoom meeting", "zoom.us/j/", "teams.microsoft.com/l/meetup-join", "meet.google.com/", "dial-in",
    "dial in", "join by phone", "one tap mobile", "besprechungs-id", "id de reunion", "id de la reunion",
    "id riunione"};

// In capitals because they are compared with the candidate's unfolded code, and only for mixed
// codes.
constexpr std::array<std::string_view, 9> codePrefixes{"ISO", "COVID", "IEC", "RFC", "SKU",
                                                       "MP",  "USB",   "HDMI", "IPHONE"};

constexpr std::array<std::string_view, 5> orderWords{"订单号", "订单", "訂單", "注文番号", "주문번호"};

// Searched for as plain substrings of a folded line. The leading space in entries such as " off
// your" keeps them from matching the end of another word, and stems such as "скидк" cover several
// endings.
constexpr std::array<std::string_view, 18> commerceWords{
    "checkout", "check out", "% off", " off your", " off everything", "discount", "coupon", "sale", "shop now",
    "rabatt",   "descuento", "reduction", "sconto", "скидк", "indirim", "割引", "折扣", "할인"};

// One of these anywhere in the text rules out its mixed codes, while plain digit codes are
// unaffected.
constexpr std::array<std::string_view, 12> travelWords{
    "flight", "booking", "reservation", "itinerary", "record locator", "boarding", "check-in", "pnr", "buchung",
    "reservierung", "reserva", "prenotazione"};

// Finds the words inside longer ones too, so a short entry reaches further than it seems.
template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string_view::npos; });
}

bool isNumberSeparator(char32_t c) { return c == '.' || c == ',' || c == '/' || c == ':' || c == '-'; }

bool isASCIILettersOnly(std::string_view s) {
    // False for an empty text, which all_of alone would accept.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Trims any of the given one-character texts from both ends of a text.
std::string_view trimmed(std::string_view s, std::initializer_list<std::string_view> pieces) {
    // Repeats until a pass removes nothing, because taking off one piece can uncover another
    // listed earlier. The pieces must not be empty: an empty one would match for ever without
    // shortening the text. The result is a view into the caller's text.
    bool changed = true;
    while (changed && !s.empty()) {
        changed = false;
        for (const std::string_view p : pieces) {
            if (s.starts_with(p)) {
                s.remove_prefix(p.size());
                changed = true;
            }
            if (s.ends_with(p)) {
                s.remove_suffix(p.size());
                changed = true;
            }
        }
    }
    return s;
}

// UTF-8 is decoded forwards from the start, and the last scalar read is kept. An empty text gives
// a space, which is not a letter.
char32_t lastScalar(std::string_view s) {
    char32_t last = U' ';
    for (std::size_t pos = 0; pos < s.size();) last = text::nextScalar(s, pos);
    return last;
}

// Whether some label, in some form, ends the window and excludes: the forms are tried first, as
// most windows end with none but the empty one.
bool excludedByLabel(std::string_view window) {
    // For "your order no." the form " no." leaves "your order", which ends with the label "order",
    // so the candidate is excluded.
    for (const std::string_view form : labelForms) {
        if (!window.ends_with(form)) continue;
        const std::string_view rest = window.substr(0, window.size() - form.size());
        for (const std::string_view label : referenceLabels) {
            if (!rest.ends_with(label)) continue;
            // Short labels turn up inside ordinary words: "paid" ends with "id", but the "a"
            // before it shows that it is no label. Longer labels, and those with other characters
            // than ASCII letters, exclude at once.
            if (text::characterCount(label) > 4 || !isASCIILettersOnly(label)) return true;
            const std::string_view before = rest.substr(0, rest.size() - label.size());
            if (before.empty() || !isLetter(lastScalar(before))) return true;
        }
    }
    return false;
}

}  // namespace

// The span points at a constant table, so it stays valid for the whole run of the program.
std::span<const std::string_view> currencySymbols() { return currencySymbolTable; }

TextSigns textSigns(const MailCharacters& folded) {
    TextSigns signs;
    signs.meeting = containsAny(folded.text(), meetingPhrases);
    signs.travel = containsAny(folded.text(), travelWords);
    std::size_t lineStart = 0;
    // Runs one step past the last character so that the final line, which need not end in a line
    // feed, is recorded too. Even an empty text gives one line, so lineStarts always begins with 0
    // and is as long as shoppingLines.
    for (std::size_t k = 0; k <= folded.size(); ++k) {
        if (k < folded.size() && !folded.isLineFeed(k)) continue;
        signs.lineStarts.push_back(lineStart);
        signs.shoppingLines.push_back(containsAny(folded.slice(lineStart, k), commerceWords));
        lineStart = k + 1;
    }
    return signs;
}

bool isExcluded(const Candidate& candidate, const MailCharacters& t, const MailCharacters& folded) {
    // Searches the whole text again at each call; for several candidates of one text, find the
    // signs once and pass them in.
    return isExcluded(candidate, t, folded, textSigns(folded));
}

// The tests run in turn and the first that applies decides. Symbols and digits are read from the
// unfolded text and words from the folded one, at the same positions, so both must have the same
// number of characters.
bool isExcluded(const Candidate& candidate, const MailCharacters& t, const MailCharacters& folded,
                const TextSigns& signs) {
    const auto n = static_cast<std::int64_t>(t.size());
    const std::int64_t start = candidate.start;
    const std::int64_t end = candidate.end;
    // Positions outside the text read as a space, so the tests need no bounds checks at its edges.
    const auto at = [&](std::int64_t i) -> std::string_view {
        return i < 0 || i >= n ? std::string_view(" ") : t[static_cast<std::size_t>(i)];
    };
    const auto first = [&](std::int64_t i) -> char32_t { return i < 0 || i >= n ? U' ' : t.first(static_cast<std::size_t>(i)); };
    const auto isCurrency = [](std::string_view c) {
        return std::find(currencySymbolTable.begin(), currencySymbolTable.end(), c) != currencySymbolTable.end();
    };
    const char32_t before = first(start - 1);
    const char32_t before2 = first(start - 2);
    const char32_t after = first(end);
    const char32_t after2 = first(end + 1);

    // 1-2: part of a longer number (3.14159, 12/345678, 2024-05-01).
    if (isNumberSeparator(before) && isNumber(before2)) return true;
    // The second character matters: a full stop that ends a sentence, as in "123456. Enter it", is
    // not followed by a digit and excludes nothing.
    if (isNumberSeparator(after) && isNumber(after2)) return true;
    // 3-9: phone prefixes, area codes, percentages, number signs.
    if (before == '+' || before2 == '+') return true;
    // candidates() gives no code shorter than four characters, so this concerns those of exactly
    // four.
    if (before == '(' && candidate.code.size() < 5) return true;
    if (after == ')' || after == '%') return true;
    if (before == '#' || before2 == '#') return true;
    // 10-11: one group of a number written in groups.
    if (start >= 2 && (before == ' ' || before == '.' || before == '-')) {
        // Counts the digits in front of the separator. In "12 345678" there are two, so the token
        // is a group of a longer number; a single digit, as in "2 345678", is allowed.
        std::int64_t k = start - 2;
        while (k >= 0 && isNumber(first(k))) --k;
        if (start - 2 - k >= 2) return true;
    }
    if (end + 1 < n && (after == ' ' || after == '.' || after == '-')) {
        // The same towards the right. In "123 456 789" the split code "123456" ends at 7, three
        // digits follow the space, and it is excluded.
        std::int64_t k = end + 1;
        while (k < n && isNumber(first(k))) ++k;
        if (k - (end + 1) >= 2) return true;
    }
    // 12-14: prices and quantities.
    if (isCurrency(at(start - 1)) || isCurrency(at(start - 2)) || isCurrency(at(end))) return true;
    // Covers a symbol set off by a space, as in "1234 €".
    if (after == ' ' && isCurrency(at(end + 1))) return true;
    const std::string_view followingFolded = folded.slice(static_cast<std::size_t>(end), folded.size());
    for (const std::string_view word : currencyWords)
        if (followingFolded.starts_with(' ') && followingFolded.substr(1).starts_with(word)) return true;
    // Cut short because no unit word needs more; the slice is split into characters again so that
    // the first can be tested as a space.
    const MailCharacters ten(folded.slice(static_cast<std::size_t>(end), static_cast<std::size_t>(end + 10)));
    if (ten.size() > 0 && ten.is(0, ' ')) {
        const std::string_view rest = std::string_view(ten.text()).substr(1);
        for (const std::string_view word : unitWords) {
            if (!rest.starts_with(word)) continue;
            const std::string_view remainder = rest.substr(word.size());
            std::size_t pos = 0;
            if (remainder.empty() || !isLetter(text::nextScalar(remainder, pos))) return true;
        }
    }
    // 15: a year.
    if (!candidate.alphanumeric && candidate.code.size() == 4) {
        // candidates() puts nothing but ASCII digits into a code that is not alphanumeric, so the
        // conversion succeeds. 1900 and 2099 are both still years.
        const int value = std::stoi(candidate.code);
        if (value >= 1900 && value <= 2099) return true;
    }
    // 16: a reference label before it.
    const std::string_view window =
        trimmed(folded.slice(static_cast<std::size_t>(std::max<std::int64_t>(0, start - 24)), static_cast<std::size_t>(start)),
                {" ", ":", "\t", "\n"});
    // Line feeds were trimmed from the window together with spaces and colons, so a label on the
    // line above counts too: "Order number:" followed by "123456" on the next line is excluded.
    if (excludedByLabel(window)) return true;
    // 17: a meeting invitation.
    if (signs.meeting) return true;
    // 18: a product or standard name.
    if (candidate.alphanumeric)
        for (const std::string_view prefix : codePrefixes)
            if (std::string_view(candidate.code).starts_with(prefix)) return true;
    // 19: an order number in Chinese, Japanese or Korean.
    const std::string_view orderWindow =
        trimmed(folded.slice(static_cast<std::size_t>(std::max<std::int64_t>(0, start - 8)), static_cast<std::size_t>(start)),
                {" ", "：", ":", "#", "№", "\t"});
    // This window also loses the full-width colon, "#" and "№", which the one above leaves in
    // place, and so reaches order words written directly before them.
    for (const std::string_view word : orderWords)
        if (orderWindow.ends_with(word)) return true;
    // 20: an international phone number. The parentheses of an area code do not count towards
    // the six characters, so that "+1 (555) 123456" is caught as well as "+1 555 123456".
    for (std::int64_t k = start - 1, passed = 0; k >= 0; --k) {
        const char32_t c = first(k);
        if (c == '+') return true;
        // Comes after the test for "+", so a plus sign right behind the sixth character is still
        // seen. In "+1 555 123456" the walk back passes a space, 555, a space and 1, six in all,
        // and then meets the plus.
        if (passed == 6) break;
        if (c == '(' || c == ')') continue;
        if (!(c == ' ' || c == '-' || isNumber(c))) break;
        ++passed;
    }
    // 21: a shopping line. A candidate holds no line feed, so its line is the one it starts on.
    const auto line = std::upper_bound(signs.lineStarts.begin(), signs.lineStarts.end(),
                                       static_cast<std::size_t>(start));
    // upper_bound gives the first line that begins after the candidate, so the one before it is
    // the candidate's own. With lines starting at 0, 20 and 45 and a candidate at 30, it points at
    // 45 and the line from 20 is looked up.
    if (line != signs.lineStarts.begin() &&
        signs.shoppingLines[static_cast<std::size_t>(line - signs.lineStarts.begin() - 1)])
        return true;
    // 22: a booking reference.
    if (candidate.alphanumeric && signs.travel) return true;
    // No test applied, so rank() keeps the candidate.
    return false;
}

}  // namespace corvane::OneTimeCode
