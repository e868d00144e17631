#include "Settings/qt/SettingsPreferences.h"

#include <array>
#include <optional>

#include <QLocale>

#include "Accounts/ComposeFormat.h"
#include "Kit/core/PreferenceAccessors.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StoreBooks.h"
#include "Platform/DefaultsDomain.h"
#include "Settings/core/ImageSendersSection.h"

namespace corvane {

namespace {

struct FlagDefault {
    std::string_view key;
    bool value;
};

// The switches the panes keep in the defaults, with the value shown while nothing is stored.
constexpr std::array<FlagDefault, 11> flagDefaults{{
    {"dockBadgeEnabled", true},
    {"notificationsEnabled", true},
    {"followUpNotifications", true},
    {"threadSummaries", true},
    {"aiWritingHelp", false},
    {"readerNativeThreadRows", false},
    {"widgetHideSubjects", false},
    {"spotlightIndexing", false},
    {"scriptMailAccess", false},
    {"listHoverActions", true},
    {"listVIPsFirst", false},
}};

struct TextDefault {
    std::string_view key;
    std::string_view value;
};

constexpr std::array<TextDefault, 3> textDefaults{{
    {"readerDarkMailMode", "adapt"},
    {"readerBodyFont", "system"},
    {"composeFormat", "rich"},
}};

struct UndoChoice {
    std::string_view label;
    std::int64_t seconds;
};

constexpr std::array<UndoChoice, 5> undoTable{{
    {"Off", 0}, {"5 seconds", 5}, {"10 seconds", 10}, {"20 seconds", 20}, {"30 seconds", 30},
}};

QString prefText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

SettingsPreferences::SettingsPreferences(std::shared_ptr<DefaultsDomain> defaults, std::function<StoreObject*()> store,
                                         QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), store_(std::move(store)) {}

SettingsPreferences::~SettingsPreferences() = default;

void SettingsPreferences::bump() {
    ++revision_;
    Q_EMIT changed();
}

bool SettingsPreferences::flag(const QString& key) const {
    const auto k = key.toStdString();
    if (auto* object = store_ ? store_() : nullptr) {
        auto& store = object->store();
        if (k == "conversationView") return store.conversationView();
        if (k == "bubbleConversation") return store.bubbleConversation();
        if (k == "splitInbox") return store.splitInbox();
        if (k == "screener") return store.books().screenerBook.isEnabled();
    }
    if (const auto stored = defaults_->boolean(k)) return *stored;
    for (const auto& entry : flagDefaults)
        if (entry.key == k) return entry.value;
    return false;
}

void SettingsPreferences::setFlag(const QString& key, bool on) {
    const auto k = key.toStdString();
    auto* object = store_ ? store_() : nullptr;
    if (object && k == "conversationView") {
        object->store().setConversationView(on);
    } else if (object && k == "bubbleConversation") {
        object->store().setBubbleConversation(on);
    } else if (object && k == "splitInbox") {
        object->store().setSplitInbox(on);
    } else if (object && k == "screener") {
        object->store().setScreenerEnabled(on);
    } else {
        (void)defaults_->set(k, on);
        // The badge follows the stored switch at once.
        if (object && k == "dockBadgeEnabled") object->store().updateDockBadge();
    }
    bump();
}

QString SettingsPreferences::text(const QString& key) const {
    const auto k = key.toStdString();
    if (const auto stored = defaults_->text(k)) return QString::fromStdString(*stored);
    for (const auto& entry : textDefaults)
        if (entry.key == k) return prefText(entry.value);
    return {};
}

void SettingsPreferences::setText(const QString& key, const QString& value) {
    (void)defaults_->set(key.toStdString(), value.toStdString());
    bump();
}

bool SettingsPreferences::bubblesEnabled() const { return flag(QStringLiteral("conversationView")); }

bool SettingsPreferences::nativeRowsEnabled() const {
    return flag(QStringLiteral("conversationView")) && !flag(QStringLiteral("bubbleConversation"));
}

QString SettingsPreferences::darkMailFooter() const {
    const auto mode = text(QStringLiteral("readerDarkMailMode"));
    if (mode == QStringLiteral("alwaysLight")) return QStringLiteral("Every message is shown on a white page.");
    if (mode == QStringLiteral("alwaysDark"))
        return QStringLiteral("Designed mail is shown with inverted colours; photos keep theirs.");
    return QStringLiteral("Simple mail follows the dark page; newsletters and receipts stay on a light card.");
}

QVariantList SettingsPreferences::composeFormats() const {
    QVariantList list;
    for (const auto format : ComposeFormat::allCases())
        list << QVariantMap{{"label", prefText(format.label())}, {"value", prefText(format.rawValue())}};
    return list;
}

QVariantList SettingsPreferences::undoChoices() const {
    QVariantList list;
    for (const auto& choice : undoTable) list << prefText(choice.label);
    return list;
}

int SettingsPreferences::undoIndex() const {
    auto* object = store_ ? store_() : nullptr;
    const auto seconds = object ? object->store().undoSeconds() : defaults_->integer("undoSendSeconds").value_or(10);
    for (std::size_t i = 0; i < undoTable.size(); ++i)
        if (undoTable[i].seconds == seconds) return static_cast<int>(i);
    return -1;
}

void SettingsPreferences::setUndoIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= undoTable.size()) return;
    const auto seconds = undoTable[static_cast<std::size_t>(index)].seconds;
    if (auto* object = store_ ? store_() : nullptr)
        object->store().setUndoSeconds(seconds);
    else
        (void)defaults_->set("undoSendSeconds", seconds);
    bump();
}

