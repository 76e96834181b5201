// A table file from outside: opened read-only and every field of every
// record read, memo fields included (a memo file may follow the table in the
// input after the line "--DBT--").
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "platform/dbf/dbf.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    const auto [table, memo] = fuzz::split(fuzz::bytes(data, size), "\n--DBT--\n");
    const std::string path = fuzz::put("T.DBF", table);
    if (!memo.empty()) fuzz::put("T.DBT", memo);
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive, std::nullopt, true)) return 0;
    (void)t.structure();
    int walked = 0;
    for (t.goTop(); !t.eof() && walked < 10000; t.skip(), ++walked) {
        for (int f = 1; f <= t.fieldCount(); ++f) {
            (void)t.rawField(f);
            (void)t.getString(f, true);
            switch (t.field(f).type) {
            case 'N': (void)t.getNumber(f); break;
            case 'L': (void)t.getLogical(f); break;
            case 'D': (void)t.getDate(f); break;
            case 'M': (void)t.getMemo(f); break;
            default: break;
            }
        }
        (void)t.deleted();
    }
    for (t.goBottom(); !t.bof() && walked < 20000; t.skip(-1), ++walked) (void)t.recNo();
    (void)t.goTo(t.lastRec());
    return 0;
}
