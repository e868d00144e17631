/*
 * Mirrors the desktop's calendars in memory through libecal and answers queries from that mirror
 * without waiting for the server. The first call that needs data starts an asynchronous chain: the
 * registry, a client for each enabled calendar, then a live view whose signals keep the mirror
 * current. add() and remove() go to the server and report through callbacks. All of it shares one
 * State, and the destructor cancels what is under way, so a completion tests for cancellation
 * before it touches State. Nothing arrives unless the GLib main context is being run.
 */
#include "Shell/module/EdsCalendarBackend.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QTimer>

// GLib's headers use "signals" as a name; Qt defines it as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#pragma pop_macro("signals")

namespace corvane {

namespace {

// Joins calendar UID, event UID and recurrence id into one event id. The id is split at the first
// two separators, so neither of the first two parts may contain this character.
constexpr char edsKeySeparator = '\x1f';

std::string edsText(const char* text) { return text ? std::string(text) : std::string(); }

// Takes over the error and frees it, so the caller must not use it afterwards. The fallback serves
// for a null error as well as for an empty message.
std::string edsError(GError* error, std::string_view fallback) {
    std::string text = error && error->message && *error->message ? std::string(error->message) : std::string(fallback);
    if (error) g_error_free(error);
    return text;
}

// Frees the error only when it returns true; on false the caller still owns it. The cancellable
// used in this code is cancelled by the backend's destructor, so true means that State may be
// gone.
bool edsCancelled(GError* error) {
    if (!error) return false;
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (cancelled) g_error_free(error);
    return cancelled;
}

Date edsDate(std::time_t seconds) { return Date(std::chrono::seconds(seconds)); }

// A date or floating time as the person's clock shows it.
Date edsLocal(::ICalTime* time, bool dateOnly) {
    // tm counts years from 1900 and months from 0, so 9 March 2026 becomes year 126, month 2, day
    // 9. For a date the clock fields stay 0, which is local midnight.
    std::tm fields{};
    fields.tm_year = i_cal_time_get_year(time) - 1900;
    fields.tm_mon = i_cal_time_get_month(time) - 1;
    fields.tm_mday = i_cal_time_get_day(time);
    if (!dateOnly) {
        fields.tm_hour = i_cal_time_get_hour(time);
        fields.tm_min = i_cal_time_get_minute(time);
        fields.tm_sec = i_cal_time_get_second(time);
    }
    // Lets mktime decide whether daylight saving time applies on that day; a fixed 0 would put
    // summer times an hour off.
    fields.tm_isdst = -1;
    return edsDate(std::mktime(&fields));
}

}  // namespace

struct EdsCalendarBackend::State {
    // One enabled calendar. Its address goes to libecal as callback data, so it is held by
    // unique_ptr and stays put when the vector grows. A null client means not connected, and a
    // null view means that no events can have arrived yet.
    struct Source {
        State* state = nullptr;
        std::string uid;
        std::string color;
        ECalClient* client = nullptr;
        ECalClientView* view = nullptr;
        // Object UID and RECURRENCE-ID (empty for a whole event or series) to the component.
        std::map<std::pair<std::string, std::string>, ::ICalComponent*> objects;
    };

    EdsCalendarBackend* owner = nullptr;
    GCancellable* cancellable = g_cancellable_new();
    ESourceRegistry* registry = nullptr;
    // Empty until the registry has answered, and still empty afterwards when it names no default
    // calendar.
    std::string defaultUID;
    std::vector<std::unique_ptr<Source>> sources;
    std::unique_ptr<QTimer> pump;
    // Keeps start() to one attempt, however often the queries call it; reconnect() lowers it to
    // allow another.
    bool started = false;
    // A connection is under way; `waiting` runs once it has settled (or after `settleLimit`).
    bool asking = false;
    std::vector<std::function<void()>> waiting;
    std::unique_ptr<QTimer> settleGuard;
    static constexpr std::chrono::seconds settleLimit{10};

