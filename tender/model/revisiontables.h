#pragma once
// The tables of one bill-of-quantities revision opened together: titles,
// positions, discounts and quantity records, in the order the caller needs,
// held until the set is closed or goes out of scope.
#include <initializer_list>
#include <memory>
#include <string>

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class LVTITEL;
class LV;
class LVNACHL;
class MASSEN;

enum class RevisionTable { Titles, Positions, Discounts, Quantities };

// How the position table opens: outputMode as LV's; shared opens it for
// reading only and leaves the file as it is (a copy source).
struct RevisionPositionsMode {
    bool outputMode = false;
    bool shared = false;
};

class RevisionTables {
public:
    // The revision's tables in `directory`. The mask and the settings are
    // used by the tables and must outlive them.
    RevisionTables(std::string directory, int revision, classification::OZMASKE& mask, KXPROJEKTANGABEN& pa,
                   RevisionPositionsMode positions = {});
    ~RevisionTables();
    RevisionTables(const RevisionTables&) = delete;
    RevisionTables& operator=(const RevisionTables&) = delete;

    // Opens the tables in the order given, passing over those already open.
    // Stops at the first that cannot be opened (the table layer has asked
    // the user to retry): that one is dropped, those opened before it stay
    // open. The discounts need the titles opened first.
    [[nodiscard]] bool open(std::initializer_list<RevisionTable> tables);
    // Lets go of every table, the positions first (the quantity records may
    // hang on them) and the titles last (the discounts refer to them). A
    // table closes when no one else shares it any more.
    void close();
    // Lets go of one table (before its file is replaced, say); the titles
    // take the discounts along.
    void close(RevisionTable table);

    // A file of the revision: "<directory>/<revision>__<name>".
    std::string file(const std::string& name) const;
    int revision() const { return revision_; }

    // Empty while not open.
    const std::shared_ptr<LVTITEL>& titles() const { return titles_; }
    const std::shared_ptr<LV>& positions() const { return positions_; }
    const std::shared_ptr<LVNACHL>& discounts() const { return discounts_; }
    const std::shared_ptr<MASSEN>& quantities() const { return quantities_; }

private:
    bool openOne(RevisionTable table);

    std::string directory_;
    int revision_;
    classification::OZMASKE& mask_;
    KXPROJEKTANGABEN& pa_;
    RevisionPositionsMode positionsMode_;
    std::shared_ptr<LVTITEL> titles_;
    std::shared_ptr<LV> positions_;
    std::shared_ptr<LVNACHL> discounts_;
    std::shared_ptr<MASSEN> quantities_;
};

}  // namespace tamo::tender
