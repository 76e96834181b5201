/*
 * Implements the bus interface on top of QtDBus and keeps Qt types out of the callers' sight.
 * Arguments are turned into QVariants, sent as an asynchronous message and tracked by a Call,
 * whose wait runs a nested event loop until the reply arrives. Reply arguments are converted back
 * to plain values when results are asked for. Copies of a Bus share one Impl, and so one
 * connection; an owned connection is closed when the last holder lets go.
 */
#include "platform/automation/bus_qt.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <climits>

namespace tamo::automation {

namespace {
// libdbus reads INT_MAX as "no time-out".
constexpr int kNoTimeout = INT_MAX;
}  // namespace

// The case numbers are the positions of the alternatives in Value, with monostate at 0. Reordering
// Value means changing this switch and those in toText, toInt and toQVariant.
std::string signatureOf(const Value& v) {
    switch (v.index()) {
    case 1: return "b";
    case 2: return "i";
    case 3: return "u";
    case 4: return "s";
    default: return "";
    }
}

// Joins the codes in order, so true, 5 and "x" give "bis". A monostate adds nothing, which makes
// the signature shorter than the list.
std::string signatureOf(const Values& vs) {
    std::string s;
    for (const auto& v : vs) s += signatureOf(v);
    return s;
}

std::string toText(const Value& v) {
    switch (v.index()) {
    case 1: return std::get<bool>(v) ? "true" : "false";
    case 2: return std::to_string(std::get<std::int32_t>(v));
    case 3: return std::to_string(std::get<std::uint32_t>(v));
    case 4: return std::get<std::string>(v);
    default: return "";
    }
}

std::int64_t toInt(const Value& v) {
    switch (v.index()) {
    case 1: return std::get<bool>(v) ? 1 : 0;
    case 2: return std::get<std::int32_t>(v);
    case 3: return std::get<std::uint32_t>(v);
    case 4: {
        try {
            // Leading digits are enough, so "12 mm" gives 12. Text without a leading number, or
            // with one too large, makes stoll throw and ends as 0.
            return std::stoll(std::get<std::string>(v));
        } catch (...) {
            return 0;
        }
    }
    default: return 0;
    }
}

QVariant toQVariant(const Value& v) {
    switch (v.index()) {
    case 1: return QVariant(std::get<bool>(v));
    // QtDBus derives the wire type from the type inside the QVariant, so int and uint must stay
    // distinct to arrive as i and u.
    case 2: return QVariant(static_cast<int>(std::get<std::int32_t>(v)));
    case 3: return QVariant(static_cast<uint>(std::get<std::uint32_t>(v)));
    case 4: return QVariant(QString::fromStdString(std::get<std::string>(v)));
    default: return QVariant();
    }
}

// Removes a variant wrapper first, then maps what is inside to one of the Value alternatives.
// Property reads depend on this, as their reply wraps the value in a variant.
Value fromQVariant(const QVariant& in) {
    QVariant v = in;
    if (v.userType() == qMetaTypeId<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        // A nested variant arrives demarshalled as an argument stream.
        const auto arg = v.value<QDBusArgument>();
        if (arg.currentType() == QDBusArgument::VariantType) {
            QDBusVariant dv;
            arg >> dv;
            v = dv.variant();
        }
    }
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: return static_cast<std::int32_t>(v.toInt());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar: return static_cast<std::uint32_t>(v.toUInt());
    case QMetaType::LongLong: return static_cast<std::int32_t>(v.toLongLong());
    case QMetaType::ULongLong: return static_cast<std::uint32_t>(v.toULongLong());
    // The cast drops the fraction: 2.9 becomes 2.
    case QMetaType::Double: return static_cast<std::int32_t>(v.toDouble());
    case QMetaType::QString: return v.toString().toStdString();
    // Arrays, structures and other types without a counterpart become "no value".
    default: return std::monostate{};
    }
}

QVariantList toQVariantList(const Values& vs) {
    QVariantList out;
    for (const auto& v : vs) out << toQVariant(v);
    return out;
}

// Gives one output for each input, unsupported ones included, so result positions match the
// reply's argument positions.
Values fromQVariantList(const QVariantList& vs) {
    Values out;
    for (const auto& v : vs) out.push_back(fromQVariant(v));
    return out;
}

Bus::Impl::~Impl() {
    // The session connection is shared by the whole process and must stay open for its other
    // users; only connections made by connect are closed here.
    if (owned) QDBusConnection::disconnectFromBus(conn.name());
}

Bus::Bus() = default;
Bus::~Bus() = default;
Bus::Bus(const Bus&) = default;
Bus& Bus::operator=(const Bus&) = default;

Bus Bus::session() {
    Bus b;
    b.d_ = std::make_shared<Impl>(QDBusConnection::sessionBus(), false);
    return b;
}

Bus Bus::connect(const std::string& address, const std::string& name) {
    Bus b;
    // The true marks the connection as owned. Its name is also the key by which it is closed
    // later.
    b.d_ = std::make_shared<Impl>(
        QDBusConnection::connectToBus(QString::fromStdString(address), QString::fromStdString(name)), true);
    return b;
}

bool Bus::connected() const { return d_ && d_->conn.isConnected(); }

std::string Bus::uniqueName() const { return d_ ? d_->conn.baseService().toStdString() : std::string(); }

std::string Bus::lastError() const { return d_ ? d_->conn.lastError().message().toStdString() : "not connected"; }

