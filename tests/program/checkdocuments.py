# Reads back every document the demo tour wrote, as a user's tools see it:
# workbooks with openpyxl, Word documents with python-docx; then converts all
# of them with LibreOffice headless in one call (a profile of its own),
# checks every printed page and renders each page as a PNG.
#   checkdocuments.py <edition> <out folder> <manifest>
# The manifest holds one document a line: <output name> TAB <path>.
# Prints one line a finding, tab-separated: "ok" file facts, "problem" file
# what is wrong, "picture" file png. Exit status 0 when it could run.
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

EDITION, OUT, MANIFEST = sys.argv[1], sys.argv[2], sys.argv[3]
ENGLISH = EDITION in ('US', 'UK')
FEET = EDITION == 'US'

findings = []


def problem(path, text):
    findings.append(('problem', os.path.basename(path), text))


def ok(path, text):
    findings.append(('ok', os.path.basename(path), text))


# German words the outputs' headings, sheet names and the demo's data hold;
# an English edition shows none of them (none is an English word as well:
# "Installation" heads the English cable run list's column of methods).
GERMAN = set('''Verteiler Linie Kabel Von Nach Ort Bezeichnung Verlegeart Länge Trassen Trasse Kabeltypen Stückliste
Artikel-Nr. Ausführung Typ Menge Anschlusswert Geräteliste Raumbuch Summe Gesamt Einheit Preis Datum Seite Zeichnung
Zeichnungsliste Geschoss Raum Leuchte Büro Erdgeschoss Obergeschoss Untergeschoss Beleuchtung Steckdosen Bürohaus
Eingangshalle Besprechung Lager Technikraum Unterverteiler Deckenleuchte Einbauleuchte Langfeldleuchte Tabelle1
Angebot Leistungsverzeichnis Stromkreise Kabelzugliste Kabelzugkarte Projekt Adresse Übergänge Daten Flur Halle
Installationspläne Übersichtspläne Lageplan allpolig Schacht Steigetrassen Titel Position Stück
Einzelpreis Gesamtpreis Aufmaß Rechnung Kalkulation Zusammenstellung Umsatzsteuer ohne einschl. zzgl. keine Pläne
Stueckliste Geraeteliste Aufmass Kalkulationsliste AuftragsLV Zeichnungsnummern Kabelzugkarten'''.split())
UMLAUT = re.compile('[äöüÄÖÜß]')
WORD = re.compile(r"[A-Za-zÄÖÜäöüß][\w.\-]*")
PLACEHOLDER = re.compile(r'\$[A-Z][A-Z0-9_]*\$')
DECIMAL_TEXT = re.compile(r'^\s*-?(0|[1-9]\d*)[.,]\d+\s*$')
LONG_NUMBER_TEXT = re.compile(r'^\s*-?\d[\d.,Ee+-]{15,}\s*$')
EXPONENT_TEXT = re.compile(r'^\s*-?\d+([.,]\d+)?[Ee][+-]?\d+\s*$')
DATE_TEXT = re.compile(r'^\s*(\d{1,2}[./]\d{1,2}[./]\d{2,4}|\d{4}-\d{2}-\d{2})\s*$')


def german_in(text):
    """The German words of a text (an English edition shows none)."""
    if not isinstance(text, str):
        return []
    found = [w for w in WORD.findall(text) if w.rstrip('.') in GERMAN or w in GERMAN]
    if not found and UMLAUT.search(text):
        found = [text.strip()]
    return found


class Texts:
    """What a document shows, kept for the checks: every text and number."""

    def __init__(self):
        self.texts = []     # (place, text)
        self.numbers = []   # (place, value)

    def has(self, text):
        return any(text in t for _, t in self.texts)

    def count(self, text):
        return sum(1 for _, t in self.texts if t.strip() == text)

    def has_number(self, value, tolerance=0.006):
        return any(abs(v - value) <= tolerance for _, v in self.numbers)


def common_checks(path, t, kind):
    name = os.path.basename(path)
    for bad in ('<<untranslated>>', '!L!'):
        if bad in name:
            problem(path, 'the file name holds ' + bad)
        for place, text in t.texts:
            if bad in text:
                problem(path, '%s holds the untranslated marker: %r' % (place, text))
                break
    for place, text in t.texts:
        m = PLACEHOLDER.search(text)
        if m:
            problem(path, '%s holds the placeholder %s unreplaced: %r' % (place, m.group(0), text))
            break
    if ENGLISH:
        german = german_in(os.path.splitext(name)[0].replace('_', ' '))
        if german:
            problem(path, 'the file name is German in the %s edition: %s' % (EDITION, ' '.join(german)))
        shown = []
        for place, text in t.texts:
            g = german_in(text)
            if g:
                shown.append('%s %r' % (place, text))
        if shown:
            problem(path, '%d texts in German in the %s edition, e.g. %s' % (len(shown), EDITION, '; '.join(shown[:4])))


def read_workbook(path):
    import openpyxl
    t = Texts()
    try:
        wb = openpyxl.load_workbook(path)
    except Exception as e:  # noqa: BLE001 - any failure to read is the finding
        problem(path, 'openpyxl cannot read it: %s' % e)
        return None, None
    for ws in wb.worksheets:
        t.texts.append(('sheet name', ws.title))
        for h in (ws.oddHeader, ws.oddFooter, ws.firstHeader, ws.evenHeader):
            for part in (h.left, h.center, h.right):
                if part.text:
                    t.texts.append(('%s page header/footer' % ws.title, part.text))
        for row in ws.iter_rows():
            for c in row:
                v = c.value
                if v is None:
                    continue
                place = '%s!%s' % (ws.title, c.coordinate)
                if isinstance(v, (int, float)) and not isinstance(v, bool):
                    t.numbers.append((place, float(v)))
                elif isinstance(v, str):
                    t.texts.append((place, v))
    return wb, t


