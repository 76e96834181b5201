# The demo tour's read-back across documents (called by checkdocuments.py):
# what two documents, or a document and the screen, both show of the demo
# must be the same figure.
#   - the total length per cable type: bill of materials and cable run list;
#   - each cable's length: cable run list, device list (a line's first cable
#     and its length in all) and the cable manager's cable list;
#   - each device's line and room (a sub-board's the feeder that feeds it):
#     room book and device list;
#   - each feeder the cable run list lays: its circuit row in the device list;
#   - a line's consumers, length and load: the cable manager's line
#     information and the device list;
#   - each pulling card: the cable run list's length of its cable rounded up,
#     every raceway its rows name and every drawing transition they pass;
#   - each feeder row of the device list ("Zuleitung <board>"): the load of
#     the sub-board it feeds, its circuits' installed power in the board table;
#   - each board the board manager showed: its circuits and their installed
#     power as the board table holds them, a coupling carrying its busbar's
#     circuits, and the sum of the circuit it selects.
# check(documents, edition, problem): documents are (output, path) pairs as
# the manifest names them; "Cable manager" names the text file the tour wrote
# of what the cable manager showed (one "name TAB value" a line: "line" the
# line's name, "info" its line information, "cables" its cable list, as the
# dialog's lists show them: rows by "|", cells by ";"); "Board manager" the
# one of what the board manager showed ("board" a tree entry, then its
# "circuits" and its "sum").
import math
import os
import re

RUN_LISTS = ('Kabelzugliste', 'Cable run list', 'Cable pull list')
BOMS = ('Stückliste', 'Bill of materials')
DEVICE_LISTS = ('Geräteliste', 'Device list')
ROOM_BOOKS = ('Raumbuch', 'Room book')
PULLING_CARDS = ('Kabelzugkarten', 'Cable pulling cards')
CABLE_MANAGER = 'Cable manager'
BOARD_MANAGER = 'Board manager'
# A feeder line is named after the sub-board it feeds.
FEEDER = ('Zuleitung ', 'Feeder ')
# The headings the checks find their columns by, in both languages.
HEAD = {
    'cable no': ('Kabel-Nr.', 'Cable no.'), 'cable': ('Kabel', 'Cable'), 'length': ('Länge', 'Length'),
    'quantity': ('Menge', 'Quantity'), 'description': ('Bezeichnung', 'Description'),
    'board': ('Verteiler', 'Board'), 'line': ('Linie', 'Line'), 'place': ('Ort', 'Location'),
    'symbol': ('Symbol',),
    'load': ('Anschlusswert', 'Load', 'Anschlusswert (Zuleitung: Verteiler)',
             'Load (feeder: its board)', 'Anschlusswert (Verteiler: Stromkreise)',
             'Load (board: its circuits)'),
    'room': ('Raum', 'Room'),
    'room name': ('Raumname', 'Room name'), 'device': ('Gerät', 'Device'), 'cable length': ('Kabellänge', 'Cable length'),
    'raceways': ('Trassen', 'Raceways', 'Routes'),
}
# A run list row names each end by three columns: address, location, designation.
ENDS = (('Von', 'From'), ('Nach', 'To'))


def _dbf_records(path):
    """The records of a table beside the documents, each {field: text
    trimmed}, the deleted ones left out; [] when it does not read."""
    import struct
    try:
        with open(path, 'rb') as f:
            data = f.read()
        count, header, size = struct.unpack('<IHH', data[4:12])
        fields, at, offset = {}, 32, 1
        while at + 32 <= header and data[at] != 0x0D:
            name = data[at:at + 11].split(b'\0')[0].decode('ascii')
            fields[name] = (offset, data[at + 16])
            offset += data[at + 16]
            at += 32
        out = []
        for i in range(count):
            rec = data[header + i * size:header + (i + 1) * size]
            if len(rec) < size or rec[:1] == b'*':
                continue
            out.append({k: rec[o:o + n].decode('cp1252').strip() for k, (o, n) in fields.items()})
        return out
    except (OSError, struct.error, UnicodeDecodeError):
        return []


def _building_names(folder):
    """The short names of the building table beside the documents
    (OXOBS.DBF): {description: short name} of the items that have one."""
    out = {}
    for r in _dbf_records(os.path.join(folder, 'OXOBS.DBF')):
        if r.get('DESCR') and r.get('SHORTCUT'):
            out.setdefault(r['DESCR'], r['SHORTCUT'])
    return out


