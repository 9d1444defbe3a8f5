#pragma once

namespace platform::layout {
class NodeLoaderLibrary;
}

namespace myui {

/// Registers the loader of every custom class the game's layout documents name ("TabLabel",
/// "ControlButtonCustom", "ScrollBar", "NumPadItem", ...). A class added to the game is added here,
/// so every document can use any of them.
void registerCustomClassLoaders(platform::layout::NodeLoaderLibrary& library);

/// A fresh loader library (autoreleased) with the default kinds and all of the game's custom classes.
platform::layout::NodeLoaderLibrary* createCustomClassLibrary();

}  // namespace myui
