#include "tender/gaeb90/gaeb84prices.h"

#include <cmath>
#include <memory>

#include "app/tables/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/titelsumme.h"

namespace tamo::tender {

namespace {

bool sameAmount(double a, double b) { return KXROUNDPREIS(a) == KXROUNDPREIS(b); }

// The price records of an offer read into the bidder's columns of the open
// tables, record by record as the file holds them.
class Gaeb84Prices {
public:
    Gaeb84Prices(const classification::OZMASKE& mask, LV& lv, LVTITEL& titles, LVNACHL& nachl,
                 const KXBIETERFIELDS& bidder, std::function<double(double)> toBase)
        : mask_(mask),
          lv_(lv),
          titles_(titles),
          nachl_(nachl),
          db_(*lv.ODB()),
          b_(bidder),
          toBase_(std::move(toBase)) {}

    // One record; the types without a price are passed over.
    void record(const std::string& line) {
        const std::string type = GETKXGAEBSA(line);
        if (type == "22" || type == "23") {
            std::string oz;
            double unit = 0, total = 0, factor = 1;
            if (type == "22") {
                (void)GETKXGAEBSA22(line, oz, unit, total);
            } else {
                (void)GETKXGAEBSA23(line, oz, unit, total, factor);
            }
            price(oz, type == "22" ? "ZA 22: " : "ZA 23: ", unit, total, factor);
        } else if (type == "30") {
            components(line);
        } else if (type == "32") {
            titleTotal(line);
        } else if (type == "99") {
            grandTotal(line);
        }
    }

    bool written = true;
    int taken = 0;
    std::vector<std::string> notFound;

private:
    bool seek(const std::string& key) { return lv_.SEEKPOS(key, "", "000") || lv_.SEEKPOS(key, "LB 00", "000"); }

    // A discount of the bidder: in percent for a factor other than 1, else
    // an amount other than 0.
    void discount(const std::string& oz, const std::string& ozTo, double factor, double amount) {
        if (factor != 1) {
            written = nachl_.ADDNACHL(nullptr, oz, ozTo, false, 0, (factor - 1) * 100) && written;
        } else if (std::fabs(amount) > 0) {
            written = nachl_.ADDNACHL(nullptr, oz, ozTo, true, toBase_(amount), 0) && written;
        }
    }

    // 22 and 23: the unit and total price of a position, counted into its
    // title's total; 23 with the position's discount.
    void price(const std::string& rawOz, const char* prefix, double unit, double total, double factor) {
        havePrice_ = true;
        rawOz_ = rawOz;
        const std::string oz = mask_.OZEXTERN2INTERN(mask_.OZINTERN2EXTERN(KXGAEBFORMATOZ(rawOz, mask_)));
        const std::string t = mask_.EXTRACTTITELFROMOZ(oz);
        if (t != title_) {
            title_ = t;
            current_ = std::make_shared<TITELSUMME>(t, t);
        }
        current_->_XFGP += total;
        totalRead_ = total;
        totalBase_ = toBase_(total);
        current_->_XFEP1 += totalBase_;
        const double unitBase = toBase_(unit);
        if (factor != 1) discount(oz, oz, factor, 0);
        if (!seek(oz)) {
            notFound.push_back(std::string(prefix) + mask_.OZINTERN2EXTERN(oz));
            menge_ = 0;
            return;
        }
        menge_ = db_.getNumber("MENGE");
        ++taken;
        written = db_.PUTDATA({{b_._XCEP, Value(unitBase)}, {b_._XCGB, Value(totalBase_)}}, false) && written;
    }