def _board_table(folder):
    """The single-pole board table beside the documents: {description:
    (structure OZ, [(circuit number, phase, installed power kW, busbar OZ
    it couples)])} in the order of the circuits' OZs, and {structure OZ:
    its circuits' installed power in all}."""
    items = {r['OZ'][3:]: r['DESCR'] for r in _dbf_records(os.path.join(folder, 'UVSTRUCT1P.DBF'))
             if r.get('OZ') and r.get('DESCR')}
    circuits = {}
    for r in sorted(_dbf_records(os.path.join(folder, 'UVDATA1P.DBF')), key=lambda r: r.get('OBOZ1', '')):
        oz = r.get('OBOZ1', '')[:7].strip()
        try:
            power = float(r.get('KW') or 0) * float(r.get('GLF') or 0)
            number = int(float(r.get('STRKRNR') or 0))
        except ValueError:
            continue
        circuits.setdefault(oz, []).append((number, r.get('PHASE', ''), power, r.get('OBOZ3', '')))
    boards = {descr: (oz, circuits.get(oz, [])) for oz, descr in items.items()}
    totals = {oz: sum(p for _, _, p, _ in c) for oz, c in circuits.items()}
    return boards, totals


def _number(v):
    return float(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else None


def _columns(ws, max_row=6):
    """The heading row of a sheet: {key: column} for the headings it holds."""
    for row in ws.iter_rows(max_row=max_row):
        cols = {}
        for c in row:
            if isinstance(c.value, str):
                # A heading may carry its unit: "Länge [m]", "Load [W]".
                word = re.sub(r'\s*\[[^\]]*\]$', '', c.value.strip())
                for key, words in HEAD.items():
                    if word in words and key not in cols:
                        cols[key] = c.column
        if len(cols) >= 2:
            return row[0].row, cols
    return None, {}


def _rows(ws, head, cols, carry=()):
    """The rows below the heading as {key: value}; the keys in `carry` take
    the value of the row above where a row leaves them empty (a list names
    its board and line once)."""
    last = {}
    for row in ws.iter_rows(min_row=head + 1):
        cells = {c.column: c.value for c in row}
        r = {k: cells.get(col) for k, col in cols.items()}
        r['_row'] = row[0].row
        if all(v is None or (isinstance(v, str) and not v.strip()) for k, v in r.items() if k != '_row'):
            continue
        for k in carry:
            if r.get(k) in (None, ''):
                r[k] = last.get(k)
            else:
                last[k] = r[k]
        yield r


def _text(v):
    return v.strip() if isinstance(v, str) else ('' if v is None else str(v))


def _feet(text):
    """A length as the US dialogs show it, "ft:in n/d", in feet."""
    m = re.match(r'^\s*(-?\d+):(\d+)(?:\s+(\d+)/(\d+))?\s*$', text)
    if not m:
        return None
    inches = int(m.group(2)) + (int(m.group(3)) / int(m.group(4)) if m.group(3) else 0)
    return int(m.group(1)) + inches / 12


def _shown_length(text, feet):
    text = text.strip()
    if feet:
        f = _feet(text)
        if f is not None:
            return f
    try:
        return float(text.replace(',', '.'))
    except ValueError:
        return None


class Across:
    def __init__(self, edition, problem):
        self.feet = edition == 'US'
        self.problem = problem
        # A length shown in ft:in holds 1/32 in; one in metres or decimal feet 0.01.
        self.tolerance = 0.011 if self.feet else 0.006

    def same(self, a, b):
        return a is not None and b is not None and abs(a - b) <= self.tolerance

    # ---- what each document shows

    def run_list(self, wb):
        """Each cable's length (its rows added up: a feeder's rows through a
        riser follow its first) and the total per cable type of the sheet of
        cable types; the cables of each line in order."""
        ws = wb.worksheets[0]
        head, cols = _columns(ws)
        cables, lines, types = {}, {}, {}
        if not head or 'length' not in cols or 'cable no' not in cols:
            return cables, lines, types
        ends = []
        for c in ws[head]:
            if _text(c.value) in ENDS[0] + ENDS[1]:
                ends.append(c.column)
        current = None
        for r in _rows(ws, head, cols, carry=('board', 'line')):
            no = _text(r.get('cable no'))
            first = bool(no)
            if no:
                current = no
                cables[current] = {'length': 0.0, 'type': _text(r.get('cable')), 'line': _text(r.get('line')),
                                   'raceways': set(), 'transitions': 0}
                lines.setdefault(_text(r.get('line')), []).append(current)
            n = _number(r.get('length'))
            if current and n is not None:
                cables[current]['length'] += n
            if not current:
                continue
            c = cables[current]
            c['raceways'] |= {x.strip() for x in _text(r.get('raceways')).splitlines() if x.strip()}
            sides = [[_text(ws.cell(r['_row'], col + i).value) for i in range(3)] for col in ends[:2]]
            if len(sides) == 2:
                # A riser row: both ends in the same shaft on the same raceway.
                if not first and sides[0][1:] == sides[1][1:] and sides[0][2]:
                    c['raceways'].add(sides[0][2])
                # An end without an address but with a symbol: a drawing transition.
                c['transitions'] += sum(1 for a, _, d in sides if not a and d)
        for ws in wb.worksheets[1:2]:
            head, cols = _columns(ws)
            if head and 'cable' in cols and 'length' in cols:
                for r in _rows(ws, head, cols):
                    if _text(r.get('cable')) and _number(r.get('length')) is not None:
                        types[_text(r.get('cable'))] = _number(r.get('length'))
        return cables, lines, types

    def bom_types(self, wb, kinds):
        """The bill of materials' quantity of each cable type, its rows of every installation method added."""
        ws = wb.worksheets[0]
        head, cols = _columns(ws)
        out = {}
        if not head or 'description' not in cols or 'quantity' not in cols:
            return out
        for r in _rows(ws, head, cols):
            name, q = _text(r.get('description')), _number(r.get('quantity'))
            if name in kinds and q is not None:
                out[name] = out.get(name, 0.0) + q
        return out

    def device_rows(self, wb):
        ws = wb.worksheets[0]
        head, cols = _columns(ws)
        if not head or 'symbol' not in cols or 'line' not in cols:
            return []
        return [r for r in _rows(ws, head, cols, carry=('board', 'line')) if _text(r.get('symbol'))]

    def device_lines(self, wb):
        """The device list's sheet of circuits: per line its devices, load, length and first cable's length."""
        out = {}
        if len(wb.worksheets) < 2:
            return out
        ws = wb.worksheets[1]
        head, cols = _columns(ws)
        if not head or 'line' not in cols:
            return out
        for r in _rows(ws, head, cols, carry=('board', 'line')):
            line = _text(r.get('line'))
            if not line:
                continue
            o = out.setdefault(line, {'devices': 0.0, 'load': None, 'length': None, 'first': None,
                                      'board': _text(r.get('board'))})
            q = _number(r.get('quantity'))
            if _text(r.get('symbol')) and q is not None:
                o['devices'] += q
            elif not _text(r.get('symbol')):
                # The line's sum row: its load, its length and its first cable's.
                if _number(r.get('load')) is not None and o['load'] is None:
                    o['load'] = _number(r.get('load'))
                if _number(r.get('length')) is not None:
                    o['length'] = _number(r.get('length'))
                if _number(r.get('cable length')) is not None:
                    o['first'] = _number(r.get('cable length'))
        return out

    def room_rows(self, wb):
        ws = wb.worksheets[0]
        head, cols = _columns(ws)
        if not head or 'device' not in cols or 'room' not in cols:
            return []
        return [r for r in _rows(ws, head, cols) if _text(r.get('device'))]

    # ---- the checks

    def check(self, documents):
        books = {}
        import openpyxl
        screen = boards = None
        for output, path in documents:
            if output == CABLE_MANAGER:
                screen = path
                continue
            if output == BOARD_MANAGER:
                boards = path
                continue
            if not path.lower().endswith('.xlsx') or not os.path.exists(path):
                continue
            kind = next((k for k, names in (('run', RUN_LISTS), ('bom', BOMS), ('devices', DEVICE_LISTS),
                                            ('rooms', ROOM_BOOKS), ('cards', PULLING_CARDS)) if output in names), None)
            if kind and kind not in books:
                try:
                    books[kind] = (path, openpyxl.load_workbook(path))
                except Exception:  # noqa: BLE001 - the single read-back names it
                    pass
        cables, lines, types = self.run_list(books['run'][1]) if 'run' in books else ({}, {}, {})
        if 'run' in books and 'bom' in books:
            self.cable_types(books['run'][0], types, books['bom'])
        if 'run' in books and 'devices' in books:
            self.device_lengths(books['run'][0], cables, lines, books['devices'])
        if 'devices' in books and 'rooms' in books:
            self.lights(books['devices'], books['rooms'])
        if 'run' in books and 'cards' in books:
            self.pulling_cards(books['run'][0], cables, books['cards'])
        if screen:
            self.cable_manager(screen, cables, books.get('devices'))
        folder = os.path.dirname(books['devices'][0]) if 'devices' in books else None
        if 'devices' in books:
            self.feeders(books['devices'], folder)
        if 'run' in books and 'devices' in books:
            self.feeder_rows(books['run'][0], lines, books['devices'])
        if boards and folder:
            self.board_manager(boards, folder)

    def feeders(self, devices, folder):
        """A feeder line's load is the load of the sub-board it feeds: the
        installed power of the sub-board's circuits in the board table."""
        path, wb = devices
        boards, totals = _board_table(folder)
        lines = self.device_lines(wb)
        fed = {}
        for d in lines.values():
            if d['board'] and d['load'] is not None:
                fed[d['board']] = fed.get(d['board'], 0.0) + d['load']
        for line, d in sorted(lines.items()):
            prefix = next((p for p in FEEDER if line.startswith(p)), None)
            if prefix is None or d['load'] is None:
                continue
            name = line[len(prefix):].strip()
            board = next((b for b in boards if b == name or b.startswith(name + ' ')), None)
            if board is None:
                self.problem(path, 'the feeder %r carries %.2f W, the board table has no sub-board %r' %
                             (line, d['load'], name))
                continue
            # The board table holds kW to two decimals: the same figure there.
            want = totals.get(boards[board][0], 0.0) * 1000.0
            if abs(d['load'] - want) > 5.0 + 1e-6:
                self.problem(path, 'the feeder %r carries %.2f W, its sub-board %r %.2f W (its circuits in the '
                             'board table)' % (line, d['load'], board, want))
            # A fed board with lines of its own: the feeder carries what they carry.
            own = fed.get(name)
            if own is not None and abs(d['load'] - own) > 0.5:
                self.problem(path, "the feeder %r carries %.2f W, its board's lines %r %.2f W" %
                             (line, d['load'], name, own))

    def feeder_rows(self, run_path, lines, devices):
        """Each feeder the cable run list lays ("Zuleitung <board>") has its
        row among the device list's circuits, the sub-board it feeds as its
        device."""
        path, wb = devices
        listed = self.device_lines(wb)
        for line in sorted(lines):
            if line.startswith(FEEDER) and line not in listed:
                self.problem(path, 'has no circuit row of the feeder %r, which the cable run list %s lays' %
                             (line, os.path.basename(run_path)))

    def board_manager(self, screen, folder):
        """Each board the board manager showed: its circuits with their
        phase and installed power as the board table holds them after the
        tour (what the manager showed it also keeps: looking changes
        nothing), a coupling carrying its busbar's circuits, and as the sum
        the circuit it selects, the last."""
        boards, totals = _board_table(folder)
        shown, current = [], None
        with open(screen, encoding='utf-8') as f:
            for line in f:
                name, _, value = line.rstrip('\n').partition('\t')
                if name == 'board':
                    current = {'board': value, 'circuits': '', 'sum': ''}
                    shown.append(current)
                elif current is not None:
                    current[name] = value
        if not shown:
            self.problem(screen, 'the board manager showed no board')
        for b in shown:
            # A tree entry shows the item's shortcut behind its description.
            b['board'] = b['board'].split(' | ')[0]
            if b['board'] not in boards:
                self.problem(screen, 'the board manager shows %r, which the board table lacks' % b['board'])
                continue
            oz, circuits = boards[b['board']]
            rows = [r.split(';') for r in b['circuits'].split('|') if r]
            listed = []
            for cells in rows:
                numbers = [_shown_length(c, False) for c in cells if c.strip()]
                numbers = [n for n in numbers if n is not None]
                # The phase as the list shows it, "L1,L2,L3" for all three.
                phase = next((c.replace(',', '') for c in cells if re.match(r'^L[123](,L[123])*$', c.strip())), '')
                listed.append((int(numbers[0]) if numbers else None, phase,
                               numbers[-1] if len(numbers) > 1 else None))
            want = [(n, phase, round(p, 2)) for n, phase, p, _ in circuits]
            if listed != want:
                self.problem(screen, 'the board manager lists the circuits %s of %r, the board table %s' %
                             (listed, b['board'], want))
            for n, _, p, busbar in circuits:
                if busbar and abs(p - totals.get(busbar, 0.0)) > 0.005:
                    self.problem(screen, 'the coupling %d of %r carries %.2f kW, the busbar it feeds %.2f kW' %
                                 (n, b['board'], p, totals.get(busbar, 0.0)))
            if circuits:
                got = _shown_length(b['sum'], False)
                if got is None or abs(got - round(circuits[-1][2], 2)) > 0.005:
                    self.problem(screen, 'the board manager shows the sum %r on %r, the circuit it selects %.2f kW' %
                                 (b['sum'], b['board'], circuits[-1][2]))

    @staticmethod
    def card(ws):
        """A pulling card's cable number, length, raceways and transitions:
        the values beside the labels, then the two lists below the row that
        heads them (raceways in the first column, transitions in the third)."""
        card = {'no': None, 'length': None, 'raceways': [], 'transitions': []}
        listing = False
        for row in ws.iter_rows(values_only=True):
            a, b, c = (list(row) + [None] * 3)[:3]
            if listing:
                if _text(a):
                    card['raceways'].append(_text(a))
                if _text(c):
                    card['transitions'].append(_text(c))
            elif _text(a) in HEAD['cable no']:
                card['no'] = _text(b)
            elif re.match(r'^(Länge|Length)\b', _text(a)):
                card['length'] = _number(b) if _number(b) is not None else _shown_length(_text(b), False)
            elif _text(a) and b is None and _text(c):
                listing = True
        return card

    def pulling_cards(self, run_path, cables, cards):
        path, wb = cards
        for ws in wb.worksheets:
            card = self.card(ws)
            c = cables.get(card['no'])
            if c is None:
                self.problem(path, 'holds a card of the cable %r that the cable run list %s does not list' %
                             (card['no'], os.path.basename(run_path)))
                continue
            want = math.ceil(round(c['length'], 2))
            if card['length'] != want:
                self.problem(path, 'gives the cable %r %s long, the cable run list %s %.2f (%d rounded up)' %
                             (card['no'], card['length'], os.path.basename(run_path), c['length'], want))
            # Without raceways the card says so in the raceways' place.
            shown = set(card['raceways']) if c['raceways'] or len(card['raceways']) != 1 else set()
            if shown != c['raceways']:
                self.problem(path, 'names the raceways %s of the cable %r, the cable run list %s' %
                             (sorted(card['raceways']) or 'none', card['no'], sorted(c['raceways']) or 'none'))
            if len(card['transitions']) != c['transitions']:
                self.problem(path, 'names %d drawing transitions of the cable %r (%s), the cable run list passes %d' %
                             (len(card['transitions']), card['no'], ', '.join(card['transitions']) or 'none',
                              c['transitions']))

    def cable_types(self, run_path, types, bom):
        path, wb = bom
        got = self.bom_types(wb, set(types))
        for kind, length in sorted(types.items()):
            if not self.same(got.get(kind), length):
                self.problem(path, 'holds %s m of %s, the cable run list %s %.2f' %
                             ('no' if got.get(kind) is None else '%.2f' % got[kind], kind,
                              os.path.basename(run_path), length))

    def device_lengths(self, run_path, cables, lines, devices):
        path, wb = devices
        for line, d in sorted(self.device_lines(wb).items()):
            names = lines.get(line)
            if not names:
                continue
            total = sum(cables[n]['length'] for n in names)
            if d['length'] is not None and not self.same(d['length'], total):
                self.problem(path, 'gives the line %r %.2f of cable, the cable run list %s %.2f' %
                             (line, d['length'], os.path.basename(run_path), total))
            if d['first'] is not None and not self.same(d['first'], cables[names[0]]['length']):
                self.problem(path, 'gives the first cable of the line %r %.2f, the cable run list %s %.2f' %
                             (line, d['first'], os.path.basename(run_path), cables[names[0]]['length']))

    def lights(self, devices, rooms):
        """Each device of the room book with a line stands in the device list
        in the same room on the same line; the device list's devices in the
        room book with their line."""
        dpath, dwb = devices
        rpath, rwb = rooms
        listed = {}
        for r in self.device_rows(dwb):
            feeder = _text(r.get('line')).startswith(FEEDER)
            if not ((_number(r.get('load')) or 0) > 0 or feeder):
                continue  # a light, a socket: what draws a load; a sub-board on the feeder that feeds it
            key = (_text(r.get('place')), _text(r.get('symbol')))
            listed.setdefault(key, []).append(_text(r.get('line')))
        booked = {}
        names = _building_names(os.path.dirname(rpath))
        unnamed = set()
        for r in self.room_rows(rwb):
            key = (_text(r.get('room')), _text(r.get('device')))
            booked.setdefault(key, []).append(_text(r.get('line')))
            # A room the building names shows its short name in the room name column.
            want = names.get(key[0])
            if want and 'room name' in r and _text(r.get('room name')) != want and key[0] not in unnamed:
                unnamed.add(key[0])
                self.problem(rpath, 'shows the room %r with the room name %r, the building table %r' %
                             (key[0], _text(r.get('room name')), want))
        for key, want in sorted(listed.items()):
            got = booked.get(key, [])
            missing = list(want)
            for line in got:
                if line in missing:
                    missing.remove(line)
            if missing:
                self.problem(rpath, 'shows %d %r in %r on the line(s) %s, the device list %s on %s' %
                             (len(got), key[1], key[0], ', '.join(repr(g) for g in sorted(got)) or 'none',
                              os.path.basename(dpath), ', '.join(repr(w) for w in sorted(want))))

    def cable_manager(self, screen, cables, devices):
        shown = {}
        with open(screen, encoding='utf-8') as f:
            for line in f:
                name, _, value = line.rstrip('\n').partition('\t')
                shown[name] = value
        rows = [r.split(';') for r in shown.get('cables', '').split('|') if r]
        for r in rows:
            if len(r) < 5 or r[0] not in cables:
                continue
            length = _shown_length(r[4], self.feet)
            if not self.same(length, cables[r[0]]['length']):
                self.problem(screen, 'the cable manager shows the cable %r %s long, the cable run list %.2f' %
                             (r[0], r[4], cables[r[0]]['length']))
        if not devices or not shown.get('line'):
            return
        d = self.device_lines(devices[1]).get(shown['line'])
        if d is None:
            self.problem(screen, 'the device list has no line %r' % shown['line'])
            return
        info = [r.split(';') for r in shown.get('info', '').split('|') if r]
        figures = [(r[1], r[2]) for r in info if len(r) >= 3]
        wanted = [('consumers', d['devices'], False), ('length', d['length'], True), ('load', d['load'], False)]
        for (caption, text), (what, want, length) in zip(figures, wanted):
            if want is None:
                continue
            got = _shown_length(text, self.feet) if length else _shown_length(text, False)
            if not self.same(got, want):
                self.problem(screen, 'the cable manager shows the line %r with %s %s (%s), the device list %s' %
                             (shown['line'], what, text, caption.strip(), '%g' % want))


def check(documents, edition, problem):
    Across(edition, problem).check(documents)
    check_heading_units(documents, edition, problem)
    check_totals(documents, problem)
    check_counted_once(documents, problem)


# ---- each device once in a total
# A board's load is what its circuits carry, so the energy analysis's total
# load is its devices' and no board's: the device list's rows without its
# feeders (a feeder carries its board's devices again).
def check_counted_once(documents, problem):
    import openpyxl
    devices = next((p for o, p in documents if o in DEVICE_LISTS and os.path.exists(p)), None)
    energy = next((p for o, p in documents if o in TOTALLED[:1] and os.path.exists(p)), None)
    if not devices or not energy:
        return
    try:
        dws = openpyxl.load_workbook(devices).worksheets[0]
        ews = openpyxl.load_workbook(energy).worksheets[0]
    except Exception:  # noqa: BLE001 - the single read-back names it
        return
    head, cols = _columns(dws)
    if not head or 'load' not in cols:
        return
    listed = sum(_number(r.get('load')) or 0.0 for r in _rows(dws, head, cols, carry=('board', 'line'))
                 if _text(r.get('symbol')) and not _text(r.get('line')).startswith(FEEDER))
    headings, rows = _sheet_table(ews)
    column = next((c for c, h in headings.items() if h.startswith(('Gesamtlast', 'Total load')) and _unit(h) == 'W'),
                  None)
    total = next((cells for _, cells in rows if _text(cells.get(1)).upper() == 'TOTAL'), None)
    if column is None or total is None or _number(total.get(column)) is None:
        problem(energy, 'has no total load in its TOTAL row')
        return
    if abs(total[column] - listed) > 0.5:
        problem(energy, 'totals a load of %g W, the devices of the device list %s %g W (each once, no board)' %
                (total[column], os.path.basename(devices), listed))


# ---- a TOTAL row against the rows above it
# The energy analysis and the luminaire schedule end with a TOTAL row: each
# column that adds up (counts, areas, loads; not the loads per area) holds
# the sum of the rows as they are printed.
TOTALLED = ('Energy Analysis', 'Ashrae 90.1')


def _shown(value, number_format):
    """A number as a cell of this format prints it."""
    m = re.search(r'\.([0#?]+)', number_format or '')
    return round(value, len(m.group(1)) if m else 0)


def check_totals(documents, problem):
    import openpyxl
    for output, path in documents:
        if output not in TOTALLED or not os.path.exists(path):
            continue
        try:
            ws = openpyxl.load_workbook(path).worksheets[0]
        except Exception:  # noqa: BLE001 - the single read-back names it
            continue
        headings, rows = _sheet_table(ws)
        total = next(((r, cells) for r, cells in rows if _text(cells.get(1)).upper() == 'TOTAL'), None)
        if not total:
            problem(path, 'has no TOTAL row')
            continue
        body = [(r, cells) for r, cells in rows if r < total[0]]
        for col, heading in sorted(headings.items()):
            tv = total[1].get(col)
            if '/' in _unit(heading) or _number(tv) is None:
                continue
            added = sum(_shown(v, ws.cell(row=r, column=col).number_format)
                        for r, cells in body for v in [cells.get(col)] if _number(v) is not None)
            printed = _shown(tv, ws.cell(row=total[0], column=col).number_format)
            if abs(printed - added) > 1e-6:
                problem(path, '%s!%s%d totals %r to %s, its rows as printed add up to %s' %
                        (os.path.basename(path), _column_letter(col), total[0], heading, printed, round(added, 6)))


# ---- an English edition's documents against the German edition's
# The same demo gives the same figures in every edition: lengths converted
# between feet and metres, weights and fire loads equal, currents at each
# edition's supply, the same drawings and building items on every take-off
# row. Each pair names the German output and the English one.
EDITION_PAIRS = (
    ('Steigetrassen', 'Riser routes'),
    ('Phasenbelegung [A]', 'Phase loading [A]'),
    ('Aufmaßblätter', 'Take-off sheets'),
    ('Aufmaßblätter mit Preisen', 'Take-off sheets with prices'),
    ('Aufmaß nach OZ', 'Take-off by item number'),
    ('Aufmaß nach Bestellbegriff', 'Take-off by ordering term'),
    ('Energy Analysis', 'Energy Analysis'),
    ('J8 AFC', 'J8 AFC'),
)
# Single-phase voltage, three-phase voltage and cos phi of each edition's demo.
SUPPLY = {'DE': (230.0, 400.0, 0.85), 'UK': (230.0, 400.0, 0.85), 'US': (120.0, 208.0, 0.85)}
TEXT_COLUMNS = {'Zeichnung': 'Drawing', 'Bauwerk/Raum': 'Building/room'}
FOOT = 0.3048



def _counterpart_units(unit, edition):
    """The units an English edition's heading may carry where the German
    heading carries this one: the word in English, and in the US edition,
    whose demo drawings are in feet, feet for metres."""
    u = unit.replace('Stk', 'pcs')
    out = [u]
    if edition == 'US':
        out += [re.sub(r'(^|/)m²$', r'\1ft²', u), re.sub(r'(^|/)m$', r'\1ft', u), re.sub(r'(^|/)m$', r'\1ft:in', u)]
        # The riser's squared diameters, weights and fire loads in US units.
        out += [US_UNITS[u]] if u in US_UNITS else []
    return tuple(dict.fromkeys(out))


US_UNITS = {'mm²': 'in²', 'kg': 'lbs', 'kWh': 'BTU'}


# What one unit of the English heading is in the German heading's unit.
UNIT_FACTOR = {'ft': FOOT, 'ft:in': FOOT, 'ft²': FOOT * FOOT, 'W/ft²': 1 / (FOOT * FOOT), 'in²': 25.4 * 25.4,
               'lbs': 0.45359237, 'BTU': 1 / 3412.141633}


def _unit(heading):
    m = re.search(r'\[([^\]]*)\]\s*$', heading or '')
    return m.group(1) if m else ''


def _sheet_table(ws):
    """The heading row and the cells below it: (headings {column: text},
    rows [(row, {column: value})])."""
    head = None
    for row in ws.iter_rows(max_row=8):
        texts = {c.column: c.value.strip() for c in row if isinstance(c.value, str) and c.value.strip()}
        if len(texts) >= 3:
            head = (row[0].row, texts)
            break
    if not head:
        return {}, []
    rows = []
    for row in ws.iter_rows(min_row=head[0] + 1):
        cells = {c.column: c.value for c in row if c.value is not None and not (isinstance(c.value, str) and c.value.startswith('='))}
        if cells:
            rows.append((row[0].row, cells))
    return head[1], rows


def _phase_blocks(headings, rows):
    """Phase loading: per row the factor that turns its currents into watts
    ('1' single-phase, '3' three-phase), from the line's sum row: one phase
    loaded, or all three alike."""
    phases = [c for c, t in headings.items() if t in ('L1', 'L2', 'L3')]
    kinds, block, board = {}, [], set()
    for r, cells in rows:
        if _text(cells.get(1)):
            board = set()  # a board's first row
        if any(_text(v) in ('Gesamt', 'Total') for v in cells.values()):
            # A board's total: one kind only where all its lines are of it.
            kinds[r] = board.pop() if len(board) == 1 else ''
            block = []
            continue
        block.append(r)
        loads = [cells.get(c) for c in phases]
        if phases and all(isinstance(v, (int, float)) for v in loads):
            nonzero = [v for v in loads if abs(v) > 1e-9]
            kind = '1' if len(nonzero) == 1 else ('3' if len(nonzero) == 3 else '')
            for b in block:
                kinds[b] = kind
            board.add(kind)
            block = []
    return kinds


class AcrossEditions:
    def __init__(self, edition, problem):
        self.edition = edition
        self.problem = problem

    def watts(self, edition, current, kind):
        u1, u3, cos = SUPPLY[edition]
        return current * u1 if kind == '1' else current * 3 ** 0.5 * u3 * cos

    def compare(self, german, other):
        import openpyxl
        gdocs = dict(german)
        odocs = dict(other)
        for gname, oname in EDITION_PAIRS:
            gpath, opath = gdocs.get(gname), odocs.get(oname)
            if not gpath:
                continue
            if not opath:
                self.problem(oname, 'the %s edition writes no %r, the German edition %s' %
                             (self.edition, oname, os.path.basename(gpath)))
                continue
            try:
                gws = openpyxl.load_workbook(gpath).worksheets[0]
                ows = openpyxl.load_workbook(opath).worksheets[0]
            except Exception as e:  # noqa: BLE001 - a document that does not read is a finding
                self.problem(opath, 'does not read back beside the German edition: %s' % e)
                continue
            self.sheet(gpath, gws, opath, ows)

    def sheet(self, gpath, gws, opath, ows):
        gh, grows = _sheet_table(gws)
        oh, orows = _sheet_table(ows)
        name = os.path.basename(opath)
        if len(grows) != len(orows):
            self.problem(opath, 'has %d rows, the German edition\'s %s %d' % (len(orows), os.path.basename(gpath), len(grows)))
        for col, heading in sorted(gh.items()):
            gunit, ounit = _unit(heading), _unit(oh.get(col, ''))
            if not gunit:
                continue
            allowed = _counterpart_units(gunit, self.edition)
            if ounit not in allowed:
                self.problem(opath, '%s!%s heads %r, the German edition %r: the unit should be %s' %
                             (name, _column_letter(col), oh.get(col, ''), heading, ' or '.join(allowed)))
        gkinds, okinds = _phase_blocks(gh, grows), _phase_blocks(oh, orows)
        for (gr, gcells), (orow, ocells) in zip(grows, orows):
            for col, gv in sorted(gcells.items()):
                heading = gh.get(col, '')
                ov = ocells.get(col)
                where = '%s!%s%d' % (name, _column_letter(col), orow)
                if heading in TEXT_COLUMNS:
                    if _text(ov) != _text(gv):
                        self.problem(opath, '%s (%s) holds %r, the German edition %r' %
                                     (where, TEXT_COLUMNS[heading], _text(ov), _text(gv)))
                    continue
                if not isinstance(gv, (int, float)) or isinstance(gv, bool):
                    continue
                if not isinstance(ov, (int, float)) or isinstance(ov, bool):
                    self.problem(opath, '%s holds %r, the German edition %s' % (where, ov, gv))
                    continue
                if heading in ('L1', 'L2', 'L3'):
                    continue  # how a line spreads over the phases is the edition's; its current is checked
                unit = _unit(oh.get(col, ''))
                if unit == 'A':
                    gk, ok = gkinds.get(gr, ''), okinds.get(orow, '')
                    if not gk or not ok:
                        continue
                    want, got = self.watts('DE', gv, gk), self.watts(self.edition, ov, ok)
                    if abs(want - got) > max(0.5, 0.002 * abs(want)):
                        self.problem(opath, '%s gives %s A, %.1f W at %g V / %g V, the German edition %s A, %.1f W' %
                                     ((where, ov, got) + SUPPLY[self.edition][:2] + (gv, want)))
                    continue
                got = ov * UNIT_FACTOR.get(unit, 1.0)
                # A length in feet rounds otherwise than one in metres; the
                # demo's drawings in feet hold their points to 1/100 ft.
                tolerance = max(0.02, 0.002 * abs(gv)) if unit in UNIT_FACTOR or unit in ('m', 'm²') else 0.0051
                if abs(got - gv) > tolerance:
                    shown = '%s %s' % (ov, unit) if unit else '%s' % ov
                    self.problem(opath, '%s gives %s under %r, the German edition %s under %r' %
                                 (where, shown, oh.get(col, ''), gv, heading))


def _column_letter(col):
    out = ''
    while col:
        col, rest = divmod(col - 1, 26)
        out = chr(65 + rest) + out
    return out


# A heading's unit that belongs to another edition: metres in the US edition,
# feet in the others.
FOREIGN_UNITS = {'US': re.compile(r'\[(?:[^\]]*/)?m[²2]?\]'), 'DE': re.compile(r'\[(?:[^\]]*/)?ft(?::in)?[²2]?\]'),
                 'UK': re.compile(r'\[(?:[^\]]*/)?ft(?::in)?[²2]?\]')}


def check_heading_units(documents, edition, problem):
    import openpyxl
    foreign = FOREIGN_UNITS.get(edition)
    for output, path in documents:
        if not path.lower().endswith('.xlsx') or not os.path.exists(path):
            continue
        try:
            wb = openpyxl.load_workbook(path)
        except Exception:  # noqa: BLE001 - the single read-back names it
            continue
        for ws in wb.worksheets:
            for row in ws.iter_rows(max_row=8):
                for c in row:
                    if isinstance(c.value, str) and foreign.search(c.value):
                        problem(path, '%s!%s heads %r: not the unit of the %s edition' %
                                (os.path.basename(path), c.coordinate, c.value.strip(), edition))


def _manifest(path):
    out = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            output, _, doc = line.rstrip('\n').partition('\t')
            if doc:
                out.append((output, doc))
    return out


def compare_editions(german, other, edition, problem):
    """german, other: (output, path) pairs of each tour's documents."""
    AcrossEditions(edition, problem).compare(german, other)


if __name__ == '__main__':
    # checkacross.py <edition> <German manifest> <manifest>: prints each
    # difference as "problem TAB file TAB text".
    import sys

    def _print(path, text):
        print('problem\t%s\t%s' % (os.path.basename(path), text))

    if len(sys.argv) != 4:
        print('usage: checkacross.py <edition> <German manifest> <manifest>', file=sys.stderr)
        sys.exit(2)
    compare_editions(_manifest(sys.argv[2]), _manifest(sys.argv[3]), sys.argv[1], _print)
