#pragma once
// Reaching out to a CAD host: AutoCAD (start script, start, module load and
// command strings through a DDE conversation, topic "System") and the
// keystroke-driven CAD (typing into its command window), bringing either to
// the front and making windows topmost.
#include "platform/automation/bus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tamo::cadlink {

// A window of the caller shown and captioned while a CAD host starts.
class CadNotice {
public:
    virtual ~CadNotice();
    virtual void SHOW() = 0;
    virtual void CAPTION(const std::string& text) = 0;
};

struct CadHostSettings {
    std::string cadCommand;  // [CAD] CADEXE
    std::string temp;        // the temporary folder
    int acadVersion = 0;     // 14, 15, 16 ...
    bool lt = false;         // the light edition
    std::string arxName;     // the CAD-side application module
    int startupDelay = 0;    // seconds
    bool zuv = false;        // the customer edition ZUV

    // From the application object (empty values without one).
    static CadHostSettings fromApplication();
};

class CadHostLink {
public:
    CadHostLink(const automation::Bus& bus, CadHostSettings settings) : bus_(bus), s_(std::move(settings)) {}

    // FALSE also when the start script cannot be written: then nothing was
    // started, startScriptFailed() says so and the file layer noted why.
    bool LAUNCHAUTOCAD(CadNotice* notice, const std::vector<std::string>& commands, bool force);
    bool startScriptFailed() const { return startScriptFailed_; }
    std::uint32_t GETACADWINDOWHANDLE();
    bool LOAD_ADS_APP(CadNotice* notice);
    std::string GETARXNAME() const { return s_.arxName; }
    bool CALL_ACAD(const std::string& command, CadNotice* notice);
    bool START_ACAD(CadNotice* notice, bool& started);
    std::string ACADDDENAME() const;
    bool ACDWGLOAD(const std::string& file, CadNotice* notice, const std::string& extra = {});
    void FOCUSACAD();

    std::uint32_t GETFCADWINDOWHANDLE();
    bool CALL_FCAD(const std::string& command, CadNotice* notice, bool escape);
    bool TALKTOFCAD(const std::string& command, bool escape);
    std::uint32_t GETFCADINPUTHANDLE();
    bool FOCUSFCAD();
    bool LTVBALWAYSONTOP(int mode, std::uint32_t window);

    // The start script's path.
    std::string startScript() const;

private:
    // Starts the CAD command line with extra words; FALSE when it did not start.
    bool startCad(const std::string& extra);
    void waitStartupDelay(bool focusFcad);

    automation::Bus bus_;
    CadHostSettings s_;
    bool startScriptFailed_ = false;
};

// The link over the application object's bus and settings.
CadHostLink cadHostLink();

// The start-script line that loads the CAD-side application module, by
// AutoCAD version; none for the light edition.
std::vector<std::string> moduleLoadLines(int acadVersion, bool lightEdition);

}  // namespace tamo::cadlink
