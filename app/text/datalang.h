#pragma once
// Data languages: the language in which texts going into a project's outputs
// are written. German is built in as language 1; the others are listed in
// OYLANG.INI and each has a folder under the master-data directory with its
// own term table OYLANG.DBF. _L translates data texts (declared in
// app/text/translator.h).
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/settingslinks.h"

namespace tamo::app {

class OYDEFAULTS;

class OYLANG {
public:
    OYLANG(int id, std::string descr, std::string dataPath)
        : _XIID(id), _XCDESCR(std::move(descr)), _XCDATAPATH(std::move(dataPath)) {}
    int _XIID = 1;
    std::string _XCDESCR;
    std::string _XCDATAPATH;  // relative to the master-data directory, ends in "\"; "" for language 1
};

class OYLANGMANAGER : public LangManagerLink {
public:
    // The defaults store that owns the manager (empty: that of the application
    // object); the master-data directory (empty: that of the application object).
    explicit OYLANGMANAGER(OYDEFAULTS* owner = nullptr, std::string masterDataDir = {});
    ~OYLANGMANAGER() override;

    bool LOADLANG() override;
    bool LOADFROMCP() override;
    void STORETOCP(const OYLANG* language);
    bool SETLANG(const OYLANG* language);
    const OYLANG* SEEKLANG(int number) const;
    std::string TRANSLATE(const std::string& text);
    std::string TRANSLATEREVERSE(const std::string& text);
    bool SEEKTERM(const std::string& text);
    bool SAVETERM(std::uint32_t recNo, const std::string& foreign);
    void DETROY();

    bool FINIT() const { return table_ != nullptr; }
    bool NATIVE() const { return current_ && current_->_XIID == 1; }
    std::string CDESCR() const { return current_ ? current_->_XCDESCR : std::string(); }
    std::string CDATAPATH() const { return current_ ? current_->_XCDATAPATH : std::string(); }

    const OYLANG* current() const { return current_; }
    const std::vector<std::unique_ptr<OYLANG>>& languages() const { return languages_; }
    int projectDefault() const { return projectDefault_; }
    app::OXDBSERVER* table() const { return table_.get(); }
    std::string masterDataDir() const;
    // OYLANG.DBF of a language.
    std::string tablePath(const OYLANG& language) const;

private:
    OYDEFAULTS* defaults() const;

    OYDEFAULTS* owner_;
    std::string dir_;
    app::OXDBSERVERPTR table_;
    std::vector<std::unique_ptr<OYLANG>> languages_;
    const OYLANG* current_ = nullptr;
    int projectDefault_ = 1;
};

// The manager of the application object's defaults store (null when there
// is none, or when that store holds another kind of manager).
OYLANGMANAGER* _LGETOBJECT();

}  // namespace tamo::app
