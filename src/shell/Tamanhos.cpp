/*
 * Reads and writes window sizes in an INI file, in a group made from the logged-in user and the
 * window. Both directions pass the same test first, so without a user, without a window name or
 * with remembering off they do nothing.
 */
#include "shell/Tamanhos.h"

#include "shell/Sessao.h"
#include "shell/Settings.h"

#include <QSettings>
#include <QUrl>

namespace tamanhos {

namespace {

// The user's name as one group name: a "/" would start a subgroup
QString grupo(const QString& janela)
{
    // "ana/rh" becomes "ana%2Frh", and the only slash left is the one before the window.
    return QString::fromLatin1(QUrl::toPercentEncoding(uLogin::USUARIO)) + QLatin1Char('/') + janela;
}

bool ativo(const QString& janela)
{
    return lembrar && !uLogin::USUARIO.isEmpty() && !janela.isEmpty();
}

QSettings arquivo()
{
    return QSettings(userConfigDir() + QStringLiteral("/janelas.ini"), QSettings::IniFormat);
}

} // namespace

std::optional<Tamanho> le(const QString& janela)
{
    if (!ativo(janela))
        return std::nullopt;
    QSettings s = arquivo();
    s.beginGroup(grupo(janela));
    const QSize normal = s.value(QStringLiteral("tamanho")).toSize();
    // Nothing stored, or something that is no size, counts as never kept.
    if (!normal.isValid())
        return std::nullopt;
    return Tamanho{normal, s.value(QStringLiteral("maximizada")).toBool()};
}

void grava(const QString& janela, const Tamanho& t)
{
    if (!ativo(janela))
        return;
    QSettings s = arquivo();
    s.beginGroup(grupo(janela));
    s.setValue(QStringLiteral("tamanho"), t.normal);
    s.setValue(QStringLiteral("maximizada"), t.maximizada);
}

} // namespace tamanhos