    // The server is asked for only once an invitation needs it: starting it at launch would
    // wake the desktop's calendar service for every run, also for people who never get one.
    void start() {
        if (started) return;
        started = true;
        asking = true;
        e_source_registry_new(cancellable, registryReady, this);
    }

    // The connection came to an answer, the default calendar open or not.
    void settle() {
        // Can run twice for one attempt, at the time limit and again when a late answer comes. A
        // waiting callback still runs once, because the list is emptied before the calls; one that
        // calls reconnect() again adds to a new list, not to the one being walked.
        asking = false;
        if (settleGuard) settleGuard->stop();
        for (auto& call : std::exchange(waiting, {})) call();
    }

    void changed() const {
        if (owner->changed) owner->changed();
    }

    // A calendar whose client isn't connected counts as unknown, so callers can use the client of
    // what they get without testing it.
    Source* source(std::string_view uid) const {
        for (const auto& source : sources)
            if (source->uid == uid && source->client) return source.get();
        return nullptr;
    }

    Source* defaultSource() const { return source(defaultUID); }

    // Tries the calendar's own cache first, which also knows zones defined in that calendar's
    // data, then libical's built-in zones by location, such as Europe/Berlin, then by libical's
    // own TZID form. The zone is borrowed in all three cases: callers must not unref it.
    static ::ICalTimezone* zoneNamed(const char* tzid, Source* source) {
        if (!tzid || !*tzid) return nullptr;
        if (source && source->client)
            if (auto* cached = e_timezone_cache_get_timezone(E_TIMEZONE_CACHE(source->client), tzid)) return cached;
        if (auto* builtin = i_cal_timezone_get_builtin_timezone(tzid)) return builtin;
        return i_cal_timezone_get_builtin_timezone_from_tzid(tzid);
    }

    // Gives zoneNamed() the signature that the recurrence expansion in events() asks for; data is
    // the Source.
    static ::ICalTimezone* resolveZone(const gchar* tzid, gpointer data, GCancellable*, GError**) {
        return zoneNamed(tzid, static_cast<Source*>(data));
    }

    // For DTSTART;TZID=Europe/Berlin:20260309T090000 this finds the zone Europe/Berlin. Null when
    // the property or its TZID is missing or the name is unknown. With a null source only the
    // built-in zones are searched.
    static ::ICalTimezone* propertyZone(::ICalComponent* component, ::ICalPropertyKind kind, Source* source) {
        ::ICalProperty* property = i_cal_component_get_first_property(component, kind);
        if (!property) return nullptr;
        ::ICalTimezone* zone = nullptr;
        if (::ICalParameter* parameter = i_cal_property_get_first_parameter(property, I_CAL_TZID_PARAMETER)) {
            // Looked up before the parameter is released, because the name belongs to it.
            zone = zoneNamed(i_cal_parameter_get_tzid(parameter), source);
            g_object_unref(parameter);
        }
        g_object_unref(property);
        return zone;
    }

    // The order of the tests decides: a date means local midnight, a UTC time ignores the zone
    // passed in, and a zone attached to the time wins over it. What is left without a zone is
    // floating and read on the local clock. With Europe/Berlin passed in, 20260309T090000 is 08:00
    // UTC.
    static Date instant(::ICalTime* time, ::ICalTimezone* zone) {
        if (i_cal_time_is_date(time)) return edsLocal(time, true);
        if (i_cal_time_is_utc(time)) return edsDate(i_cal_time_as_timet_with_zone(time, i_cal_timezone_get_utc_timezone()));
        if (::ICalTimezone* attached = i_cal_time_get_timezone(time)) return edsDate(i_cal_time_as_timet_with_zone(time, attached));
        if (zone) return edsDate(i_cal_time_as_timet_with_zone(time, zone));
        return edsLocal(time, false);
    }

