#include "platform/automation/window.h"

#include "platform/automation/server.h"

namespace tamo::automation {

namespace {
const char* kWindowIntrospection = R"(<interface name="org.tamocad.Window">
  <method name="Enable"><arg name="on" type="b" direction="in"/></method>
  <method name="Raise"/>
  <method name="SetTopmost"><arg name="on" type="b" direction="in"/></method>
  <method name="SendKeys"><arg name="keys" type="s" direction="in"/></method>
  <method name="Update"/>
  <method name="PlaceBehind"><arg name="dialog" type="u" direction="in"/></method>
  <property name="Id" type="u" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="ClassName" type="s" access="read"/>
  <property name="Enabled" type="b" access="read"/>
</interface>
)";
}

std::string windowServiceName(std::uint32_t id) { return kWindowNamePrefix + std::to_string(id); }

struct WindowPublisher::Impl {
    Bus bus;
    std::uint32_t id;
    std::string title;
    std::string className;
    bool enabled = true;
    bool topmost = false;
    std::vector<std::string> record;
    std::function<void(const std::string&)> onCall;
    std::unique_ptr<Server> server;
    bool named = false;

    void note(const std::string& s) {
        record.push_back(s);
        if (onCall) onCall(s);
    }
};

WindowPublisher::WindowPublisher(Bus bus, std::uint32_t id, std::string title, std::string className)
    : d_(std::make_unique<Impl>()) {
    d_->bus = std::move(bus);
    d_->id = id;
    d_->title = std::move(title);
    d_->className = std::move(className);
}

WindowPublisher::~WindowPublisher() { unpublish(); }

bool WindowPublisher::publish() {
    auto* d = d_.get();
    d->server = std::make_unique<Server>(d->bus, kWindowPath, kWindowInterface, kWindowIntrospection);
    auto& s = *d->server;
    s.addMethod("Enable", {"b"}, [d](const Values& a, const ReplyHandle& r) {
        d->enabled = std::get<bool>(a[0]);
        d->note(d->enabled ? "Enable" : "Disable");
        r->send({});
    });
    s.addMethod("Raise", {""}, [d](const Values&, const ReplyHandle& r) {
        d->note("Raise");
        r->send({});
    });
    s.addMethod("SetTopmost", {"b"}, [d](const Values& a, const ReplyHandle& r) {
        d->topmost = std::get<bool>(a[0]);
        d->note(d->topmost ? "Topmost 1" : "Topmost 0");
        r->send({});
    });
    s.addMethod("SendKeys", {"s"}, [d](const Values& a, const ReplyHandle& r) {
        d->note("Keys " + std::get<std::string>(a[0]));
        r->send({});
    });
    s.addMethod("Update", {""}, [d](const Values&, const ReplyHandle& r) {
        d->note("Update");
        r->send({});
    });
    s.addMethod("PlaceBehind", {"u"}, [d](const Values& a, const ReplyHandle& r) {
        d->note("PlaceBehind " + toText(a[0]));
        r->send({});
    });
    s.addProperty("Id", "u", [d] { return Value{d->id}; });
    s.addProperty("Title", "s", [d] { return Value{d->title}; });
    s.addProperty("ClassName", "s", [d] { return Value{d->className}; });
    s.addProperty("Enabled", "b", [d] { return Value{d->enabled}; });
    if (!s.publish()) return false;
    d->named = d->bus.requestName(windowServiceName(d->id));
    return d->named;
}

void WindowPublisher::unpublish() {
    if (d_->named) d_->bus.releaseName(windowServiceName(d_->id));
    d_->named = false;
    d_->server.reset();
}

std::uint32_t WindowPublisher::id() const { return d_->id; }
const std::string& WindowPublisher::title() const { return d_->title; }
bool WindowPublisher::enabled() const { return d_->enabled; }
bool WindowPublisher::topmost() const { return d_->topmost; }
const std::vector<std::string>& WindowPublisher::record() const { return d_->record; }
void WindowPublisher::clearRecord() { d_->record.clear(); }
void WindowPublisher::onCall(std::function<void(const std::string&)> f) { d_->onCall = std::move(f); }

namespace window {

namespace {
bool post(const Bus& bus, std::uint32_t id, const char* method, const Values& args) {
    if (id == 0) return false;
    return sendNoReply(bus, windowServiceName(id), kWindowPath, kWindowInterface, method, args);
}
}  // namespace

bool enable(const Bus& bus, std::uint32_t id, bool on) { return post(bus, id, "Enable", {Value{on}}); }
bool raise(const Bus& bus, std::uint32_t id) { return post(bus, id, "Raise", {}); }
bool setTopmost(const Bus& bus, std::uint32_t id, bool on) { return post(bus, id, "SetTopmost", {Value{on}}); }
bool sendKeys(const Bus& bus, std::uint32_t id, const std::string& keys) {
    return post(bus, id, "SendKeys", {Value{keys}});
}
bool update(const Bus& bus, std::uint32_t id) { return post(bus, id, "Update", {}); }
bool placeBehind(const Bus& bus, std::uint32_t id, std::uint32_t dialogId) {
    return post(bus, id, "PlaceBehind", {Value{dialogId}});
}

std::vector<Info> list(Bus& bus, int timeoutMs) {
    std::vector<Info> out;
    std::vector<std::pair<std::uint32_t, Call>> titles;
    std::vector<Call> classes;
    const std::string prefix = kWindowNamePrefix;
    for (const auto& n : bus.names()) {
        if (n.rfind(prefix, 0) != 0) continue;
        std::uint32_t id = 0;
        try {
            id = static_cast<std::uint32_t>(std::stoul(n.substr(prefix.size())));
        } catch (...) {
            continue;
        }
        titles.emplace_back(id, getProperty(bus, n, kWindowPath, kWindowInterface, "Title"));
        classes.push_back(getProperty(bus, n, kWindowPath, kWindowInterface, "ClassName"));
    }
    // All questions are out at once; wait for the answers together.
    processEventsUntil(
        [&] {
            for (auto& t : titles)
                if (!t.second.finished()) return false;
            for (auto& c : classes)
                if (!c.finished()) return false;
            return true;
        },
        timeoutMs);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto& [id, call] = titles[i];
        if (!call.finished() || call.isError()) continue;
        Info info;
        info.id = id;
        info.title = toText(call.result());
        if (classes[i].finished() && !classes[i].isError()) info.className = toText(classes[i].result());
        out.push_back(std::move(info));
    }
    return out;
}

std::uint32_t findByTitlePart(Bus& bus, const std::string& part, int timeoutMs) {
    for (const auto& w : list(bus, timeoutMs))
        if (w.title.find(part) != std::string::npos) return w.id;
    return 0;
}

}  // namespace window
}  // namespace tamo::automation
