#pragma once

// The program from start to end: settings, the data module, the main window with its login,
// the event loop. Returns the process exit code.
int runRetaguarda();

// Set by the login when the user leaves it with Esc: the program ends without the main window.
inline bool TerminateRequested = false;
