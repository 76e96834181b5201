/*
 * Keeps the program's settings in one object and hands them out through short accessors. Inline
 * getters return the private members as they stand at the moment of the call, so a read made
 * before the settings are loaded yields the initial values given at the end of OYSETUP. Paths and
 * names derived from those members come back as new strings instead of references. OXDSETUP holds
 * no link to OYSETUP: it takes the start-up file's path itself and exposes its results as public
 * members.
 */
#pragma once
// The application settings object: installation directories, edition and
// localisation flags, CAD host data and constants, read from the start-up
// file the CAD side writes and from the main settings file. The automation
// class of the CAD link derives from it. Beside it, OXDSETUP holds the
// directories that a managed (document-management) workspace imposes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/windowhandle.h"

namespace tamo::app {

// The DefaultsOwner base lets code read CDATA, CAPPLICATIONNAME, CSOFT2, CILIB, C1P and C3P
// without knowing this class. Changing one of their signatures means changing the base as well.
class OYSETUP : public DefaultsOwner {
public:
    // The numeric constants form separate groups that reuse the same small numbers: 1 is
    // KRUNNINGONACAD, KTAMOCADCOMPACT, KTAMOCAECOMPACT, KTAMOLV and KKALKUMAX alike. Compare a
    // value only with its own group, because the shared int16_t type lets the compiler accept a
    // mix-up.
    static constexpr std::int16_t KRUNNINGONACAD = 1;
    static constexpr std::int16_t KRUNNINGONFCAD = 2;
    static constexpr std::int16_t KAUTOCADR14 = 14;
    static constexpr std::int16_t KAUTOCADR2K = 15;
    static constexpr std::int16_t KTAMOCADCOMPACT = 1;
    static constexpr std::int16_t KTAMOCAD = 2;
    static constexpr std::int16_t KTAMOCADPLUS = 3;
    static constexpr std::int16_t KTAMOCAECOMPACT = 1;
    static constexpr std::int16_t KTAMOCAE = 2;
    static constexpr std::int16_t KTAMOLV = 1;
    static constexpr std::int16_t KDAVUVEZ = 2;
    static constexpr std::int16_t KKALKUMAX = 1;
    // These are plain C strings. Comparing one with a std::string compares the text, but ==
    // between two const char pointers compares addresses.
    static constexpr const char* KTYSOFT = "TYSOFT";
    static constexpr const char* KORXGTE = "ORX-GTE";
    static constexpr const char* KVELSK_ST = "VELSK-ST";
    static constexpr const char* KTELVO = "TELVO";
    static constexpr const char* KPARTNER = "PARTNER";
    static constexpr const char* KZUV = "ZUV";
    static constexpr const char* KRUDURAZ = "RUDURAZ";

    // INIT: main settings file name and, optionally, the network mode
    // (empty: "LOCAL" when the command line holds -LOCAL, else "NET").
    explicit OYSETUP(std::string mainIniName, std::string networkMode = {});
    virtual ~OYSETUP();
    // The settings file and the defaults store are held by unique_ptr, so there can be no second
    // owner. Pass the object by reference.
    OYSETUP(const OYSETUP&) = delete;
    OYSETUP& operator=(const OYSETUP&) = delete;

    // Virtual, so a derived class can add its own steps. A call from inside the OYSETUP
    // constructor would still run this class's version.
    virtual OYSETUP& POSTINIT();
    OYSETUP& SETUP();

    // Stored values.
    const std::string& CBIN() const { return bin_; }
    // The reference stays tied to the member: it shows later changes and ends with the object.
    // Copy the string to keep an earlier value.
    const std::string& CDATA() const override { return data_; }
    const std::string& CVARIVO() const { return projects_; }
    bool CVARIVO(const std::string& projectRoot);
    // Reads the same member as CVARIVO(), so the two getters cannot disagree.
    const std::string& CPROJECTS() const { return projects_; }
    std::int16_t SICADSYSTEM() const { return cadSystem_; }
    void SICADSYSTEM(std::int16_t system) { cadSystem_ = system; }
    const std::string& CLICENSE() const { return license_; }
    void CLICENSE(const std::string& key);
    const std::string& CENV() const { return env_; }
    const std::string& CAPPLICATIONNAME() const override { return applicationName_; }
    void CAPPLICATIONNAME(const std::string& name) { applicationName_ = name; }
    std::int16_t SIAPPLICATIONTYPE() const { return applicationType_; }
    const std::string& CBUILDINFO() const { return buildInfo_; }
    void CBUILDINFO(const std::string& info) { buildInfo_ = info; }
    std::int16_t SIACADVER() const { return acadVer_; }
    bool LLT() const { return lt_; }
    const std::string& CACADCOMMAND() const { return acadCommand_; }
    std::int16_t SISTARTUPDELAY() const { return startupDelay_; }
    bool LDBPATH() const { return dbPath_; }
    void LDBPATH(bool on) { dbPath_ = on; }
    bool LERRHANDLEROFF() const { return errHandlerOff_; }
    bool LDEBUGMSG() const { return debugMsg_; }
    std::int16_t SIDECIMALS() const { return decimals_; }

