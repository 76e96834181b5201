/*
 * Fixes the numbers and code words by which drawing objects name their properties, kinds and
 * states, and turns property numbers into text tags. OXI holds constants and small static helpers
 * but no data, so a class such as OXIDATAIPC derives from it to use the names unqualified. PropKey
 * builds on it: a method that takes a PropKey accepts a number or a tag, and CVTAG first brings a
 * number into the zero-padded spelling. The numbered families lie close together, so a helper
 * called with an index beyond its family can yield the number of an unrelated property.
 */
#pragma once
// The catalogue of the drawing object model: property IDs, type words,
// application, notification and status codes, board classes. The numbers are
// a stored format shared by every workstation of a project: never renumber.
#include <string>
#include <string_view>

namespace tamo::objects {

// The constants are static and take no room in an object. The helpers such as KPROPADR cannot
// initialise the constants beside them, because a constexpr member function is not usable in a
// constant expression until the class is complete; a family has to be written out as plain
// numbers.
class OXI {
public:
    virtual ~OXI() = default;

    // Identity and CAD geometry
    static constexpr int KPROPOBJECTTYPE = 1;
    // The handle identifies an object: OXIDATAIPC::SEEKOBJECT compares it, and OXIDOC stores it in
    // SEEK1 as the search key of the record. The key takes 20 characters, so handles must differ
    // within that length.
    static constexpr int KPROPCADHANDLE = 2;
    // Together with KPROPTYPE this forms the key of a material list record (oxiMSpec), in place of
    // the CAD handle.
    static constexpr int KPROPSYMOZ = 3;
    static constexpr int KPROPTYPE = 4;
    static constexpr int KPROPCADCOORD1 = 5;
    static constexpr int KPROPCADCOORD2 = 6;
    static constexpr int KPROPCADLENGTH = 7;
    static constexpr int KPROPOB3OZ = 8;
    static constexpr int KPROPCADCOORD3D = 9;
    static constexpr int KPROPCADORIGINALHANDLE = 13;

    // Cable manager lines and addresses: line n = 19 + 2n, address n = 20 + 2n
    static constexpr int KPROPCMOSYSTEM1 = 20;
    static constexpr int KPROPCMLINE1 = 21, KPROPCMADR1 = 22, KPROPCMLINE2 = 23, KPROPCMADR2 = 24;
    static constexpr int KPROPCMLINE3 = 25, KPROPCMADR3 = 26, KPROPCMLINE4 = 27, KPROPCMADR4 = 28;
    static constexpr int KPROPCMLINE5 = 29, KPROPCMADR5 = 30, KPROPCMLINE6 = 31, KPROPCMADR6 = 32;
    static constexpr int KPROPCMLINE7 = 33, KPROPCMADR7 = 34, KPROPCMLINE8 = 35, KPROPCMADR8 = 36;
    static constexpr int KPROPCMLINE9 = 37, KPROPCMADR9 = 38, KPROPCMLINE10 = 39, KPROPCMADR10 = 40;
    // KPROPCMLINE(1) is 19 + 2 = 21 and KPROPCMLINE(10) is 39. Lines take the odd numbers and
    // addresses the even ones, so the two numbers of one n are neighbours. The named constants
    // cover n from 1 to 10; the helper does not check it.
    static constexpr int KPROPCMLINE(int n) { return 19 + 2 * n; }
    // KPROPCMADR(3) is 20 + 6 = 26. An n of 0 would give 20, which is KPROPCMOSYSTEM1, and 15
    // would give 50, which is KPROPCMUV.
    static constexpr int KPROPCMADR(int n) { return 20 + 2 * n; }

