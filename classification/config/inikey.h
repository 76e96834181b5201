#pragma once
// One key of the INI editor: its name in the settings file, its value and its
// description read from the metadata file, with the input check against that
// description.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::gui {
class Edit;
}

namespace tamo::classification {

class OXCFGMANINIFILE;
class OXINIHOST;

class OXINIKEY {
public:
    // Key patterns of a key group: prefix, item number, key name / prefix, key name, item number.
    static constexpr int KKEYPATTERNPREFIXCOUNTERKEY = 1;
    static constexpr int KKEYPATTERNPREFIXKEYCOUNTER = 2;

    OXINIKEY() = default;
    OXINIKEY(std::string_view keyName, std::string_view section) { INIT(keyName, section); }
    void INIT(std::string_view keyName, std::string_view section);

    // The key's name in the settings file.
    std::string CNAME() const;

    // Reads the key description from the metadata section; the file is kept.
    void GETMETADATA(std::string_view metadataSection, std::shared_ptr<OXCFGMANINIFILE> metadata);

    // Item `index` of a key group: its number, the group's key prefix and pattern.
    void SETKEYGROUPDATA(std::string_view groupKeyPrefix, int groupKeyPattern, int index);
    // The description from the editor's metadata file; a key present in the
    // settings file (or supplied from its default) gets an ID and its value.
    void GETDATA(OXINIHOST& editor, std::string_view metadataSection);
    // A copy of the source's description and value under a new ID.
    bool CLONE(const OXINIKEY& source, OXINIHOST& editor);

    // Checks an input against the description. Without a value the control's
    // trimmed text is checked, and nothing at all while the control is hidden.
    bool CHECKINPUT(const std::optional<std::string>& value, const gui::Edit* control);
    bool CHECKINPUT(const std::optional<std::string>& value, std::string_view controlText, bool controlVisible);

    bool ISREADONLY() const { return lReadOnly_; }
    // The description as seven labelled lines.
    std::string GETMETADATASTRING() const;

    void SETID(int id) { iId_ = id; }
    void SETVALUE(std::string_view value) { cValue_ = value; }
    void SETSECTION(std::string_view section) { cSection_ = section; }
    void SETGROUPINDEX(int index) { iGroupIndex_ = index; }
    void SETPREFIX(std::string_view prefix);
    void SETKEYPATTERN(int pattern) { _XIKEYPATTERN = pattern; }
    void SETNAMEASPREFIX(bool on) { _XLNAMEASPREFIX = on; }

    const std::string& CDESCR() const { return cDescr_; }
    const std::string& CKEYNAME() const { return cKeyName_; }
    const std::string& CPREFIX() const { return cPrefix_; }
    const std::string& CSECTION() const { return cSection_; }
    const std::string& CTYPE() const { return cType_; }
    const std::string& CVALUE() const { return cValue_; }
    const std::string& CDEFAULT() const { return cDefault_; }
    int IDECIMALS() const { return iDecimals_; }
    int IGROUPINDEX() const { return iGroupIndex_; }
    int IID() const { return iId_; }
    int ILENGTH() const { return iLength_; }
    double FMAX() const { return fMax_; }
    double FMIN() const { return fMin_; }
    bool LALLOWEMPTY() const { return lAllowEmpty_; }
    bool LREADONLY() const { return lReadOnly_; }
    bool LVISIBLE() const { return lVisible_; }
    const std::shared_ptr<OXCFGMANINIFILE>& OMETADATA() const { return oMetadata_; }

    std::int16_t _XSIRC = 0;
    std::vector<std::string> _XAERRORS;
    bool _XLNAMEASPREFIX = false;
    int _XIKEYPATTERN = KKEYPATTERNPREFIXCOUNTERKEY;

private:
    bool fail(std::string message);

    std::string cDescr_;
    std::string cKeyName_;
    std::string cPrefix_;
    std::string cSection_;
    std::string cType_;
    std::string cValue_;
    std::string cDefault_;
    int iDecimals_ = 0;
    int iGroupIndex_ = 0;
    int iId_ = 0;
    int iLength_ = 0;
    double fMax_ = 0;
    double fMin_ = 0;
    bool lAllowEmpty_ = false;
    bool lReadOnly_ = false;
    bool lVisible_ = true;
    std::shared_ptr<OXCFGMANINIFILE> oMetadata_;
};

}  // namespace tamo::classification
