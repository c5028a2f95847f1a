#include "gui/models/ToolStates.h"

namespace ToolStates {

State stateOf(bool testView, bool editing, bool hasRecords)
{
    if (testView)
        return hasRecords ? State::TestWords : State::TestEmpty;
    return editing ? State::EditEditing : State::EditBrowsing;
}

Tools toolsFor(State state, bool hasRecords, bool whichWordsNonZero)
{
    switch (state) {
    case State::TestWords:
        return {false,        true,
                true,         true,
                true,         true,
                TextId::Hide, TextId::EditWords,
                false,        Tri::Keep,
                Tri::Keep,    Tri::Keep,
                true,         whichWordsNonZero,
                true};
    case State::TestEmpty:
        return {
            false, false,     true,      false,    false, true,  TextId::Hide, TextId::EditWords,
            false, Tri::Keep, Tri::Keep, Tri::Off, false, false, false};
    case State::EditBrowsing:
        return {true,
                true,
                true,
                false,
                false,
                false,
                TextId::Cancel,
                TextId::TestView,
                true,
                Tri::On,
                hasRecords ? Tri::On : Tri::Off,
                hasRecords ? Tri::Keep : Tri::Off,
                true,
                whichWordsNonZero && hasRecords,
                true};
    case State::EditEditing:
        return {true,
                true,
                false,
                true,
                true,
                true,
                TextId::Cancel,
                TextId::TestView,
                false,
                Tri::Off,
                Tri::Off,
                Tri::Off,
                true,
                whichWordsNonZero,
                true};
    }
    return {};
}

} // namespace ToolStates
