#pragma once
// A stored record's key on its detail screen.

class DetailScreen;

// The key of the record a screen shows, once stored, is its row's: its box is read only, so
// no stop of the Tab key and no stray key typed over it; a new record's key is typed first.
// For a screen's LoadExtras.
void KeepStoredKey(DetailScreen& screen);
