// brisko-script --watch: plays one script in the real game window at the
// speed of the wall clock, so a person can see it.
#pragma once

#include <string>

namespace brisko::script {

// Runs the program's event loop around one script played in a game window,
// then keeps the last picture up `holdSeconds` (or until the window is
// closed). Prints the script's failures and a "N passed, M failed" line;
// returns the program's exit status.
int WatchScript(int argc, char** argv, const std::string& file, int holdSeconds);

}  // namespace brisko::script
