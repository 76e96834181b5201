#pragma once
// The XML document object: load, build elements and attributes, select nodes
// by XPath 1.0, save as UTF-8 without declaration or indentation.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace tamo::xml {

class Document;

// An element of a document; a default element is none (every operation on
// it does nothing and reads as empty).
class Element {
public:
    Element() = default;

    bool valid() const { return node_ != nullptr; }
    std::string name() const;
    // The concatenated text of the element's text children.
    std::string text() const;
    bool hasAttribute(std::string_view name) const;
    std::string attribute(std::string_view name) const;

    // A new element as the last child; none when this is none.
    Element append(std::string_view name) const;
    // Removes a child element with its subtree.
    bool remove(const Element& child) const;
    bool setText(std::string_view text) const;
    // Sets or replaces the attribute.
    bool setAttribute(std::string_view name, std::string_view value) const;

    // The nodes an XPath 1.0 expression selects relative to this element, in
    // document order. An invalid expression selects nothing. Only elements
    // are returned.
    std::vector<Element> select(std::string_view xpath) const;
    Element selectFirst(std::string_view xpath) const;

private:
    friend class Document;
    explicit Element(void* node) : node_(node) {}
    void* node_ = nullptr;  // pugi::xml_node_struct
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // False when the file is missing, unreadable or not well-formed; the
    // document is empty then.
    bool load(const std::filesystem::path& file);
    bool loadText(std::string_view text);
    // The document element (none while the document is empty).
    Element root() const;
    // Replaces the document's content by a new document element.
    Element createRoot(std::string_view name);
    // UTF-8, no declaration, no line breaks or indentation.
    std::string text() const;
    // Writes text() to the file, replacing it whole or not at all.
    bool save(const std::filesystem::path& file) const;

private:
    std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace tamo::xml
