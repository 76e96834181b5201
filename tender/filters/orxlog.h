#pragma once
// The log of a company-interface import: a fixed header, one line per error
// or warning with the number of the input record, the counts at the end; and
// the checks of one input record that the customer ORX's import routines run.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamo::dbf {
class Table;
struct PageChoice;
}  // namespace tamo::dbf

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

namespace filters {

// The log file of an import file: the name up to and including its last "."
// followed by "ERR" ("/p/a.b/LIST" gives "/p/a.ERR", a name without "." gives
// "ERR"). The launcher and the import logs share this rule.
std::string filterLogFileName(std::string_view importFile);

class ORXLOGFILE {
public:
    static constexpr const char* kErrorKind = "Fehler   :";
    static constexpr const char* kWarningKind = "Warnung  :";

    // Creates the log beside the import file (an existing one is replaced)
    // and writes its header. A log that cannot be created is said in a message
    // box and leaves _XSIRC -1; its entries are then dropped, the checks
    // answer as usual.
    explicit ORXLOGFILE(const std::string& importFile);
    // The same with another title in the header's second line.
    ORXLOGFILE(const std::string& importFile, std::string_view title);
    // Closes the log as DESTROY does when the caller did not.
    virtual ~ORXLOGFILE();
    ORXLOGFILE(const ORXLOGFILE&) = delete;
    ORXLOGFILE& operator=(const ORXLOGFILE&) = delete;

    // One message line; an import may lay it out its own way.
    virtual void LOG(std::string_view kind, std::string_view message);
    // `shown` is the message in the edition's words for a box (the message
    // itself translated when empty); the log stays German.
    void LOGERROR(std::string_view message, std::string shown = {});
    void LOGWARNING(std::string_view message);
    // The code page an input table without a mark was read in, and why; a
    // marked table needs no line.
    void LOGCODEPAGE(const dbf::PageChoice& choice);

    long ILINE() const { return line_; }
    void ILINE(long line) { line_ = line; }
    int errorCount() const { return errors_; }
    // The errors logged, each with the number of its input record, in the
    // edition's words.
    std::vector<std::pair<long, std::string>> errors() const;
    int warningCount() const { return warnings_; }
    const std::string& fileName() const { return file_; }

    // One record of a bill-of-quantities table (ABSCHNITT, POSITION, EINHEIT):
    // true when no error was logged for it.
    bool CHECKLINE(const dbf::Table& record, const classification::OZMASKE& mask, bool positionIsText);
    // One record of a TUKA table (ABSCHNITT, MENGE, POS).
    bool CHECKTUKALINE(const dbf::Table& record, const classification::OZMASKE& mask);

    // Writes the closing counts and closes the log; false (with a message)
    // when the log could not be written completely.
    [[nodiscard]] bool DESTROY();

    std::int16_t _XSIRC = 0;

protected:
    void writeLine(std::string_view text);

private:
    bool checkTitle(const dbf::Table& record, const classification::OZMASKE& mask);

    std::string file_;
    std::string text_;  // written whole when the log closes
    bool open_ = false;
    bool closed_ = false;
    long line_ = 0;
    int errors_ = 0;
    struct Logged {
        long line;
        std::string message, shown;
    };
    std::vector<Logged> errorLines_;
    int warnings_ = 0;
};

}  // namespace filters
}  // namespace tamo::tender
