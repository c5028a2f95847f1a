#pragma once

#include "core/TextIds.h"

// Which tools of the main window are enabled in each of its four states,
// free of widgets so that the table can be tested on its own.
namespace ToolStates {

enum class State
{
    TestWords,    // test view, the vocabulary has words
    TestEmpty,    // test view, empty vocabulary
    EditBrowsing, // editing view, no record being edited
    EditEditing,  // editing view, a record being edited or added
};

// A tool the state does not touch keeps what it had.
enum class Tri
{
    Off,
    On,
    Keep
};

struct Tools
{
    bool panelEnabled;  // fraDataControlPanel
    bool fieldsVisible; // word fields 0-2
    bool fieldsReadOnly;
    bool cmdCheck;
    bool cmdCheckDefault; // the window's default button
    bool cmdMinimize;
    TextId cmdMinimizeText;  // Hide or Cancel
    TextId cmdEditWordsText; // EditWords or TestView
    bool cmdEditWordsCancel; // the window's cancel button
    Tri recordTools;         // hsbRecords, txtFind, cmdFind, cmdAddNew
    Tri editDelete;          // cmdEdit, cmdDelete
    Tri moveTools;           // Keep: as IfCanEnableTools or the last state leaves them
    bool chkTestVisible;
    bool chkTest;
    bool areaToolsShown; // splitters, picContainer, the tools strips
};

// The record scroll bar's range is 16-bit (-32768 for the first word): it
// reaches at most this many words, and is disabled above, whatever state
// would enable it.
inline constexpr int MaxScrolledWords = 65536;
constexpr bool recordsScrollable(int recordCount)
{
    return recordCount <= MaxScrolledWords;
}

State stateOf(bool testView, bool editing, bool hasRecords);
Tools toolsFor(State state, bool hasRecords, bool whichWordsNonZero);

} // namespace ToolStates
