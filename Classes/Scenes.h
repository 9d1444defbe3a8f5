#pragma once

/// \brief The screen index from which screens are created.
enum class Scenes : int {
    Opening = 1,
    City = 2,
    Initialize = 6,
    Adventure = 7,
    AdventureMap = 8,
    Alchemy = 9,
    Book = 10,
    Shop = 11,
    MyShop = 12,
    Etc = 13,
    OpeningTutorial = 14,
    Event = 15,
};

/// The screen class name of `value` for log lines ("unknown" for a value no screen uses).
const char* scenesName(Scenes value);
