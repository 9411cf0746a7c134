#pragma once

// Loads Qt's own Portuguese (Brazil) texts, so that the standard dialogs (files, printing, the
// buttons of message boxes) speak the user's language. Returns false when they are not installed.
bool carregaTraducoes();
