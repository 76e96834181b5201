/*
 * Reads the objects the CAD side hands over, keeps them as a list and writes them back or into the
 * drawing's database. GETDATA converts the exchange file to UTF-8 and lets PARSE build the
 * objects; PUTDATA goes the other way through IPCBLOCK. The outcome of the last read stays in
 * _readState, and SAVE2DB refuses to work after an incomplete one. What concerns the current
 * drawing runs through the document link, a process-wide pointer that has to be set before objects
 * can be stored.
 */
#include "objects/oxidataipc.h"

#include <cctype>

#include "objects/oxirectypes.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::objects {

namespace {
// In use until a link is set. Its saveObject and clearDrawing answer false, so SAVE2DB reports a
// failure for objects that were not stored.
IDocumentLink g_noLink;

// A line the CAD side meant as a block header or end but did not write
// exactly: blanks around it or another letter case.
bool nearlyMarker(std::string_view line, std::string_view marker) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.size() != marker.size()) return false;
    // Only the line is raised to upper case, so the marker must be passed in capitals.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != marker[i]) return false;
    return true;
}
IDocumentLink* g_link = &g_noLink;
}  // namespace

IDocumentLink& documentLink() { return *g_link; }
// The link is not owned: it must live until another one, or nullptr, is set.
void setDocumentLink(IDocumentLink* link) { g_link = link ? link : &g_noLink; }

std::filesystem::path OXIDATAIPC::exchangeFile(const char* name) {
    return fs::resolvePath(fs::join(fs::exchangeFolder(), name));
}

IpcReadState OXIDATAIPC::PARSE(std::string_view text, std::vector<OXIOBJECTPTR>& into) {
    // Lines end in CR LF; a lone LF is taken as a line end too.
    const std::vector<std::string> lines = detail::splitRecordLines(text);
    OXIOBJECTPTR current;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "[OBJECT]") {
            // A block must end before the next begins: dropping it would let a
            // save with the clear flag deactivate its object.
            if (current) return IpcReadState::CutOff;
            current = std::make_shared<OXIOBJECT>();
            if (i + 1 < lines.size()) {
                // The line after the header is taken as the type property; its value sets up the
                // object before any property is added.
                auto typeProp = std::make_shared<OXIPROP>(OXIPROP::FROMLINE(lines[++i]));
                current->SETUPOBJECT(typeProp->_XCVALUE);
                current->ADDPROP(typeProp);
            }
        } else if (line == "[END]") {
            if (current) into.push_back(current);
            current.reset();
        } else if (nearlyMarker(line, "[OBJECT]") || nearlyMarker(line, "[END]")) {
            // Passing over it would drop the object while the read looks whole.
            return IpcReadState::BadHeader;
        } else if (current) {
            // Lines outside a block (before the first or between blocks) are ignored.
            current->ADDPROP(std::make_shared<OXIPROP>(OXIPROP::FROMLINE(line)));
        }
    }
    return current ? IpcReadState::CutOff : IpcReadState::Ok;
}

bool OXIDATAIPC::GETDATA(bool keepRouting, bool job) {
    if (!keepRouting) documentLink().dropRoutingModel();
    const auto file = exchangeFile(job ? FILE_JOB : FILE_DB);
    // Missing and Unreadable leave this text empty; a caller tells them apart by the state.
    _readError.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        _readState = IpcReadState::Missing;
        return false;
    }
    const auto bytes = fs::readFile(file);
    if (!bytes) {
        _readState = IpcReadState::Unreadable;
        return false;
    }
    // PARSE appends, so a second GETDATA on the same list adds to the objects already held.
    _readState = PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), _XAOBJECTS);
    if (_readState == IpcReadState::CutOff)
        _readError = job ? "Die Objektdatei OXIJOB.IPC ist fehlerhaft: einem Objekt fehlt das Ende ([END])."
                         : "Die Objektdatei OXIDB.IPC ist fehlerhaft: einem Objekt fehlt das Ende ([END]).";
    else if (_readState == IpcReadState::BadHeader)
        _readError =
            job ? "Die Objektdatei OXIJOB.IPC ist fehlerhaft: ein Objekt beginnt oder endet nicht genau mit [OBJECT] und [END]."
                : "Die Objektdatei OXIDB.IPC ist fehlerhaft: ein Objekt beginnt oder endet nicht genau mit [OBJECT] und [END].";
    return _readState == IpcReadState::Ok;
}

