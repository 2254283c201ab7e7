#pragma once
// The program's menu: one table of its entries, in the order the tree shows them. The
// menu tree is built from it, the dispatch runs its entries by key, and the tests that
// walk every screen take their keys from it, so a screen joins all three with one line.
//
//   {"Perusahaan", "bank", "Bank", Screen<frmbankList>()},          // a list screen
//   {"Paycheck", "GenerateSlipGaji", "Generate Slip Gaji", MenuGenerateSlipGaji},
//   {"a0", "Laporan", "Laporan"},                                   // a group: opens nothing

#include "shell/menudispatch.h"

#include <QString>
#include <vector>

namespace menuentries {

using menudispatch::Command;
using menudispatch::ScreenFactory;

struct MenuEntry {
    QString parent;          // the parent's key; empty for the root
    QString key;             // unique in the tree, exact case
    QString caption;
    ScreenFactory screen;    // a list screen that exists once (shown, or brought to the front)
    Command command;         // a procedure or a modal wizard

    MenuEntry(const char* parent, const char* key, const char* caption);
    MenuEntry(const char* parent, const char* key, const char* caption, ScreenFactory screen);
    MenuEntry(const char* parent, const char* key, const char* caption, void (*command)());

    bool IsGroup() const { return !screen && !command; }
    bool IsListScreen() const { return bool(screen); }
};

template <class Form>
ScreenFactory Screen()
{
    return [] { return static_cast<QWidget*>(new Form); };
}

// Every entry, the root first, each after its parent.
const std::vector<MenuEntry>& Entries();

// The keys of the entries that open a list screen, in menu order.
QStringList ListScreenKeys();

} // namespace menuentries
