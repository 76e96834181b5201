#pragma once
// The IGL code catalogue of the customer edition ZUV: the customer's
// converter turns the project's IGL file into a text file B.TXT (B the IGL
// base path of the settings); its lines go into the raw record table B.TMP
// and the code lists of the groups "ZG", "ZK", "ZL" and "ZV" into the code
// table B.DBF (CADSYM, IGLCODE) with its index B.NTX on "CADSYM + IGLCODE".
// The derived files lie beside the IGL file and are shared by every project
// that links it.
#include <cstddef>
#include <string>

class QWidget;

namespace tamo::app {
class OXDBSERVER;
class PROMPTDIALOG;
}  // namespace tamo::app
namespace tamo::gui {
class ListBox;
}

namespace tamo::editions::zuv {

class ZUVSETTINGS;

// Columns of a converter record (1-based, in the record's single-byte
// characters) as far as the catalogue reads them.
struct IglRecordColumns {
    static constexpr std::size_t kGroup = 1, kGroupLen = 2;
    static constexpr std::size_t kList = 5, kListLen = 3;  // "001" on a code-list record
    static constexpr std::size_t kEnd = 16, kEndLen = 2;   // "99" ends the list
    static constexpr std::size_t kSymbol = 31, kSymbolLen = 18;
    static constexpr std::size_t kCode = 51, kCodeLen = 11;
    static constexpr std::size_t kSkip = 82;  // "X" or "x": not taken
};

// The converter "RARAZI32" is the customer's program in the program folder
// (its name found without regard to case, with or without ".EXE"); the folder
// can be set for tests (empty: the program folder).
void setIglConverterFolder(std::string folder);
std::string iglConverterFolder();
// The converter in the folder; empty when there is none.
std::string findIglConverter(const std::string& folder);

class ZUVIGL {
public:
    // INIT: keeps settings and owner; builds what is missing when the
    // settings name an IGL file (GETDATA).
    ZUVIGL(ZUVSETTINGS& settings, QWidget* owner);

    const ZUVSETTINGS& OSETTINGS() const { return settings_; }

    // Converts when B.TXT is missing, then builds the tables when B.DBF is
    // missing. The results are not evaluated: a failed step leaves what
    // there is.
    void GETDATA();
    // Converts and builds the tables anew.
    void UPDATEIGLDATA();
    // Runs the converter on the IGL file in the IGL file's folder (the
    // program's own current folder stays) and waits until it has ended,
    // the user interface responsive meanwhile. FALSE, and no file changed,
    // when the IGL file is in use (another process holds a write lock on
    // it) or cannot be opened for writing, or when the converter is missing
    // or cannot be started; FALSE too when the user cancels the wait (the
    // converter is then ended) or the converter ended without its output.
    bool CONVERTIGL();
    // B.TMP (made when missing) filled from B.TXT, B.DBF made anew from it
    // with its index. FALSE when a table cannot be opened or written.
    bool CREATEDBF();
    // Appends the code list of one group of the raw record table to the code
    // table; FALSE when a record could not be written.
    static bool SCANIGLGROUP(app::OXDBSERVER& source, app::OXDBSERVER& target, const std::string& group);
    // Fills the list with the codes of the symbol in code order, the current
    // code (trailing blanks ignored) current, else item 1. FALSE, the list
    // empty, when the code table cannot be opened.
    bool CODES2LB(const std::string& symbol, gui::ListBox& list, const std::string& current);

    // The derived files.
    std::string textFile() const;
    std::string rawTable() const;
    std::string codeTable() const;
    std::string codeIndex() const;

    // The prompt window while the converter runs (its cancel ends the run);
    // nullptr otherwise.
    app::PROMPTDIALOG* waitingPrompt() const { return prompt_; }

private:
    ZUVSETTINGS& settings_;
    QWidget* owner_ = nullptr;
    app::PROMPTDIALOG* prompt_ = nullptr;
};

}  // namespace tamo::editions::zuv
