#pragma once

// GoogleTest entry for the widget tests: headless unless a platform is chosen, a private
// runtime folder, and the program's own application object, so that exceptions and input
// timing behave as in the program.
int runQtTests(int argc, char** argv);
