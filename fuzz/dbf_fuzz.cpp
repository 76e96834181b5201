// A table file from outside (a memo file may follow it in the input after the
// line "--DBT--"), opened as the program opens a user's table: shared and
// read-only as the imports read it, then exclusive with write access as a
// table the user works in (the input is a private copy). Every field of every
// record is read, memo fields included.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzzsupport.h"
#include "platform/dbf/dbf.h"

using namespace tamo;

namespace {

// Reads every record both ways; true when nothing read was refused.
bool readAll(dbf::Table& t) {
    bool sound = true;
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
            case 'M':
                (void)t.getMemo(f);
                sound = sound && t.status() == dbf::Status::Ok;
                break;
            default: break;
            }
        }
        (void)t.deleted();
    }
    sound = sound && t.status() == dbf::Status::Ok;
    for (t.goBottom(); !t.bof() && walked < 20000; t.skip(-1), ++walked) (void)t.recNo();
    (void)t.goTo(t.lastRec());
    return sound && t.status() == dbf::Status::Ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    const auto [table, memo] = fuzz::split(fuzz::bytes(data, size), "\n--DBT--\n");
    const std::string path = fuzz::put("T.DBF", table);
    if (!memo.empty()) fuzz::put("T.DBT", memo);
    bool sound = false;
    {
        dbf::Table t;
        if (!t.open(path, dbf::Share::Shared, std::nullopt, true)) return 0;
        sound = readAll(t);
    }
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive)) return 0;
    sound = readAll(t) && sound;
    if (sound) fuzz::accepted();
    return 0;
}