def formula_checks(path, wb):
    """Every formula carries its result: a reader that shows stored values
    (a preview, a script with openpyxl or pandas) shows no blank total."""
    import openpyxl
    try:
        values = openpyxl.load_workbook(path, data_only=True)
    except Exception:  # noqa: BLE001 - read_workbook names a file openpyxl cannot read
        return
    bare = []
    for ws in wb.worksheets:
        stored = values[ws.title]
        for row in ws.iter_rows():
            for c in row:
                if c.data_type == 'f' and stored[c.coordinate].value is None:
                    bare.append('%s!%s %s' % (ws.title, c.coordinate, c.value))
    if bare:
        problem(path, '%d formulas without a stored result, e.g. %s' % (len(bare), '; '.join(bare[:3])))


def workbook_checks(path, wb, t):
    numbers_as_text, dates_as_text, blanks = [], [], []
    for ws in wb.worksheets:
        widths = any(d.width and d.customWidth for d in ws.column_dimensions.values())
        longest = 0
        cells = 0
        for row in ws.iter_rows():
            for c in row:
                v = c.value
                if v is None:
                    continue
                cells += 1
                if not isinstance(v, str):
                    continue
                if c.data_type == 'f' or v.startswith('='):
                    continue
                place = '%s!%s' % (ws.title, c.coordinate)
                if DECIMAL_TEXT.match(v) or LONG_NUMBER_TEXT.match(v) or EXPONENT_TEXT.match(v):
                    numbers_as_text.append('%s %r' % (place, v))
                elif DATE_TEXT.match(v) and c.row > 3:
                    dates_as_text.append('%s %r' % (place, v))
                if re.search(r'\S {5,}\S', v):
                    blanks.append('%s %r' % (place, re.sub(r' {5,}', ' <%d blanks> ' % len(max(re.findall(r' {5,}', v), key=len)), v)))
                longest = max(longest, len(v))
        if cells <= 2 and ws is wb.worksheets[0]:
            problem(path, 'the sheet %s holds only its title' % ws.title)
        if not widths and longest > 15 and cells > 4:
            problem(path, 'the sheet %s sets no column widths (texts up to %d characters)' % (ws.title, longest))
    formula_checks(path, wb)
    if numbers_as_text:
        problem(path, '%d numbers stored as text, e.g. %s' % (len(numbers_as_text), '; '.join(numbers_as_text[:4])))
    if dates_as_text:
        problem(path, '%d dates stored as text, e.g. %s' % (len(dates_as_text), '; '.join(dates_as_text[:3])))
    if blanks:
        problem(path, 'texts padded with runs of blanks: %s' % '; '.join(blanks[:3]))
    ok(path, 'openpyxl reads sheets %s' % ', '.join(repr(ws.title) for ws in wb.worksheets))


# ---- what each output must show of the demo

# Names of the demo's data in each language: the project's own texts and the
# library's symbols as the data language gives them.
NAMES = {
    'board1': ('UV-EG', 'DB-GF'), 'board2': ('UV-OG', 'DB-UF'),
    'ceiling': ('Deckenleuchte', 'Ceiling light'), 'recessed': ('Einbauleuchte', 'Recessed light'),
    'linear': ('Langfeldleuchte', 'Linear light'), 'subboard': ('Unterverteiler', 'Sub-distribution board'),
    'hall': ('Eingangshalle', 'Entrance hall'), 'office3': ('Büro 3', 'Office 3'),
    'building': ('Bürohaus', 'Office building'),
    'ground': ('Erdgeschoss', 'Ground floor'), 'upper': ('Obergeschoss', 'Upper floor'),
    'shaft': ('Schacht 1', 'Shaft 1'), 'riser': ('Steigetrasse', 'Riser'),
    'position1': ('Einbauleuchte LED 1x20W', 'Einbauleuchte LED 1x20W'),
}


def name(key):
    return NAMES[key][1 if ENGLISH else 0]


# The demo's cables as the cable run list measures them: the lines' cables
# over their routes and the two the tour adds, in metres, and in the US
# edition in feet (its geometry is in feet; each row is its parts in feet,
# rounded as the list rounds them, so not the rounded metres converted).
CABLE_LENGTHS = [14.76, 34.44, 45.93, 22.96, 25.09, 19.69] if FEET else [4.5, 10.5, 14.0, 7.0, 7.65, 6.0]
NYM_TOTAL = 236.68 if FEET else 72.15
# The feeder of UV-OG: the riser's section, the ground floor's height.
RISER_LENGTH = 9.84 if FEET else 3.0
# The lines' cables, the two the tour adds and the feeder of UV-OG.
CABLES = 10


def expect_names(path, t, keys):
    missing = [name(k) for k in keys if not t.has(name(k))]
    if missing:
        problem(path, 'lacks the demo\'s %s' % ', '.join(repr(m) for m in missing))


def expect_numbers(path, t, values, what):
    missing = [v for v in values if not t.has_number(v)]
    if missing:
        problem(path, 'lacks the %s %s as numbers' % (what, ', '.join(str(v) for v in missing)))


def quantity_of(wb, label):
    """The sum of the numbers right of every row whose first text is `label`
    (first numeric cell after it): a bill of materials' quantity per type."""
    total, rows = 0.0, 0
    for ws in wb.worksheets[:1]:
        for row in ws.iter_rows():
            texts = [c for c in row if isinstance(c.value, str)]
            if not texts or texts[0].value.strip() != label:
                continue
            for c in row[texts[0].column:]:
                if isinstance(c.value, (int, float)):
                    total += c.value
                    rows += 1
                    break
    return total if rows else None


