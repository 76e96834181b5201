#pragma once
// The RELUX text file (".ASC"): lines of record kinds ("Geo;", "licht;" ...)
// followed, after "EOF", by luminaire definition blocks. An export patches the
// geometry and placement records of the file in place (an existing file is a
// template; every other line stays); an import turns the placement records
// into luminaire records and learns the definition blocks it meets.
//
//   RELUX file; file.INIT(path); file._XLEXTERNAL = outdoor;
//   file.SETGEOM(corners, height); file.SETLUMS(objects, settings, x0, y0); file.WRITEFILE();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lighting/dlxmatchsym.h"
#include "lighting/oxlumdata.h"

namespace tamo::objects {
class OXIDATAIPC;
class OXIOBJECTSETTINGS;
}  // namespace tamo::objects

namespace tamo::lighting {

class RELUX {
public:
    // Longer lines are cut on reading; the rest is dropped.
    static constexpr int KRECLENGTH = 600;

    // masterDir empty: the master-data folder (luminaire data table, "OXRELUX.INI").
    void INIT(const std::string& file, const std::string& masterDir = {});
    void READFILE();
    std::vector<int> GETDATA(const std::string& key) const;  // 1-based line numbers
    void PATCHDATA(const std::string& key, const std::vector<std::string>& lines);
    [[nodiscard]] bool WRITEFILE() const;
    void WRITEEOF() {}
    static std::string GETKEYVAL(const std::string& line, const std::string& key);
    void REMOVEWORKPLANE();
    void SETGEOM(const std::vector<std::string>& corners, const std::string& height);
    void SETGEOMINTERNAL(const std::vector<std::string>& corners, const std::string& height);
    void SETGEOMEXTERNAL(const std::vector<std::string>& corners, const std::string& height);
    // Without drawing settings the coordinates are taken as metres above level 0.
    void SETLUMS(const objects::OXIDATAIPC& objects, const objects::OXIOBJECTSETTINGS* settings, double refX,
                 double refY);
    void INSERTLUMS(const std::vector<std::string>& types);
    // FALSE without placements or when the definitions learned could not be stored.
    bool GETLUM(double refX, double refY);
    bool STORELUM(const std::string& type, int firstLine, const std::string& shortText);
    static std::string FIXLONGDESCR(const std::string& text);

    std::int16_t _XSIRC = 0;
    std::string _XCFILE;
    std::vector<std::string> _XADATA;  // 0-based here; the operations speak of 1-based line numbers
    std::vector<DIALUXSYMPTR> _XALUM;
    std::unique_ptr<OXLUMDATA> _XOLUMDATA;
    bool _XLEXTERNAL = false;

private:
    void setGeometry(const std::string& room, const std::vector<std::string>& corners, const std::string& height);
    std::string iniValue(const std::string& section, const std::string& key, const std::string& def) const;

    std::string masterDir_;
};

}  // namespace tamo::lighting