    // 30: the price components of the last priced position; they add up to
    // its unit price, and a total that is quantity x components becomes
    // quantity x unit price.
    void components(const std::string& line) {
        // Before any price record there is no position to write to.
        if (!havePrice_) return;
        long hours = 0, minutes = 0;
        double c[4] = {0, 0, 0, 0};
        (void)GETKXGAEBSA30(line, hours, minutes, c[0], c[1], c[2], c[3]);
        const bool totalFromComponents = sameAmount(totalRead_, KXROUNDPREIS(menge_ * (c[0] + c[1] + c[2] + c[3])));
        double conv[4];
        for (int i = 0; i < 4; ++i) conv[i] = toBase_(c[i]);
        const std::string key = KXGAEBFORMATOZ(rawOz_, mask_);
        if (!seek(key)) {
            notFound.push_back("ZA 22: " + mask_.OZINTERN2EXTERN(key));
            return;
        }
        const double ep = db_.getNumber(b_._XCEP);
        const double sum = conv[0] + conv[1] + conv[2] + conv[3];
        if (sum != 0) conv[0] = conv[0] + ep - sum;
        written = db_.PUTDATA({{b_._XCEP1, Value(conv[0])},
                               {b_._XCEP2, Value(conv[1])},
                               {b_._XCEP3, Value(conv[2])},
                               {b_._XCEP4, Value(conv[3])}},
                              false) &&
                  written;
        if (totalFromComponents) {
            const double gb = KXROUNDPREIS(db_.getNumber("MENGE") * ep);
            written = db_.PUTDATA({{b_._XCGB, Value(gb)}}, false) && written;
            if (current_) current_->_XFEP1 += gb - totalBase_;
            totalBase_ = gb;
        }
    }

    // 32: the title's total (the sum of the converted totals read when it
    // equals the sum read) and its discount.
    void titleTotal(const std::string& line) {
        std::string titleOz;
        double total = 0, factor = 1, amount = 0;
        (void)GETKXGAEBSA32(line, titleOz, total, factor, amount);
        if (current_ && current_->_XFGP != 0) (void)collection_.ADDSUMME(current_);
        const TITELSUMMEPTR s = collection_.BUILDSUMME(titleOz, titleOz, titles_);
        lv_.STOREBIETERTITELSUMME(common::trimSpaces(titleOz),
                                  s && sameAmount(s->_XFGP, total) ? s->_XFEP1 : toBase_(total));
        if (titles_.TITELCANHAVEPOS(titleOz)) discount(titleOz, "", factor, amount);
    }

    // 99: the grand total and the discount of the whole offer.
    void grandTotal(const std::string& line) {
        double net = 0, factor = 1, amount = 0;
        (void)GETKXGAEBSA99(line, net, factor, amount);
        const TITELSUMMEPTR s = collection_.BUILDSUMME("", "Gesamt", titles_);
        lv_.STOREBIETERTITELSUMME("0", s && sameAmount(s->_XFGP, net) ? s->_XFEP1 : toBase_(net));
        discount("0", "", factor, amount);
    }

    const classification::OZMASKE& mask_;
    LV& lv_;
    LVTITEL& titles_;
    LVNACHL& nachl_;
    app::OXDBSERVER& db_;
    const KXBIETERFIELDS& b_;
    const std::function<double(double)> toBase_;
    TITELSUMMEN collection_;
    std::string title_ = "-1";
    TITELSUMMEPTR current_;
    // The last record 22 or 23: its OZ as read, its total as read and
    // converted, and the quantity of its position when found.
    bool havePrice_ = false;
    std::string rawOz_;
    double totalRead_ = 0, totalBase_ = 0, menge_ = 0;
};

}  // namespace

Gaeb84PricesRead readGaeb84Prices(const std::string& bytes, bool oem, const classification::OZMASKE& mask, LV& lv,
                                  LVTITEL& titles, LVNACHL& nachl, const KXBIETERFIELDS& bidder,
                                  std::function<double(double)> toBase) {
    Gaeb84Prices prices(mask, lv, titles, nachl, bidder, std::move(toBase));
    GaebLineReader reader(bytes, oem);
    while (auto line = reader.next()) prices.record(*line);
    return {prices.written, prices.taken, std::move(prices.notFound)};
}

}  // namespace tamo::tender
