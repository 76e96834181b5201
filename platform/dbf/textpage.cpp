/*
 * Tells which code page the texts of a table are in. A stored language byte settles it; otherwise
 * the raw bytes of character and memo fields are tallied record by record, and the two totals pick
 * the page. Windows needs umlauts of its own set and none of the other.
 */
#include "platform/dbf/textpage.h"

#include <array>

namespace tamo::dbf {

namespace {

// 1: a Windows umlaut, 2: an OEM umlaut, 0: neither (the two sets share no byte).
constexpr std::array<std::uint8_t, 256> kUmlautKind = [] {
    std::array<std::uint8_t, 256> kind{};
    for (const unsigned char c : {0xE4, 0xF6, 0xFC, 0xDF, 0xC4, 0xD6, 0xDC}) kind[c] = 1;
    for (const unsigned char c : {0x84, 0x94, 0x81, 0xE1, 0x8E, 0x99, 0x9A}) kind[c] = 2;
    return kind;
}();

}  // namespace

void UmlautCount::add(std::string_view bytes) {
    for (const char c : bytes) {
        // Plain char may be signed: without the cast, 0xE4 could become index -28.
        const std::uint8_t kind = kUmlautKind[static_cast<unsigned char>(c)];
        if (kind == 1)
            ++ansi;
        else if (kind == 2)
            ++oem;
    }
}

PageChoice UmlautCount::choice() const {
    if (ansi > 0 && oem == 0) return {CodePage::CP1252, PageEvidence::Ansi};
    // One 0xFC and one 0x81 are enough to land here, whichever is more frequent.
    if (ansi > 0) return {kUnmarkedCodePage, PageEvidence::Mixed};
    if (oem > 0) return {kUnmarkedCodePage, PageEvidence::Oem};
    return {kUnmarkedCodePage, PageEvidence::NoUmlauts};
}

PageChoice chooseTextPage(const std::string& path) {
    Table table;
    if (!table.open(path, Share::Shared, std::nullopt, true)) return {};
    if (table.languageByteStored() != 0) return {table.codePage(), PageEvidence::Marked};
    std::vector<int> texts, memos;
    for (int pos = 1; pos <= table.fieldCount(); ++pos) {
        if (table.field(pos).type == 'C')
            texts.push_back(pos);
        else if (table.field(pos).type == 'M')
            memos.push_back(pos);
    }
    UmlautCount count;
    const std::uint32_t records = table.lastRec();
    for (std::uint32_t rec = 1; rec <= records; ++rec) {
        if (!table.goTo(rec)) return {};
        // Deleted records don't count, so an umlaut found only there leaves NoUmlauts.
        if (table.deleted()) continue;
        for (const int pos : texts) count.add(table.rawField(pos));
        for (const int pos : memos) {
            const std::string bytes = table.rawMemo(pos);
            // A failed memo read voids the whole tally, as the unread text might have held the
            // other set.
            if (table.status() != Status::Ok) return {};
            count.add(bytes);
        }
        // Both sets seen: nothing more can change the answer.
        if (count.ansi > 0 && count.oem > 0) break;
    }
    return count.choice();
}

}  // namespace tamo::dbf