bool OXIDATAIPC::PUTDATA(bool asIs, const std::vector<std::string>& userTags) {
    std::string text;
    if (!asIs) documentLink().beginRefresh();
    for (const auto& object : _XAOBJECTS) {
        if (!asIs) documentLink().refreshForCad(*object, userTags);
        text += object->IPCBLOCK();
    }
    // An empty list still writes the file, with no content, which reads as a drawing without
    // objects.
    return fs::writeFileAtomic(exchangeFile(FILE_CAD), cp::fromUtf8(text, cp::CodePage::CP1252));
}

bool OXIDATAIPC::SAVE2DB(bool clear) {
    // A list that never read a file starts as Ok, so one filled with ADDOBJECT can be stored.
    if (_readState != IpcReadState::Ok) return false;
    if (clear && !documentLink().clearDrawing()) return false;
    bool ok = true;
    for (const auto& object : _XAOBJECTS) {
        // Kinds the drawing database keeps no record of (hanger references)
        // have nothing to store: they do not make the save fail.
        if (rectype::ofObject(*object).empty()) continue;
        // The call stands before ok, so that after one failure the remaining objects are still
        // tried.
        ok = documentLink().saveObject(*object) && ok;
    }
    return ok;
}

bool OXIDATAIPC::GETDATAANDSAVE(bool keepRouting) {
    // A separate list leaves this one's objects untouched; the state of a failed read is copied
    // back.
    OXIDATAIPC list;
    if (!list.GETDATA(keepRouting)) {
        _readState = list._readState;
        return false;
    }
    return list.SAVE2DB(false);
}

OXIDATAIPC& OXIDATAIPC::ADDOBJECT(OXIOBJECTPTR object) {
    if (object) _XAOBJECTS.push_back(std::move(object));
    return *this;
}

OXIOBJECTPTR OXIDATAIPC::GETOBJECTBYINDEX(int pos) const {
    // Positions count from 1, so position 1 is _XAOBJECTS[0].
    if (pos < 1 || pos > IHOWMANY()) return nullptr;
    return _XAOBJECTS[pos - 1];
}

bool OXIDATAIPC::DELETEOBJECT(int pos) {
    if (pos < 1 || pos > IHOWMANY()) return false;
    // Later objects move down by one position; a loop that deletes has to run from the last
    // position to the first.
    _XAOBJECTS.erase(_XAOBJECTS.begin() + (pos - 1));
    return true;
}

int OXIDATAIPC::SEEKOBJECT(const OXIOBJECT& object) const {
    const std::string handle = object.GETPROPVALUE(KPROPCADHANDLE);
    // If two objects have the same handle the first wins; 0 can mean not found because positions
    // start at 1.
    for (int i = 0; i < IHOWMANY(); ++i)
        if (_XAOBJECTS[i]->GETPROPVALUE(KPROPCADHANDLE) == handle) return i + 1;
    return 0;
}

OXIOBJECTPTR OXIDATAIPC::GETOBJECTBYPROP(const PropKey& id, std::string_view value) const {
    for (const auto& object : _XAOBJECTS)
        if (object->GETPROPVALUE(id) == value) return object;
    return nullptr;
}

std::string OXIDATAIPC::GETDEFAULT(const PropKey& id) const {
    for (const auto& object : _XAOBJECTS) {
        std::string value = object->GETPROPVALUE(id);
        if (!detail::isBlank(value)) return value;
    }
    return {};
}

bool OXIDATAIPC::SETPROPVALUE(const PropKey& id, std::string_view value, std::string_view type) {
    for (const auto& object : _XAOBJECTS)
        if (type.empty() || object->_XCTYPE == type) object->SETPROPVALUE(id, value);
    // True even when no object has the given type.
    return true;
}

bool OXIDATAIPC::DELPROPS(const std::vector<PropKey>& ids) {
    for (const auto& object : _XAOBJECTS)
        for (const auto& id : ids) object->DELPROP(id);
    return true;
}

}  // namespace tamo::objects
