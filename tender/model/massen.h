#pragma once
// The quantity records of one revision with their six orders.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classification/oyobs.h"
#include "common/value.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender {

// The quantity record that carries a whole position's quantity: entered as
// a number under the general ordering term.
struct MASSENPOSITIONROW {
    std::string oz, lbub, upos;
    double menge = 0;
};
// Fills the current (freshly appended) record of a quantity table; false when
// a value does not fit its field (never cut).
[[nodiscard]] bool WRITEMASSENPOSITIONROW(app::OXDBSERVER& t, const MASSENPOSITIONROW& row);
// The field values of that record.
std::vector<std::pair<std::string, Value>> MASSENPOSITIONVALUES(const MASSENPOSITIONROW& row);

class MASSEN : public classification::OYOBNOTIFICATIONCLIENT {
public:
    // Brings the table up to its item-OZ fields, opens it exclusively and
    // creates missing index files in `directory`; _XSIRC -1 when it cannot
    // be opened.
    MASSEN(const std::string& table, const std::string& directory, int revision);
    ~MASSEN() override;
    MASSEN(const MASSEN&) = delete;
    MASSEN& operator=(const MASSEN&) = delete;

    app::OXDBSERVER* ODB() const { return db_.get(); }
    MASSEN& DESTROY();
    // Deletes the revision's index files of the quantity records, so that
    // the next opening builds them afresh (after the records were replaced).
    static void REMOVEINDEXES(const std::string& directory, int revision);
    // The names of those index files in the folder ("3__KXMAOZ.NTX", ...).
    static std::vector<std::string> INDEXFILES(int revision);
    // The order of the index named by its file name without extension
    // ("3__KXMAOZ"); FALSE for an unknown name.
    bool setOrderByName(const std::string& name);
    // Merges the records of one ordering term and position into the first of
    // them in ordering-term order: the sum, the joined handle blocks and, for
    // a record entered by hand, a formula of at most 6 lines of 38
    // characters (a longer group goes on in a further record). The merged
    // records are marked deleted once the head holds their sum; the caller
    // packs. FALSE when a record could not be written (the rest stays).
    bool KUM();

    // Keeps the item OZs of the records in step with a changed item tree:
    // renamed, deleted, duplicated items and copies of one item.
    void PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices,
                                const Value& argument) override;

    std::int16_t _XSIRC = 0;

private:
    std::unique_ptr<app::OXDBSERVER> db_;
    std::string directory_;
    int revision_ = 0;
};

}  // namespace tamo::tender
