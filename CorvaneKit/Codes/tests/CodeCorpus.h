#pragma once
// Verification mails and look-alikes written for the finder's tests: banks, shops and sign-in
// services in several languages, codes split by spaces or dashes, HTML-only bodies, and mails
// full of numbers that hold no code. `expected` is the code, "link:" and the URL for a sign-in
// link, or empty when nothing should be offered.
#include <string_view>

namespace corvane::CodeCorpus {

struct Mail {
    std::string_view name;
    std::string_view from;
    bool verified;  // DKIM passes for the sender's domain
    std::string_view subject;
    std::string_view body;
    std::string_view html;  // empty when the mail has none
    bool listUnsubscribe;
    std::string_view expected;
};

inline constexpr Mail mails[] = {
    // --- Codes in English ---
    {"bank-en", "no-reply@northbank.com", true, "Your Northbank security code",
     "Hi Alex,\n\nYour security code is:\n\n   482913\n\nThis code expires in 10 minutes. Never share it, "
     "not even with Northbank staff.\n\nNorthbank Customer Care\nCall us on +44 20 7946 0958",
     "", false, "482913"},
    {"shop-en", "account@shop.example", true, "Verify your email address",
     "Thanks for signing up to Example Shop!\nEnter this verification code to finish: 731 044\n"
     "Your cart still holds 3 items worth $129.99.",
     "", false, "731044"},
    {"service-2fa", "noreply@cloudnotes.io", true, "Two-factor authentication",
     "Someone is signing in to your CloudNotes account.\nYour one-time code: 5831-7702\n"
     "If this wasn't you, reset your password.",
     "", false, "58317702"},
    {"games-alnum", "security@playhub.gg", true, "PlayHub login code",
     "Your login code is K7Q2M9\nIt is valid for 15 minutes.\nPlayHub Support", "", false, "K7Q2M9"},
    {"g-code", "noreply@mailbox.example", true, "Verification",
     "G-604211 is your verification code.", "", false, "604211"},
    {"sms-style", "alerts@payfast.com", false, "PayFast",
     "123987 is your PayFast verification code. Don't share it with anyone.", "", false, "123987"},
    {"subject-only-code", "no-reply@ridesnow.com", true, "Your RidesNow code is 904417",
     "Enter the code in the app to continue.", "", false, "904417"},
    {"quoted-old-code", "verify@trips.example", true, "Your new code",
     "Your new code:\n552900\n\n> On Monday you wrote:\n> Your code: 111222", "", false, "552900"},

    // --- Other languages ---
    {"de-bank", "noreply@sparbank.de", true, "Ihr Bestätigungscode",
     "Guten Tag,\n\nIhr Bestätigungscode lautet: 660318\nDer Code ist 15 Minuten gültig.\n\nIhre Sparbank",
     "", false, "660318"},
    {"fr-service", "securite@banque.fr", true, "Code de vérification",
     "Bonjour,\nVotre code de vérification est 417 552.\nIl expire dans 5 minutes.", "", false, "417552"},
    {"es-shop", "no-reply@tienda.es", true, "Tu código de verificación",
     "Hola,\nTu código de verificación es: 908172\nCaduca en 10 minutos.", "", false, "908172"},
    {"it-service", "noreply@servizio.it", true, "Codice di verifica",
     "Il tuo codice di verifica è 330912.", "", false, "330912"},
    {"nl-bank", "noreply@bank.nl", true, "Je verificatiecode",
     "Je verificatiecode is 771205. Deze code is 10 minuten geldig.", "", false, "771205"},
    {"sv-login", "noreply@tjanst.se", true, "Din engångskod",
     "Din verifieringskod: 284610", "", false, "284610"},
    {"pl-bank", "powiadomienia@bank.pl", true, "Kod weryfikacyjny",
     "Twój kod weryfikacyjny to 519024. Kod jest ważny przez 5 minut.", "", false, "519024"},
    {"ru-service", "noreply@servis.ru", true, "Код подтверждения",
     "Ваш код подтверждения: 640277\nКод действителен 5 минут.", "", false, "640277"},
    {"tr-shop", "bilgi@magaza.com.tr", true, "Doğrulama kodunuz",
     "Doğrulama kodunuz: 311845", "", false, "311845"},
    {"ja-service", "no-reply@service.jp", true, "認証コードのお知らせ",
     "認証コード：603194\n有効期限は10分です。", "", false, "603194"},
    {"zh-shop", "noreply@shop.cn", true, "验证码",
     "您的验证码是 882015，10分钟内有效。", "", false, "882015"},
    {"ko-bank", "noreply@bank.kr", true, "인증번호 안내",
     "인증번호 [472019] 를 입력해 주세요.", "", false, "472019"},

    // --- HTML-only bodies (the plain body is the text taken from the HTML) ---
    {"html-code", "no-reply@streamly.tv", true, "Your Streamly verification code",
     "Streamly\nYour verification code\n208814\nThis code will expire in 15 minutes.",
     "<table><tr><td><h1>Your verification code</h1><p style=\"font-size:32px\">208814</p>"
     "<p>This code will expire in 15 minutes.</p></td></tr></table>",
     false, "208814"},
    {"html-magic-link", "login@notesapp.com", true, "Sign in to NotesApp",
     "Click the button below to sign in.",
     "<p>Click the button below to sign in.</p><a href=\"https://app.notesapp.com/auth/magic?token=f3a9c1\">Sign in "
     "to NotesApp</a><a href=\"https://notesapp.com/unsubscribe\">Unsubscribe</a>",
     false, "link:https://app.notesapp.com/auth/magic?token=f3a9c1"},
    {"plain-magic-link", "hello@writer.app", true, "Your magic link",
     "Hi,\nHere's your magic link to log in:\nhttps://writer.app/login/verify?t=8d2c\nIt expires in 15 minutes.",
     "", false, "link:https://writer.app/login/verify?t=8d2c"},

    // --- Numbers that hold no code ---
    {"order-confirmation", "orders@shop.example", true, "Order confirmation",
     "Thank you for your order!\nOrder number: 558201\nInvoice no. 77120\nTotal: 149.90 EUR\n"
     "Estimated delivery: 2024-06-14\nTracking: 1Z999AA10123456784",
     "", false, ""},
    {"invoice", "billing@hosting.example", true, "Invoice 20240611 is ready",
     "Invoice #445120\nAmount due: $84.00\nAccount 12 445566\nDue on 06/30/2024", "", true, ""},
    {"newsletter-promo", "news@fashion.example", false, "Summer sale: 20% off everything",
     "Use promo code SUMMER24 at checkout.\nOffer ends 30.06.2024.\nCall 0800 123 4567.", "", true, ""},
    {"meeting", "calendar@corp.example", true, "Invitation: Weekly sync",
     "Join Zoom Meeting\nhttps://zoom.us/j/84512903321\nMeeting ID: 845 1290 3321\nPasscode: 118822", "", false,
     ""},
    {"flight", "booking@air.example", true, "Your flight booking",
     "Booking reference: QX7P2K\nFlight AB1234 departs 14:35 from gate 22.\nSeat 14C", "", false, ""},
    {"delivery", "notifications@parcel.example", true, "Your parcel is on its way",
     "Parcel 88431207 will arrive between 10:00 and 12:00.\nTrack it in the app.", "", false, ""},
    {"statement", "alerts@northbank.com", true, "Your statement is ready",
     "Balance: £2,431.55\nCard ending in 4421\nPhone +44 20 7946 0958\n3 new transactions", "", false, ""},
    {"recovery-codes", "security@cloudnotes.io", true, "Your backup codes",
     "Keep these backup codes safe:\n\n48213901\n55102938\n66201847\n77102934\n", "", false, ""},
    {"sports", "team@club.example", false, "Match report",
     "We won 3-1! Attendance was 24511 people and the season ticket costs 299 EUR.", "", true, ""},
    {"code-review", "github@dev.example", true, "Code review requested",
     "Please review pull request 48213 in repository core.\nBuild 772190 passed.", "", false, ""},
};

}  // namespace corvane::CodeCorpus
