#!/usr/bin/env python3
"""Writes the Anki test decks of this folder from the layouts' public
description: the older layout (collection.anki2 / collection.anki21, SQLite
in a zip, a JSON media map, media stored as they are) and the newer one
(collection.anki21b, the media map and every media file compressed with
zstd, a "meta" entry naming version 3), plus damaged and hostile decks.
Run once by hand (needs the zstd command); the decks it wrote are kept."""
import io
import json
import os
import sqlite3
import subprocess
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = "\x1f"


def zstd(data):
    return subprocess.run(["zstd", "-q", "-c", "-19"], input=data, check=True,
                          stdout=subprocess.PIPE).stdout


def varint(n):
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        out.append(b | (0x80 if n else 0))
        if not n:
            return bytes(out)


def field(number, wire, payload):
    key = varint(number << 3 | wire)
    if wire == 0:
        return key + varint(payload)
    return key + varint(len(payload)) + payload


def sqlite_bytes(build, wal=False):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "c.db")
        db = sqlite3.connect(path)
        if wal:
            db.execute("PRAGMA journal_mode=WAL")
        build(db)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


NOTES_SQL = """CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,
 mod integer not null, usn integer not null, tags text not null, flds text not null,
 sfld integer not null, csum integer not null, flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null,
 ord integer not null, mod integer not null, usn integer not null, type integer not null,
 queue integer not null, due integer not null, ivl integer not null, factor integer not null,
 reps integer not null, lapses integer not null, left integer not null, odue integer not null,
 odid integer not null, flags integer not null, data text not null);"""


def add_notes(db, notes):
    """notes: (id, model id, [fields], [(deck id, ord, home deck id)])"""
    for nid, mid, fields, cards in notes:
        db.execute("INSERT INTO notes VALUES (?,?,?,0,0,'',?,'',0,0,'')",
                   (nid, "g%d" % nid, mid, SEP.join(fields)))
        for i, (did, ord_, odid) in enumerate(cards):
            db.execute("INSERT INTO cards VALUES (?,?,?,?,0,0,0,0,0,0,0,0,0,0,0,?,0,'')",
                       (nid * 10 + i, nid, did, ord_, odid))


def older_collection(decks, models, notes, wal=False):
    """Schema 11: decks and note types as JSON in the col table."""
    def build(db):
        db.executescript(NOTES_SQL + """
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
 scm integer not null, ver integer not null, dty integer not null, usn integer not null,
 ls integer not null, conf text not null, models text not null, decks text not null,
 dconf text not null, tags text not null);""")
        db.execute("INSERT INTO col VALUES (1,0,0,0,11,0,0,0,'{}',?,?,'{}','{}')",
                   (json.dumps({str(mid): {"name": name, "type": 0,
                                           "flds": [{"name": f, "ord": i} for i, f in enumerate(fields)]}
                                for mid, (name, fields) in models.items()}),
                    json.dumps({str(did): {"name": name, "id": did} for did, name in decks.items()})))
        add_notes(db, notes)
    return sqlite_bytes(build, wal)


def newer_collection(decks, models, notes):
    """Schema 18: decks, note types and fields in tables of their own; nested
    deck names separated by the unit separator; col's JSON columns empty."""
    def build(db):
        db.executescript(NOTES_SQL + """
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
 scm integer not null, ver integer not null, dty integer not null, usn integer not null,
 ls integer not null, conf text not null, models text not null, decks text not null,
 dconf text not null, tags text not null);
CREATE TABLE decks (id integer primary key not null, name text not null, mtime_secs integer not null,
 usn integer not null, common blob not null, kind blob not null);
CREATE TABLE notetypes (id integer not null primary key, name text not null, mtime_secs integer not null,
 usn integer not null, config blob not null);
CREATE TABLE fields (ntid integer not null, ord integer not null, name text not null,
 config blob not null, primary key (ntid, ord)) without rowid;""")
        db.execute("INSERT INTO col VALUES (1,0,0,0,18,0,0,0,'','','','','')")
        for did, name in decks.items():
            db.execute("INSERT INTO decks VALUES (?,?,0,0,x'',x'')", (did, name.replace("::", SEP)))
        for mid, (name, fields) in models.items():
            db.execute("INSERT INTO notetypes VALUES (?,?,0,0,x'')", (mid, name))
            for i, f in enumerate(fields):
                db.execute("INSERT INTO fields VALUES (?,?,?,x'')", (mid, i, f))
        add_notes(db, notes)
    return sqlite_bytes(build)