def check_cable_run(path, wb, t):
    expect_names(path, t, ['board1', 'board2'])
    for kind in ('NYM-J 3x1,5', 'NYY-J 5x10'):
        if not t.has(kind):
            problem(path, 'lacks the cable type %r' % kind)
    first = wb.worksheets[0]
    cables = sum(1 for row in first.iter_rows() for c in row if isinstance(c.value, str) and c.value.strip() in
                 ('NYM-J 3x1,5', 'NYY-J 5x10'))
    if cables != CABLES:
        problem(path, 'lists %d cables, not the demo\'s %d' % (cables, CABLES))
    expect_numbers(path, t, CABLE_LENGTHS, 'cable lengths' + (' [ft]' if FEET else ' [m]'))
    if FEET and t.has_number(33.73) and not t.has_number(CABLE_LENGTHS[1]):
        problem(path, 'lengths are metres; the US edition shows feet')
    expect_numbers(path, t, [RISER_LENGTH], 'riser section of the feeder of UV-OG')
    expect_names(path, t, ['ground', 'upper', 'shaft', 'riser'])
    if len(wb.worksheets) > 1:
        expect_numbers(path, t, [NYM_TOTAL], 'total length of NYM-J 3x1,5')


def distinct_rows(path, ws):
    """Rows of one description tell the reader what makes them two: some
    text beside it differs (a version, a product code, an installation
    method), not only the quantity."""
    head, seen, same = None, {}, []
    for row in ws.iter_rows():
        texts = [(c.column, c.value.strip()) for c in row if isinstance(c.value, str) and c.value.strip()]
        if head is None:
            head = row[0].row if len(texts) >= 2 and row[0].row > 1 else None
            continue
        if not texts:
            continue
        key = tuple(texts)
        if key in seen:
            same.append('%s!%d and %d (%s)' % (ws.title, seen[key], row[0].row, ', '.join(t for _, t in texts)))
        else:
            seen[key] = row[0].row
    if same:
        problem(path, '%d rows show nothing but their quantity to tell them from another, e.g. rows %s' %
                (len(same), '; '.join(same[:2])))


def check_bom(path, wb, t):
    distinct_rows(path, wb.worksheets[0])
    want = {'ceiling': 5, 'recessed': 2, 'linear': 1}
    for key, n in want.items():
        got = quantity_of(wb, name(key))
        if got is None:
            problem(path, 'lists no %r' % name(key))
        elif abs(got - n) > 1e-9:
            problem(path, 'counts %g of %r, the demo has %d' % (got, name(key), n))


def first_sheet_pictures(path):
    """The pictures embedded over the workbook's first sheet."""
    import posixpath
    import zipfile
    z = zipfile.ZipFile(path)

    def rels(part):
        folder, name = posixpath.split(part)
        try:
            x = z.read(posixpath.join(folder, '_rels', name + '.rels')).decode('utf-8')
        except KeyError:
            return {}
        out = {}
        for tag in re.findall(r'<Relationship\b[^>]*>', x):
            rid, target = re.search(r'Id="([^"]+)"', tag), re.search(r'Target="([^"]+)"', tag)
            if rid and target:
                # A target from the package's root, or relative to the part's folder.
                to = target.group(1)
                out[rid.group(1)] = to.lstrip('/') if to.startswith('/') else posixpath.normpath(posixpath.join(folder, to))
        return out
    book = z.read('xl/workbook.xml').decode('utf-8')
    first = re.search(r'<sheet\b[^>]*r:id="([^"]+)"', book)
    sheet = rels('xl/workbook.xml').get(first.group(1)) if first else None
    if not sheet:
        return 0
    drawing = re.search(r'<drawing\b[^>]*r:id="([^"]+)"', z.read(sheet).decode('utf-8'))
    target = rels(sheet).get(drawing.group(1)) if drawing else None
    if not target:
        return 0
    media = rels(target)
    return sum(1 for rid in re.findall(r'r:embed="([^"]+)"', z.read(target).decode('utf-8')) if rid in media)


def check_bom_symbols(path, wb, t):
    # No macro runs: the printed first sheet holds a row per symbol with its
    # picture in the workbook, not only a path on the writer's machine.
    check_bom(path, wb, t)
    files = [c.value for ws in wb.worksheets[1:] for row in ws.iter_rows() for c in row
             if isinstance(c.value, str) and re.search(r'\.(bmp|png|jpg)$', c.value.strip(), re.I)]
    shown = first_sheet_pictures(path)
    if files and shown < len(files):
        problem(path, 'shows %d symbol pictures on its first sheet for the %d picture files it names, e.g. %s' %
                (shown, len(files), files[0]))


# Connected loads [W] of the demo's symbols: a ceiling light, a recessed light,
# the four ceiling lights of the ground floor's lighting line.
LOADS = [58, 20, 232]
# Those 232 W on the single-phase line (its name ends in L1) at 230 V, the
# demo's supply the tour accepts, as a current [A]; the US edition takes no
# phase from a name: a three-phase load at the US demo's 208 V and cos phi 0.85.
LIGHTS_CURRENT = 0.758 if FEET else 1.009
# The hall's lighting density: 116 W on 48 m² (516.67 ft² in the US demo).
HALL_DENSITY = 0.225 if FEET else 2.417


def check_devices(path, wb, t):
    expect_names(path, t, ['board1', 'ceiling'])
    if len(wb.worksheets) < 2:
        problem(path, 'has no second sheet of circuits')
    expect_numbers(path, t, LOADS, 'connected loads [W]')


def check_qnrw(path, wb, t):
    # A row per device of the device list: its symbol and its location.
    expect_names(path, t, ['ceiling', 'recessed', 'hall'])


def check_j8_extract(path, wb, t):
    # A row per placed object with its drawing and its room.
    expect_names(path, t, ['hall'])
    if not t.has('IN-0001'):
        problem(path, 'lacks the drawing IN-0001')


def check_j8_request(path, wb, t):
    # The asset request's two fixed texts on every row, and the drawing's file.
    for text in ('Phase 1', 'Terminal', 'IN-0001'):
        if not t.has(text):
            problem(path, 'lacks %r' % text)


def check_afc(path, wb, t):
    """The AFC list: a row per combination of service, item text and AFC
    codes of the demo's placed symbols, each code of three digits beside the
    library symbol's codes."""
    ws = wb.worksheets[0]
    coded = 0
    for row in ws.iter_rows(min_row=4, values_only=True):
        cells = [_text_of(v) for v in (list(row) + [None] * 8)[:8]]
        if not any(cells):
            continue
        codes, library = cells[2:5], cells[5:8]
        for code in codes + library:
            if code and not re.match(r'^\d{3}$', code):
                problem(path, 'holds the AFC code %r, not three digits' % code)
        if all(codes) and all(library):
            coded += 1
    if coded == 0:
        problem(path, 'lists no service with its AFC codes and its library codes')


