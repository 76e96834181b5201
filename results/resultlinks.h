#pragma once
// The building-bus product data as the property dialogs reach it: the
// product tree over "OXETS2.DBF". This is the plain form the result
// manager's outputs build on; it opens the tree and nothing more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tamo::classification {
class OYOBS;
}
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::results {

class OXEIBSPECS {
public:
    // Opens "OXETS2.DBF" of the building-bus data folder as the item tree of
    // ordering system 3 of "OXI.INI"; _XSIRC -1 when it cannot be loaded.
    OXEIBSPECS();
    ~OXEIBSPECS();

    std::int16_t _XSIRC = 0;
    // Levels: manufacturer, product, description, application.
    std::shared_ptr<classification::OYOBS> _XOEIBOBS;
};

// The cable text of the output lists: the trimmed type of the first 50
// characters, a blank and the trimmed dimension after them. The output lists
// may install their own; the built-in does just this.
using CableStringFormatter = std::function<std::string(const std::string&)>;
std::string FORMATKABELSTRING(const std::string& text);
// nullptr restores the built-in.
void setCableStringFormatter(CableStringFormatter formatter);

// The product code of an object: its product data from the sixth
// character on; in print form only the part before the last "_", or without
// one before the last "-". The customer adaptations may install their own.
using ProductCodeReader = std::function<std::string(const objects::OXIOBJECT&, bool print)>;
std::string QYGETPCODEFROMOBJECT(const objects::OXIOBJECT& object, bool print);
// nullptr restores the built-in.
void setProductCodeReader(ProductCodeReader reader);

}  // namespace tamo::results
