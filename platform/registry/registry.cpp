#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/fs/fs.h"

namespace tamo::registry {

namespace {

struct Key {
    std::string name;
    std::string keyClass;
    std::vector<RegValue> values;
    std::vector<std::unique_ptr<Key>> subkeys;  // kept in name order

    Key* child(std::string_view n) const {
        for (const auto& k : subkeys)
            if (tamo::fs::equalNoCase(k->name, n)) return k.get();
        return nullptr;
    }
    Key* addChild(std::string_view n) {
        auto k = std::make_unique<Key>();
        k->name = std::string(n);
        const std::string folded = tamo::fs::foldCase(n);
        auto at = std::find_if(subkeys.begin(), subkeys.end(),
                               [&](const auto& s) { return tamo::fs::foldCase(s->name) > folded; });
        return subkeys.insert(at, std::move(k))->get();
    }
    RegValue* value(std::string_view n) {
        for (auto& v : values)
            if (tamo::fs::equalNoCase(v.name, n)) return &v;
        return nullptr;
    }
};

struct Store {
    std::map<Root, Key> roots;
};

std::mutex regMutex;
std::filesystem::path regStoreOverride;

std::vector<std::string> regSplit(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string regEscape(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        if (c <= 0x20 || c == '%' || c == 0x7F) {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r.empty() ? std::string("%") : r;  // a lone % stands for the empty text
}

int regHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string regUnescape(std::string_view s) {
    if (s == "%") return {};
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() + 0 && regHex(s[i + 1]) >= 0 && regHex(s[i + 2]) >= 0) {
            r += static_cast<char>(regHex(s[i + 1]) * 16 + regHex(s[i + 2]));
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

std::string regToHex(std::string_view data) {
    static const char* hex = "0123456789abcdef";
    std::string r;
    for (unsigned char c : data) {
        r += hex[c >> 4];
        r += hex[c & 15];
    }
    return r.empty() ? std::string("-") : r;
}

std::string regFromHex(std::string_view s) {
    std::string r;
    if (s == "-") return r;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int a = regHex(s[i]), b = regHex(s[i + 1]);
        if (a < 0 || b < 0) break;
        r += static_cast<char>(a * 16 + b);
    }
    return r;
}

std::filesystem::path regDefaultPath() {
    std::filesystem::path base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::filesystem::path(h) / ".config";
    } else {
        base = tamo::fs::exchangeFolder();
    }
    return base / "tamocad" / "registry.txt";
}

Store regParse(const std::string& text) {
    Store s;
    for (Root r : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) s.roots[r];
    std::istringstream in(text);
    std::string line;
    Key* cur = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "K") {
            std::string rootHex, path;
            ls >> rootHex >> path;
            const Root root = static_cast<Root>(std::strtoul(rootHex.c_str(), nullptr, 16));
            cur = nullptr;
            if (!isRoot(root)) continue;
            Key* k = &s.roots[root];
            for (const auto& p : regSplit(regUnescape(path))) {
                Key* c = k->child(p);
                k = c ? c : k->addChild(p);
            }
            cur = k;
        } else if (tag == "C" && cur) {
            std::string cls;
            ls >> cls;
            cur->keyClass = regUnescape(cls);
        } else if (tag == "V" && cur) {
            std::string type, name, data;
            ls >> type >> name >> data;
            RegValue v;
            v.type = static_cast<uint32_t>(std::strtoul(type.c_str(), nullptr, 10));
            v.name = regUnescape(name);
            v.data = regFromHex(data);
            if (RegValue* old = cur->value(v.name))
                *old = v;
            else
                cur->values.push_back(v);
        }
    }
    return s;
}

void regWriteKey(std::ostringstream& out, Root root, const std::string& path, const Key& k) {
    out << "K " << std::hex << root << std::dec << ' ' << regEscape(path) << '\n';
    if (!k.keyClass.empty()) out << "C " << regEscape(k.keyClass) << '\n';
    for (const auto& v : k.values) out << "V " << v.type << ' ' << regEscape(v.name) << ' ' << regToHex(v.data) << '\n';
    for (const auto& c : k.subkeys) regWriteKey(out, root, path.empty() ? c->name : path + "\\" + c->name, *c);
}

std::string regFormat(const Store& s) {
    std::ostringstream out;
    out << "TAMOREG 1\n";
    for (const auto& [root, key] : s.roots) regWriteKey(out, root, "", key);
    return out.str();
}

// One locked read (and optional write) of the store.
class Session {
public:
    explicit Session(bool writing) : writing_(writing), guard_(regMutex) {
        path_ = storePath();
        std::error_code ec;
        if (writing_) std::filesystem::create_directories(path_.parent_path(), ec);
        const std::string lock = path_.string() + ".lock";
        lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd_ >= 0) ::flock(lockFd_, writing_ ? LOCK_EX : LOCK_SH);
        const auto text = tamo::fs::readFile(path_);
        store_ = regParse(text ? *text : std::string());
    }
    ~Session() {
        if (lockFd_ >= 0) {
            ::flock(lockFd_, LOCK_UN);
            ::close(lockFd_);
        }
    }
    Store& store() { return store_; }
    bool save() { return tamo::fs::writeFileAtomic(path_, regFormat(store_)); }