    static constexpr int KPROPCMUV = 50;
    static constexpr int KPROPEIBSPEC = 51;
    // A value here puts a symbol into the result of OXIDOC::GETCMLINKOBJECTS and keeps it out of
    // that of GETCMUVOBJECTS.
    static constexpr int KPROPCMLINK = 52;
    static constexpr int KPROPLINEPREFIX1 = 53;
    static constexpr int KPROPLINESUFFIX1 = 54;
    // Separate from the ACTIVE field of the database record, which OXIDOC sets to true on a save
    // without looking at this property.
    static constexpr int KPROPSTATUS = 55;
    static constexpr int KPROPADR1 = 61, KPROPADR2 = 62, KPROPADR3 = 63, KPROPADR4 = 64, KPROPADR5 = 65, KPROPADR6 = 66,
                         KPROPADR7 = 67, KPROPADR8 = 68, KPROPADR9 = 69;
    // n runs from 1 to 9. The text of address n lies ten higher, so KPROPADR(11) would land on
    // KPROPADRTEXT1 (71).
    static constexpr int KPROPADR(int n) { return 60 + n; }
    static constexpr int KPROPADRTEXT1 = 71, KPROPADRTEXT2 = 72, KPROPADRTEXT3 = 73, KPROPADRTEXT4 = 74,
                         KPROPADRTEXT5 = 75, KPROPADRTEXT6 = 76, KPROPADRTEXT7 = 77, KPROPADRTEXT8 = 78,
                         KPROPADRTEXT9 = 79;
    // KPROPADRTEXT(3) is 73. An n of 10 would give 80, the number of KPROPECCMSUBLINE.
    static constexpr int KPROPADRTEXT(int n) { return 70 + n; }
    static constexpr int KPROPECCMSUBLINE = 80;
    // A second name for property 80, not a property of its own: a value written under one name is
    // the one read under the other.
    static constexpr int KPROPOXCMSUBLINE = KPROPECCMSUBLINE;
    static constexpr int KPROPPSPEC = 81;
    static constexpr int KPROPAOK = 82;
    static constexpr int KPROPPMATT1 = 83, KPROPPMATT2 = 84, KPROPPMATT3 = 85, KPROPPMATT4 = 86;
    static constexpr int KPROPAOKOZ = 87;
    static constexpr int KPROPREGION = 88;
    static constexpr int KPROPREGIONOZ = 89;
    static constexpr int KPROPCMEXTREF = 90;
    static constexpr int KPROPCONVAL2 = 91;
    static constexpr int KPROPUVTYPE = 92;
    static constexpr int KPROPREGION2 = 93;
    static constexpr int KPROPHWADRINDEX = 94;
    static constexpr int KPROP3DSYMVIS = 95;
    static constexpr int KPROP2DSYMVIS = 96;
    static constexpr int KPROPWALLVECTOR = 97;
    static constexpr int KPROPCARGO = 98;

    // Routes and raceways
    static constexpr int KPROPTRNAME = 100;
    static constexpr int KPROPVA = 101;
    static constexpr int KPROPTRVSTYPE = 102;
    static constexpr int KPROPTRVSOFFSET1 = 103;
    static constexpr int KPROPTRVSOFFSET2 = 104;
    static constexpr int KPROPTRLENGTHV1 = 105;
    static constexpr int KPROPTRLENGTHV2 = 106;
    static constexpr int KPROPTRVAV = 107;
    static constexpr int KPROPTRVDESCR = 108;
    static constexpr int KPROPTRVHEIGHT = 109;
    static constexpr int KPROPTRTEXTHANDLE = 110;
    static constexpr int KPROPTRTEXTPOINT = 111;
    static constexpr int KPROPTRTEXTFREEZE = 112;
    static constexpr int KPROPTRVSFORCETEXT = 113;
    static constexpr int KPROPTRCONMAT = 114;

    // Connected load and sub-addresses (sub-address n = 200 + n)
    static constexpr int KPROPCONVAL = 200;
    static constexpr int KPROPSUBADR1 = 201, KPROPSUBADR2 = 202, KPROPSUBADR3 = 203, KPROPSUBADR4 = 204,
                         KPROPSUBADR5 = 205, KPROPSUBADR6 = 206, KPROPSUBADR7 = 207, KPROPSUBADR8 = 208,
                         KPROPSUBADR9 = 209, KPROPSUBADR10 = 210, KPROPSUBADR64 = 264;
    // Reaches the sub-addresses without a constant of their own, 11 to 63: KPROPSUBADR(12) is 212.
    // An n of 0 gives 200, which is KPROPCONVAL, so the count has to start at 1.
    static constexpr int KPROPSUBADR(int n) { return 200 + n; }

