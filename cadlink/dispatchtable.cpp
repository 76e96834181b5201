/*
 * Maps the service numbers sent by the CAD side to dialogs and routines that other code registers
 * by name. A static table says what each number stands for, and two name maps hold the factories
 * and routines. installDispatchTable enters a small closure per number in the application's
 * service registry; when a service arrives, the closure finds the row again and carryOut resolves
 * the name, opens the dialog or runs the routine, and hands control back where the row asks for
 * it. Because names are resolved that late, subsystems may register, replace or withdraw their
 * targets after the table is installed.
 */
#include "cadlink/dispatchtable.h"

#include "cadlink/tamocadcom.h"
#include "common/trace.h"

#include <algorithm>
#include <map>

namespace tamo::cadlink {

namespace {

using K = DispatchRow::Kind;
using A = DispatchRow::Arg;

DispatchRow dlg(int n, const char* cls, A arg = A::None) { return {n, K::Dialog, cls, arg}; }
// A row marked this way is answered as unknown even if a class is registered under its name, since
// carryOut then skips the lookup.
DispatchRow undefinedDlg(int n, const char* cls) {
    DispatchRow r = dlg(n, cls);
    r.undefined = true;
    return r;
}
// With noHandBack set, carryOut leaves out the closing NOTIFYCAD, so the routine itself decides
// when the CAD side gets control again.
DispatchRow run(int n, const char* routine, bool noHandBack = false) {
    DispatchRow r{n, K::Routine, routine};
    r.noHandBack = noHandBack;
    return r;
}

// Each number may appear only once, because findDispatchRow stops at the first match and a second
// row would never be reached. A target must be spelled exactly as it is registered, including any
// bracketed argument. A new row needs nothing else here unless it has a UK variant, keeps the CAD
// window enabled or is served by the link.
std::vector<DispatchRow> buildTable() {
    std::vector<DispatchRow> t = {
        {0, K::None, ""},
        undefinedDlg(2, "OB3VDIALOG"),
        dlg(4, "BMDIALOG"),
        undefinedDlg(8, "STRKRNREDITDIALOG"),
        dlg(18, "LITGDIALOG"),
        dlg(19, "DIALUXDIALOG", A::Int0),
        dlg(23, "TBDIALOG"),
        dlg(25, "VDSBDIALOG"),
        undefinedDlg(34, "MSPDIALOG"),
        run(333, "OXTRANSACTION"),
        dlg(504, "EXPORTDWGDIALOG"),
        dlg(505, "OXLEGDIALOG"),
        dlg(506, "OXCMDIALOG"),
        dlg(507, "OXADRRAMDIALOG"),
        run(510, "OXLAYER(FALSE)"),
        dlg(511, "KMSETTINGSDIALOG", A::False),
        dlg(512, "KMSETTINGSDIALOG", A::True),
        dlg(513, "TREDITDIALOG"),
        dlg(514, "TRCREATEDIALOG"),
        dlg(515, "TR3DDIALOG"),
        dlg(520, "OXVATTEDITDIALOG"),
        dlg(521, "OXVINSDIALOG"),
        dlg(522, "OXVDEFDIALOG"),
        dlg(523, "OXVATTDEFDIALOG"),
        dlg(524, "OXVATTDEFEDITDIALOG"),
        dlg(601, "ZUVIGLCODESDIALOG"),
        run(602, "OXZUVAFLMASS"),
        dlg(701, "SYMMANDIALOG"),
        dlg(702, "OXSLPICKDIALOG"),
        dlg(703, "OXISETTINGSDIALOG"),
        run(704, "SEEKREGION"),
        dlg(705, "OB3MANSAVEREGIONDIALOG"),
        dlg(706, "OXDRDIALOG"),
        run(707, "OXOBJECTFILTER"),
        dlg(708, "OXPROPDIALOG"),
        dlg(709, "OXHLDIALOG"),
        dlg(710, "OXAUFTEILDIALOG", A::False),
        dlg(711, "OXAUFTEILDIALOG", A::True),
        run(712, "OXBLOCKIMPORT"),
        dlg(713, "OXATTRIBONOFFDIALOG", A::True),
        run(714, "OXSYMUPDATE"),
        run(715, "OXNTFY", true),
        run(716, "OXCMLINE"),
        run(717, "OXCMADR"),
        run(718, "OXREORG"),
        dlg(719, "OXPROPSDIALOG", A::True),
        dlg(720, "TRINFODIALOG", A::True),
        dlg(721, "OXREIHELAENGEDIALOG", A::True),
        dlg(722, "OXREIHEDIALOG", A::False),
        dlg(723, "CHECKMANDIALOG"),
        dlg(724, "OXPROPGLOBALDIALOG"),
        run(725, "OXTBINS"),
        run(726, "OXCMREORG"),
        // The main window's LVEVENT is defined nowhere: the row only hands back.
        {727, K::None, "LVEVENT(FALSE)"},
        run(728, "OXRPVIS(TRUE)"),
        run(729, "OXRPSAVE"),
        run(730, "OXRPANALYZE"),
        run(731, "OXUPDATEPLANLIS"),
        dlg(732, "OB3MANPICKDIALOG"),
        run(733, "DBCADIMPORT"),
        dlg(734, "DIALUXDIALOG", A::Int1),
        dlg(735, "OXOTSETTINGSDIALOG"),
        dlg(736, "OB3MANIMPORTDIALOG"),
        dlg(737, "CLADIALOG"),
        run(738, "OXSLDOC"),
        dlg(739, "VSTR2DEDITDIALOG"),
        run(740, "OXLAYER(TRUE)"),
        dlg(741, "VARGLOBALDIALOG"),
        dlg(742, "AUTOADRDIALOG"),
        run(743, "OXADRDEL()"),
        dlg(744, "VDSVISDIALOG"),
        dlg(745, "DWGXMANCADCONFDIALOG"),
        dlg(746, "DWGXMANSETINDEXDIALOG"),
        dlg(747, "AUTOADRSETTINGSDIALOG"),
        undefinedDlg(748, "AUTOADRVARLOCALGROUPDIALOG"),
        dlg(750, "AUTOADRSETTINGSDIALOG", A::True),
        dlg(751, "AUTOADRDIALOG", A::True),
        run(752, "OXADRDEL(TRUE)"),
        undefinedDlg(753, "KLSETTINGSDIALOG"),
        dlg(754, "CMFILTERSETDIALOG"),
        dlg(755, "OXCADIALOG", A::True),
        run(756, "OXVIS3DNEW"),
        dlg(757, "OXSYMPOSDIALOG", A::True),
        dlg(758, "OXEDITHEIGHTDIALOG", A::True),
        dlg(759, "OXATTALIGNDIALOG", A::True),
        dlg(760, "NFPASPECDIALOG"),
        dlg(761, "NFPADIALOG"),
        run(762, "OXRPVIS(FALSE)"),
        run(763, "OXOB3REORG"),
        dlg(764, "CSSGEN2DDIALOG"),
        run(765, "OXSWAPSYM"),
        dlg(766, "OXSYMSWAPDIALOG"),
        dlg(767, "OXFRETDIALOG", A::True),
        dlg(768, "OXFRETDIALOG", A::False),
        {769, K::ProjectSwitch, "SWITCHPROJECT"},
        dlg(770, "OXBLOCKSWAPDIALOG"),
        dlg(771, "SYMGROUPRADIUSDIALOG"),
        undefinedDlg(772, "WARTISINFODIALOG"),
        undefinedDlg(773, "J8AUDITDIALOG"),
        run(774, "OXAUTOADRBATCH"),
        dlg(775, "R5TESTDIALOG"),
        {776, K::JobCancel, "CLEANUP"},
        dlg(777, "OXHANGERSYMDIALOG"),
        dlg(778, "OXHANGERHEIGHTDIALOG"),
        dlg(779, "OXHANGERREFLINEUPDIALOG"),
        dlg(780, "OXHANGERCSSDIALOG"),
        run(781, "OXCSSGEN"),
        dlg(782, "CSSDEFAULTDIALOG"),
        dlg(783, "ILCREATEDIALOG"),
        dlg(784, "DIALUXDIALOG", A::Int2),
        dlg(785, "OXMDIALOG", A::True),
        dlg(786, "DGNREGDIALOG"),
        dlg(787, "DWGXMANDIALOG", A::True),
        dlg(788, "STATIONIDEDITDIALOG"),
        run(789, "DGNREORG"),
        dlg(791, "KXSETDIALOG", A::TranslateFlag),
        dlg(792, "RWDIALOG"),
        run(793, "CSSGEN"),
        dlg(794, "OXSLPICKDIALOG", A::Pick),
        dlg(795, "SYMALIGN2POINTDIALOG", A::True),
        run(796, "CSSINSERTPART"),
        dlg(797, "SYMUPDATEDIALOG", A::True),
        dlg(798, "RWPROPSDIALOG"),
        dlg(799, "DBREORGDIALOG", A::Projekt),
        dlg(800, "DBREORGDIALOG", A::Stamm),
        run(801, "LVGAEBINEVENT"),
        run(802, "LVBROWSEREVENT"),
        run(803, "LVBASELVEVENT"),
        dlg(804, "MVLTEXPORTDIALOG", A::True),
        dlg(805, "CMEXTDEFDIALOG", A::True),
        dlg(806, "RWENVDIALOG", A::True),
        dlg(810, "SYMGROUPGRIDDIALOG"),
        dlg(811, "CIRCUITINGDIALOG", A::True),
        dlg(815, "RWEINSERTDIALOG", A::True),
        dlg(816, "LUXOMADIALOG"),
        dlg(817, "OXEADIALOG", A::True),
        dlg(818, "BMIMPORTREVITDIALOG", A::True),
        dlg(819, "RW2SYSTEMDIALOG", A::True),
        dlg(820, "RW2PARTDIALOG", A::True),
        dlg(821, "OXATTUSERDIALOG", A::True),
        dlg(822, "OXSLPICKDIALOG", A::NoHeight),
        dlg(823, "OXSYMPATHDIALOG"),
        dlg(824, "OXBLOCKSWAPDIALOG"),
        run(825, "OXDGUPDATE"),
        dlg(826, "RWEINSERTPRESETDIALOG", A::True),
        run(995, "SAVEOBJECTS"),
        run(996, "SAVEDWG"),
        run(5555, "CADCALLBACK", true),
    };
    // Sets the fields that the helpers above have no parameter for.
    for (auto& r : t) {
        if (r.service == 25) {
            r.ukTarget = "BS5839DIALOG";
        } else if (r.service == 744) {
            // The same UK dialog as for service 25, but opened with TRUE, so the argument tells
            // the two services apart.
            r.ukTarget = "BS5839DIALOG";
            r.ukArg = A::True;
        } else if (r.service == 785 || r.service == 818) {
            // The result manager and the room import leave the CAD window enabled.
            r.keepCadEnabled = true;
        } else if (r.service == 769 || r.service == 776) {
            r.noHandBack = true;
        }
    }
    return t;
}

// Being local to the function, the map is built on first use. Registration therefore works even
// from the start-up code of another source file, whatever the order of initialisation.
std::map<std::string, CadDialogClass>& dialogClasses() {
    static std::map<std::string, CadDialogClass> m;
    return m;
}
std::map<std::string, CadRoutine>& routines() {
    static std::map<std::string, CadRoutine> m;
    return m;
}

// Served by the link itself.
bool servedByLink(int service) {
    // These numbers keep their rows in the table but get no entry from installDispatchTable. A
    // number added here must be registered with the service registry elsewhere. Both special
    // kinds, ProjectSwitch and JobCancel, are on the list; carryOut has no branch for them and
    // would look their targets up as routines.
    switch (service) {
    case 0:
    case 769:
    case 776:
    case 793:
    case 796:
    case 995:
    case 996:
    case 5555: return true;
    default: return false;
    }
}

// Does the work of one row at the moment its service arrives. A target that nobody has registered
// ends in answerUnknownService, so the CAD side gets an answer in that case too.
void carryOut(TAMOCADCOM& app, const DispatchRow& row) {
    // The service routine or dialog of the row, for the call chain.
    TAMO_TRACE(*row.target ? row.target : "IPCDISPATCH");
    // Such a row has no target to run, but the CAD side is still waiting, so control goes straight
    // back; service 727 is handled this way.
    if (row.kind == K::None) {
        app.NOTIFYCAD();
        return;
    }
    if (row.kind == K::Dialog) {
        // The UK variant applies only when the application flag is on and the row names one;
        // otherwise the normal target stays, also in the UK edition.
        const bool uk = app._XLUK && *row.ukTarget != '\0';
        const std::string cls = uk ? row.ukTarget : row.target;
        // The argument is taken from the same side as the class. Service 744 opens BS5839DIALOG
        // with TRUE when the UK flag is on, and VDSVISDIALOG without an argument when it is off.
        const auto arg = dispatchArgument(uk ? row.ukArg : row.arg, app._XLTRANSLATE);
        // The end iterator stands for an undefined class, so that both cases share the answer
        // below.
        auto it = row.undefined ? dialogClasses().end() : dialogClasses().find(cls);
        if (it == dialogClasses().end()) {
            answerUnknownService(app, row.service);
            return;
        }
        // A copy, not a reference into the map: the closure handed to OPENCADDIALOG stays valid
        // even if the class is registered anew or withdrawn before it is called.
        const CadDialogClass factory = it->second;
        app.OPENCADDIALOG([factory, arg] { return factory(arg); }, row.keepCadEnabled);
        // Returns without NOTIFYCAD: the dialog has only been opened for the CAD side, and the
        // hand-back at the end of this function is for routines.
        return;
    }
    auto it = routines().find(row.target);
    if (it == routines().end()) {
        answerUnknownService(app, row.service);
        return;
    }
    // Copied for the same reason as the factory; a routine that unregisters its own name would
    // otherwise destroy the function object while it runs.
    const CadRoutine routine = it->second;
    routine(app);
    // Comes after the routine, so that whatever answer it wrote is in place before the CAD side
    // goes on.
    if (!row.noHandBack) app.NOTIFYCAD();
}

}  // namespace

// Built on the first call and constant from then on, so pointers to its rows, as findDispatchRow
// gives them, stay valid until the program ends.
const std::vector<DispatchRow>& dispatchTable() {
    static const std::vector<DispatchRow> t = buildTable();
    return t;
}

// Gives nullptr for a number that is not in the table; callers have to test for it.
const DispatchRow* findDispatchRow(int service) {
    const auto& t = dispatchTable();
    auto it = std::find_if(t.begin(), t.end(), [service](const DispatchRow& r) { return r.service == service; });
    return it == t.end() ? nullptr : &*it;
}

// Turns the argument kind of a row into the value for the dialog factory. An empty optional means
// that no argument is given, which is different from FALSE: service 710 passes FALSE, service 708
// passes nothing.
std::optional<Value> dispatchArgument(DispatchRow::Arg arg, bool translateFlag) {
    switch (arg) {
    case A::None: return std::nullopt;
    case A::False: return Value(false);
    case A::True: return Value(true);
    case A::Int0: return Value(0);
    case A::Int1: return Value(1);
    case A::Int2: return Value(2);
    case A::Pick: return Value("PICK");
    case A::NoHeight: return Value("NOHEIGHT");
    case A::Projekt: return Value("PROJEKT");
    case A::Stamm: return Value("STAMM");
    // The one case that depends on the state at the time of the call, which is why arguments are
    // worked out on dispatch and not stored in the table.
    case A::TranslateFlag: return Value(translateFlag);
    }
    // Reached only by a value outside the listed cases. Without a default label the compiler can
    // warn when a new kind is not handled above.
    return std::nullopt;
}

// A second registration under the same name replaces the first, and the next service that uses the
// name gets the new factory.
void registerDialogClass(const std::string& className, CadDialogClass factory) {
    dialogClasses()[className] = std::move(factory);
}
void registerRoutine(const std::string& routineName, CadRoutine routine) {
    routines()[routineName] = std::move(routine);
}
// An unknown name is ignored. Afterwards the services with this target are answered as unknown
// until it is registered again.
void unregisterDialogClass(const std::string& className) { dialogClasses().erase(className); }
void unregisterRoutine(const std::string& routineName) { routines().erase(routineName); }
bool dialogClassRegistered(const std::string& className) { return dialogClasses().count(className) != 0; }
bool routineRegistered(const std::string& routineName) { return routines().count(routineName) != 0; }

void installDispatchTable(TAMOCADCOM& app) {
    for (const auto& row : dispatchTable()) {
        if (servedByLink(row.service)) continue;
        // Only the number is captured. Dialog rows are entered as routines too, since their class
        // and argument depend on flags read on arrival. The FALSE passed below switches off the
        // registry's own hand-back; otherwise control would go back twice after a routine, and at
        // once after a dialog has been opened.
        const int n = row.service;
        // The row is looked up again at dispatch time; the hand-back is the row's.
        app.services().add(n, ServiceRow::run(
                                  [n](TAMOCADCOM& a) {
                                      if (const DispatchRow* r = findDispatchRow(n)) carryOut(a, *r);
                                  },
                                  false));
    }
}

}  // namespace tamo::cadlink
