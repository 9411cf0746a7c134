#pragma once
#include <QString>

// Who is logged in: set once by the login, read by every screen (level gates, report headers).
namespace uLogin {
inline QString USUARIO; // usuarios.nome of the user who logged in
inline QString Nivel;   // usuarios.nivel of that user, as text
} // namespace uLogin
