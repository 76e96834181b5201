/*
 * Publishes an object on the bus and answers the calls made to it. Each message first passes the
 * caller check; property requests are then answered at once, while a method call is matched by
 * name and signature and handed to its handler with a PendingReply. The handler may answer during
 * the call or keep the reply and answer later. The method and property tables, the caller check
 * and its cache live in Server::Impl, which the served object reads through a plain pointer.
 */
#include "platform/automation/server.h"

#include "platform/automation/bus_qt.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <unistd.h>

namespace tamo::automation {

// Keeps its own copies of the connection and the message, because the answer may be sent long
// after handleMessage has returned.
struct PendingReply::Impl {
    Impl(const QDBusConnection& c, const QDBusMessage& m) : conn(c), call(m) {}
    QDBusConnection conn;
    QDBusMessage call;
    std::string method;
    bool sent = false;
};

PendingReply::PendingReply(std::unique_ptr<Impl> d) : d_(std::move(d)) {}

// Runs when the last holder lets go of the reply. A handler that forgets to answer thus still
// produces an error for the caller, who may be waiting without a time-out.
PendingReply::~PendingReply() {
    if (!d_->sent) sendError("the call ended without an answer");
}

bool PendingReply::sent() const { return d_->sent; }

const std::string& PendingReply::method() const { return d_->method; }

// The first answer wins, and later ones are dropped without notice. Each value in the list becomes
// a result argument of its own; an empty list gives a reply without arguments.
void PendingReply::send(const Values& results) {
    if (d_->sent) return;
    d_->sent = true;
    d_->conn.send(d_->call.createReply(toQVariantList(results)));
}

void PendingReply::sendError(const std::string& text) {
    if (d_->sent) return;
    d_->sent = true;
    d_->conn.send(d_->call.createErrorReply(QString::fromLatin1(kNoAnswer), QString::fromStdString(text)));
}

namespace {
// A method may accept several signatures, for instance "s" and "ss" when its second argument can
// be left out.
struct Method {
    std::vector<std::string> signatures;
    MethodHandler handler;
};
struct Property {
    std::string signature;
    PropertyGetter getter;
};
}  // namespace

// Impl owns this object and the object points back to Impl, so the pointer stays valid for as long
// as the object exists.
class ServedObject : public QDBusVirtualObject {
public:
    explicit ServedObject(Server::Impl* s) : s_(s) {}
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    Server::Impl* s_;
};

struct Server::Impl {
    Bus bus;
    std::string path;
    std::string interface;
    std::string introspection;
    std::map<std::string, Method> methods;
    std::map<std::string, Property> properties;
    std::function<bool(std::uint32_t)> callerCheck;
    std::map<QString, bool> callerCache;  // unique name -> allowed
    std::unique_ptr<ServedObject> object;
    bool published = false;

