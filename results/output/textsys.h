#pragma once
// The text system: the outside program that receives the plain-text prints.
// Its settings live in the main settings file ([Textsystem] and [WORD]);
// LAUNCHTEXTSYS hands a finished text file to it: a plain program gets the
// file as its one argument, Word and WordPerfect get commands over a DDE
// conversation.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tamo::results {

// Kinds of text system ([WORD] VERSION).
inline constexpr int kTextSysOther = 0;
inline constexpr int kTextSysWord6 = 1;
inline constexpr int kTextSysWord7 = 2;
inline constexpr int kTextSysWord97 = 3;
inline constexpr int kTextSysWordPerfect = 11;

// The main settings file (CINIFILE of the settings object); empty without one.
std::string textSysSettingsFile();

// Reads the four print settings from the main settings file; always TRUE.
bool GETTEXTSYSCFG(int& topMargin, int& leftMargin, int& pageLength, std::string& program);

// Readers of one settings file (full path). A missing key, or one holding
// the marker "TAMO_NIL", gives 0, 0, 63 and "NOTEPAD". Negative margins
// count as 0 and a page length of 0 or less as 63: nothing can print with them.
int GETTEXTSYSTOPMARGIN(const std::string& settingsFile);
int GETTEXTSYSLEFTMARGIN(const std::string& settingsFile);
int GETTEXTSYSPAGELENGTH(const std::string& settingsFile);
std::string GETTEXTSYSEXEC(const std::string& settingsFile);

// Writers of one key; false when the settings file could not be written.
[[nodiscard]] bool SETTEXTSYSTOPMARGIN(const std::string& settingsFile, int value);
[[nodiscard]] bool SETTEXTSYSLEFTMARGIN(const std::string& settingsFile, int value);
[[nodiscard]] bool SETTEXTSYSPAGELENGTH(const std::string& settingsFile, int value);
[[nodiscard]] bool SETTEXTSYSEXEC(const std::string& settingsFile, const std::string& program);

// [WORD] VERSION and PATH of the main settings file.
int GETWINWORDVERSION();
[[nodiscard]] bool SETWINWORDVERSION(int kind);
std::string GETWINWORDLOCATION();
[[nodiscard]] bool SETWINWORDLOCATION(const std::string& path);

// The Word template of the configured kind, without extension: the
// master-data folder and "ESW6", "ESW7" or "ESW97"; empty for other kinds.
std::string GETWINWORDDOTFILE();

// {label, kind} in the order the text system dialog lists them.
std::vector<std::pair<std::string, int>> OYGETTEXTSYS();

// True when the program text names a program that exists. A name without a
// folder is looked up in PATH, as starting it does.
bool textSysProgramExists(const std::string& program);

// Hands the text file to the configured text system. FALSE (after the
// error box) when the program does not exist; otherwise TRUE whatever the
// loader answers.
bool LAUNCHTEXTSYS(const std::string& program, const std::string& file, bool alternativeMacro);
bool WPLOADTEXT(const std::string& program, const std::string& file, bool alternativeMacro);
bool WORDLOADTEXT(const std::string& program, const std::string& file);

// Word 97 understands only the English command names: for kind 3 the German
// names are replaced in the parts of the command outside double quotes.
std::string WORDTRANSLATETOKEN(const std::string& command, int kind);

// Deletes the WordPerfect export copy of the last hand-over, if any. The
// copy has to outlive the commands (WordPerfect carries them out after the
// send returns); it goes at the next hand-over or at program exit.
void removeTextSysExport();

// One DDE conversation over the support library's single conversation:
// only one client may exist at a time.
class OXIPCCLIENT {
public:
    OXIPCCLIENT(const std::string& service, const std::string& topic);
    ~OXIPCCLIENT();
    OXIPCCLIENT(const OXIPCCLIENT&) = delete;
    OXIPCCLIENT& operator=(const OXIPCCLIENT&) = delete;

    // Sends the command; topic and item are taken and not used.
    void EXECUTE(const std::string& topic, const std::string& item, const std::string& command);
    // An error report of the DDE layer: ISUCCESS := its type + 1.
    void CLIENTERROR(int errorType);
    void DESTROY();

    std::int32_t ISUCCESS = 0;
    bool _XLINIT = false;

private:
    std::string service_;
    bool open_ = false;
};

// The Word conversation: every command passes WORDTRANSLATETOKEN with the
// kind configured when the client was made.
class WORDIPCCLIENT {
public:
    WORDIPCCLIENT(const std::string& service, const std::string& topic);
    ~WORDIPCCLIENT();
    WORDIPCCLIENT(const WORDIPCCLIENT&) = delete;
    WORDIPCCLIENT& operator=(const WORDIPCCLIENT&) = delete;

    void EXECUTE(const std::string& topic, const std::string& item, const std::string& command);
    void DESTROY();
    bool opened() const { return open_; }
    std::int16_t wordKind() const { return kind_; }

private:
    std::int16_t kind_ = 0;
    std::string service_;
    bool open_ = false;
};

// What the program keeps of the running Word: its version text.
struct WORD97APPLICATION {
    std::string Version;
    // The major version: the number before the first full stop ("8.0" gives 8).
    int IVERSION() const;
};

}  // namespace tamo::results
