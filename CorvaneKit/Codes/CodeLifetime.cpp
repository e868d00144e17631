#include "Codes/CodeLifetime.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "Codes/MailCharacters.h"
#include "Codes/OneTimeCode.h"
#include "Support/CharacterClass.h"
#include "Support/Text.h"

namespace corvane::CodeLifetime {

namespace {

struct Unit {
    std::string word;
    double seconds;
    std::size_t length;  // in characters
    bool ascii;
};

struct RawUnit {
    std::string_view word;
    double seconds;
};

constexpr std::array<RawUnit, 49> rawUnits{{
    {"minute", 60}, {"mins", 60}, {"min", 60}, {"minuten", 60}, {"minuto", 60}, {"minuti", 60}, {"minuter", 60},
    {"minutter", 60}, {"minut", 60}, {"минут", 60}, {"мин", 60}, {"dakika", 60}, {"دقيق", 60}, {"دقائق", 60},
    {"मिनट", 60}, {"分", 60}, {"분", 60},
    {"hour", 3600}, {"hrs", 3600}, {"hr", 3600}, {"stunde", 3600}, {"heure", 3600}, {"hora", 3600}, {"ore", 3600},
    {"ora", 3600}, {"uur", 3600}, {"timme", 3600}, {"timmar", 3600}, {"timer", 3600}, {"godzin", 3600},
    {"час", 3600}, {"saat", 3600}, {"ساع", 3600}, {"घंट", 3600}, {"時間", 3600}, {"小时", 3600}, {"시간", 3600},
    {"second", 1}, {"secs", 1}, {"sec", 1}, {"sekunde", 1}, {"seconde", 1}, {"segundo", 1}, {"secondi", 1},
    {"sekunder", 1}, {"секунд", 1}, {"saniye", 1}, {"秒", 1}, {"초", 1},
}};

constexpr std::array<std::string_view, 38> rawExpiryWords{
    "valid", "expire", "expires", "expiry", "good for", "active for", "only works for", "usable for", "gultig",
    "lauft", "verfallt", "valable", "expirera", "expira", "caduca", "vence", "valido", "valida", "scade",
    "geldig", "verloopt", "giltig", "galler", "gyldig", "wazny", "wygasa", "действителен", "действует",
    "истекает", "gecerli", "sure", "صالح", "تنتهي", "मान्य", "有効", "有效", "유효", "만료"};

const std::vector<Unit>& units() {
    static const std::vector<Unit> table = [] {
        std::vector<Unit> out;
        for (const RawUnit& raw : rawUnits) {
            std::string word = OneTimeCode::fold(raw.word);
            const std::size_t length = text::characterCount(word);
            const bool ascii = !word.empty() && static_cast<unsigned char>(word[0]) < 0x80;
            out.push_back({std::move(word), raw.seconds, length, ascii});
        }
        return out;
    }();
    return table;
}

const std::vector<std::string>& expiryWords() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> out;
        for (const std::string_view raw : rawExpiryWords) out.push_back(OneTimeCode::fold(raw));
        return out;
    }();
    return table;
}

bool isDigitAt(const MailCharacters& t, std::size_t i) {
    return i < t.size() && t[i].size() == 1 && CharacterClass::isASCIIDigit(t.first(i));
}

bool isSeparator(const MailCharacters& t, std::size_t i) {
    return t.is(i, ' ') || t.is(i, '-') || t[i] == "\u00A0";
}

}  // namespace

Date issuedAt(Date date, std::optional<Date> received, Date now) {
    using std::chrono::seconds;
    const auto tolerance = seconds(static_cast<long>(clockTolerance));
    if (received && (date - *received > tolerance || *received - date > tolerance)) return *received;
    if (date - now > tolerance) return received ? *received : now;
    return date;
}

std::optional<double> statedLifetime(std::string_view input) {
    const MailCharacters t(OneTimeCode::fold(leadingCharacters(input, 6000)));
    const std::size_t n = t.size();
    std::size_t i = 0;
    while (i < n) {
        if (!isDigitAt(t, i) || (i > 0 && isDigitAt(t, i - 1))) {
            ++i;
            continue;
        }
        const std::size_t numberStart = i;
        std::size_t j = i;
        long value = 0;
        while (isDigitAt(t, j)) {
            if (j - i < 4) value = value * 10 + (t.first(j) - U'0');
            ++j;
        }
        i = j;
        if (j - numberStart > 3 || value == 0) continue;
        std::size_t w = j;
        for (int passed = 0; passed < 2 && w < n && isSeparator(t, w); ++passed) ++w;
        const std::string_view window = t.slice(w, w + 9);
        const Unit* match = nullptr;
        for (const Unit& unit : units())
            if (window.starts_with(unit.word) && (!match || unit.length > match->length)) match = &unit;
        if (!match) continue;
        if (match->ascii) {
            std::size_t letters = 0;
            const std::size_t windowEnd = std::min(n, w + 9);
            for (std::size_t k = w + match->length; k < windowEnd && CharacterClass::isLetter(t.first(k)); ++k)
                ++letters;
            if (letters > 2) continue;
        }
        const std::string_view before = t.slice(numberStart >= 60 ? numberStart - 60 : 0, numberStart);
        const std::string_view after = t.slice(w, w + match->length + 14);
        for (const std::string& word : expiryWords())
            if (before.find(word) != std::string_view::npos || after.find(word) != std::string_view::npos)
                return static_cast<double>(value) * match->seconds;
    }
    return std::nullopt;
}

std::optional<double> lifetime(std::string_view text) {
    const std::optional<double> stated = statedLifetime(text);
    if (!stated) return std::nullopt;
    return std::min(*stated, maximumLifetime);
}

}  // namespace corvane::CodeLifetime
