#pragma once

// The ids of the texts the window's code asks for by name; the numbers are
// the text table's (resources/texts/texts.source.tsv), relative to a
// language base. Texts joined around a name are named ...Open and ...Close.
enum class TextId : int
{
    Cancel = 124,                 // Cancel
    DisableTestingQuestion = 150, // Verbarium will be disabled
    Check = 201,                  // Check
    Update = 202,                 // Update
    Next = 203,                   // Next
    Hide = 204,                   // Hide
    EditWords = 207,              // Edit Words >>
    TestView = 208,               // Test View <<
    StartShow = 237,              // Start
    StopShow = 238,               // Stop
    IncorrectName = 250,          // Incorrect name
    VocabularyOpen = 254,         // Vocabulary "
    VocabularySureClose = 255,    // " vocabulary?
    VocabularyCreatedClose = 256, // " has created successfully. Now it is available from the voc
    SymbolsTooMany = 257,         // symbols are inadmissible.
    EnterOriginal = 258,          // Enter an original word.
    EnterTranslation = 259,       // Enter the translation.
    MoveWordOpen = 260,           // Move this word to "
    MoveWordClose = 261,          // " vocabulary (Yes) or delete (No)?
    MoveWordsFirstOpen = 262,     // Would you like to move all words from this vocabulary to voc
    MoveWordsFirstClose = 263,    // " first (Yes) or delete it without words saving (No)?
    CopyAllOpen = 264,            // Are you sure you want to copy all words from "
    MoveAllOpen = 265,            // Are you sure you want to move all words from "
    FromToMiddle = 266,           // " to "
    VocabularySureQuestionClose = 267, // " vocabulary?
    HasOriginalClose = 269,            // " already consists that original word.
    ChangeItPlease = 270,              // Change it, please.
    ChangeOriginalFirst = 271,         // Change the original word first.
    SomeWordsNotMovedOpen = 272,    // Several words have not been moved because they have equivale
    QuoteClose = 273,               // ".
    AddLearnedOpen = 274,           // Would you like to add "
    AddLearnedClose = 275,          // " vocabulary for learned words at once?
    DatabaseAlreadyOpen = 276,      // The main database is already opened. Close it and launch Ver
    OnlyChosenQuestion = 277,       // The number of testing words is higher than 95. Do you want t
    CreateDictionaryQuestion = 278, // This file does not exist. Create a new dictionary?
    WordListFilter = 300,           // Word lists (*.mdb *.accdb *.kvtml *.csv *.tsv *.txt)
    ImportQuestion = 301,           // Import the word list "%1" into a new dictionary? The diction
    ReplaceQuestion = 302,          // The file "%1" already exists. Replace it with a new dictiona
    Importing = 303,                // Importing words...
    ImportTitle = 304,              // Import word list
    WordsImported = 305,            // Words imported: %1.
    ListCannotBeOpened = 309,       // The word list "%1" cannot be opened.
    NotAWordList = 310,             // The file "%1" is not a word list that Verbarium can read.
    DictionaryInUse = 311,          // The dictionary "%1" is in use by Verbarium or another progra
    ImportCancelled = 312,          // The import was cancelled. Nothing was changed.
    ImportFailed = 313,             // The import failed. Nothing was changed.
    CannotWrite = 314,              // The file "%1" cannot be written.
};