    // Calendar work, event e1 and no recurrence id give "work", separator, "e1", separator. The
    // last separator stays even with nothing after it, because event() and remove() look for two.
    static std::string key(const Source& source, const std::string& uid, const std::string& rid) {
        return source.uid + edsKeySeparator + uid + edsKeySeparator + rid;
    }

    static bool repeats(::ICalComponent* component) {
        ::ICalProperty* rule = i_cal_component_get_first_property(component, I_CAL_RRULE_PROPERTY);
        if (!rule) return false;
        g_object_unref(rule);
        return true;
    }

    // The event as the component itself dates it (a series: its first occurrence).
    static CalendarEvent describe(const Source& source, const std::string& id, ::ICalComponent* component) {
        CalendarEvent event;
        event.id = id;
        event.title = edsText(i_cal_component_get_summary(component));
        event.color = source.color;
        event.repeats = repeats(component);
        // The lookup only reads the Source; the cast is there for the parameter type of
        // propertyZone().
        auto* mutableSource = const_cast<Source*>(&source);
        ::ICalTime* start = i_cal_component_get_dtstart(component);
        if (start && !i_cal_time_is_null_time(start)) {
            event.isAllDay = i_cal_time_is_date(start);
            event.start = instant(start, propertyZone(component, I_CAL_DTSTART_PROPERTY, mutableSource));
        }
        ::ICalTime* end = i_cal_component_get_dtend(component);
        // When libical gives no end, an all-day event lasts 24 hours and a timed one has no
        // length: 09:00 ends at 09:00.
        if (end && !i_cal_time_is_null_time(end))
            event.end = instant(end, propertyZone(component, I_CAL_DTEND_PROPERTY, mutableSource));
        else
            event.end = event.start + (event.isAllDay ? std::chrono::hours(24) : std::chrono::hours(0));
        if (start) g_object_unref(start);
        if (end) g_object_unref(end);
        return event;
    }

    // The pair under which the mirror keeps a component, for example e1 with 20260316T080000Z for
    // an occurrence changed on its own. objectsRemoved() builds the same pair from the server's
    // id, so both must spell the recurrence id alike or a removal would find nothing.
    static std::pair<std::string, std::string> componentKey(::ICalComponent* component) {
        std::string rid;
        ::ICalTime* recurrence = i_cal_component_get_recurrenceid(component);
        if (recurrence && !i_cal_time_is_null_time(recurrence)) {
            gchar* text = i_cal_time_as_ical_string(recurrence);
            rid = edsText(text);
            g_free(text);
        }
        if (recurrence) g_object_unref(recurrence);
        return {edsText(i_cal_component_get_uid(component)), rid};
    }

    // Keeps a clone, as the component passed in still belongs to the caller. An older clone under
    // the same key is released first, so an event saved by add() and later reported by the view
    // leaves one entry.
    static void store(Source& source, ::ICalComponent* component) {
        auto objectKey = componentKey(component);
        auto& slot = source.objects[objectKey];
        if (slot) g_object_unref(slot);
        slot = i_cal_component_clone(component);
    }

    // Serves added and modified objects alike, since store() inserts or replaces. The change is
    // announced once for the whole list, after the mirror holds all of it.
    static void objectsChanged(ECalClientView*, const GSList* objects, gpointer data) {
        auto* source = static_cast<Source*>(data);
        for (const GSList* item = objects; item; item = item->next) store(*source, static_cast<::ICalComponent*>(item->data));
        source->state->changed();
    }

    static void objectsRemoved(ECalClientView*, const GSList* ids, gpointer data) {
        auto* source = static_cast<Source*>(data);
        for (const GSList* item = ids; item; item = item->next) {
            auto* id = static_cast<ECalComponentId*>(item->data);
            const std::pair<std::string, std::string> objectKey{edsText(e_cal_component_id_get_uid(id)),
                                                                edsText(e_cal_component_id_get_rid(id))};
            // An id that isn't in the mirror is passed over.
            if (auto found = source->objects.find(objectKey); found != source->objects.end()) {
                g_object_unref(found->second);
                source->objects.erase(found);
            }
        }
        source->state->changed();
    }