def _text_of(v):
    return v.strip() if isinstance(v, str) else ('' if v is None else str(v))


def check_energy(path, wb, t):
    expect_names(path, t, ['hall'])
    expect_numbers(path, t, [116], 'lighting load [W] of the hall')
    expect_numbers(path, t, [HALL_DENSITY], 'lighting load per area of the hall')


def check_room_book(path, wb, t):
    expect_names(path, t, ['hall', 'office3'])


def check_panel(path, wb, t):
    if not t.has('LP-1'):
        problem(path, 'lacks the demo panel LP-1')


def check_drawing_numbers(path, wb, t):
    if not t.has('IN-0001'):
        problem(path, 'lacks the drawing IN-0001')


def check_boq(path, wb, t):
    # The demo's positions: quantities, and the net total of the bill.
    expect_numbers(path, t, [12, 4, 36, 18, 420], 'quantities')


def check_boq_priced(path, wb, t):
    check_boq(path, wb, t)
    expect_numbers(path, t, [1026, 480, 1506, 1289.7], 'position and title totals')
    expect_numbers(path, t, [2795.7], 'net total')


def check_pulling_cards(path, wb, t):
    if len(wb.worksheets) != CABLES:
        problem(path, 'holds %d cards, not one for each of the demo\'s %d cables' % (len(wb.worksheets), CABLES))
    # Every card carries the cable's values in every edition: project, date,
    # number, line, cable, type, dimension, diameter, length; the date as a
    # date, the length with its unit.
    empty, dates, units = [], [], []
    for ws in wb.worksheets:
        for row in range(2, 11):
            label, value = ws.cell(row, 1).value, ws.cell(row, 2).value
            if isinstance(label, str) and (value is None or (isinstance(value, str) and not value.strip())):
                empty.append('%s!B%d (%s)' % (ws.title, row, label))
            if isinstance(label, str) and re.search(r'Länge|Length', label) and '[' not in label:
                units.append('%s!A%d %r' % (ws.title, row, label))
            if isinstance(label, str) and label.strip() in ('Datum', 'Date') and not ws.cell(row, 2).is_date:
                dates.append('%s!B%d %r' % (ws.title, row, value))
    if empty:
        problem(path, '%d card values are empty, e.g. %s' % (len(empty), '; '.join(empty[:3])))
    if units:
        problem(path, 'the length has no unit: %s' % '; '.join(units[:2]))
    if dates:
        problem(path, '%d card dates are no date, e.g. %s' % (len(dates), '; '.join(dates[:2])))
    for kind in ('NYM-J 3x1,5', 'NYY-J 5x10'):
        if not t.has(kind):
            problem(path, 'lacks the cable type %r' % kind)


def check_takeoff_priced(path, wb, t):
    # The take-off's quantities: the two recessed lights on the first position.
    expect_numbers(path, t, [2, 85.5, 171], 'take-off quantity, unit price and total')


def check_phase_amperes(path, wb, t):
    # The loads converted to amperes: the demo's lights draw tenths of an
    # ampere; far less is a load in kW divided as if it were watts.
    ws = wb.worksheets[0]
    head = {c.column: c.value for row in ws.iter_rows(max_row=4) for c in row if isinstance(c.value, str)}
    col = next((k for k, v in head.items() if '[A]' in v), None)
    if col is None:
        problem(path, 'has no column of currents [A]')
        return
    small = []
    for row in ws.iter_rows(min_row=5):
        for c in row:
            if c.column == col and isinstance(c.value, (int, float)) and 0 < abs(c.value) < 0.01:
                small.append('%s!%s %g' % (ws.title, c.coordinate, c.value))
    if small:
        problem(path, '%d currents below 10 mA, e.g. %s' % (len(small), '; '.join(small[:2])))
    expect_numbers(path, t, [LIGHTS_CURRENT], 'current [A] of the ground floor\'s ceiling lights')


def check_riser(path, wb, t):
    # The feeder of UV-OG, listed at the ground floor's end of the riser.
    if not t.has('NYY-J'):
        problem(path, 'lists no riser cable')
        return
    expect_names(path, t, ['ground', 'shaft', 'riser'])
    counts = []
    for row in wb.worksheets[0].iter_rows():
        cells = [c.value for c in row]
        if 'NYY-J 5x10' in cells:
            after = cells[cells.index('NYY-J 5x10') + 1:]
            counts += [v for v in after if isinstance(v, (int, float))][:1]
    if counts != [1]:
        problem(path, 'does not count the one feeder NYY-J 5x10 in the riser')


CHECKS = {
    'Kabelzugliste': check_cable_run, 'Cable pull list': check_cable_run, 'Cable run list': check_cable_run,
    'Kabelzugkarten': check_pulling_cards, 'Cable pulling cards': check_pulling_cards,
    'Stückliste': check_bom, 'Stückliste mit Produkt': check_bom, 'Bill of materials': check_bom,
    'Bill of materials with product': check_bom,
    'Stückliste mit Symbolen': check_bom_symbols, 'Bill of materials with symbols': check_bom_symbols,
    'Geräteliste': check_devices, 'Device list': check_devices,
    'Phasenbelegung [A]': check_phase_amperes, 'Phase loading [A]': check_phase_amperes,
    'Raumbuch': check_room_book, 'Raumbuch kumuliert': check_room_book, 'Raumbuch nach Stromkreisen': check_room_book,
    'Room book': check_room_book, 'Room book cumulated': check_room_book, 'Room book by circuit': check_room_book,
    'Steigetrassen': check_riser, 'Riser routes': check_riser,
    'Panel Schedules': check_panel,
    'J8 AFC': check_afc,
    'ACCES-Schnittstelle NRW': check_qnrw, 'ACCES interface NRW': check_qnrw,
    'J8 Extract': check_j8_extract, 'J8 Extract International': check_j8_extract, 'J8 Extract E90': check_j8_extract,
    'J8 Asset Request': check_j8_request,
    'Energy Analysis': check_energy, 'Ashrae 90.1': check_energy,
    'Zeichnungsnummern': check_drawing_numbers, 'Zeichnungsnummern mit Status': check_drawing_numbers,
    'Drawing numbers': check_drawing_numbers, 'Drawing numbers with status': check_drawing_numbers,
    'Leistungsverzeichnis': check_boq_priced, 'Auftrags-LV': check_boq_priced, 'Rechnung': check_boq_priced,
    'Kalkulationsliste': check_boq, 'LV mit Aufmaß': check_takeoff_priced, 'Kostenermittlung': check_takeoff_priced,
    'Bill of quantities': check_boq_priced, 'Contract bill of quantities': check_boq_priced,
    'Invoice': check_boq_priced, 'Calculation list': check_boq,
    'Bill of quantities with take-off': check_takeoff_priced, 'Cost calculation': check_takeoff_priced,
}


