/*
 * Works out rows, texts and the target folder afresh from the store's move request and the typed
 * query on every call, so no folder list is kept here to go stale. The watch calls follow() when
 * the store changes; follow() compares the request's id with the last one seen, restarts the
 * palette if it differs, and signals the view to read everything again. submit() and close() act
 * on the store alone: the palette counts as shown for as long as the store holds a request.
 */
#include "MainWindow/qt/MovePalette.h"

#include <QVariantMap>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Kit/core/MailboxGlyph.h"
#include "MainWindow/qt/StoreWatch.h"
#include "MessageList/FolderChoice.h"
#include "MessageList/FolderPicker.h"

namespace corvane {


namespace {

// All Mail shows as a stack of trays here; every other folder as the sidebar draws it.
QString movePaletteSymbol(const std::optional<SpecialUse>& use) {
    // An empty optional never equals a value, so a folder with no special use falls through to the
    // glyph lookup.
    if (use == SpecialUse::all) return QStringLiteral("tray.2");
    return QString::fromUtf8(MailboxGlyph::fromSpecialUse(use).symbolName());
}

}  // namespace

MovePalette::MovePalette(StoreObject& store, QObject* parent) : KeyboardPalette(parent), store_(store.store()) {
    watch_ = std::make_unique<StoreWatch>(
        store_, std::initializer_list<StoreGroup>{StoreGroup::requests, StoreGroup::accounts, StoreGroup::mailboxes,
                                                  StoreGroup::books},
        [this] { follow(); });
    // Takes up a request that already stands when the palette is built.
    follow();
}

// Defined here because the header only declares StoreWatch, and unique_ptr needs the full type to
// delete it.
MovePalette::~MovePalette() = default;

// A new request starts a fresh palette: empty text, first row.
void MovePalette::follow() {
    const auto& request = store_.listUI().moveRequest;
    const auto id = request ? std::optional<Uuid>(request->id) : std::nullopt;
    // A change in accounts or mailboxes under the same request keeps the typed text and the
    // highlighted row. Closing counts as a difference too, so asking again later starts clean.
    if (id != requestID_) {
        requestID_ = id;
        restart();
    }
    Q_EMIT changed();
}

bool MovePalette::shown() const { return store_.listUI().moveRequest.has_value(); }

QString MovePalette::symbol() const {
    const auto& request = store_.listUI().moveRequest;
    return request && request->copy ? QStringLiteral("plus.square.on.square") : QStringLiteral("folder");
}

QString MovePalette::placeholder() const {
    const auto& request = store_.listUI().moveRequest;
    return request ? QString::fromStdString(request->title) + QStringLiteral(" to…") : QString();
}

QString MovePalette::accessibleName() const {
    const auto& request = store_.listUI().moveRequest;
    return request ? QString::fromStdString(request->title) + QStringLiteral(" to folder") : QString();
}

std::vector<FolderChoice> MovePalette::shownChoices() const {
    const auto& request = store_.listUI().moveRequest;
    if (!request) return {};
    // The cursor's index is a position in this list, so rows(), rowCount() and submit() must all
    // go through here to agree.
    return FolderPicker::filter(store_.moveChoices(*request), query_.toStdString());
}

QVariantList MovePalette::rows() const {
    const auto shown = shownChoices();
    const bool typed = !query_.isEmpty();
    // Typing removes the section headings that name the account, so the subtitle takes over, but
    // only where there are several accounts to tell apart.
    const bool showAccount = typed && store_.accounts().size() > 1;
    QVariantList rows;
    QString previousSection;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& choice = shown[i];
        const auto name = QString::fromStdString(choice.name);
        const auto fullPath = QString::fromStdString(choice.fullPath);
        const auto account = QString::fromStdString(choice.accountLabel);
        // Sections only while nothing is typed: Recent, then one per account.
        QString header;
        if (!typed) {
            const auto section = choice.isRecent ? QStringLiteral("Recent") : account;
            // Sections Recent, Recent, Work, Work, Home give the headers "Recent", "", "Work", "",
            // "Home".
            if (i == 0 || section != previousSection) header = section;
            previousSection = section;
        }
        QStringList subtitle;
        if (fullPath != name) subtitle << fullPath;
        // A recent row stands under "Recent" rather than its account's heading, so it names the
        // account even with one account.
        if (showAccount || choice.isRecent) subtitle << account;
        rows.append(QVariantMap{{"id", QString::fromStdString(choice.id())},
                                {"name", name},
                                {"subtitle", subtitle.join(QStringLiteral(" · "))},
                                {"symbol", movePaletteSymbol(choice.specialUse)},
                                {"tooltip", fullPath + QStringLiteral(" · ") + account},
                                {"header", header}});
    }
    return rows;
}

QString MovePalette::emptyText() const {
    const auto& request = store_.listUI().moveRequest;
    // Looks at the choices before filtering, to tell a query that matches nothing from a request
    // that has no folders to offer.
    if (request && !store_.moveChoices(*request).empty())
        return QStringLiteral("No folder matches “") + query_ + QStringLiteral("”.");
    return QStringLiteral("No other folders.");
}

void MovePalette::submit() {
    const auto& request = store_.listUI().moveRequest;
    if (!request) return;
    const auto shown = shownChoices();
    // The list is worked out anew, so the cursor is checked against its present length; with no
    // match, Return does nothing.
    if (!cursor_.inside(int(shown.size()))) return;
    store_.performMove(*request, shown[std::size_t(cursor_.index)]);
}

void MovePalette::close() {
    store_.changeListUI([](ListUIState& ui) { ui.moveRequest.reset(); });
}

int MovePalette::rowCount() const { return int(shownChoices().size()); }

QString MovePalette::spokenRow(int row) const {
    // Built from the displayed row, so speech follows the same subtitle rules: "Invoices" with
    // "Clients/Invoices · Work" reads "Invoices, Clients/Invoices, Work".
    const auto shown = rows();
    if (row < 0 || row >= shown.size()) return {};
    const auto entry = shown[row].toMap();
    const auto name = entry.value(QStringLiteral("name")).toString();
    // The subtitle's dots are read as pauses.
    const auto subtitle = entry.value(QStringLiteral("subtitle")).toString().replace(QStringLiteral(" · "), QStringLiteral(", "));
    return subtitle.isEmpty() ? name : name + QStringLiteral(", ") + subtitle;
}

}  // namespace corvane
