#pragma once

class MainWindow;

// Gives each control of the window the name a screen reader says for it, in
// the interface language. Buttons keep their own texts as names; labels keep
// theirs, so that a countdown is read as it changes, and say what they count
// in their descriptions.
void nameForAssistiveTechnology(MainWindow &window);