# ---- Word documents

def check_word(path, output):
    import docx
    from docx.shared import Emu
    try:
        d = docx.Document(path)
    except Exception as e:  # noqa: BLE001
        problem(path, 'python-docx cannot read it: %s' % e)
        return
    t = Texts()
    for i, p in enumerate(d.paragraphs):
        t.texts.append(('paragraph %d' % (i + 1), p.text))
        for n in re.findall(r'(?<![\d.])\d+\.\d\d(?!\d)', p.text):
            t.numbers.append(('paragraph %d' % (i + 1), float(n)))
    headers = ''
    for s in d.sections:
        for p in s.header.paragraphs:
            t.texts.append(('page header', p.text))
        headers += s.header._element.xml
    common_checks(path, t, output)
    for text in ('Beleuchtung', 'Einbauleuchte LED 1x20W', 'Mantelleitung NYM-J 3x1,5'):
        if not t.has(text):
            problem(path, 'lacks the demo\'s %r' % text)
    expect_numbers(path, t, [1026.0, 480.0, 511.2, 211.5, 567.0], 'position totals')
    expect_numbers(path, t, [1506.0, 1289.7], 'title totals')
    if not re.search(r'PAGE', headers):
        problem(path, 'the page header has no page number')
    # A position's line: each typed tab needs a tab stop of its own, else the
    # total wraps to the next line.
    width = None
    for s in d.sections:
        if s.page_width and s.left_margin is not None and s.right_margin is not None:
            width = s.page_width - s.left_margin - s.right_margin
    for p in d.paragraphs:
        m = re.match(r'^\t?\s*(\d+\.\s*\d+\.\s*\d+)\t', p.text)
        if not m:
            continue
        stops = []
        for source in (p.paragraph_format, p.style.paragraph_format if p.style is not None else None):
            if source is None:
                continue
            stops += [ts.position for ts in source.tab_stops if ts.position is not None]
        usable = sorted(set(s for s in stops if s > 0 and (width is None or s <= Emu(width))))
        tabs = p.text.count('\t')
        if tabs > len(usable):
            problem(path, 'the line of position %s has %d tabs for %d usable tab stops: its total wraps' %
                    (m.group(1), tabs, len(usable)))
            break
    ok(path, 'python-docx reads %d paragraphs' % len(d.paragraphs))


# ---- every page as it prints, every cell as it shows

HELPER_MARKS = ('KX_SKIPS',)
ABSOLUTE_PATH = re.compile(r'(?:^|[\s"\'(=])((?:/[\w.\-]+){2,}/?|[A-Za-z]:\\[\w.\- \\]+)')
ADDRESS = re.compile(r'Adresse|Address|SW-Adr', re.I)
PAGE_MM = {'A4': (210.0, 297.0), 'Letter': (215.9, 279.4), 'A3': (297.0, 420.0)}
# A character of a column's width as LibreOffice prints the templates' font:
# 7 pixels at 96 dpi and a margin for the wider face.
CHAR_MM = 7 / 96 * 25.4 * 1.2
# The 5 pixels of padding each printed column takes beside its characters.
COLUMN_PAD = 5 / 7
LINE_PT = 12.0            # the least a line of text takes on a row


def column_width(ws, letter):
    d = ws.column_dimensions.get(letter)
    if d is not None and d.hidden:
        return 0.0
    if d is not None and d.width and (d.customWidth or d.width):
        return float(d.width)
    fmt = ws.sheet_format
    if fmt.defaultColWidth:
        return float(fmt.defaultColWidth)
    return float(fmt.baseColWidth or 8) + 0.71


def printed_range(ws):
    """Columns and rows a sheet prints: its print area, else what it uses."""
    from openpyxl.utils import range_boundaries
    area = ws.print_area
    if area:
        first = (area[0] if isinstance(area, (list, tuple)) else area.split(',')[0]).split('!')[-1].replace('$', '')
        try:
            c1, r1, c2, r2 = range_boundaries(first)
            return c1, r1, c2, r2
        except ValueError:
            pass
    return 1, 1, ws.max_column, ws.max_row


def sheet_cells(ws):
    return sum(1 for row in ws.iter_rows() for c in row if c.value is not None)


def heading_rows(ws):
    """How many rows a sheet prints again at the top of every page."""
    rows = ws.print_title_rows
    m = re.match(r'^\$?(\d+):\$?(\d+)$', str(rows).split('!')[-1]) if rows else None
    return int(m.group(2)) - int(m.group(1)) + 1 if m else 0


def key_columns(ws):
    """The first and last of the columns a sheet prints again at the left of
    every page across ("A", "C"), or None."""
    cols = ws.print_title_cols
    if not cols:
        return None
    m = re.match(r'^\$?([A-Z]+):\$?([A-Z]+)$', str(cols).split('!')[-1])
    return (m.group(1), m.group(2)) if m else None


