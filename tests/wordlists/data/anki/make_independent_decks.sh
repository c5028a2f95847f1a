#!/usr/bin/env bash
# Writes independent.apkg with another program's Anki writer, the npm package
# anki-apkg-export (4.0.3), installed into a temporary folder and run once;
# the deck it made is kept here, the tool is not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm init -y >/dev/null
npm install --silent anki-apkg-export@4.0.3 >/dev/null
cat >make.js <<'JS'
const fs = require('fs');
const AnkiExport = require('anki-apkg-export').default;
const deck = new AnkiExport('Deutsch::Tiere');
deck.addMedia('hund.mp3', fs.readFileSync(process.argv[2]));
deck.addCard('der Hund [sound:hund.mp3]', 'the dog');
deck.addCard('<i>die Katze</i>', 'the cat&nbsp;(pet)', { tags: ['pets'] });
deck.addCard('das Pferd', 'the horse');
deck.save().then((zip) => fs.writeFileSync(process.argv[3], zip, 'binary'));
JS
node make.js "$here/tone.mp3" "$here/independent.apkg"