    // Macro variables, visualisation, labels, zones, texts, circuit lines ...
    static constexpr int KPROPL1 = 301, KPROPL2 = 302, KPROPL3 = 303;
    static constexpr int KPROPVDSX = 305;
    static constexpr int KPROPVDSY = 306;
    static constexpr int KPROPKLCFG1 = 311, KPROPKLCFG2 = 312, KPROPKLCFG3 = 313, KPROPKLCFG4 = 314, KPROPKLCFG5 = 315;
    static constexpr int KPROPVISWTYPE = 320;
    static constexpr int KPROPVISWDELTAZ = 321;
    static constexpr int KPROPVISWZ = 322;
    static constexpr int KPROPZPREFIX = 330;
    static constexpr int KPROPZSUFFIX = 331;
    static constexpr int KPROPZLABEL = 332;
    static constexpr int KPROPACTIONHANDLE = 333;
    static constexpr int KPROPOZPREFIX = 334;
    static constexpr int KPROPOZSUFFIX = 335;
    static constexpr int KPROPOZLABEL = 336;
    static constexpr int KPROPATTALIGNMENT = 337;
    static constexpr int KPROPTRVSSUBTYPE = 338;
    static constexpr int KPROPTRVSBOX = 339;
    static constexpr int KPROPGROUP = 340;
    static constexpr int KPROPDESCR = 341;
    static constexpr int KPROPOWNER = 342;
    static constexpr int KPROPREFHANDLE = 343;
    static constexpr int KPROPZONE1 = 344, KPROPZONE2 = 345, KPROPZONE3 = 346, KPROPZONE4 = 347, KPROPZONE5 = 348;
    // Zone 1 is 344, hence the base of 343. Outside 1 to 5 the result belongs to a neighbour: 343
    // is KPROPREFHANDLE and 349 is KPROPATTFREEZE.
    static constexpr int KPROPZONE(int n) { return 343 + n; }
    static constexpr int KPROPATTFREEZE = 349;
    static constexpr int KPROPDIMENSIONMACRO = 350;
    static constexpr int KPROPDIMENSIONSTRING = 351;
    static constexpr int KPROPDIMENSIONZ = 352;
    static constexpr int KPROPFMMAINT1 = 361, KPROPFMMAINT2 = 362, KPROPFMMAINT3 = 363, KPROPFMMAINT4 = 364,
                         KPROPFMMAINT5 = 365;
    static constexpr int KPROPSYMTEXT = 370;
    static constexpr int KPROPFMPROD = 371;
    static constexpr int KPROPLUMTYPE = 372;
    static constexpr int KPROPCLINE1 = 373, KPROPCLINE2 = 374, KPROPCLINE3 = 375, KPROPCLINE4 = 376;
    static constexpr int KPROPCLINEFROM = 377;
    static constexpr int KPROPCLINETO = 388;
    static constexpr int KPROPLEADERTXT = 389;
    static constexpr int KPROPLEADERBLOCK = 390;
    static constexpr int KPROPLEADERPOINT = 391;
    static constexpr int KPROPCLINEFREEZE = 392;
    static constexpr int KPROPRADIUS = 393;
    static constexpr int KPROPADRINDEX = 394;
    static constexpr int KPROPSYMTEXTSHORT = 400;
    static constexpr int KPROPLABELSTATUS = 401;
    static constexpr int KPROPLABELLINK = 402;
    static constexpr int KPROPEXTAPP = 403;
    static constexpr int KPROPLOCATION = 404;
    static constexpr int KPROPSITE = 405;
    static constexpr int KPROPPROJECTNO = 406;
    static constexpr int KPROPEXTCODE = 407;
    static constexpr int KPROPLABELSTATUS2 = 408;
    static constexpr int KPROPCLINETYPE = 409;
    static constexpr int KPROPIFCCLASS = 410;
    static constexpr int KPROPHANGER1 = 411, KPROPHANGER2 = 412, KPROPHANGER3 = 413, KPROPHANGER4 = 414,
                         KPROPHANGER5 = 415, KPROPHANGER6 = 416, KPROPHANGER7 = 417;
    static constexpr int KPROPTROZ = 430;
    static constexpr int KPROPPARTLENGTH = 431;
    static constexpr int KPROPTRVSPRODUCT = 432;
    static constexpr int KPROPUVPHASE = 433;
    static constexpr int KPROPUVID = 434;
    static constexpr int KPROPUVWAYS = 435;
    static constexpr int KPROPINDDEVICETYPE = 436;
    static constexpr int KPROPTRVSFITTING = 440;
    static constexpr int KPROPCLEARANCE1 = 441;
    static constexpr int KPROPCLEARANCE2 = 442;
    static constexpr int KPROPTRANGLE = 443;
    static constexpr int KPROPCADCOORD1WORLD = 490;
    static constexpr int KPROPCADCOORD2WORLD = 491;
    static constexpr int KPROPCADCOORD3DWORLD = 492;
    static constexpr int KPROPCMEXTFILE = 493;
    static constexpr int KPROPCMEXTHANDLE = 494;
    static constexpr int KPROPCMEXTCON = 495;
    static constexpr int KPROPELEVATION = 496;
    static constexpr int KPROPTAGSTYLE = 497;
    static constexpr int KPROPTAGSTYLELOCAL = 498;
    static constexpr int KPROPPANELOZ = 499;
    static constexpr int KPROPNTFYREASON = 500;
    static constexpr int KPROPNTFYDATA1 = 501;
    static constexpr int KPROPIESFILE = 550;
    static constexpr int KPROPIESENABLE = 551;
    // Shares the number 1000 with KPROPSETTINGSSCALE. The tag "1000" alone does not tell which one
    // is meant; the type of the object that holds it does.
    static constexpr int KPROPMSPECS = 1000;
    static constexpr int KPROPRPOZ = 2001;
    static constexpr int KPROPRPDESCR = 2002;

