#pragma once
// The calling form of the outside catalogue text library (a shared library
// exporting these 22 C functions). The first argument of every function is
// the owner window id the program logged in with. 16-bit values are passed
// as 16-bit integers; texts are zero-ended cp1252 texts; a buffer is filled
// with blanks by the program, one byte longer than its size for the closing
// zero, and the library writes a zero-ended text into it.
#include <cstdint>

extern "C" {

using DBDWINDOW = std::uintptr_t;

// Buffer sizes in characters, without the closing zero.
enum : int { DBDEINHEITSIZE = 7, DBDLTXTSIZE = 56, DBDKENNUNGSIZE = 56, DBDKATALOGSIZE = 11, DBDTXTERGSIZE = 514 };

using DBDTLOGIN = std::int16_t (*)(DBDWINDOW, std::uint16_t, std::uint16_t, std::int32_t);
using DBDTLOGOUT = std::int16_t (*)(DBDWINDOW);
using DBDTENABLEEX = std::int16_t (*)(DBDWINDOW, std::uint16_t mode, std::uint16_t, const char*, std::uint16_t,
                                      std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, const char*);
using DBDTSYNC = std::int16_t (*)(DBDWINDOW);
using DBDTGETLENKTXT = std::int16_t (*)(DBDWINDOW);
using DBDTGETKTXT = std::int16_t (*)(DBDWINDOW, std::uint16_t length, char* buffer);
using DBDTGETFIRSTIDENT = std::int16_t (*)(DBDWINDOW, std::int16_t* tlg, std::int16_t* merkmal,
                                           std::int16_t* indexMerkmal, std::int16_t* auspraegung);
using DBDTGETNEXTIDENT = std::int16_t (*)(DBDWINDOW, std::int16_t* merkmal, std::int16_t* indexMerkmal,
                                          std::int16_t* auspraegung);
using DBDTGETEINHEIT = std::int16_t (*)(DBDWINDOW, char* buffer);
using DBDTGETLENRTFLTXT = std::int16_t (*)(DBDWINDOW, std::int32_t* length);
using DBDTGETRTFLTXT = std::int16_t (*)(DBDWINDOW, std::int32_t length, char* buffer);
using DBDTGETFIRSTLTXT = std::int16_t (*)(DBDWINDOW, char* buffer);
using DBDTGETNEXTLTXT = std::int16_t (*)(DBDWINDOW, char* buffer);
using DBDTGETKENNUNG = std::int16_t (*)(DBDWINDOW, char* buffer);
using DBDTGETKATALOGNAME = std::int16_t (*)(DBDWINDOW, char* buffer);
using DBDTGETTXTERG = std::int16_t (*)(DBDWINDOW, std::int16_t merkmal, char* buffer);
using DBDTSETFIRSTIDENT = std::int16_t (*)(DBDWINDOW, std::int16_t tlg, std::int16_t merkmal, std::int16_t indexMerkmal,
                                           std::int16_t auspraegung);
using DBDTSETNEXTIDENT = std::int16_t (*)(DBDWINDOW, std::int16_t merkmal, std::int16_t indexMerkmal,
                                          std::int16_t auspraegung);
using DBDTSETFIRSTLTXT = std::int16_t (*)(DBDWINDOW, const char* line);
using DBDTSETNEXTLTXT = std::int16_t (*)(DBDWINDOW, const char* line);
using DBDTSETTXTERG = std::int16_t (*)(DBDWINDOW, std::int16_t merkmal, const char* text);
using DBDTSETKAT = std::int16_t (*)(DBDWINDOW, const char* katalog);

}  // extern "C"