    static void viewReady(GObject* object, GAsyncResult* result, gpointer data) {
        ECalClientView* view = nullptr;
        GError* error = nullptr;
        const bool got = e_cal_client_get_view_finish(E_CAL_CLIENT(object), result, &view, &error);
        // After a cancellation the Source may already be destroyed, so data is left alone until
        // this test is done.
        if (edsCancelled(error)) return;
        auto* source = static_cast<Source*>(data);
        if (!got) {
            g_warning("Corvane: the calendar's view didn't open: %s", edsError(error, "no reason given").c_str());
            // The default calendar alone decides when waiting callbacks run. Another calendar that
            // fails just contributes no events.
            if (source->uid == source->state->defaultUID) source->state->settle();
            return;
        }
        source->view = view;
        // Connected before the view starts, because the objects already in the calendar are
        // reported through objects-added too and would otherwise be missed.
        g_signal_connect(view, "objects-added", G_CALLBACK(objectsChanged), source);
        g_signal_connect(view, "objects-modified", G_CALLBACK(objectsChanged), source);
        g_signal_connect(view, "objects-removed", G_CALLBACK(objectsRemoved), source);
        e_cal_client_view_start(view, &error);
        if (error) g_warning("Corvane: the calendar's view didn't start: %s", edsError(error, "no reason given").c_str());
        // available() depends on the view, so its opening is a change in itself, even before an
        // event has come.
        source->state->changed();
        if (source->uid == source->state->defaultUID) source->state->settle();
    }

    static void clientReady(GObject*, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        EClient* client = e_cal_client_connect_finish(result, &error);
        if (edsCancelled(error)) return;
        auto* source = static_cast<Source*>(data);
        if (!client) {
            g_warning("Corvane: a calendar didn't open: %s", edsError(error, "no reason given").c_str());
            if (source->uid == source->state->defaultUID) source->state->settle();
            return;
        }
        // The reference from the finish call is kept here until the destructor releases it.
        source->client = E_CAL_CLIENT(client);
        // The query "#t" matches every object, so the mirror holds the whole calendar and date
        // ranges are applied in events().
        e_cal_client_get_view(source->client, "#t", source->state->cancellable, viewReady, source);
    }