    // Drawing settings (only on the drawing settings object)
    static constexpr int KPROPSETTINGSSCALE = 1000;
    static constexpr int KPROPSETTINGSSYMFACTOR = 1001;
    static constexpr int KPROPSETTINGSTEXTHEIGHT = 1002;
    static constexpr int KPROPSETTINGSSCALEFACTOR = 1003;
    static constexpr int KPROPSETTINGSOB3LINKOZ = 1004;
    static constexpr int KPROPSETTINGSOB3ONLINE = 1005;
    static constexpr int KPROPSETTINGSOB3AUTO = 1006;
    static constexpr int KPROPSETTINGSTEXTHEIGHTSTYPE = 1007;
    static constexpr int KPROPSETTINGS3DLEVELHEIGHT = 1020;
    static constexpr int KPROPSETTINGS3DPOSVISIBLE = 1021;
    static constexpr int KPROPSETTINGS3DPOSSIZE = 1022;
    static constexpr int KPROPSETTINGSG1 = 1031, KPROPSETTINGSG2 = 1032, KPROPSETTINGSG3 = 1033;
    static constexpr int KPROPSETTINGSDOOROFFSET = 1034;
    static constexpr int KPROPSETTINGS3DFLOORLEVEL = 1035;
    static constexpr int KPROPSETTINGSCLEARANCE1 = 1036;
    static constexpr int KPROPSETTINGSCLEARANCE2 = 1037;
    static constexpr int KPROPSETTINGS2D3D = 1038;
    static constexpr int KPROPSETTINGSBASEANGLE = 1039;

