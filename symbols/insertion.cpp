// What a library symbol hands the CAD side for its insertion: the tag data of
// its type, the 17 insertion entries, the 3D body and the attribute block.
#include <algorithm>

#include "app/values/exchangefile.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxsymvis.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

OXSL* libraryOr(OXSL* given) { return given ? given : documentLibrary(); }

// The type item's attribute values loaded into the library's attribute list.
void loadTypeAttributes(OXSL& lib, const OYOB& type) {
    if (!lib._XOUDAS) return;
    objects::OXIOBJECT scratch;
    scratch.READFROMOBJECTDATA(type._XUDATA.isText() ? type._XUDATA.text() : std::string());
    lib._XOUDAS->READFROMOBJECT(scratch, true);
}

OYOBPTR typeItem(OXSL& lib, const std::string& typeOz) {
    return lib._XOTYPES && !typeOz.empty() ? lib._XOTYPES->SEEKOB(typeOz) : nullptr;
}

}  // namespace

bool OXSLSYM::SETTYPEATTTRIBS(OXSL* library, OYOBPTR type) {
    OXSL* lib = libraryOr(library);
    if (!lib) return true;
    OXSLSYMGROUPPTR group = lib->GETSYMGROUPFROMSYMOZ(_XCOZ);
    if (!group || !group->ATTDEFINED("001")) return true;
    OXSLSYMLIBPTR record = lib->GETSYMLIBFROMSYMOZ(_XCOZ);
    if (record) record->READFROMOB();
    if (!type) type = typeItem(*lib, _XCTYPEOZ);
    if (type && type->HASVISRULE()) _XCVIS = type->GETVISRULE();
    // A tag tree without tag "001" leaves nothing to build the tag data from.
    OYOBPTR tag = record ? record->SEEKATT("001") : nullptr;
    if (!tag) return true;
    if (tag->_XCMACRO.empty()) tag->_XCMACRO = app::OXCDLOGIC2STR(false);
    _XC5001 = type ? type->_XCSHORTCUT : std::string();
    _XC5002 = tag->_XCSHORTCUT;
    _XC5003 = tag->_XCMACRO;
    if (tagLayerOf(*tag)) _XC5003 += lib->GETLAYER(*tag, group->_XALAYERS);
    return true;
}

std::vector<std::string> OXSLSYM::SAVE2RESULTS(QWidget* owner, const std::string& layer, const std::string& colour,
                                               std::vector<std::string>* given, double height, bool givenSize,
                                               bool calledByCad, double length, double width, OXSL* library) {
    std::vector<std::string> own;
    std::vector<std::string>& list = given ? *given : own;
    OXSL* lib = libraryOr(library);
    list.push_back(CDWGNAME());
    list.push_back(std::to_string(_XSIINSMODE));
    list.push_back(layer);
    list.push_back(colour);
    switch (_XSIINSMODE) {
    case KINSMODES:
    case KINSMODESA:
        list.push_back(sizeText(_XFSX));
        list.push_back(sizeText(_XFSY));
        break;
    case KINSMODEL:
        list.push_back(sizeText(_XFLX));
        list.push_back(sizeText(_XFLY));
        break;
    case KINSMODEV:
        if (!givenSize) {
            auto size = symbolDialogLinks().pickSize(owner, calledByCad, *this);
            if (!size) return {};
            length = size->first;
            width = size->second;
        }
        list.push_back(sizeText(length * _XFVX));
        list.push_back(sizeText(width * _XFVY));
        break;
    default: break;
    }
    list.push_back(_XCOZ);
    list.push_back(sizeText(height));
    list.push_back(_XCTYPEOZ);
    list.push_back(_XC5001);
    list.push_back(_XC5002);
    list.push_back(_XC5003);
    // A symbol whose group has gone keeps its place in the list with an empty text.
    OYOBPTR group = lib && lib->_XOOBS ? lib->_XOOBS->SEEKOB(_XCGROUPOZ) : nullptr;
    list.push_back(group ? group->_XCDESCR : std::string());
    list.push_back(_XCDESCR);

    std::string photometric = "NONE";
    if (OYOBPTR type = lib ? typeItem(*lib, _XCTYPEOZ) : nullptr) {
        loadTypeAttributes(*lib, *type);
        const std::string value = lib->_XOUDAS ? lib->_XOUDAS->GETATTRIBVALUEBYNAME(lib->_XOUDAS->_XCLIGHTING_UDAIES)
                                               : std::string();
        if (!common::trimSpaces(value).empty()) photometric = value;
    }
    const std::string family = common::trimSpaces(_XCBKFAMILY);
    list.push_back(family.empty() ? "NONE;NONE;" + photometric
                                  : family + ";" + common::trimSpaces(_XCBKPART) + ";" + photometric);
    list.push_back(_XC2DELEVATION);
    list.push_back(std::to_string(_XITAGSTYLE));
    return list;
}