bool Bus::requestName(const std::string& name) {
    // Comes first because the bus interface used below needs a live connection.
    if (!connected()) return false;
    // Only a name that is free: a second server must not take over a running one.
    auto reply = d_->conn.interface()->registerService(QString::fromStdString(name),
                                                       QDBusConnectionInterface::DontQueueService,
                                                       QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

void Bus::releaseName(const std::string& name) {
    if (connected()) d_->conn.interface()->unregisterService(QString::fromStdString(name));
}

// An empty result also stands for a missing connection or a failed query.
std::vector<std::string> Bus::names() {
    std::vector<std::string> out;
    if (!connected()) return out;
    auto reply = d_->conn.interface()->registeredServiceNames();
    if (!reply.isValid()) return out;
    for (const auto& n : reply.value()) out.push_back(n.toStdString());
    return out;
}

std::optional<std::uint32_t> Bus::ownerUid(const std::string& name) const {
    if (!connected()) return std::nullopt;
    const QString service = QString::fromStdString(name);
    auto held = d_->conn.interface()->isServiceRegistered(service);
    if (!held.isValid() || !held.value()) return std::nullopt;
    auto uid = d_->conn.interface()->serviceUid(service);
    // The holder can leave the bus between the two queries; the second one then fails and the
    // answer is again none.
    if (!uid.isValid()) return std::nullopt;
    return uid.value();
}

// Closing an owned connection affects the copies of this Bus too, since they share it. For the
// session bus only this object's reference is dropped.
void Bus::disconnect() {
    if (d_ && d_->owned) QDBusConnection::disconnectFromBus(d_->conn.name());
    d_.reset();
}

Call::Call() = default;
Call::~Call() = default;
Call::Call(std::shared_ptr<Impl> d) : d_(std::move(d)) {}

// A default-constructed Call is not valid: it never finishes, yet isError answers true. A Call
// made by callMethod is valid even without a connection.
bool Call::valid() const { return d_ != nullptr; }

bool Call::finished() const { return d_ && d_->pending.isFinished(); }

// Handlers run while this waits, so other code of the program may execute before it returns, and
// state read beforehand may have changed.
bool Call::wait(int timeoutMs, bool userInput) {
    if (!d_) return false;
    if (d_->pending.isFinished()) return true;
    QEventLoop loop;
    QDBusPendingCallWatcher watcher(d_->pending);
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&loop] { loop.quit(); });
    QTimer timer;
    // A limit of 0 still runs the loop until the timer fires; a negative limit starts no timer,
    // leaving the answer as the intended end of the wait.
    if (timeoutMs >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.quit(); });
        timer.start(timeoutMs);
    }
    if (!d_->pending.isFinished()) loop.exec(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Asks the call itself, since the loop ends the same way for an answer and for a time-out.
    // True also covers an error reply, so isError has to be checked next.
    return d_->pending.isFinished();
}

// False for a call still in flight, so it means success only once finished() is true.
bool Call::isError() const { return !d_ || d_->pending.isError(); }

std::string Call::errorName() const { return d_ ? d_->pending.error().name().toStdString() : "invalid"; }

std::string Call::errorText() const { return d_ ? d_->pending.error().message().toStdString() : "invalid call"; }

// Empty for an invalid, unfinished or failed call, but also for a successful one that returns
// nothing; finished() and isError() tell these apart.
Values Call::results() const {
    if (!d_ || !d_->pending.isFinished() || d_->pending.isError()) return {};
    return fromQVariantList(d_->pending.reply().arguments());
}

Value Call::result() const {
    auto r = results();
    return r.empty() ? Value{} : r.front();
}

Call callMethod(const Bus& bus, const std::string& service, const std::string& path, const std::string& interface,
                const std::string& method, const Values& args) {
    auto d = bus.impl();
    QDBusMessage msg = QDBusMessage::createMethodCall(QString::fromStdString(service), QString::fromStdString(path),
                                                      QString::fromStdString(interface),
                                                      QString::fromStdString(method));
    msg.setArguments(toQVariantList(args));
    // Without a connection the caller gets a call that has already failed. Its wait returns true
    // at once and errorText gives "not connected", so the usual error handling covers this case.
    if (!d)
        return Call(std::make_shared<Call::Impl>(
            QDBusPendingCall::fromError(QDBusError(QDBusError::Disconnected, QStringLiteral("not connected")))));
    // The limit is passed explicitly because the default would end a long call with a time-out
    // error.
    return Call(std::make_shared<Call::Impl>(d->conn.asyncCall(msg, kNoTimeout)));
}

bool sendNoReply(const Bus& bus, const std::string& service, const std::string& path, const std::string& interface,
                 const std::string& method, const Values& args) {
    auto d = bus.impl();
    if (!d) return false;
    QDBusMessage msg = QDBusMessage::createMethodCall(QString::fromStdString(service), QString::fromStdString(path),
                                                      QString::fromStdString(interface),
                                                      QString::fromStdString(method));
    msg.setArguments(toQVariantList(args));
    // Keeps the bus from launching a service just to deliver this message.
    msg.setAutoStartService(false);
    // True means the message was queued for sending, not that anyone received it.
    return d->conn.send(msg);
}

// The reply's single argument is a variant, which fromQVariant unwraps, so result() gives the
// plain property value.
Call getProperty(const Bus& bus, const std::string& service, const std::string& path, const std::string& interface,
                 const std::string& property) {
    return callMethod(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                      {Value{interface}, Value{property}});
}

void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// The condition is tested before the deadline, so it is checked at least once even with a limit of
// 0, and a condition met during the last turn still counts. A negative limit never expires.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // The 20 ms bound on each turn lets the condition and the deadline be looked at again even
        // when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace tamo::automation
