#pragma once

class QWidget;

// Gives `window` ActionKeys::FocusData() and ActionKeys::FocusKeyLength(),
// which move the focus to the controls named "Data" and "KWL" as a label's
// mnemonic would, without underlining a letter of their captions.
void InstallFocusKeys(QWidget& window);