bool OXSLSYM::SAVEVIS2RESULTS(std::vector<std::string>& list, const std::optional<std::string>& bodyText, OXSL*) const {
    OXSYMVIS body(true, false);
    body.READFROMDATASTRING(bodyText ? *bodyText : _XCVIS);
    return body.APPENDIPCDATA(list);
}

std::vector<std::string>& OXSLSYM::SAVEUDAS2RESULTS(std::vector<std::string>& list,
                                                    const std::vector<std::pair<std::string, std::string>>& overrides,
                                                    OXSL* library) {
    OXSL* lib = libraryOr(library);
    OYOBPTR type = lib ? typeItem(*lib, _XCTYPEOZ) : nullptr;
    if (type) {
        list.push_back(type->_XCDESCR);
        loadTypeAttributes(*lib, *type);
    } else {
        list.push_back({});
    }
    list.push_back(lib && lib->_XOIFC ? lib->_XOIFC->GETDGCATALOGTYPEBYINDEX(_XIIFCCLASS)
                                      : OXIFCCLASSES().GETDGCATALOGTYPEBYINDEX(_XIIFCCLASS));
    if (!lib || !lib->_XOUDASETS || lib->_XOUDASETS->IHOWMANY() == 0) return list;
    list.push_back("UDAs");
    for (const auto& set : lib->_XOUDASETS->_XASETS) {
        if (!set || !set->_XOUDAS) continue;
        const std::string definition = common::trimSpaces(set->_XCDGPATH);
        for (const auto& uda : set->_XOUDAS->_XAATTRIBS) {
            if (!uda) continue;
            const std::string name = OXSLSYMS::FORMATDGNAME(uda->_XCNAME);
            // Supplemental IDs are matched exactly: ID 1 is not a listed 12.
            const auto& extra = set->_XAUDASSUPPLEMENTAL;
            const bool supplemental = std::any_of(extra.begin(), extra.end(), [&](const std::string& id) {
                return common::trimSpaces(id) == common::trimSpaces(uda->_XCID);
            });
            // An empty definition path still gives one path entry per attribute.
            const std::string path = supplemental && !definition.empty()
                                         ? common::trimSpaces(set->_XCDGPATHSUPPLEMENTAL)
                                         : definition;
            list.push_back(path + "/@" + name);
            auto over = std::find_if(overrides.begin(), overrides.end(),
                                     [&](const auto& pair) { return pair.first == name; });
            if (over != overrides.end())
                list.push_back(common::trimSpaces(over->second));
            else
                list.push_back(type ? common::trimSpaces(uda->_XCVALUE) : std::string());
        }
    }
    return list;
}

bool OXSLSYMS::ADDDGDATA(const objects::OXIOBJECT& object, std::vector<std::string>& list, OXSL& library) {
    OXSLSYMPTR symbol = GETSYM(object.GETPROPVALUE(objects::OXI::KPROPSYMOZ));
    const std::vector<std::pair<std::string, std::string>> circuit = {
        {FORMATDGNAME(_XCCIRCUITATTNAME), object.GETPROPVALUE(objects::OXI::KPROPCMLINE1)}};
    if (symbol) {
        symbol->_XCTYPEOZ = object.GETPROPVALUE(objects::OXI::KPROPTYPE);
        symbol->SETTYPEATTTRIBS(&library);
        symbol->SAVE2RESULTS(nullptr, {}, {}, &list, 0, true, false, 1, 1, &library);
        symbol->SAVEVIS2RESULTS(list);
        symbol->SAVEUDAS2RESULTS(list, circuit, &library);
        return true;
    }
    list.insert(list.end(), 22, std::string());
    OXSLSYM empty(std::string_view{}, OOZMASK());
    empty.SAVEUDAS2RESULTS(list, {}, &library);
    return true;
}

}  // namespace tamo::symbols