QString SettingsPreferences::templatesCountText(std::size_t count) {
    if (count == 0) return QStringLiteral("None yet");
    if (count == 1) return QStringLiteral("1 template");
    return QString::number(count) + QStringLiteral(" templates");
}

QString SettingsPreferences::templatesCountText() const {
    auto* object = store_ ? store_() : nullptr;
    return templatesCountText(object ? object->store().books().templates.size() : 0);
}

bool SettingsPreferences::hasBlockedSenders() const {
    auto* object = store_ ? store_() : nullptr;
    return object && !object->store().books().screenerBook.blockedSenders().empty();
}

bool SettingsPreferences::hasTabCorrections() const {
    auto* object = store_ ? store_() : nullptr;
    if (!object) return false;
    const auto& corrections = object->store().books().tabOverrides;
    return !corrections.senders.empty() || !corrections.domains.empty();
}

void SettingsPreferences::forgetTabCorrections() {
    if (auto* object = store_ ? store_() : nullptr)
        object->store().changeTabOverrides([](TabOverrides& corrections) { corrections = TabOverrides(); });
    bump();
}

QString SettingsPreferences::blockedSendersText() const {
    auto* object = store_ ? store_() : nullptr;
    const auto count = object ? object->store().books().screenerBook.blockedSenders().size() : 0;
    return QLocale().toString(static_cast<qlonglong>(count));
}

QVariantList SettingsPreferences::signatureAccounts() const {
    QVariantList list;
    auto* object = store_ ? store_() : nullptr;
    if (!object) return list;
    for (const auto& account : object->store().accounts())
        list << QVariantMap{{"id", QString::fromStdString(account.id.string())}, {"email", QString::fromStdString(account.email)}};
    return list;
}

QString SettingsPreferences::firstSignatureAccount() const {
    auto* object = store_ ? store_() : nullptr;
    if (!object) return {};
    if (const auto account = object->store().defaultComposeAccount()) return QString::fromStdString(account->id.string());
    const auto& accounts = object->store().accounts();
    return accounts.empty() ? QString() : QString::fromStdString(accounts.front().id.string());
}

QString SettingsPreferences::signature(const QString& accountID) const {
    auto* object = store_ ? store_() : nullptr;
    if (!object) return {};
    for (const auto& account : object->store().accounts())
        if (QString::fromStdString(account.id.string()) == accountID) return QString::fromStdString(account.signature.value_or(""));
    return {};
}

void SettingsPreferences::setSignature(const QString& accountID, const QString& text) {
    auto* object = store_ ? store_() : nullptr;
    const auto id = Uuid::parse(accountID.toStdString());
    if (!object || !id) return;
    object->store().setSignature(text.toStdString(), *id);
}

void SettingsPreferences::saveSignaturesNow() {
    if (auto* object = store_ ? store_() : nullptr) object->store().saveAccounts();
}

QVariantList SettingsPreferences::codeTidyRows() const {
    QVariantList list;
    auto* object = store_ ? store_() : nullptr;
    if (!object) return list;
    const auto& accounts = object->store().accounts();
    for (const auto& account : accounts) {
        const auto label = accounts.size() == 1 ? QStringLiteral("Archive code mail 15 minutes after copying the code")
                                                : QString::fromStdString(account.email);
        list << QVariantMap{{"id", QString::fromStdString(account.id.string())},
                            {"label", label},
                            {"on", PreferenceAccessors::isCodeTidyEnabled(*defaults_, account.id)}};
    }
    return list;
}

QString SettingsPreferences::codeTidyFooter() const {
    auto* object = store_ ? store_() : nullptr;
    const auto count = object ? object->store().accounts().size() : 0;
    if (count == 0) return {};
    return count == 1 ? QStringLiteral("You can undo it.")
                      : QStringLiteral("Archive code mail 15 minutes after copying the code. You can undo it.");
}

QVariantList SettingsPreferences::imageSenderRows() const {
    QVariantList list;
    const auto stored = defaults_->texts(ImageSendersSection::key).value_or(std::vector<std::string>());
    for (const auto& row : ImageSendersSection::rows(stored))
        list << QVariantMap{{"address", QString::fromStdString(row.address)},
                            {"removeHelp", QString::fromStdString(row.removeHelp)},
                            {"removeLabel", QString::fromStdString(row.removeLabel)}};
    return list;
}

void SettingsPreferences::removeImageSender(const QString& address) {
    const auto stored = defaults_->texts(ImageSendersSection::key).value_or(std::vector<std::string>());
    defaults_->set(ImageSendersSection::key, ImageSendersSection::removing(stored, address.toStdString()));
    bump();
}

void SettingsPreferences::setCodeTidy(const QString& accountID, bool on) {
    if (const auto id = Uuid::parse(accountID.toStdString())) PreferenceAccessors::setCodeTidyEnabled(*defaults_, on, *id);
    bump();
}

}  // namespace corvane
