#pragma once
// The rules of the customer edition RUDURAZ used by the outputs: the product
// code of a drawing object and its print form, the description and order
// number of a socket type, and the line descriptions whose prefix "ZK",
// "T1" or "T2" marks a line of a kind of their own.
//
// The product-code and socket functions work in every edition (their
// callers decide when to use them); the three line-description functions
// test the edition key themselves.
#include <string>

namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::editions {

// True when the edition key of the settings object is "RUDURAZ", compared
// exactly; false without a settings object.
bool rudurazEdition();

// The object's product data (property 81) from its sixth character
// on; in print form through QYGETPRINTPCODE.
std::string QYGETPCODEFROMOBJECT(const objects::OXIOBJECT& object, bool print);
// The part before the last "_"; without one, before the last "-"; else the code.
std::string QYGETPRINTPCODE(const std::string& code);

// Description and order number of a socket type from "OXKL.INI" [SOCKETS]
// of the master-data folder (keys type + "_Descr" and type + "_OrderNo");
// a missing key gives an empty text. Always true.
bool QYGETSOCKETDATA(const std::string& type, std::string& description, std::string& orderNo);

// In the RUDURAZ edition: the description without its "ZK", "T1" or "T2";
// elsewhere unchanged.
std::string QYTRANSLATELINEDESCR(const std::string& description);
// In the RUDURAZ edition: the description begins with "ZK" (case exact).
bool QYISZKLINEDESCR(const std::string& description);
// In the RUDURAZ edition: the description begins with "T1" or "T2".
bool QYISTBLINEDESCR(const std::string& description);

// Hands the result manager the product-code reader and the line-description
// rules above, the cable evaluations the groups of a line (RUDURAZ only) and
// the cable manager's structure explorer its RUDURAZ client.
void installRudurazRules();

}  // namespace tamo::editions
