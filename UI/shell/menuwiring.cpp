#include "shell/menudispatch.h"

// The screens and commands of the menu tree, one line each, as they join the program.
// Keys are the node keys of the tree (exact case).

namespace menudispatch {

void WireMenuCommands()
{
    static bool wired = false;
    if (wired)
        return;
    wired = true;
}

} // namespace menudispatch
