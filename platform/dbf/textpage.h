#pragma once
// The code page of a table that carries no mark (language byte 0): spreadsheet
// programs write such tables in the Windows set, old DOS programs in the OEM
// set. The German umlauts and ß tell the two apart where a text holds them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace tamo::dbf {

// What the table's text bytes showed.
enum class PageEvidence {
    Marked,      // the header names the code page; the texts were not looked at
    Ansi,        // umlauts only as Windows (cp1252) bytes
    Oem,         // umlauts only as OEM (cp850/cp437) bytes
    Mixed,       // umlauts of both sets
    NoUmlauts,   // no umlaut at all: nothing to tell the sets apart
    Unreadable,  // the table could not be opened or read
};

struct PageChoice {
    CodePage page = kUnmarkedCodePage;
    PageEvidence evidence = PageEvidence::Unreadable;
};

// Umlaut bytes of each set in some text bytes, added to the counts.
struct UmlautCount {
    std::uint64_t ansi = 0;  // ä ö ü ß Ä Ö Ü as 0xE4 0xF6 0xFC 0xDF 0xC4 0xD6 0xDC
    std::uint64_t oem = 0;   // the same as 0x84 0x94 0x81 0xE1 0x8E 0x99 0x9A
    void add(std::string_view bytes);
    // Plainly Windows: its umlauts and none of the OEM set; anything else
    // stays with the page unmarked tables are taken in.
    PageChoice choice() const;
};

// The page to read the table at `path` in: its mark where it has one, else
// what the bytes of its text and memo fields show (every record not marked
// deleted, read once through a read-only handle of its own).
PageChoice chooseTextPage(const std::string& path);

}  // namespace tamo::dbf
