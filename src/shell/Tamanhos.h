#pragma once
#include <QSize>
#include <QString>
#include <optional>

// The size each screen was last left at, for each user: kept in userConfigDir()/janelas.ini
// (~/.config/retaguarda/janelas.ini), one group per user and window, keys "tamanho" and
// "maximizada". Nothing is read or kept while nobody is logged in.
namespace tamanhos {

struct Tamanho {
    QSize normal;            // the size when not maximised
    bool maximizada = false;
};

// Off, every window opens at its own size and nothing is kept (the README's pictures).
inline bool lembrar = true;

std::optional<Tamanho> le(const QString& janela);
void grava(const QString& janela, const Tamanho& t);

} // namespace tamanhos