    static void registryReady(GObject*, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        ESourceRegistry* registry = e_source_registry_new_finish(result, &error);
        if (edsCancelled(error)) return;
        auto* state = static_cast<State*>(data);
        if (!registry) {
            // No calendar server on this desktop: the bridge is unavailable until it is asked
            // again (reconnect).
            if (error) g_error_free(error);
            state->settle();
            return;
        }
        state->registry = registry;
        // Kept as a UID because no client is open yet; defaultSource() matches it later against
        // the connected calendars.
        if (ESource* chosen = e_source_registry_ref_default_calendar(registry)) {
            state->defaultUID = edsText(e_source_get_uid(chosen));
            g_object_unref(chosen);
        }
        GList* enabled = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
        for (GList* item = enabled; item; item = item->next) {
            auto* esource = static_cast<ESource*>(item->data);
            auto source = std::make_unique<Source>();
            source->state = state;
            source->uid = edsText(e_source_get_uid(esource));
            auto* selectable = static_cast<ESourceSelectable*>(e_source_get_extension(esource, E_SOURCE_EXTENSION_CALENDAR));
            source->color = edsText(e_source_selectable_get_color(selectable));
            // The pointer handed over here stays valid after the next line: moving the unique_ptr
            // changes the owner, not the address of the Source.
            e_cal_client_connect(esource, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30, state->cancellable, clientReady, source.get());
            state->sources.push_back(std::move(source));
        }
        // Releases the list together with the reference held by each entry.
        g_list_free_full(enabled, g_object_unref);
        // No default calendar to open: nothing more to wait for.
        if (std::none_of(state->sources.begin(), state->sources.end(),
                         [state](const auto& source) { return source->uid == state->defaultUID; }))
            state->settle();
    }
};

EdsCalendarBackend::EdsCalendarBackend() : state_(std::make_unique<State>()) {
    state_->owner = this;
    // libecal answers on the GLib main context. Qt's event loop runs it on a GLib-based
    // dispatcher (the default on Linux); with any other dispatcher the context is pumped here.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && !dispatcher->inherits("QEventDispatcherGlib")) {
        state_->pump = std::make_unique<QTimer>();
        QObject::connect(state_->pump.get(), &QTimer::timeout, [] {
            // FALSE keeps an iteration from blocking: a tick handles what is ready and then
            // returns to Qt.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
        state_->pump->start(50);
    }
}

EdsCalendarBackend::~EdsCalendarBackend() {
    // Comes first, so that calls still under way end as cancelled and their completions return
    // without using State, which is destroyed after this body.
    g_cancellable_cancel(state_->cancellable);
    for (auto& source : state_->sources) {
        if (source->view) {
            // Someone else may still hold a reference to the view, and a later signal would then
            // reach a deleted Source.
            g_signal_handlers_disconnect_by_data(source->view, source.get());
            g_object_unref(source->view);
        }
        for (auto& [objectKey, component] : source->objects) g_object_unref(component);
        if (source->client) g_object_unref(source->client);
    }
    if (state_->registry) g_object_unref(state_->registry);
    g_object_unref(state_->cancellable);
}

// Runs settled at once when the default calendar is open, or when the registry has answered and
// nothing is under way. Otherwise settled waits for the attempt to end or for the time limit.
void EdsCalendarBackend::reconnect(std::function<void()> settled) {
    // available() also calls start(), so a first reconnect() begins the connection here, finds
    // asking set below and joins that attempt instead of starting a second one.
    if (available()) return settled();
    // Reached, but without a default calendar that opens: nothing to ask again.
    if (state_->registry && !state_->asking) return settled();
    state_->waiting.push_back(std::move(settled));
    if (!state_->asking) {
        // Asked before and not reached: the server may have started since.
        state_->started = false;
        state_->start();
    }
    if (!state_->settleGuard) {
        state_->settleGuard = std::make_unique<QTimer>();
        state_->settleGuard->setSingleShot(true);
        QObject::connect(state_->settleGuard.get(), &QTimer::timeout, [state = state_.get()] { state->settle(); });
    }
    // Each waiting call starts the limit afresh: with calls at 0 and 4 seconds, both are released
    // at 14 seconds at the latest.
    state_->settleGuard->start(State::settleLimit);
}

// Starts the connection on first use, although const. The answers come later through the main
// context, so that first call returns false, and the owner's changed callback tells when to ask
// again.
bool EdsCalendarBackend::available() const {
    state_->start();
    const auto* source = state_->defaultSource();
    return source && source->view;
}

// Reads the mirror alone, so the list is empty until views have reported. Two passes are made for
// each calendar: the first notes which occurrences have a component of their own, the second lists
// the events and leaves those occurrences out of the expanded series.
std::vector<CalendarEvent> EdsCalendarBackend::events(Date from, Date to) const {
    state_->start();
    std::vector<CalendarEvent> out;
    const auto start = corvane::toTimeT(from);
    const auto end = corvane::toTimeT(to);
    for (const auto& source : state_->sources) {
        if (!source->view) continue;
        // Occurrences moved or changed on their own stand for the series' occurrence they replace.
        std::map<std::string, std::set<std::time_t>> detached;
        for (const auto& [objectKey, component] : source->objects) {
            if (objectKey.second.empty()) continue;
            ::ICalTime* rid = i_cal_component_get_recurrenceid(component);
            // Compared as instants, not text, so a recurrence id of 09:00 in Berlin matches an
            // occurrence generated as 08:00 UTC in winter.
            detached[objectKey.first].insert(corvane::toTimeT(
                State::instant(rid, State::propertyZone(component, I_CAL_RECURRENCEID_PROPERTY, source.get()))));
            g_object_unref(rid);
        }
        for (const auto& [objectKey, component] : source->objects) {
            const auto id = State::key(*source, objectKey.first, objectKey.second);
            // Single events and detached occurrences are taken as they are dated; only a series
            // itself is expanded.
            if (!State::repeats(component) || !objectKey.second.empty()) {
                auto event = State::describe(*source, id, component);
                // For a range of 10:00 to 12:00, an event from 09:00 to 10:00 is left out, one of
                // no length at 10:00 is kept, and one starting at 12:00 is left out.
                if (event.start < to && (event.end > from || event.start >= from)) out.push_back(std::move(event));
                continue;
            }
            // The callback is a plain C function and can't capture, so its needs travel in this
            // struct. It may live on the stack because the expansion below finishes before
            // returning.
            struct Expansion {
                const State::Source* source;
                const std::string* id;
                ::ICalComponent* component;
                const std::set<std::time_t>* skip;
                std::vector<CalendarEvent>* out;
            };
            const auto skip = detached.find(objectKey.first);
            // Stands in when a series has no detached occurrences, so the callback needs no null
            // test.
            static const std::set<std::time_t> none;
            Expansion expansion{source.get(), &id, component, skip == detached.end() ? &none : &skip->second, &out};
            ::ICalTimezone* utc = i_cal_timezone_get_utc_timezone();
            ::ICalTime* rangeStart = i_cal_time_new_from_timet_with_zone(start, FALSE, utc);
            ::ICalTime* rangeEnd = i_cal_time_new_from_timet_with_zone(end, FALSE, utc);
            e_cal_recur_generate_instances_sync(
                component, rangeStart, rangeEnd,
                [](::ICalComponent*, ::ICalTime* instanceStart, ::ICalTime* instanceEnd, gpointer data, GCancellable*, GError**) -> gboolean {
                    auto* expansion = static_cast<Expansion*>(data);
                    // The series supplies title, colour and id, and the dates are then replaced by
                    // those of the occurrence. All occurrences of a series therefore share one id,
                    // and remove() needs a date to tell them apart.
                    auto event = State::describe(*expansion->source, *expansion->id, expansion->component);
                    // Taken before start is overwritten, for an occurrence that comes without an
                    // end: a series from 09:00 to 10:30 keeps its 90 minutes.
                    const auto length = event.end - event.start;
                    event.start = State::instant(instanceStart, nullptr);
                    event.end = instanceEnd ? State::instant(instanceEnd, nullptr) : event.start + length;
                    // The set holds original starts. If one 09:00 occurrence was moved to 11:00,
                    // the 09:00 one is dropped here and the 11:00 one comes from its own
                    // component.
                    if (!expansion->skip->contains(corvane::toTimeT(event.start)))
                        expansion->out->push_back(std::move(event));
                    // Asks for the next occurrence; FALSE would end the expansion.
                    return TRUE;
                },
                &expansion, State::resolveZone, source.get(), utc, nullptr, nullptr);
            g_object_unref(rangeStart);
            g_object_unref(rangeEnd);
        }
    }
    return out;
}

// Looks up an id made by key(). Empty when the id lacks two separators, its calendar isn't
// connected or the mirror doesn't hold the object. For a series the result carries the dates of
// the first occurrence, whichever one the id was taken from.
std::optional<CalendarEvent> EdsCalendarBackend::event(const std::string& id) const {
    state_->start();
    const auto first = id.find(edsKeySeparator);
    const auto second = first == std::string::npos ? std::string::npos : id.find(edsKeySeparator, first + 1);
    if (second == std::string::npos) return std::nullopt;
    const auto* source = state_->source(id.substr(0, first));
    if (!source) return std::nullopt;
    // With "work", separator, "e1", separator, the separators are at 4 and 7: the UID is the 2
    // characters from 5, and the recurrence id from 8 is empty.
    const auto found = source->objects.find({id.substr(first + 1, second - first - 1), id.substr(second + 1)});
    if (found == source->objects.end()) return std::nullopt;
    return State::describe(*source, id, found->second);
}

namespace {

// One call's state, made once on the heap and never copied: it owns its component.
struct EdsCall {
    EdsCalendarBackend::State* state;
    EdsCalendarBackend::State::Source* source;
    ::ICalComponent* component = nullptr;
    std::string uid;
    // One of the two callbacks is set, according to the operation: added by add(), removed by
    // remove().
    std::function<void(std::expected<std::string, std::string>)> added;
    std::function<void(std::expected<void, std::string>)> removed;

    ~EdsCall() {
        if (component) g_object_unref(component);
    }
};

void edsCreated(GObject* object, GAsyncResult* result, gpointer data) {
    std::unique_ptr<EdsCall> call(static_cast<EdsCall*>(data));
    gchar* uid = nullptr;
    GError* error = nullptr;
    const bool saved = e_cal_client_create_object_finish(E_CAL_CLIENT(object), result, &uid, &error);
    // The caller's callback isn't run after a cancellation; the call and its component are still
    // freed here.
    if (edsCancelled(error)) return;
    if (!saved) {
        call->added(std::unexpected(edsError(error, "The calendar didn't save the event.")));
        return;
    }
    // The server's UID is preferred, as it may differ from the one sent; the returned id must name
    // the object as the calendar knows it.
    const std::string made = uid ? std::string(uid) : edsText(i_cal_component_get_uid(call->component));
    g_free(uid);
    // Mirrored at once, so the card finds the event before the view reports it.
    i_cal_component_set_uid(call->component, made.c_str());
    // store() clones, so the call can release its own component on return.
    EdsCalendarBackend::State::store(*call->source, call->component);
    call->added(EdsCalendarBackend::State::key(*call->source, made, ""));
}

// Ownership crosses the C interface as a raw pointer: it is released here and taken back by
// edsCreated(), which runs once for the request.
void edsCreate(std::unique_ptr<EdsCall> call) {
    auto* raw = call.release();
    e_cal_client_create_object(raw->source->client, raw->component, E_CAL_OPERATION_FLAG_NONE, raw->state->cancellable,
                               edsCreated, raw);
}

// The middle step of add() for an event with a named zone: the same call is taken back and passed
// on to edsCreate().
void edsZoneAdded(GObject* object, GAsyncResult* result, gpointer data) {
    std::unique_ptr<EdsCall> call(static_cast<EdsCall*>(data));
    GError* error = nullptr;
    e_cal_client_add_timezone_finish(E_CAL_CLIENT(object), result, &error);
    if (edsCancelled(error)) return;
    // A calendar that keeps no zones of its own still resolves a named zone when it reads the event.
    if (error) g_error_free(error);
    edsCreate(std::move(call));
}

// Reports the result only. The mirror keeps the event until the view announces its removal through
// objectsRemoved().
void edsRemoved(GObject* object, GAsyncResult* result, gpointer data) {
    std::unique_ptr<EdsCall> call(static_cast<EdsCall*>(data));
    GError* error = nullptr;
    const bool removed = e_cal_client_remove_object_finish(E_CAL_CLIENT(object), result, &error);
    if (edsCancelled(error)) return;
    if (!removed) {
        call->removed(std::unexpected(edsError(error, "The calendar didn't remove the event.")));
        return;
    }
    call->removed({});
}

}  // namespace

// Sends the start's zone ahead of the event when it names a known one, so the calendar can have
// the definition before it reads the event; otherwise the event goes out directly. The early
// failures call done before add() returns, while the server's answer comes later from the main
// context.
void EdsCalendarBackend::add(std::string vevent, std::function<void(std::expected<std::string, std::string>)> done) {
    state_->start();
    auto* source = state_->defaultSource();
    // A default calendar that is still connecting is reported in the same way as none at all.
    if (!source) return done(std::unexpected(std::string("There's no calendar to add the event to.")));
    ::ICalComponent* component = i_cal_component_new_from_string(vevent.c_str());
    if (!component) return done(std::unexpected(std::string("The event couldn't be written for the calendar.")));
    // Made in place: a copy would unref the component when the original goes.
    std::unique_ptr<EdsCall> call(new EdsCall{state_.get(), source, component, {}, std::move(done), {}});
    ::ICalTimezone* zone = State::propertyZone(component, I_CAL_DTSTART_PROPERTY, nullptr);
    if (!zone) return edsCreate(std::move(call));
    auto* raw = call.release();
    e_cal_client_add_timezone(source->client, zone, state_->cancellable, edsZoneAdded, raw);
}

// Without an occurrence the request covers the object the id names; with one it covers that single
// date of the series. An unknown calendar fails at once through done, while an event missing from
// the mirror is still sent, so the server decides.
void EdsCalendarBackend::remove(std::string id, std::optional<Date> occurrence,
                                std::function<void(std::expected<void, std::string>)> done) {
    state_->start();
    const auto first = id.find(edsKeySeparator);
    const auto second = first == std::string::npos ? std::string::npos : id.find(edsKeySeparator, first + 1);
    auto* source = second == std::string::npos ? nullptr : state_->source(id.substr(0, first));
    if (!source) return done(std::unexpected(std::string("The event is no longer in the calendar.")));
    const auto uid = id.substr(first + 1, second - first - 1);
    std::string rid = id.substr(second + 1);
    auto mod = E_CAL_OBJ_MOD_ALL;
    if (occurrence) {
        // One occurrence, named as the series dates it (its zone, when it has one).
        mod = E_CAL_OBJ_MOD_THIS;
        // The series is looked up for its zone alone. With a start in Europe/Berlin, 08:00 UTC on
        // 9 March 2026 is written as 20260309T090000; without a zone it becomes 20260309T080000Z.
        const auto found = source->objects.find({uid, rid});
        ::ICalTimezone* zone = found == source->objects.end() ? nullptr
                                                            : State::propertyZone(found->second, I_CAL_DTSTART_PROPERTY, source);
        ::ICalTime* time = i_cal_time_new_from_timet_with_zone(corvane::toTimeT(*occurrence), FALSE,
                                                             zone ? zone : i_cal_timezone_get_utc_timezone());
        gchar* text = i_cal_time_as_ical_string(time);
        rid = edsText(text);
        g_free(text);
        g_object_unref(time);
    }
    auto* call = new EdsCall{state_.get(), source, nullptr, uid, {}, std::move(done)};
    // A null recurrence id tells libecal that none is meant, so an empty string isn't passed on.
    e_cal_client_remove_object(source->client, uid.c_str(), rid.empty() ? nullptr : rid.c_str(), mod, E_CAL_OPERATION_FLAG_NONE,
                               state_->cancellable, edsRemoved, call);
}

}  // namespace corvane

namespace {

// The caller takes over the new backend; nothing here deletes it.
corvane::CalendarBackend* makeEdsCalendarBackend() { return new corvane::EdsCalendarBackend; }

constexpr corvane::CalendarModule calendarModule{.makeBackend = makeEdsCalendarBackend};

}  // namespace

// C linkage keeps the name unmangled, so it can be looked up by name, and default visibility
// exports it even from a build that hides symbols. The table is static: it lasts as long as the
// module is loaded and must not be freed.
extern "C" __attribute__((visibility("default"))) const corvane::CalendarModule* corvane_calendar_module() {
    return &calendarModule;
}
