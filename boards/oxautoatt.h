#pragma once
// The automatic attribute rules: values of a symbol's attributes that follow
// from its circuit (terminals, equipment identifiers, internal cross-section,
// power, cross references) or from the value history. A rule asks its server
// for everything it needs; the board generation uses OXAUTOATTSERVER, the
// dialogs answer the questions themselves.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tamo::boards {

class OXATTRIB;
class OXATTRIBS;
class OXATTVALS;
class OXVSETTINGS;

// What a rule may ask.
class AUTOATTCLIENT {
public:
    virtual ~AUTOATTCLIENT() = default;
    virtual OXATTRIBS* OATTRIBS() = 0;
    virtual OXATTVALS* OATTVALS() = 0;
    virtual OXVSETTINGS* OOXVSETTINGS() = 0;
    virtual std::string AUTOATTGETSS() { return {}; }
    virtual std::string AUTOATTGETSTRKRNR() { return {}; }
    virtual std::string AUTOATTGETPHASE() { return {}; }
    virtual std::string AUTOATTGETLEISTUNG() { return {}; }
    virtual std::string AUTOATTGETLEISTUNGINST() { return {}; }
    virtual int AUTOATTGETLEITER() { return 0; }
    virtual std::string AUTOATTGETSSTO() { return {}; }
    virtual std::string AUTOATTGETBLATTFROM() { return {}; }
    virtual std::string AUTOATTGETBLATTTO() { return {}; }
    virtual std::string AUTOATTGETBLATT() { return {}; }
    virtual std::string AUTOATTGETBLATTMAX() { return {}; }
    virtual void AUTOATTERRMSG(const std::string&) {}
    virtual void AUTOATTCLEARERRMSG() {}
};

// Answers every question with given values; errors are not shown.
class OXAUTOATTSERVER : public AUTOATTCLIENT {
public:
    struct Values {
        std::string busbar, circuit, phase, power, installedPower;
        std::string targetBusbar, pageFrom, pageTo, page, lastPage;
    };
    OXAUTOATTSERVER(Values values, OXATTRIBS* attribs, OXVSETTINGS* settings, OXATTVALS* history);
    OXATTRIBS* OATTRIBS() override { return _XOATTRIBS; }
    OXATTVALS* OATTVALS() override { return _XOATTVALS; }
    OXVSETTINGS* OOXVSETTINGS() override { return _XOOXVSETTINGS; }
    std::string AUTOATTGETSS() override { return _XCSS; }
    std::string AUTOATTGETSTRKRNR() override { return _XCSTRKRNR; }
    std::string AUTOATTGETPHASE() override { return _XCPHASE; }
    std::string AUTOATTGETLEISTUNG() override { return _XCLEISTUNG; }
    std::string AUTOATTGETLEISTUNGINST() override { return _XCLEISTUNGINST; }
    // 5 with a neutral terminal (1012), else 4 with a protective one (1013), else 0.
    int AUTOATTGETLEITER() override;
    std::string AUTOATTGETSSTO() override { return _XCSSTO; }
    std::string AUTOATTGETBLATTFROM() override { return _XCBLATTFROM; }
    std::string AUTOATTGETBLATTTO() override { return _XCBLATTTO; }
    std::string AUTOATTGETBLATT() override { return _XCBLATT; }
    std::string AUTOATTGETBLATTMAX() override { return _XCBLATTMAX; }

    std::int16_t _XSIRC = 0;
    std::string _XCSS, _XCSTRKRNR, _XCPHASE, _XCLEISTUNG, _XCLEISTUNGINST;
    std::string _XCSSTO, _XCBLATTFROM, _XCBLATTTO, _XCBLATT, _XCBLATTMAX;
    OXATTRIBS* _XOATTRIBS = nullptr;
    OXVSETTINGS* _XOOXVSETTINGS = nullptr;
    OXATTVALS* _XOATTVALS = nullptr;
};

// One rule. The constructor of a derived rule calls SETUP, which collects
// the attributes to process and asks the parameters; _XSIRC -1 when they
// are missing, and the rule is then not run.
class OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHOD(AUTOATTCLIENT& server);
    virtual ~OXAUTOATTMETHOD() = default;
    OXAUTOATTMETHOD(const OXAUTOATTMETHOD&) = delete;
    OXAUTOATTMETHOD& operator=(const OXAUTOATTMETHOD&) = delete;

    virtual void SETATTCODES() {}
    // Positions of the handled codes whose definition has INTERDSP, grouped
    // by code in code-list order.
    virtual void CHECKINVOKED();
    virtual bool GETPARAMETERS() { return true; }
    virtual bool INVOKE();
    virtual void PROCESSATTRIB(OXATTRIB&, int) {}

    std::int16_t _XSIRC = 0;
    bool _XLINVOKE = false;

protected:
    // Without a server (test stand-ins that run by themselves).
    OXAUTOATTMETHOD() = default;
    // The constructor's steps; virtual calls reach the derived rule only from here.
    void SETUP();

    AUTOATTCLIENT* server_ = nullptr;
    OXATTRIBS* attribs_ = nullptr;
    std::vector<int> codes_;
    std::vector<int> positions_;  // 1-based
};

class OXAUTOATTMETHODDEFAULTS : public OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHODDEFAULTS(AUTOATTCLIENT& server);
    void CHECKINVOKED() override { _XLINVOKE = true; }
    bool GETPARAMETERS() override;
    bool INVOKE() override;

private:
    OXATTVALS* history_ = nullptr;
};

class OXAUTOATTMETHODBMKZ : public OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHODBMKZ(AUTOATTCLIENT& server);
    void SETATTCODES() override;
    bool GETPARAMETERS() override;
    void PROCESSATTRIB(OXATTRIB& attribute, int count) override;
    // The letter's next number; the letter alone when count is 1.
    std::string NEXTINDEX(const std::string& letter, int count = 2);

private:
    std::string circuit_, busbar_;
    std::map<std::string, int> counters_;
};

class OXAUTOATTMETHODLQINTERN : public OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHODLQINTERN(AUTOATTCLIENT& server);
    void SETATTCODES() override;
    bool INVOKE() override;
    void PROCESSATTRIB(OXATTRIB& attribute, int count) override;
    // The first run of digits as a number, 0 without one.
    static int GETDIMVAL(const std::string& value);
    // The largest device size among the attributes marked for it.
    int GETMAXDIM() const;

private:
    std::string crossSection_;
};

class OXAUTOATTMETHODLINKS : public OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHODLINKS(AUTOATTCLIENT& server);
    void SETATTCODES() override;
    bool GETPARAMETERS() override;
    void PROCESSATTRIB(OXATTRIB& attribute, int count) override;

private:
    std::string busbar_, target_, from_, to_, page_, pages_;
};

class OXAUTOATTMETHODLEISTUNG : public OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHODLEISTUNG(AUTOATTCLIENT& server);
    void SETATTCODES() override;
    bool GETPARAMETERS() override;
    void PROCESSATTRIB(OXATTRIB& attribute, int count) override;

private:
    std::string power_, installed_;
};

class OXAUTOATTMETHODKLEMMEN : public OXAUTOATTMETHOD {
public:
    explicit OXAUTOATTMETHODKLEMMEN(AUTOATTCLIENT& server);
    void SETATTCODES() override;
    bool GETPARAMETERS() override;
    void PROCESSATTRIB(OXATTRIB& attribute, int count) override;

private:
    std::string circuit_, phase_;
    int conductors_ = 0;
};

}  // namespace tamo::boards
