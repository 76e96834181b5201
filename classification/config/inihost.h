#pragma once
// What an INI key or section asks of the editor that holds it while it reads
// its data or is cloned: the metadata file, the settings file, whether a key
// is in the settings file, and a fresh node ID.
#include <memory>

namespace tamo::classification {

class OXCFGMANINIFILE;
class OXINIKEY;

class OXINIHOST {
public:
    virtual int BUILDID() = 0;
    // Whether the key is in the settings file; a missing key with a default
    // gets the default written and counts as present.
    virtual bool KEYEXISTS(const OXINIKEY& key) = 0;
    // The settings file; may be null.
    virtual OXCFGMANINIFILE* settingsFile() const = 0;
    // The metadata file; may be null.
    virtual const std::shared_ptr<OXCFGMANINIFILE>& metadataFile() const = 0;

protected:
    ~OXINIHOST() = default;
};

}  // namespace tamo::classification
