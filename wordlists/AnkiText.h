#pragma once

#include <QString>

// The HTML of Anki's fields, in decks and in their plain-text exports.
namespace AnkiText {

// The text of one field: tags, scripts, styles, comments and [sound:...]
// removed (a line break or block a space), entities decoded (unknown ones
// and invalid code points kept as written), clozes ({{c1::answer::hint}})
// left as their answer, white space collapsed.
QString plainText(const QString& field);

} // namespace AnkiText
