#pragma once
// The walk every calculation exchange of the cable manager makes over a
// cabling system: a line's cables from all drawings, each connected in its
// own drawing, in chain order; the names and loads of the end objects; and
// the drawing state put back whatever way the exchange ends.
#include <memory>
#include <string>
#include <vector>

#include "cables/oxcm.h"

namespace tamo::drawings {
class OXDWG;
}
namespace tamo::objects {
class SymbolLibrary;
}
namespace tamo::classification {
class OYOB;
}

namespace tamo::cables {

class OXCMCABLE;
struct OXCMSYMBOL;

// How the walk reaches the drawings. The built-in goes through the document
// manager; a run without CAD files gives its own.
class CMEXCHANGEDRAWINGS {
public:
    virtual ~CMEXCHANGEDRAWINGS();
    // The drawing the document manager has open ("" for none).
    virtual std::string openDrawing();
    // Opens the drawing and makes it the engine's current one with its
    // settings object; FALSE when it cannot be opened.
    virtual bool enter(OXCM& engine, const std::shared_ptr<drawings::OXDWG>& dwg);
    virtual void connect(OXCMCABLE& cable);
    virtual void closeDocs();
    // Opens the drawing remembered before the walk again and gives the
    // engine its settings object.
    virtual void reopen(OXCM& engine, const std::string& drawing);
    virtual objects::SymbolLibrary* library();
};

// The scope of one exchange: remembers the open drawing and the engine's
// current drawing and settings; on leaving, success, failure or exception,
// closes the documents, opens the remembered drawing again and restores the
// engine. When no drawing was open before, none is open afterwards.
class CMEXCHANGEWALK {
public:
    CMEXCHANGEWALK(OXCM& engine, CMEXCHANGEDRAWINGS& drawings);
    ~CMEXCHANGEWALK();
    CMEXCHANGEWALK(const CMEXCHANGEWALK&) = delete;
    CMEXCHANGEWALK& operator=(const CMEXCHANGEWALK&) = delete;

    // The line's cables of all drawings, in chain order; with `connect` each
    // connected in its drawing first. Empty when the line has no cables;
    // `noChain` tells a line whose cables form no chain.
    std::vector<OXCMCABLEPTR> lineCables(const classification::OYOB& line, bool& noChain, bool connect = true);

    // The name of a cable's end object: the logical drawing name and the end
    // handle, trailing blanks cut, every blank made "_".
    static std::string objectName(const OXCMCABLE& cable, bool fromEnd);
    // The end object's load in watts: its own connected load (property 200),
    // else the macro of its type item, else its library symbol's connected
    // value; 0 for the last step when the library has no such symbol.
    double load(const OXCMSYMBOL& end);
    // The consumer class of the end object's library symbol; 0 without one.
    static int consumerClass(const OXCMSYMBOL& end);

    OXCM& engine() { return engine_; }
    // The symbol library the walk reads loads from (nullptr for none).
    objects::SymbolLibrary* library() const { return library_; }

private:
    OXCM& engine_;
    // Each library symbol the walk's cable ends name is built once.
    OXCM::ENDSYMBOLRUN endSymbols_{engine_};
    CMEXCHANGEDRAWINGS& drawings_;
    std::string openBefore_;
    std::shared_ptr<drawings::OXDWG> dwgBefore_;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settingsBefore_;
    objects::SymbolLibrary* library_ = nullptr;
};

}  // namespace tamo::cables