    // Type words (case matters)
    static constexpr std::string_view KOBJECTTYPESYM = "oxISym";
    static constexpr std::string_view KOBJECTTYPETR = "oxITr";
    static constexpr std::string_view KOBJECTTYPETR3D = "oxITr3D";
    static constexpr std::string_view KOBJECTTYPESETTINGS = "oxISettings";
    // Written with a small i, unlike oxISym or oxITr. Comparisons with _XCTYPE are exact, so
    // oxIMSpec would not match.
    static constexpr std::string_view KOBJECTTYPEMSPEC = "oxiMSpec";
    static constexpr std::string_view KOBJECTTYPEVS2DCON = "oxIVS2DCon";
    static constexpr std::string_view KOBJECTTYPEVS2DJUMP = "oxIVS2DJump";
    static constexpr std::string_view KOBJECTTYPEEXTOBJ = "oxIExtObj";
    static constexpr std::string_view KOBJECTTYPEHANGERREF = "oxIHangerRef";
    static constexpr std::string_view KOBJECTTYPEHANGER = "oxIHanger3D";
    static constexpr std::string_view KOBJECTTYPEATTRIB = "oxAttrib";
    static constexpr std::string_view KOBJECTTYPENONE = "oxNIL";

    // Application codes
    static constexpr std::string_view KAPPTYPE = "001";
    // These codes are texts of three digits: a comparison needs the leading zeros, as "2" does not
    // equal "002".
    static constexpr std::string_view KAPPOB3 = "002";
    static constexpr std::string_view KAPPMSPEC = "003";
    static constexpr std::string_view KAPPSYMGROUP = "004";
    static constexpr std::string_view KAPPDIALUX = "005";
    static constexpr std::string_view KAPPVDS = "020";
    static constexpr std::string_view KAPPUVBEZ = "021";
    static constexpr std::string_view KAPPEIBSPEC = "022";
    static constexpr std::string_view KAPPCMLINK = "023";
    static constexpr std::string_view KAPPPREFIXSUFIX = "024";
    static constexpr std::string_view KAPPPSPEC = "025";
    static constexpr std::string_view KAPPMAINT = "026";
    static constexpr std::string_view KAPPSYMTEXT = "027";
    static constexpr std::string_view KAPPFRETWORK = "030";
    static constexpr std::string_view KAPPSYMBOLREPLACE = "031";

    // Notification codes (property 500)
    static constexpr std::string_view KNTFYHANDLECHANGED = "01";
    static constexpr std::string_view KNTFYDELETE = "02";
    static constexpr std::string_view KNTFYUPDATE = "03";
    static constexpr std::string_view KNTFYAPPEND = "04";

    // Status values (property 55)
    static constexpr std::string_view KSTATUSAKTIV = "0";
    // The sense runs against a yes/no flag for active: "1" means inactive.
    static constexpr std::string_view KSTATUSINAKTIV = "1";

    // Board classes (property 92)
    static constexpr int KUVTYPENONE = 0;
    static constexpr int KUVTYPEUV = 1;
    static constexpr int KUVTYPESUB = 2;

    // A number becomes its tag: at least four digits, zero-padded; longer
    // numbers keep every digit. A text passes unchanged.
    static std::string CVTAG(long long id);
    // Copies the text without padding it: "61" stays "61" while the number 61 becomes "0061", so a
    // tag given as text must already have its zeros.
    static std::string CVTAG(std::string_view tag) { return std::string(tag); }
};

// A property given by number or by a ready tag text.
struct PropKey {
    // PropKey(61) and PropKey("0061") both hold "0061" here.
    std::string tag;
    // The constructors are not explicit, so a call can pass KPROPCADHANDLE or a tag directly where
    // a PropKey is expected. An argument of type long or unsigned int converts equally well to int
    // and long long and does not compile without a cast.
    PropKey(int id) : tag(OXI::CVTAG(id)) {}
    PropKey(long long id) : tag(OXI::CVTAG(id)) {}
    PropKey(std::string_view t) : tag(t) {}
    // Needed for string literals: without it a literal would convert equally well to
    // std::string_view and std::string, and the call would be ambiguous. The pointer must not be
    // null, as the text is read up to its terminating zero.
    PropKey(const char* t) : tag(t) {}
    PropKey(const std::string& t) : tag(t) {}
};

}  // namespace tamo::objects
