/*
 * Wraps pugixml behind opaque node pointers, so a caller needs none of its headers. Each Element
 * operation turns the stored pointer back into a pugi node, works on the tree that the Document
 * owns, and hands out further Elements the same way. An Element thus holds no data of its own: it
 * must not be used once its node is removed or its Document is reset, loaded again or destroyed.
 * Files are read and written as whole byte strings; parsing and serialising happen in memory.
 */
#include "platform/xml/xml.h"

#include <pugixml.hpp>

#include <sstream>

#include "platform/fs/fs.h"

namespace tamo::xml {

namespace {

pugi::xml_node node(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }
// pugixml takes null-terminated strings, which a string_view does not promise. The temporary lives
// until the end of the calling expression.
std::string str(std::string_view s) { return std::string(s); }

}  // namespace

std::string Element::name() const { return valid() ? node(node_).name() : std::string(); }

std::string Element::text() const {
    if (!valid()) return {};
    std::string out;
    for (pugi::xml_node c : node(node_).children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

bool Element::hasAttribute(std::string_view name) const { return valid() && node(node_).attribute(str(name).c_str()); }

std::string Element::attribute(std::string_view name) const {
    return valid() ? node(node_).attribute(str(name).c_str()).value() : std::string();
}

Element Element::append(std::string_view name) const {
    if (!valid()) return {};
    pugi::xml_node c = node(node_).append_child(str(name).c_str());
    return c ? Element(c.internal_object()) : Element();
}

bool Element::remove(const Element& child) const {
    // pugixml refuses a node whose parent is not this one, so a grandchild or a foreign element
    // gives false.
    return valid() && child.valid() && node(node_).remove_child(node(child.node_));
}

bool Element::setText(std::string_view text) const { return valid() && node(node_).text().set(str(text).c_str()); }

bool Element::setAttribute(std::string_view name, std::string_view value) const {
    if (!valid()) return false;
    const std::string n = str(name);
    pugi::xml_attribute a = node(node_).attribute(n.c_str());
    if (!a) a = node(node_).append_attribute(n.c_str());
    return a && a.set_value(str(value).c_str());
}

std::vector<Element> Element::select(std::string_view xpath) const {
    std::vector<Element> out;
    if (!valid()) return out;
    try {
        const pugi::xpath_query q(str(xpath).c_str());
        if (!q) return out;
        pugi::xpath_node_set set = q.evaluate_node_set(node(node_));
        // Reverse axes and unions can yield another order; sorting restores document order.
        set.sort();
        for (const pugi::xpath_node& n : set)
            if (n.node() && n.node().type() == pugi::node_element) out.push_back(Element(n.node().internal_object()));
    } catch (const std::exception&) {
        // A failed allocation in push_back ends here too, so the elements already gathered have to
        // go.
        out.clear();  // an invalid expression or one that gives no node set
    }
    return out;
}

Element Element::selectFirst(std::string_view xpath) const {
    std::vector<Element> all = select(xpath);
    return all.empty() ? Element() : all.front();
}

Document::Document() : doc_(std::make_unique<pugi::xml_document>()) {}
Document::~Document() = default;

bool Document::load(const std::filesystem::path& file) {
    // Done before the read, because a file that cannot be read never gets to loadText.
    doc_->reset();
    const std::optional<std::string> bytes = fs::readFile(fs::resolvePath(file));
    return bytes && loadText(*bytes);
}

bool Document::loadText(std::string_view text) {
    doc_->reset();
    const pugi::xml_parse_result r = doc_->load_buffer(text.data(), text.size());
    // pugixml keeps what it parsed before the error; this drops that partial tree.
    if (!r) doc_->reset();
    return bool(r);
}

Element Document::root() const {
    pugi::xml_node r = doc_->document_element();
    return r ? Element(r.internal_object()) : Element();
}

Element Document::createRoot(std::string_view name) {
    doc_->reset();
    pugi::xml_node r = doc_->append_child(str(name).c_str());
    return r ? Element(r.internal_object()) : Element();
}

std::string Document::text() const {
    std::ostringstream out;
    doc_->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool Document::save(const std::filesystem::path& file) const {
    return fs::writeFileAtomic(fs::resolvePath(file), text(), false);
}

}  // namespace tamo::xml