def write_zip(name, entries, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(os.path.join(HERE, name), "w", compression) as z:
        for entry, data in entries:
            z.writestr(entry, data)


def media_entries(names):
    return b"".join(field(1, 2, field(1, 2, n.encode()) + field(2, 0, 1)) for n in names)


with open(os.path.join(HERE, "tone.mp3"), "rb") as f:
    MP3 = f.read()
with open(os.path.join(HERE, "tone.ogg"), "rb") as f:
    OGG = f.read()

DECKS = {1: "Default", 1700000000001: "Spanish", 1700000000002: "Spanish::Food",
         1700000000003: "Filtered"}
MODELS = {1600000000001: ("Basic", ["Front", "Back"]),
          1600000000002: ("Vocab", ["Word", "Meaning", "Audio", "Reading (IPA)"]),
          1600000000003: ("Cloze", ["Text", "Back Extra"])}
NOTES = [
    (1, 1600000000002, ["<b>casa</b>", "house&nbsp;&amp; home", "[sound:casa.mp3]", "ˈka.sa"],
     [(1700000000001, 0, 0)]),
    (2, 1600000000001, ["<div>el pan</div>", "bread<br>loaf", ], [(1700000000002, 0, 0)]),
    # A card moved into a filtered deck counts in its home deck.
    (3, 1600000000001, ["la leche", "milk"], [(1700000000003, 0, 1700000000002)]),
    (4, 1600000000003, ["{{c1::gato::animal}} means cat", "cat"], [(1700000000001, 0, 0)]),
    (5, 1600000000001, ["", "no original"], [(1700000000001, 0, 0)]),
    (6, 1600000000001, ["CASA", "duplicate in another case"], [(1700000000001, 0, 0)]),
    # A note with no card lands in the default deck; it names a sound the
    # deck does not hold.
    (7, 1600000000001, ["huérfano [sound:missing.mp3]", "orphan"], []),
]

# The older layout, as Anki 2.1 before 2.1.50 exported it.
write_zip("older.apkg", [("collection.anki21", older_collection(DECKS, MODELS, NOTES)),
                         ("collection.anki2", older_collection({1: "Default"}, MODELS, [])),
                         ("media", json.dumps({"0": "casa.mp3"})), ("0", MP3)])

# The newer layout: version 3 in "meta", the collection, the media map and
# the media file compressed with zstd; collection.anki2 a stub for old readers.
NEWER_NOTES = [(1, 1600000000002, ["perro", "dog", "[sound:perro.ogg]", "ˈpe.ro"],
                [(1700000000002, 0, 0)]),
               (2, 1600000000001, ["agua", "water"], [(1700000000001, 0, 0)])]
write_zip("newer.apkg", [
    ("collection.anki2", older_collection({1: "Default"}, MODELS,
                                          [(1, 1600000000001, ["Please update Anki", "x"], [(1, 0, 0)])])),
    ("collection.anki21b", zstd(newer_collection(DECKS, MODELS, NEWER_NOTES))),
    ("media", zstd(media_entries(["perro.ogg"]))),
    ("meta", field(1, 0, 3)),
    ("0", zstd(OGG))])

# Hostile and damaged decks.
write_zip("dotdot.apkg", [("collection.anki21", older_collection(DECKS, MODELS, NOTES[:1])),
                          ("media", json.dumps({"0": "../../casa.mp3"})), ("0", MP3)])
write_zip("notsqlite.apkg", [("collection.anki2", b"This is no database. " * 100), ("media", "{}")])
write_zip("nocollection.apkg", [("media", "{}"), ("0", MP3)])
# A media map that inflates to 80 MiB from a few kilobytes.
write_zip("mapbomb.apkg", [("collection.anki21", older_collection(DECKS, MODELS, NOTES[:1])),
                           ("media", b"{" + b" " * (80 << 20) + b"}")])
# A zstd frame of 80 MiB in the newer layout's media map.
write_zip("zstdbomb.apkg", [("collection.anki21b", zstd(newer_collection(DECKS, MODELS, NEWER_NOTES))),
                            ("media", zstd(b"\0" * (80 << 20))), ("meta", field(1, 0, 3))])
# One note of 4 MiB: skipped as too long, its neighbour taken.
write_zip("hugenote.apkg", [("collection.anki21", older_collection(
    DECKS, MODELS, [(1, 1600000000001, ["a" * (4 << 20), "long"], [(1700000000001, 0, 0)]),
                    (2, 1600000000001, ["uno", "one"], [(1700000000001, 0, 0)])])),
                            ("media", "{}")])
# A collection saved in WAL mode, whose sound is not in the deck.
write_zip("wal.apkg", [("collection.anki21", older_collection(DECKS, MODELS, NEWER_NOTES, wal=True)),
                       ("media", "{}")])
whole = open(os.path.join(HERE, "older.apkg"), "rb").read()
with open(os.path.join(HERE, "truncated.apkg"), "wb") as f:
    f.write(whole[: len(whole) // 2])
