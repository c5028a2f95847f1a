#pragma once

class AboutController;
class DictionaryController;
class KeyCommandController;
class LanguageController;
class OptionsController;
class RecordsController;
class SearchController;
class SpeechController;
class StatisticsController;
class TrayController;
class ViewController;
class VocabularyController;

// The controllers no other controller calls: MainWindow builds them and
// wires what they announce (`wireControllers`). Those whose results others
// need are in `WindowParts`.
struct WindowControllers
{
    TrayController* tray = nullptr;
    StatisticsController* statistics = nullptr;
    DictionaryController* dictionary = nullptr;
    LanguageController* language = nullptr;
    ViewController* views = nullptr;
    VocabularyController* vocabularies = nullptr;
    RecordsController* records = nullptr;
    SearchController* search = nullptr;
    SpeechController* speech = nullptr;
    KeyCommandController* keys = nullptr;
    OptionsController* options = nullptr;
    AboutController* about = nullptr;
};
