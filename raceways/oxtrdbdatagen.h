#pragma once
// The device database generator: fills the raceway device table of an
// engine of its own with records built from a data-source table of square
// parts, a semicolon-separated import file (one part a line) and text files
// holding the info-line definition of one cell each. A master-data tool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

class OXTRDBDATAGEN {
public:
    OXTRDBDATAGEN();
    // An engine on these folders (the generated table is the engine's).
    explicit OXTRDBDATAGEN(RwEngineFolders folders);
    ~OXTRDBDATAGEN();
    OXTRDBDATAGEN(const OXTRDBDATAGEN&) = delete;
    OXTRDBDATAGEN& operator=(const OXTRDBDATAGEN&) = delete;

    std::int16_t _XSIRC = 0;
    std::unique_ptr<OXTRDBGEN> _XOSERVER;
    // The table OPENSOURCEDB reads; empty: the default one in the exchange folder.
    std::string _XCDATASOURCE;
    std::unique_ptr<app::OXDBSERVER> _XODATASOURCE;

    OXTRDBGEN& OSERVER() const { return *_XOSERVER; }
    void DESTROY();
    bool OPENSOURCEDB();
    bool APPENDDATA();
    bool IMPORTFROMCSV(const std::string& path);
    static std::vector<std::string> GETPROPS(const std::string& line);
    bool ADDSTRAIGHTRECORD(const std::vector<std::string>& fields);
    bool ADDBENDRECORD(const std::vector<std::string>& fields);
    bool ADDHINGERECORD(const std::vector<std::string>& fields);
    bool ADDTEERECORD(const std::vector<std::string>& fields);
    bool ADDTEEVERTICALRECORD(const std::vector<std::string>& fields);
    bool ADDCROSSOVERRECORD(const std::vector<std::string>& fields);
    bool ADDREDUCERRECORD(const std::vector<std::string>& fields);
    bool ADDVBENDRECORD(const std::vector<std::string>& fields);
    bool IMPORTLINEDEF(const std::string& path);
    bool UPDATE();
    static std::string FORMATFLOATSTRING(const std::string& text);
    static std::string INTFORMAT(const std::string& text);
    static std::string BUILDDESCR(const std::string& description, const std::string& width, const std::string& height);
    static std::string BUILDOZ(int value);

    // Numbers (1-based) of the import lines skipped as too short by the last
    // IMPORTFROMCSV.
    std::vector<int> _XASKIPPEDLINES;
    // Numbers of the lines whose record was refused (a key or text too long
    // for its field); 0 for a builder called outside an import.
    std::vector<int> _XAREFUSEDLINES;

private:
    int currentLine_ = 0;
    void INIT(RwEngineFolders folders);
};

}  // namespace tamo::raceways
