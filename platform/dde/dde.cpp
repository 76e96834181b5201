/*
 * Carries DDE execute commands as D-Bus method calls on the session bus. A server claims a bus
 * name derived from its service and topic and puts one object at a fixed path; the client derives
 * the same name and calls that object. An incoming call passes through the receiver to the
 * endpoint's state, which records the command and asks the handler, and the resulting boolean
 * travels back as the reply. Both sides keep only the name of their Qt connection and look the
 * connection up by it, so it stays open until the destructor disconnects it.
 */
#include "platform/dde/dde.h"

#include "platform/codepage/codepage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QString>

#include <atomic>

namespace tamo::dde {

namespace {

constexpr const char* kPath = "/dde";
constexpr const char* kInterface = "org.tamocad.dde.Server";
constexpr const char* kExecute = "Execute";
// A server acknowledges an execute as soon as it has it; this only guards
// against a server that hangs.
constexpr int kExecuteTimeoutMs = 60000;

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The bus named by the environment now: the library behind Qt remembers the
// first address it saw, and tests start a bus of their own each time.
QDBusConnection connectSessionBus(const QString& connectionName) {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty()) return QDBusConnection::connectToBus(address, connectionName);
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
}

// Qt hands back the existing connection when a name is used twice, so each object needs a name of
// its own. The counter is shared by both kinds: a server made first gets tamo-dde-server-1, a
// client made next tamo-dde-client-2.
QString uniqueConnectionName(const char* kind) {
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("tamo-dde-%1-%2").arg(QLatin1String(kind)).arg(++counter);
}

// DDE names compare without regard to case; bus names allow only
// [A-Za-z0-9_-] per element, so everything else is escaped as _hh.
void appendEncoded(std::string& out, std::string_view name) {
    static const char hex[] = "0123456789abcdef";
    for (unsigned char c : name) {
        // Only ASCII letters are folded; the bytes of a UTF-8 umlaut are escaped one by one as
        // they stand.
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            // The underscore is escaped too ('_' becomes _5f, '.' becomes _2e), so an escape
            // cannot be confused with a literal character of another name.
            out += '_';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

}  // namespace

// The letters s and t in front keep an element from starting with a digit, which the bus forbids:
// topic "1-x" becomes "t1_2dx". Dots inside the names are escaped, so the ".t" still marks where
// the topic begins.
std::string busNameFor(std::string_view service, std::string_view topic) {
    if (service.empty() || topic.empty()) return {};
    std::string name = "org.tamocad.dde.s";
    appendEncoded(name, service);
    name += ".t";
    appendEncoded(name, topic);
    if (name.size() > 255) return {};  // the bus refuses longer names
    return name;
}

std::string Execute::text() const {
    std::string_view bytes(data);
    auto zero = bytes.find('\0');
    // Data without any zero is read to its end.
    if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    return cp::toUtf8(bytes, cp::CodePage::CP1252);
}

// ---------------------------------------------------------------- Endpoint

namespace {

// Takes the calls that arrive at the server's path and turns the callback's answer into a reply.
// It is called from the event loop, so the callback must stay valid until the object is
// unregistered.
class Receiver : public QDBusVirtualObject {
public:
    explicit Receiver(std::function<bool(const QDBusMessage&)> onExecute) : onExecute_(std::move(onExecute)) {}

    QString introspect(const QString&) const override {
        // Written by hand, so it has to change together with the argument check in onExecute and
        // the names above.
        return QStringLiteral(
            "<interface name=\"org.tamocad.dde.Server\">"
            "<method name=\"Execute\"><arg name=\"service\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"topic\" type=\"s\" direction=\"in\"/><arg name=\"data\" type=\"ay\" direction=\"in\"/>"
            "<arg name=\"accepted\" type=\"b\" direction=\"out\"/></method></interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves the message to Qt, which answers it itself.
        if (message.type() != QDBusMessage::MethodCallMessage || message.member() != QLatin1String(kExecute))
            return false;
        bool accepted = false;
        try {
            accepted = onExecute_(message);
        } catch (...) {
            accepted = false;  // a failing handler refuses the command
        }
        // The reply goes out after the handler has returned, so the client waits as long as the
        // handler runs. A refusal is a normal reply carrying false, not a D-Bus error.
        connection.send(message.createReply(QVariant(accepted)));
        return true;
    }

private:
    std::function<bool(const QDBusMessage&)> onExecute_;
};

}  // namespace

// Lives on the heap at a fixed address, because the receiver's callback keeps a plain pointer to
// it.
struct Endpoint::Impl {
    std::string service;
    std::string topic;
    std::string busName;
    QString connectionName;
    bool registered = false;
    std::string error;
    Handler handler;
    std::vector<Execute> received;
    std::unique_ptr<Receiver> receiver;

    bool onExecute(const QDBusMessage& message) {
        const auto args = message.arguments();
        // Service and topic as the client spelled them are not used; the bus name has already
        // selected this server, and the record carries the server's own spelling.
        if (args.size() != 3) return false;
        const QByteArray bytes = args.at(2).toByteArray();
        Execute e{service, topic, std::string(bytes.constData(), static_cast<size_t>(bytes.size()))};
        // Recorded before the handler runs, so a command that is refused or whose handler throws
        // is still listed. The handler gets the local copy, which stays valid even if it clears
        // the list.
        received.push_back(e);
        // Without a handler every well-formed command is accepted.
        return handler ? handler(e) : true;
    }
};

// Does not throw on a bus or name failure: each step that fails leaves its reason in the error
// text and registered at false.
Endpoint::Endpoint(std::string service, std::string topic) : d(std::make_unique<Impl>()) {
    d->service = std::move(service);
    d->topic = std::move(topic);
    d->busName = busNameFor(d->service, d->topic);
    if (d->busName.empty()) {
        d->error = "service and topic do not form a usable name";
        return;
    }
    d->connectionName = uniqueConnectionName("server");
    QDBusConnection bus = connectSessionBus(d->connectionName);
    if (!bus.isConnected()) {
        d->error = "session bus not reachable: " + bus.lastError().message().toStdString();
        return;
    }
    Impl* impl = d.get();
    d->receiver = std::make_unique<Receiver>([impl](const QDBusMessage& m) { return impl->onExecute(m); });
    // The object is put up before the name is claimed, so a client that finds the name also finds
    // something to answer it.
    if (!bus.registerVirtualObject(QLatin1String(kPath), d->receiver.get(), QDBusConnection::SingleNode)) {
        d->error = "cannot register the server object";
        return;
    }
    if (!bus.registerService(QString::fromStdString(d->busName))) {
        d->error = "the name is taken: " + d->busName;
        // Without this, the connection would still take commands sent to its unique bus name.
        bus.unregisterObject(QLatin1String(kPath));
        return;
    }
    d->registered = true;
}

Endpoint::~Endpoint() {
    // Empty only when the names were unusable and no connection was ever opened.
    if (d->connectionName.isEmpty()) return;
    {
        // The inner block ends this reference before the disconnect, since Qt closes a connection
        // only when the last reference is gone. The object is unregistered while the receiver
        // still exists.
        QDBusConnection bus(d->connectionName);
        if (d->registered) bus.unregisterService(QString::fromStdString(d->busName));
        bus.unregisterObject(QLatin1String(kPath));
    }
    QDBusConnection::disconnectFromBus(d->connectionName);
}

bool Endpoint::isRegistered() const { return d->registered; }
const std::string& Endpoint::error() const { return d->error; }
const std::string& Endpoint::service() const { return d->service; }
const std::string& Endpoint::topic() const { return d->topic; }
void Endpoint::setHandler(Handler handler) { d->handler = std::move(handler); }
const std::vector<Execute>& Endpoint::received() const { return d->received; }
void Endpoint::clearReceived() { d->received.clear(); }

// ------------------------------------------------------------------ Client

struct Client::Impl {
    QString connectionName;
    // Set once at construction; a bus lost later shows up as failing calls.
    bool connected = false;
};

Client::Client() : d(std::make_unique<Impl>()) {
    d->connectionName = uniqueConnectionName("client");
    QDBusConnection bus = connectSessionBus(d->connectionName);
    d->connected = bus.isConnected();
}

Client::~Client() { QDBusConnection::disconnectFromBus(d->connectionName); }

bool Client::isConnected() const { return d->connected; }

// Asks the bus daemon who holds the name and sends nothing to the server itself. A failed query
// counts as no server.
bool Client::serverAvailable(std::string_view service, std::string_view topic) const {
    if (!d->connected) return false;
    const std::string name = busNameFor(service, topic);
    if (name.empty()) return false;
    QDBusConnection bus(d->connectionName);
    QDBusConnectionInterface* iface = bus.interface();
    if (!iface) return false;
    QDBusReply<bool> reply = iface->isServiceRegistered(QString::fromStdString(name));
    return reply.isValid() && reply.value();
}

bool Client::execute(std::string_view service, std::string_view topic, std::string_view command) const {
    std::string bytes = cp::fromUtf8(command, cp::CodePage::CP1252);
    // The zero becomes part of the string's length, so an empty command still sends one byte.
    bytes.push_back('\0');
    return executeBytes(service, topic, bytes);
}

bool Client::executeBytes(std::string_view service, std::string_view topic, std::string_view bytes) const {
    if (!d->connected) return false;
    const std::string name = busNameFor(service, topic);
    if (name.empty()) return false;
    QDBusConnection bus(d->connectionName);
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(name), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QLatin1String(kExecute));
    call << qs(service) << qs(topic) << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Serving the event loop while waiting, as a DDE client does, also lets a
    // server in this same thread answer.
    const QDBus::CallMode mode = QCoreApplication::instance() ? QDBus::BlockWithGui : QDBus::Block;
    // With an application present, other events are handled during the wait, so timers and
    // handlers may run before this returns.
    QDBusMessage reply = bus.call(call, mode, kExecuteTimeoutMs);
    // An unowned name, an error reply and a timeout all end here as a plain false.
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    const auto args = reply.arguments();
    return !args.isEmpty() && args.first().toBool();
}

}  // namespace tamo::dde
