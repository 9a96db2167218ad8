#include "platform/storage/SecretServiceProbe.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {

namespace {

// Without an address GIO may try to autolaunch a bus, which can hang; ask only a bus that is
// known to exist.
bool sessionBusConfigured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// Runs asynchronous GIO calls on a private context until they finish or the deadline passes.
class BoundedWait {
public:
    explicit BoundedWait(std::chrono::milliseconds timeout)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
        g_main_context_push_thread_default(context_);
        timer_ = g_timeout_source_new(static_cast<guint>(timeout.count()));
        g_source_set_callback(
            timer_,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<BoundedWait*>(data);
                self->timedOut_ = true;
                g_cancellable_cancel(self->cancellable_);
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(timer_, context_);
    }
    ~BoundedWait() {
        g_source_destroy(timer_);
        g_source_unref(timer_);
        g_object_unref(cancellable_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    GCancellable* cancellable() const { return cancellable_; }
    // Iterates until done is set; the time-out cancels the call, whose callback then sets it.
    void until(const bool& done) {
        while (!done)
            g_main_context_iteration(context_, TRUE);
    }
    bool timedOut() const { return timedOut_; }

private:
    GMainContext* context_;
    GCancellable* cancellable_;
    GSource* timer_ = nullptr;
    bool timedOut_ = false;
};

struct BusAnswer {
    GDBusConnection* connection = nullptr;
    bool done = false;
};

struct CallAnswer {
    bool ok = false;
    bool done = false;
};

}  // namespace

bool SecretServiceProbe::isAvailable(std::chrono::milliseconds timeout) {
    if (!sessionBusConfigured()) return false;
    BoundedWait wait(timeout);

    BusAnswer bus;
    g_bus_get(
        G_BUS_TYPE_SESSION, wait.cancellable(),
        [](GObject*, GAsyncResult* result, gpointer data) {
            auto* answer = static_cast<BusAnswer*>(data);
            answer->connection = g_bus_get_finish(result, nullptr);
            answer->done = true;
        },
        &bus);
    wait.until(bus.done);
    if (!bus.connection) return false;
    // GIO's default would end the whole process when the bus goes away.
    g_dbus_connection_set_exit_on_close(bus.connection, FALSE);

    // Reading a property of the service's own interface also starts an activatable service,
    // and only a real Secret Service answers it.
    CallAnswer call;
    g_dbus_connection_call(
        bus.connection, "org.freedesktop.secrets", "/org/freedesktop/secrets",
        "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.Secret.Service", "Collections"), nullptr,
        G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(timeout.count()), wait.cancellable(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* answer = static_cast<CallAnswer*>(data);
            GVariant* reply =
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            answer->ok = reply != nullptr;
            if (reply) g_variant_unref(reply);
            answer->done = true;
        },
        &call);
    wait.until(call.done);
    g_object_unref(bus.connection);
    return call.ok && !wait.timedOut();
}

}  // namespace platform
