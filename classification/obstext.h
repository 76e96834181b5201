#pragma once
// The two text forms of an item tree: the four-line item-list text kept in
// a text field of another record, and the sub-tree exchange file (INI) of
// the explorer's export and import.
#include <string>

namespace tamo::classification {

class OYOBS;

// The items in list order, four lines each (OZ, description, shortcut,
// macro), every line ended by CR LF; line breaks inside a field become blanks.
std::string SAVE2STRING(const OYOBS& tree);
// Replaces the items by those of the text; an incomplete last group is cut.
bool READFROMSTRING(OYOBS& tree, const std::string& text);

// Writes the item and its sub-tree into the file (replaced). A top OZ that
// is not in the tree gives a file with HowMany 0.
bool EXPORTTREE(OYOBS& tree, const std::string& file, const std::string& topOz);
// OZ1 of the file, or "" (with _XCERRMSG set) when it comes from another table or system.
std::string IMPORTTREECHECKFILE(OYOBS& tree, const std::string& file);
// Inserts the file's items re-based on the target OZ and records them as
// pending view changes. False, with _XCERRMSG set and nothing inserted, when
// the file's items do not form a sound sub-tree for this tree.
bool IMPORTTREE(OYOBS& tree, const std::string& file, const std::string& targetOz, bool withoutData = false);

}  // namespace tamo::classification