def expected_pages(ws):
    """Pages a sheet fills, as far as its widths, heights and breaks say;
    and how many pages wide it prints."""
    from openpyxl.utils import get_column_letter
    if ws.sheet_state != 'visible' or sheet_cells(ws) == 0:
        return 0, 1, 0, 0
    c1, r1, c2, r2 = printed_range(ws)
    setup = ws.page_setup
    w, h = PAGE_MM.get('Letter' if str(setup.paperSize) == '1' and FEET else 'A4', PAGE_MM['A4'])
    if setup.orientation == 'landscape':
        w, h = h, w
    m = ws.page_margins
    usable_w = w - 25.4 * ((m.left or 0.7) + (m.right or 0.7))
    usable_h = (h - 25.4 * ((m.top or 0.75) + (m.bottom or 0.75))) * 72 / 25.4
    total_w = sum(column_width(ws, get_column_letter(c)) + COLUMN_PAD for c in range(c1, c2 + 1)) * CHAR_MM
    fit = bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage and
               (setup.fitToWidth or 0) >= 1)
    scale = min(1.0, usable_w / total_w) if fit and total_w else (setup.scale or 100) / 100.0
    # The widths are an estimate of the printed face: a list within 3 % of
    # its page counts as fitting.
    printed_w = total_w * (1.0 if fit else scale)
    wide = 1 if fit or printed_w <= usable_w * 1.03 else -(-int(printed_w * 100) // int(usable_w * 100))
    # Key columns printed again take their width on every further page across.
    keys = key_columns(ws)
    if wide > 1 and keys:
        from openpyxl.utils import column_index_from_string
        k1, k2 = (column_index_from_string(k) for k in keys)
        key_w = sum(column_width(ws, get_column_letter(c)) + COLUMN_PAD for c in range(k1, k2 + 1)) * CHAR_MM * scale
        if key_w < usable_w * 0.8:
            rest = printed_w - usable_w
            wide = 1 + -(-int(rest * 100) // int((usable_w - key_w) * 100))
    default = ws.sheet_format.defaultRowHeight or 15
    breaks = sorted(b.id for b in ws.row_breaks.brk) if ws.row_breaks else []
    tall, height = 0, 0.0
    for r in range(r1, r2 + 1):
        d = ws.row_dimensions.get(r)
        height += (d.height if d is not None and d.height else default) * scale
        if r in breaks or r == r2:
            tall += max(1, -(-int(height * 100) // int(usable_h * 100)))
            height = 0.0
    return wide * tall, wide, total_w / CHAR_MM, usable_w / CHAR_MM


def page_checks(path, wb, pages):
    """The printed pages: no helper mark, no absolute path, no page beyond
    what the sheets fill, no list wider than its page."""
    for i, page in enumerate(pages, 1):
        for mark in HELPER_MARKS:
            if mark in page:
                problem(path, 'page %d prints the helper mark %s' % (i, mark))
        m = ABSOLUTE_PATH.search(page)
        if m:
            problem(path, 'page %d prints the absolute path %s' % (i, m.group(1)))
    if wb is None:
        return
    expected = 0
    runs = []  # (sheet, its pages)
    for ws in wb.worksheets:
        n, wide, total, usable = expected_pages(ws)
        runs.append((ws, n))
        expected += n
        # A list wider than its page runs on across at a legible scale, best
        # with its heading on every page; one at full size was not meant to.
        if n and wide > 1 and not ws.print_title_rows and not ws.page_setup.scale:
            problem(path, 'the sheet %s prints %d pages wide without its heading repeated: its columns take %.0f '
                    'characters, the page %.0f' % (ws.title, wide, total, usable))
        # A page across of a list stands alone only with the key columns (a
        # cable's name, a drawing's number) printed again at its left. A form
        # (a heading block of more than a few rows, as a panel schedule's) is
        # laid out for its pages as they are.
        if n and wide > 1 and not ws.print_title_cols and heading_rows(ws) <= 5:
            problem(path, 'the sheet %s prints %d pages wide without its key columns repeated on each page across' %
                    (ws.title, wide))
    if expected and len(pages) > expected:
        problem(path, 'prints %d pages for the %d its sheets fill' % (len(pages), expected))
    heading_checks(path, runs, pages)


def heading_texts(ws):
    """The texts of a sheet's heading row: of its first twelve rows the
    first with the most texts, three at least (a form's lines of labels
    above a list hold fewer)."""
    best = []
    for row in ws.iter_rows(max_row=12):
        texts = [c.value.strip() for c in row
                 if isinstance(c.value, str) and c.value.strip() and not c.value.startswith('=')]
        if len(texts) >= 3 and len(texts) > len(best):
            best = texts
    return best


def heading_checks(path, runs, pages):
    """A list whose first page shows its heading row shows it again on every
    further page, down and across (of that row, the columns the page holds).
    Pages go to the sheets in order, as many as each fills; where that count
    is not the printed one the pages cannot be told apart and nothing is said."""
    if sum(n for _, n in runs) != len(pages):
        return
    at = 0
    for ws, n in runs:
        mine = pages[at:at + n]
        at += n
        texts = heading_texts(ws)
        if n < 2 or not texts or not any(t in mine[0] for t in texts):
            continue
        bare = [i for i, page in enumerate(mine[1:], 2) if not any(t in page for t in texts)]
        if bare:
            problem(path, 'the sheet %s prints %d pages, its heading row (%s) not on page%s %s' %
                    (ws.title, n, ', '.join(texts[:3]), 's' if len(bare) > 1 else '',
                     ', '.join(str(i) for i in bare)))


def cell_checks(path, wb):
    """Every cell as it shows: its text fits its column (wrapped lines fit
    their row), and an address or number with leading zeros stays text."""
    from openpyxl.utils import get_column_letter
    cut, spill, zeros, paths = [], [], [], []
    for ws in wb.worksheets:
        merged = {}
        for rng in ws.merged_cells.ranges:
            merged[(rng.min_row, rng.min_col)] = rng
        c1, r1, c2, r2 = printed_range(ws)
        headings = {}
        for row in ws.iter_rows():
            for c in row:
                v = c.value
                if v is None:
                    continue
                if isinstance(v, str) and ABSOLUTE_PATH.search(v) and not v.startswith('='):
                    paths.append('%s!%s %r' % (ws.title, c.coordinate, v))
                if ws.sheet_state != 'visible' or not (c1 <= c.column <= c2 and r1 <= c.row <= r2):
                    continue
                if isinstance(v, str) and c.row <= 4:
                    headings[c.column] = v
                place = '%s!%s' % (ws.title, c.coordinate)
                label = ws.cell(c.row, 1).value if c.column > 1 else None
                if isinstance(v, (int, float)) and not isinstance(v, bool) and not c.is_date:
                    named = [x for x in (label, headings.get(c.column)) if isinstance(x, str)]
                    if any(ADDRESS.search(x) for x in named) and float(v).is_integer():
                        zeros.append('%s %r under %r' % (place, v, named[0]))
                    continue
                if not isinstance(v, str) or v.startswith('='):
                    continue
                rng = merged.get((c.row, c.column))
                cols = range(rng.min_col, rng.max_col + 1) if rng else [c.column]
                width = sum(column_width(ws, get_column_letter(k)) for k in cols)
                if width == 0:
                    continue
                lines = v.split('\n')
                wrap = bool(c.alignment.wrap_text)
                if len(lines) > 1 and not wrap:
                    spill.append('%s %r (%d lines, no wrap)' % (place, v, len(lines)))
                    continue
                if wrap:
                    need = sum(max(1, -(-len(line) // max(1, int(width)))) for line in lines)
                    d = ws.row_dimensions.get(c.row)
                    if d is not None and d.customHeight and d.height and d.height < need * LINE_PT:
                        cut.append('%s %r (%d lines in a row of %.0f pt)' % (place, v, need, d.height))
                    longest = max((len(w) for line in lines for w in line.split()), default=0)
                    if longest > width + 1:
                        cut.append('%s %r (a word of %d characters in a column %.1f wide)' % (place, v, longest, width))
                    continue
                if len(v) <= width + 1:
                    continue
                # A left-aligned text runs on over empty cells to its right.
                nxt = cols[-1] + 1
                right = ws.cell(c.row, nxt).value if nxt <= c2 else 'end of the page'
                if right is not None or c.alignment.horizontal in ('right', 'center'):
                    cut.append('%s %r (%d characters in a column %.1f wide)' % (place, v, len(v), width))
    if cut:
        problem(path, '%d cell texts are cut by their column, e.g. %s' % (len(cut), '; '.join(cut[:3])))
    if spill:
        problem(path, '%d cells of several lines print over the next row, e.g. %s' % (len(spill), '; '.join(spill[:2])))
    if zeros:
        problem(path, '%d addresses or numbers are stored as numbers and lose their leading zeros, e.g. %s' %
                (len(zeros), '; '.join(zeros[:3])))
    if paths:
        problem(path, '%d cells hold an absolute path, e.g. %s' % (len(paths), '; '.join(paths[:2])))


# poppler's box of a word of these faces is 1.3 times its size in points
# (10 point text at full size gives boxes 13 points high).
BOX_PER_POINT = 1.3
SMALLEST_PT = 7.0
NUMBER_WORD = re.compile(r'^-?[\d.,]*\d$')
BBOX_WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')


def pdf_boxes(pdf):
    """Per page the words with their boxes, from pdftotext -bbox (one run for
    the checks below)."""
    r = subprocess.run(['pdftotext', '-bbox', pdf, '-'], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return r.stdout.decode('utf-8', 'replace').split('<page ')[1:]


def text_sizes(boxes):
    """Per page the words with their size in points."""
    pages = []
    for page in boxes:
        pages.append([(float(y1) - float(y0)) / BOX_PER_POINT for _, y0, _, y1, _ in BBOX_WORD.findall(page)])
    return pages


def size_checks(path, boxes):
    """Every printed page readable: its smallest text at least 7 point."""
    for i, sizes in enumerate(text_sizes(boxes), 1):
        if sizes and min(sizes) < SMALLEST_PT - 0.05:
            problem(path, 'page %d prints text of %.1f point, below the %.0f point a reader can read' %
                    (i, min(sizes), SMALLEST_PT))


DECIMAL_WORD = re.compile(r'^-?\d{1,3}(?:[.,]\d{3})*[.,]\d+$')


def printed_number_checks(path, boxes):
    """On every printed page the numbers of a column stand under each other:
    two numbers with decimals whose boxes share some width end at the same
    place (right-aligned), whatever alignment or format the cells have."""
    for i, page in enumerate(boxes, 1):
        numbers = [(float(x0), float(x1), w) for x0, _, x1, _, w in BBOX_WORD.findall(page) if DECIMAL_WORD.match(w)]
        apart = [(a, b) for k, a in enumerate(numbers) for b in numbers[k + 1:]
                 if a[0] < b[1] and b[0] < a[1] and abs(a[1] - b[1]) > 1.0]
        if apart:
            (a, b) = apart[0]
            problem(path, 'page %d prints %d pairs of numbers in one column not under each other, e.g. %s ending at '
                    '%.1f pt and %s at %.1f pt' % (i, len(apart), a[2], a[1], b[2], b[1]))


def numeric_column_checks(path, wb):
    """A column of numbers (a heading with a unit, such as "Length [m]")
    holds numbers right-aligned, so their digits stand under each other; a
    number stored as text, or one aligned to the left, stands apart."""
    apart = []
    for ws in wb.worksheets:
        if ws.sheet_state != 'visible':
            continue
        columns = {}
        for row in ws.iter_rows(max_row=4):
            for c in row:
                if isinstance(c.value, str) and re.search(r'\[(m|ft|W|A|kW|Stk|pcs)\]\s*$', c.value.strip()):
                    columns[c.column] = c.row
        for col, heading in columns.items():
            for r in range(heading + 1, ws.max_row + 1):
                c = ws.cell(r, col)
                v = c.value
                if v is None or (isinstance(v, str) and not v.strip()):
                    continue
                if isinstance(v, str) and NUMBER_WORD.match(v.strip()):
                    apart.append('%s!%s %r is text' % (ws.title, c.coordinate, v))
                elif isinstance(v, (int, float)) and c.alignment.horizontal in ('left', 'center'):
                    apart.append('%s!%s %r is aligned %s' % (ws.title, c.coordinate, v, c.alignment.horizontal))
    if apart:
        problem(path, '%d numbers stand apart from their column, e.g. %s' % (len(apart), '; '.join(apart[:3])))


def pdf_text(pdf):
    return subprocess.run(['pdftotext', '-layout', pdf, '-'], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT).stdout.decode('utf-8', 'replace')


def pdf_pages(text):
    pages = text.split('\f')
    if pages and not pages[-1].strip():
        pages.pop()
    return pages


def ppm_to_png(ppm, png):
    """The picture of a binary PPM (P6, 8 bits) as a PNG: rows unfiltered, zlib
    at level 1. pdftoppm's own PNG writer (libpng's every filter, zlib's
    default level) was most of its time; these pages are looked at, not
    measured. False when the file is no such PPM."""
    with open(ppm, 'rb') as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.find(b'\n', at)
            if at < 0:
                return False
            continue
        start = at
        while at < len(data) and not data[at:at + 1].isspace():
            at += 1
        if start == at:
            return False
        fields.append(data[start:at])
    at += 1  # the one blank before the pixels
    if fields[0] != b'P6' or not all(x.isdigit() for x in fields[1:]) or fields[3] != b'255':
        return False
    w, h = int(fields[1]), int(fields[2])
    stride = 3 * w
    if w <= 0 or h <= 0 or len(data) - at < stride * h:
        return False
    rows = b''.join(b'\0' + data[at + y * stride:at + (y + 1) * stride] for y in range(h))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(png, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(rows, 1)) + chunk(b'IEND', b''))
    return True


def render_pages(path, pdf, png):
    """Every page of the PDF in one pdftoppm run: the first as <png>.png,
    the further ones as <png>-<n>.png, n padded as pdftoppm pads it. False,
    with the problem told, when the first page is not there."""
    pages = tempfile.mkdtemp(dir=OUT)
    try:
        p = subprocess.run(['pdftoppm', '-r', '60', pdf, os.path.join(pages, 'p')], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
        numbers = {}
        for f in os.listdir(pages):
            m = re.fullmatch(r'p-(\d+)\.ppm', f)
            if m:
                numbers[int(m.group(1))] = f
        if p.returncode != 0 or 1 not in numbers:
            problem(path, 'pdftoppm cannot render its first page: %s' % p.stdout.decode('utf-8', 'replace'))
            return False
        for n, f in numbers.items():
            target = png + ('.png' if n == 1 else f[1:-4] + '.png')
            if not ppm_to_png(os.path.join(pages, f), target):
                problem(path, 'pdftoppm wrote page %d in a form not understood' % n)
                return False
        return True
    finally:
        shutil.rmtree(pages, ignore_errors=True)


# ---- the run

def main():
    documents = []
    with open(MANIFEST, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            output, path = line.split('\t', 1)
            documents.append((output, path))
    office = []
    books = {}
    for output, path in documents:
        ext = os.path.splitext(path)[1].lower()
        if ext == '.xlsx':
            wb, t = read_workbook(path)
            if wb is None:
                continue
            common_checks(path, t, output)
            workbook_checks(path, wb, t)
            cell_checks(path, wb)
            numeric_column_checks(path, wb)
            books[path] = wb
            check = CHECKS.get(output)
            if check:
                check(path, wb, t)
            office.append(path)
        elif ext == '.docx':
            check_word(path, output)
            office.append(path)
    import checkacross  # beside this script: the checks across documents
    checkacross.check(documents, EDITION, problem)
    if not office:
        return
    pdfs = os.path.join(OUT, 'pdf')
    profile = os.path.join(OUT, 'profile')
    shutil.rmtree(pdfs, ignore_errors=True)
    os.makedirs(pdfs, exist_ok=True)
    env = dict(os.environ, HOME=profile)
    soffice = shutil.which('soffice')
    if not soffice:
        for path in office:
            problem(path, 'LibreOffice (soffice) is not installed: scripts/setup installs it')
        return
    r = subprocess.run([soffice, '-env:UserInstallation=' + pathlib.Path(profile).as_uri(), '--headless', '--norestore',
                        '--convert-to', 'pdf', '--outdir', pdfs] + office,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=600)
    log = r.stdout.decode('utf-8', 'replace')
    for path in office:
        stem = os.path.splitext(os.path.basename(path))[0]
        pdf = os.path.join(pdfs, stem + '.pdf')
        if not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
            problem(path, 'LibreOffice did not convert it to PDF (status %d): %s' % (r.returncode, log.strip()[-300:]))
            continue
        # One text of the PDF for both checks below.
        text = pdf_text(pdf)
        # A number wider than its column shows as "###" in Calc and its PDF.
        cut = [line.strip() for line in text.splitlines() if '###' in line]
        if cut:
            problem(path, 'LibreOffice shows "###" for a number wider than its column: %s' % '; '.join(cut[:2]))
        pages = pdf_pages(text)
        page_checks(path, books.get(path), pages)
        boxes = pdf_boxes(pdf)
        size_checks(path, boxes)
        printed_number_checks(path, boxes)
        # Every page as a picture: the first as <stem>.png, the further ones
        # as <stem>-<n>.png.
        png = os.path.join(OUT, stem)
        if not render_pages(path, pdf, png):
            continue
        findings.append(('picture', os.path.basename(path), png + '.png'))
        ok(path, 'LibreOffice prints %d page%s' % (len(pages), '' if len(pages) == 1 else 's'))


main()
for kind, file, text in findings:
    print('%s\t%s\t%s' % (kind, file, text.replace('\n', ' ').replace('\t', ' ')))
