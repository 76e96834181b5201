#include "classification/config/inikey.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/text/translator.h"
#include "app/values/inputcheck.h"
#include "classification/config/cfgmaninifile.h"
#include "classification/config/inihost.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

// Numbers in messages and the description text: decimal text without blanks.
std::string inikeyNumber(double number) { return app::OYINIFILE::numberText(number); }

// A label filled with blanks to 14 characters, as the description text shows it.
std::string inikeyLabel(const std::string& label) {
    std::string text = label;
    for (std::size_t n = cp::utf8Length(text); n < 14; ++n) text += ' ';
    return text;
}

}  // namespace

void OXINIKEY::INIT(std::string_view keyName, std::string_view section) {
    cKeyName_ = keyName;
    cSection_ = section;
    _XLNAMEASPREFIX = false;
    _XIKEYPATTERN = KKEYPATTERNPREFIXCOUNTERKEY;
}

std::string OXINIKEY::CNAME() const {
    if (iGroupIndex_ <= 0) return common::trimSpaces(cKeyName_);
    const std::string prefix = common::trimSpaces(cPrefix_);
    const std::string key = common::rtrimSpaces(cKeyName_);
    if (_XLNAMEASPREFIX) return prefix + key;
    const std::string index = std::to_string(iGroupIndex_);
    // Any pattern but the two known ones is taken as the first here; a group
    // with such a pattern gets no items at all (see the editor's loading).
    if (_XIKEYPATTERN == KKEYPATTERNPREFIXKEYCOUNTER) return prefix + key + index;
    return prefix + index + key;
}

void OXINIKEY::SETPREFIX(std::string_view prefix) { cPrefix_ = common::trimSpaces(prefix); }

void OXINIKEY::GETMETADATA(std::string_view metadataSection, std::shared_ptr<OXCFGMANINIFILE> metadata) {
    oMetadata_ = std::move(metadata);
    if (!oMetadata_) return;
    auto& md = *oMetadata_;
    cDescr_ = md.GETSTRINGVALUE(metadataSection, "DESCR");
    lVisible_ = md.GETBOOLVALUE(metadataSection, "VISIBLE", true);
    lReadOnly_ = md.GETBOOLVALUE(metadataSection, "READONLY", false);
    cType_ = md.GETSTRINGVALUE(metadataSection, "TYPE");
    iLength_ = md.GETINTVALUE(metadataSection, "LEN", 0);
    iDecimals_ = md.GETINTVALUE(metadataSection, "DEC", 0);
    fMin_ = md.GETFLOATVALUE(metadataSection, "MIN", 0);
    fMax_ = md.GETFLOATVALUE(metadataSection, "MAX", 0);
    lAllowEmpty_ = md.GETBOOLVALUE(metadataSection, "ALLOWEMPTY", false);
    cDefault_ = md.GETSTRINGVALUE(metadataSection, "DEFAULT");
}

void OXINIKEY::SETKEYGROUPDATA(std::string_view groupKeyPrefix, int groupKeyPattern, int index) {
    iGroupIndex_ = index;
    SETPREFIX(groupKeyPrefix);
    _XIKEYPATTERN = groupKeyPattern;
}

void OXINIKEY::GETDATA(OXINIHOST& editor, std::string_view metadataSection) {
    GETMETADATA(metadataSection, editor.metadataFile());
    if (!editor.KEYEXISTS(*this)) return;
    iId_ = editor.BUILDID();
    if (auto* settings = editor.settingsFile()) cValue_ = settings->GETSTRINGVALUE(cSection_, cKeyName_);
}

bool OXINIKEY::CLONE(const OXINIKEY& source, OXINIHOST& editor) {
    _XLNAMEASPREFIX = source._XLNAMEASPREFIX;
    _XIKEYPATTERN = source._XIKEYPATTERN;
    cDescr_ = source.cDescr_;
    cKeyName_ = source.cKeyName_;
    cPrefix_ = source.cPrefix_;
    cSection_ = source.cSection_;
    cType_ = source.cType_;
    cValue_ = source.cValue_;
    iDecimals_ = source.iDecimals_;
    iGroupIndex_ = source.iGroupIndex_;
    iLength_ = source.iLength_;
    fMax_ = source.fMax_;
    fMin_ = source.fMin_;
    lAllowEmpty_ = source.lAllowEmpty_;
    lReadOnly_ = source.lReadOnly_;
    lVisible_ = source.lVisible_;
    oMetadata_ = source.oMetadata_;
    iId_ = editor.BUILDID();
    return true;
}

bool OXINIKEY::fail(std::string message) {
    _XSIRC = -1;
    _XAERRORS.push_back(std::move(message));
    return false;
}

bool OXINIKEY::CHECKINPUT(const std::optional<std::string>& value, const gui::Edit* control) {
    const std::string text = control ? control->text() : std::string();
    return CHECKINPUT(value, text, control && control->isVisible());
}

bool OXINIKEY::CHECKINPUT(const std::optional<std::string>& value, std::string_view controlText, bool controlVisible) {
    _XSIRC = 0;
    _XAERRORS.clear();
    if (!value && !controlVisible) return true;
    const std::string text = value ? *value : common::trimSpaces(controlText);
    if (common::trimSpaces(text).empty() && !lAllowEmpty_) return fail(app::_T("Leereingabe nicht erlaubt."));
    const std::string type = common::trimSpaces(cType_);
    if (type == "C") {
        if (cp::utf8Length(text) > static_cast<std::size_t>(std::max(iLength_, 0)))
            return fail(app::_T("Zeichenkette zu lang (max.") + " " + std::to_string(iLength_) + ").");
        return true;
    }
    if (type == "N" && iDecimals_ == 0) {
        const int minimum = static_cast<int>(std::trunc(fMin_));
        const int maximum = static_cast<int>(std::trunc(fMax_));
        if (!app::CHECK_INTEGER_INPUT(text, minimum, maximum, lAllowEmpty_))
            return fail(app::_T("Ungültiger ganzzahliger Wert (") + std::to_string(minimum) + " ... " +
                        std::to_string(maximum) + ").");
        return true;
    }
    if (type == "N" && iDecimals_ > 0) {
        if (!app::CHECK_REAL_INPUT(text, fMin_, fMax_, lAllowEmpty_, false))
            return fail(app::_T("Ungültiger numerischer Wert (") + inikeyNumber(fMin_) + " ... " + inikeyNumber(fMax_) +
                        ").");
        return true;
    }
    // Any other type is not checked.
    return true;
}

std::string OXINIKEY::GETMETADATASTRING() const {
    const std::string crlf = "\r\n";
    return inikeyLabel(app::_T("Name", "DATATYPE")) + CNAME() + crlf + inikeyLabel(app::_T("Typ")) +
           common::trimSpaces(cType_) + crlf + inikeyLabel(app::_T("Länge")) + std::to_string(iLength_) + crlf +
           inikeyLabel(app::_T("Dezimal")) + std::to_string(iDecimals_) + crlf + inikeyLabel(app::_T("Min")) +
           inikeyNumber(fMin_) + crlf + inikeyLabel(app::_T("Max")) + inikeyNumber(fMax_) + crlf +
           inikeyLabel(app::_T("Leer")) + (lAllowEmpty_ ? app::_T("ja") : app::_T("nein"));
}

}  // namespace tamo::classification