    // Asks the bus for the sender's user id once and remembers the verdict under the sender's
    // unique name, which the bus does not give to another connection. When no id can be had, the
    // check is not run and the caller is refused.
    bool allowed(const QDBusMessage& m, const QDBusConnection& c) {
        const QString sender = m.service();
        auto it = callerCache.find(sender);
        if (it != callerCache.end()) return it->second;
        auto uid = c.interface()->serviceUid(sender);
        const bool ok = uid.isValid() && callerCheck(uid.value());
        callerCache[sender] = ok;
        return ok;
    }
};

QString ServedObject::introspect(const QString&) const { return QString::fromStdString(s_->introspection); }

// Returning true means the message has been dealt with here, even if by an error or by a reply
// still to come; false leaves it to Qt.
bool ServedObject::handleMessage(const QDBusMessage& m, const QDBusConnection& c) {
    if (m.type() != QDBusMessage::MethodCallMessage) return false;
    if (!s_->allowed(m, c)) {
        c.send(m.createErrorReply(QString::fromLatin1(kAccessDenied),
                                  QStringLiteral("calls are taken only from the user running the program")));
        return true;
    }
    const std::string iface = m.interface().toStdString();
    const std::string member = m.member().toStdString();
    const std::string sig = m.signature().toStdString();

    if (iface == "org.freedesktop.DBus.Properties") {
        const QVariantList args = m.arguments();
        // The signature test guarantees that both arguments are present before they are indexed.
        if (member == "Get" && sig == "ss") {
            const std::string pi = args[0].toString().toStdString();
            const std::string pn = args[1].toString().toStdString();
            auto it = s_->properties.find(pn);
            // An empty interface name is accepted and means that the property is looked up by its
            // name alone.
            if ((pi != s_->interface && !pi.empty()) || it == s_->properties.end()) {
                c.send(m.createErrorReply(QDBusError::UnknownProperty, QString::fromStdString("no property " + pn)));
                return true;
            }
            // Get has to answer with a D-Bus variant. Without the QDBusVariant wrapper the bare
            // value would go out, with signature "s" instead of "v" for a text.
            c.send(m.createReply(QVariant::fromValue(QDBusVariant(toQVariant(it->second.getter())))));
            return true;
        }
        if (member == "GetAll" && sig == "s") {
            QVariantMap all;
            // The getters run anew for each request, so the values are current. A QVariantMap
            // travels as a{sv}, so its values need no wrapper.
            for (const auto& [name, p] : s_->properties)
                all.insert(QString::fromStdString(name), toQVariant(p.getter()));
            c.send(m.createReply(QVariant::fromValue(all)));
            return true;
        }
        if (member == "Set") {
            c.send(m.createErrorReply(QDBusError::PropertyReadOnly, QStringLiteral("the properties are read-only")));
            return true;
        }
        c.send(m.createErrorReply(QDBusError::UnknownMethod, m.member()));
        return true;
    }
    // D-Bus lets a caller leave out the interface; such a call goes on and is looked up by its
    // member name.
    if (!iface.empty() && iface != s_->interface) return false;  // introspection and the like: Qt's own

    auto it = s_->methods.find(member);
    if (it == s_->methods.end()) {
        c.send(m.createErrorReply(QDBusError::UnknownMethod, QString::fromStdString("no method " + member)));
        return true;
    }
    bool sigOk = false;
    // The signature has to match one entry exactly: with "ii" registered, a call carrying "iu" or
    // a single "i" is refused.
    for (const auto& s : it->second.signatures) sigOk = sigOk || s == sig;
    if (!sigOk) {
        c.send(m.createErrorReply(QDBusError::InvalidSignature,
                                  QString::fromStdString("wrong arguments for " + member + ": " + sig)));
        return true;
    }
    auto impl = std::make_unique<PendingReply::Impl>(c, m);
    impl->method = member;
    // Shared, so that a handler can store the reply and answer after it has returned. If it keeps
    // no copy and sends nothing, the destructor answers when this function ends.
    auto reply = std::make_shared<PendingReply>(std::move(impl));
    // Tells Qt that the answer will be sent from here and that it should not reply on its own.
    m.setDelayedReply(true);
    // Copy: the handler may change the method table.
    MethodHandler h = it->second.handler;
    // An exception from the handler becomes an error reply instead of travelling up into Qt's
    // dispatching. If the handler had already answered, sendError does nothing.
    try {
        h(fromQVariantList(m.arguments()), reply);
    } catch (const std::exception& e) {
        reply->sendError(e.what());
    }
    return true;
}

Server::Server(Bus bus, std::string path, std::string interface, std::string introspection)
    : d_(std::make_unique<Impl>()) {
    d_->bus = std::move(bus);
    d_->path = std::move(path);
    d_->interface = std::move(interface);
    d_->introspection = std::move(introspection);
    // Until setCallerCheck replaces it, the check admits only callers running under this process's
    // own user id.
    const auto self = static_cast<std::uint32_t>(::getuid());
    d_->callerCheck = [self](std::uint32_t uid) { return uid == self; };
}

Server::~Server() { unpublish(); }

// Adding a name again replaces its earlier entry. The table is consulted for each message, so a
// change also counts for an object already published.
void Server::addMethod(const std::string& name, std::vector<std::string> signatures, MethodHandler handler) {
    d_->methods[name] = Method{std::move(signatures), std::move(handler)};
}

void Server::addProperty(const std::string& name, const std::string& signature, PropertyGetter getter) {
    d_->properties[name] = Property{signature, std::move(getter)};
}

// The remembered verdicts came from the old check, so they are dropped and each sender is judged
// afresh.
void Server::setCallerCheck(std::function<bool(std::uint32_t)> check) {
    d_->callerCheck = std::move(check);
    d_->callerCache.clear();
}

// Calling it again while published changes nothing and returns true. Without a connection, or when
// the path cannot be registered, it returns false and keeps no object, so it can be tried again
// later.
bool Server::publish() {
    if (d_->published) return true;
    auto b = d_->bus.impl();
    if (!b || !b->conn.isConnected()) return false;
    d_->object = std::make_unique<ServedObject>(d_.get());
    d_->published = b->conn.registerVirtualObject(QString::fromStdString(d_->path), d_->object.get());
    if (!d_->published) d_->object.reset();
    return d_->published;
}

// The path is unregistered before the object is destroyed, because Qt holds only a plain pointer
// to it.
void Server::unpublish() {
    if (!d_->published) return;
    if (auto b = d_->bus.impl()) b->conn.unregisterObject(QString::fromStdString(d_->path));
    d_->published = false;
    d_->object.reset();
}

bool Server::published() const { return d_->published; }
const Bus& Server::bus() const { return d_->bus; }
const std::string& Server::path() const { return d_->path; }
const std::string& Server::interfaceName() const { return d_->interface; }

}  // namespace tamo::automation