    // Derived values, computed on each read.
    std::string CINIFILE() const;
    // Returned by value, so a c_str() taken straight from the call dangles once the statement
    // ends. Store the string first.
    std::string CUSERINIFILE() const;
    std::string COLDINIFILE() const;
    std::string CLICENSEPROMPTSUFFIX() const;
    std::string CPROF() const;
    std::string CSOFT2() const override;
    std::string CPROTO() const;
    std::string CIN() const;
    std::string CILIB() const override;
    std::string CDAT() const;
    std::string CZUVSYM() const;
    std::string CBIN25() const;
    std::string CRES() const;
    std::string CTEMP() const;
    std::string CHELPFILE() const;
    std::string CPROJECTNAME() const;
    std::string CCADPATHPREFIX() const;
    std::string C1P() const override;
    std::string C3P() const override;
    std::string CIN_SLD() const;
    std::string CTB() const;
    std::string CMNU() const;
    std::string CLSP() const;
    std::string CDLG() const;
    std::string CMNUNAME() const;
    std::string CMNUEXTENSION() const;
    std::string CARXNAME() const;
    std::string CCADCOMMAND() const;
    std::string CCADEXTENSION() const;
    std::string CSLDEXTENSION() const;
    std::string CCAEFCADCOMMAND() const;
    std::string CFCAD_DLL_KX() const;
    std::string CFCAD_MNU() const;
    // The start-up file's directory section: key + "_DIRECTORY_" + network mode.
    std::string directorySection() const;
    // The start-up file written by the CAD side into the exchange folder.
    static std::string startupFile();

    OYSETUP& SETKXTYPE();
    double ROUND(double number) const;

    bool PFTESTRESET();
    bool PFTESTSTART(std::string_view name, bool sum = false);
    bool PFTESTSTOP(std::string_view name);
    bool PFTESTOUT();
    // The timer report as PFTESTOUT shows it.
    std::string performanceReport() const;

    std::int16_t _XSIRC = 0;
    WindowHandle _XPTRCADWINDOW = 0;
    bool _XLOLEINPROCESS = false;
    WindowHandle _XPTRACTIVEWIN = 0;
    // Declared ahead of the private members, so it is destroyed after them unless the destructor
    // body releases it sooner. Its own clean-up must not rely on data_ or mainIni_ still being
    // there.
    std::unique_ptr<OYDEFAULTS> _XODEFAULTS;
    WindowHandle _XPTRDIALOG = 0;
    bool _XLCADDIALOGOPEN = false;
    // The only one of these public flags that starts as true.
    bool _XLXLVISIBLE = true;
    bool _XLLOCKNTFYCAD = false;
    bool _XLUK = false;
    bool _XLTRANSLATE = false;
    bool _XLUS = false;

protected:
    // Seconds since midnight, for the performance timers.
    virtual double secondsSinceMidnight() const;

private:
    // The name is an owned copy, so the string_view given to the PFTEST calls need not outlive
    // them. The clock restarts at midnight, so two readings give an elapsed time only within one
    // day: 86390 followed by 10 differ by -86380.
    struct Timer {
        std::string name;
        double start = 0;
        double stop = 0;
        bool sum = false;
    };

    std::string bin_;
    std::string data_;
    std::string profile_;
    std::string userPrefs_;
    std::string projects_;
    std::int16_t cadSystem_ = KRUNNINGONACAD;
    std::string mainIniName_;
    // Null until a settings file object is assigned, so check it before use on early paths.
    std::unique_ptr<OYINIFILE> mainIni_;
    // Starts as a real key, so an empty CLICENSE() does not serve as a test for settings not yet
    // loaded.
    std::string license_ = KTYSOFT;
    std::string env_;
    std::string applicationName_ = "MVLT Database Server";
    std::int16_t applicationType_ = KTAMOCADPLUS;
    std::string buildInfo_;
    // 0 matches neither KAUTOCADR14 (14) nor KAUTOCADR2K (15), so it stands apart from both until
    // a version is stored.
    std::int16_t acadVer_ = 0;
    bool lt_ = false;
    std::string acadCommand_;
    std::int16_t startupDelay_ = 0;
    bool dbPath_ = false;
    bool errHandlerOff_ = false;
    bool debugMsg_ = false;
    std::int16_t decimals_ = 2;
    // Adding a timer can move the others in memory, so do not keep a pointer or reference to an
    // entry across an insertion.
    std::vector<Timer> timers_;
};

class OXDSETUP {
public:
    explicit OXDSETUP(const std::string& startupFilePath);
    bool SETUP();
    // Goes by the folder text alone and ignores _XLACTIVE, so the two can differ.
    bool LOCALSETTINGSFOLDERACTIVE() const { return !_XCMVLTDIR_LOCALSETTINGSFOLDER.empty(); }
    std::string GETMVLTINIFILE() const;

    std::int16_t _XSIRC = 0;
    bool _XLACTIVE = false;
    std::string _XCMVLT_MWS_METADATA;
    std::string _XCMVLT_MWS_RES;
    std::string _XCMVLT_MWS_SEED;
    std::string _XCMVLT_MWS_SYMLIBS;
    std::string _XCMVLT_MWS_IES;
    std::string _XCMVLT_MWS_SYMLIBNO;
    std::string _XCMVLT_MWS_SYMLIB;
    std::string _XCMVLT_MWS_CSS;
    std::string _XCMVLT_MWS_VIS;
    std::string _XCMVLT_MWS_WIRING;
    std::string _XCMVLTDIR_LOCALSETTINGSFOLDER;
};

// "KX.INI" [Format] "OZLead0".
bool GETOZLEAD0();

}  // namespace tamo::app