    Key* find(Root root, std::string_view path) {
        if (!isRoot(root)) return nullptr;
        Key* k = &store_.roots[root];
        for (const auto& p : regSplit(path)) {
            k = k->child(p);
            if (!k) return nullptr;
        }
        return k;
    }

private:
    bool writing_;
    std::lock_guard<std::mutex> guard_;
    std::filesystem::path path_;
    int lockFd_ = -1;
    Store store_;
};

}  // namespace

bool isRoot(Root root) { return root >= HKEY_CLASSES_ROOT && root <= HKEY_USERS; }

std::filesystem::path storePath() { return regStoreOverride.empty() ? regDefaultPath() : regStoreOverride; }

void setStorePath(const std::filesystem::path& file) {
    std::lock_guard<std::mutex> g(regMutex);
    regStoreOverride = file;
}

long openKey(Root root, std::string_view path) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    Session s(false);
    return s.find(root, path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

long createKey(Root root, std::string_view path, std::string_view keyClass) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    Session s(true);
    Key* k = &s.store().roots[root];
    bool changed = false;
    for (const auto& p : regSplit(path)) {
        Key* c = k->child(p);
        if (!c) {
            c = k->addChild(p);
            c->keyClass = std::string(keyClass);
            changed = true;
        }
        k = c;
    }
    if (changed && !s.save()) return ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
}

long queryValue(Root root, std::string_view path, std::string_view name, RegValue& out) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    Session s(false);
    Key* k = s.find(root, path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    RegValue* v = k->value(name);
    if (!v) return ERROR_FILE_NOT_FOUND;
    out = *v;
    return ERROR_SUCCESS;
}

long setValue(Root root, std::string_view path, std::string_view name, uint32_t type, std::string_view data) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    Session s(true);
    Key* k = s.find(root, path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (RegValue* v = k->value(name)) {
        v->type = type;
        v->data = std::string(data);
    } else {
        k->values.push_back(RegValue{std::string(name), type, std::string(data)});
    }
    return s.save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

long deleteValue(Root root, std::string_view path, std::string_view name) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    Session s(true);
    Key* k = s.find(root, path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    auto it = std::find_if(k->values.begin(), k->values.end(),
                           [&](const RegValue& v) { return tamo::fs::equalNoCase(v.name, name); });
    if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
    k->values.erase(it);
    return s.save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

long deleteKey(Root root, std::string_view path) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    const auto parts = regSplit(path);
    if (parts.empty()) return ERROR_ACCESS_DENIED;
    Session s(true);
    std::string parentPath;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parentPath += (i ? "\\" : "") + parts[i];
    Key* parent = s.find(root, parentPath);
    Key* k = parent ? parent->child(parts.back()) : nullptr;
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (!k->subkeys.empty()) return ERROR_ACCESS_DENIED;
    parent->subkeys.erase(
        std::find_if(parent->subkeys.begin(), parent->subkeys.end(), [&](const auto& c) { return c.get() == k; }));
    return s.save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

long enumValue(Root root, std::string_view path, uint32_t index, RegValue& out, std::size_t maxName,
               std::size_t maxData) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    Session s(false);
    Key* k = s.find(root, path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    out = k->values[index];
    if (out.name.size() >= maxName || out.data.size() > maxData) {
        out.data.clear();
        return ERROR_MORE_DATA;
    }
    return ERROR_SUCCESS;
}

long enumKey(Root root, std::string_view path, uint32_t index, std::string& name, std::size_t maxName) {
    if (!isRoot(root)) return ERROR_INVALID_HANDLE;
    Session s(false);
    Key* k = s.find(root, path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    name = k->subkeys[index]->name;
    if (name.size() >= maxName) return ERROR_MORE_DATA;
    return ERROR_SUCCESS;
}

}  // namespace tamo::registry
