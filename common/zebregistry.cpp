/*
 * Stores texts and numbers as registry values below one base key, under a root that USEKEY can
 * switch. The methods turn a section into a key path, open or create that key, work on it by root
 * and path, and leave the outcome in lastError_. That code is shared, and methods that call each
 * other overwrite it, so the order in which it is set matters. Reading is not free of side
 * effects: when the key cannot be opened, the getters try to write the default. The listing
 * methods count an index up until the registry runs out of items.
 */
#include "common/zebregistry.h"

#include "common/strings.h"
#include "platform/codepage/codepage.h"

namespace tamo::common {

namespace reg = tamo::registry;

namespace {
constexpr std::size_t kZebRegBuffer = 2048;

// GETSTRING and GETSECTION both use this list. A type that is neither here nor a DWORD reads as an
// empty text in the first and is left out by the second.
bool zebRegIsTextType(uint32_t t) {
    return t == reg::REG_NONE || t == reg::REG_SZ || t == reg::REG_EXPAND_SZ || t == reg::REG_BINARY ||
           t == reg::REG_LINK || t == reg::REG_MULTI_SZ || t == reg::REG_RESOURCE_LIST;
}

// The last byte is taken to be the closing zero and dropped unread. Of a multi-string only the
// first text remains, as the cut is at the first zero left.
std::string zebRegText(const std::string& data) {
    std::string s = data.empty() ? std::string() : data.substr(0, data.size() - 1);
    // a string read stops at its zero byte
    const auto z = s.find('\0');
    if (z != std::string::npos) s.resize(z);
    return s;
}

// Missing bytes count as zero. The bytes 00 00 01 00 give 256 in big-endian order and 65536 in
// little-endian order. The unsigned char cast keeps bytes from 0x80 up from spreading a sign over
// the higher bits.
int32_t zebRegDword(const std::string& d, bool bigEndian) {
    uint32_t v = 0;
    const std::size_t n = std::min<std::size_t>(d.size(), 4);
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t b = static_cast<unsigned char>(d[i]);
        v |= bigEndian ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return static_cast<int32_t>(v);
}

}  // namespace

ZEBREGISTRY::ZEBREGISTRY(const std::string& baseKeyPath) : base_(baseKeyPath) { USEKEY(reg::HKEY_LOCAL_MACHINE); }

// Returns the root in force, so a caller can tell a refused root by comparing.
reg::Root ZEBREGISTRY::USEKEY(reg::Root root) {
    if (reg::isRoot(root)) root_ = root;
    return root_;
}

// An empty section means the base key itself, so entries can also lie directly on it.
std::string ZEBREGISTRY::BUILDSUBKEY(const std::string& section) const {
    return section.empty() ? base_ : base_ + "\\" + section;
}

std::string ZEBREGISTRY::GETSTRING(const std::string& section, const std::string& entry, const std::string& def) {
    const std::string path = BUILDSUBKEY(section);
    const long open = reg::openKey(root_, path);
    if (open != reg::ERROR_SUCCESS) {
        WRITESTRING(section, entry, def);
        // Set after the write, which stores a code of its own; the caller thus learns that the key
        // could not be opened, even if the write has just created it.
        lastError_ = static_cast<int32_t>(open);
        return common::rtrimSpaces(def);
    }
    reg::RegValue v;
    long q = reg::queryValue(root_, path, entry, v);
    std::string text;
    // The default serves only when the key cannot be opened. An entry missing from an existing key
    // gives an empty text and the query's code.
    if (q == reg::ERROR_SUCCESS) {
        if (v.data.size() > kZebRegBuffer) {
            q = reg::ERROR_MORE_DATA;  // the buffer holds nothing usable
        } else if (zebRegIsTextType(v.type)) {
            text = zebRegText(v.data);
        } else if (v.type == reg::REG_DWORD || v.type == reg::REG_DWORD_BIG_ENDIAN) {
            // GETINT queries the value again and sets lastError_, which is replaced below. The
            // number is signed, so a stored FFFFFFFF reads as "-1".
            text = std::to_string(GETINT(section, entry));
        }
    }
    lastError_ = static_cast<int32_t>(q);
    return common::rtrimSpaces(text);
}

int32_t ZEBREGISTRY::GETINT(const std::string& section, const std::string& entry, int32_t def) {
    const std::string path = BUILDSUBKEY(section);
    const long open = reg::openKey(root_, path);
    if (open != reg::ERROR_SUCCESS) {
        WRITEINT(section, entry, def);
        lastError_ = static_cast<int32_t>(open);
        return def;
    }
    reg::RegValue v;
    long q = reg::queryValue(root_, path, entry, v);
    int32_t result = 0;
    if (q == reg::ERROR_SUCCESS) {
        // More than 4 bytes cannot be a DWORD and count as an error. A short value of another
        // type, such as the text "12", gives 0 without an error.
        if (v.data.size() > 4) {
            q = reg::ERROR_MORE_DATA;
        } else if (v.type == reg::REG_DWORD) {
            result = zebRegDword(v.data, false);
        } else if (v.type == reg::REG_DWORD_BIG_ENDIAN) {
            result = zebRegDword(v.data, true);
        }
    }
    lastError_ = static_cast<int32_t>(q);
    return result;
}

ZEBREGISTRY& ZEBREGISTRY::WRITESTRING(const std::string& section, const std::string& entry, const std::string& text) {
    const std::string path = BUILDSUBKEY(section);
    std::string data = tamo::cp::utf8Length(text) > kZebRegBuffer ? tamo::cp::utf8Left(text, kZebRegBuffer) : text;
    // The zero byte is stored as part of the value, and zebRegText counts on it when reading back.
    data.push_back('\0');
    // Creating comes first, so the first write to a section makes its key. When that fails,
    // nothing is set and its code is the one kept.
    long rc = reg::createKey(root_, path, kKeyClass);
    if (rc == reg::ERROR_SUCCESS) rc = reg::setValue(root_, path, entry, reg::REG_SZ, data);
    lastError_ = static_cast<int32_t>(rc);
    return *this;
}

ZEBREGISTRY& ZEBREGISTRY::WRITEINT(const std::string& section, const std::string& entry, int32_t number) {
    const std::string path = BUILDSUBKEY(section);
    const uint32_t u = static_cast<uint32_t>(number);
    // Lowest byte first, as REG_DWORD wants it and zebRegDword reads it: 258 is stored as 02 01 00
    // 00.
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    long rc = reg::createKey(root_, path, kKeyClass);
    if (rc == reg::ERROR_SUCCESS) rc = reg::setValue(root_, path, entry, reg::REG_DWORD, std::string(bytes, 4));
    lastError_ = static_cast<int32_t>(rc);
    return *this;
}

std::vector<std::string> ZEBREGISTRY::GETENTRIES(const std::string& section) {
    std::vector<std::string> out;
    const std::string path = BUILDSUBKEY(section);
    long rc = reg::openKey(root_, path);
    for (uint32_t i = 0; rc == reg::ERROR_SUCCESS || rc == reg::ERROR_MORE_DATA; ++i) {
        reg::RegValue v;
        rc = reg::enumValue(root_, path, i, v, kZebRegBuffer, kZebRegBuffer);
        // An item too long for the buffer is still listed and does not end the loop, unlike in
        // GETSECTION, which leaves it out.
        if (rc == reg::ERROR_SUCCESS || rc == reg::ERROR_MORE_DATA) out.push_back(v.name);
    }
    // Running out of items is the normal end and counts as success; a key that did not open keeps
    // its code and gives an empty list.
    lastError_ = static_cast<int32_t>(rc == reg::ERROR_NO_MORE_ITEMS ? 0 : rc);
    return out;
}

// Takes a full key path, not a section, so that DELETESECTION can list below any key as
// GETSECTIONS does below the base.
std::vector<std::string> ZEBREGISTRY::enumKeys(const std::string& path) {
    std::vector<std::string> out;
    long rc = reg::openKey(root_, path);
    for (uint32_t i = 0; rc == reg::ERROR_SUCCESS || rc == reg::ERROR_MORE_DATA; ++i) {
        std::string name;
        rc = reg::enumKey(root_, path, i, name, kZebRegBuffer);
        if (rc == reg::ERROR_SUCCESS || rc == reg::ERROR_MORE_DATA) out.push_back(name);
    }
    lastError_ = static_cast<int32_t>(rc == reg::ERROR_NO_MORE_ITEMS ? 0 : rc);
    return out;
}

std::vector<std::string> ZEBREGISTRY::GETSECTIONS() { return enumKeys(base_); }

std::vector<ZEBREGVALUE> ZEBREGISTRY::GETSECTION(const std::string& section) {
    std::vector<ZEBREGVALUE> out;
    const std::string path = BUILDSUBKEY(section);
    long rc = reg::openKey(root_, path);
    for (uint32_t i = 0; rc == reg::ERROR_SUCCESS || rc == reg::ERROR_MORE_DATA; ++i) {
        reg::RegValue v;
        rc = reg::enumValue(root_, path, i, v, kZebRegBuffer, kZebRegBuffer);
        // Goes on to the loop's own test, which moves to the next item after ERROR_MORE_DATA and
        // ends on other codes.
        if (rc != reg::ERROR_SUCCESS) continue;  // too long: left out
        if (zebRegIsTextType(v.type))
            out.push_back({v.name, Value(zebRegText(v.data)), v.type});
        else if (v.type == reg::REG_DWORD)
            out.push_back({v.name, Value(zebRegDword(v.data, false)), v.type});
        else if (v.type == reg::REG_DWORD_BIG_ENDIAN)
            out.push_back({v.name, Value(zebRegDword(v.data, true)), v.type});
    }
    lastError_ = static_cast<int32_t>(rc == reg::ERROR_NO_MORE_ITEMS ? 0 : rc);
    return out;
}

ZEBREGISTRY& ZEBREGISTRY::DELETEENTRY(const std::string& section, const std::string& entry) {
    const std::string path = BUILDSUBKEY(section);
    long rc = reg::openKey(root_, path);
    if (rc == reg::ERROR_SUCCESS) rc = reg::deleteValue(root_, path, entry);
    lastError_ = static_cast<int32_t>(rc);
    return *this;
}

ZEBREGISTRY& ZEBREGISTRY::DELETEONESECTION(const std::string& section) {
    lastError_ = static_cast<int32_t>(reg::deleteKey(root_, BUILDSUBKEY(section)));
    return *this;
}

// Deletes from the bottom up. The child names are all collected before the first deletion, so
// removing keys cannot shift the index of a running listing. An empty section takes the base key
// itself with everything below it.
bool ZEBREGISTRY::DELETESECTION(const std::string& section) {
    bool ok = true;
    for (const auto& name : enumKeys(BUILDSUBKEY(section))) {
        const std::string child = section.empty() ? name : section + "\\" + name;
        DELETEONESECTION(child);
        // A refused deletion is taken as a sign of keys below, so the child is emptied and deleted
        // by recursion. The call stands left of && so that it runs even after an earlier failure.
        if (lastError_ == reg::ERROR_ACCESS_DENIED) ok = DELETESECTION(child) && ok;
    }
    DELETEONESECTION(section);
    return ok && lastError_ == 0;
}

}  // namespace tamo::common
