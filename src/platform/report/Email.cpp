#include "platform/report/Email.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace report {
namespace {

void semProgramaDeEmail(const QString& pdf)
{
  ui::Prompt::warning(QStringLiteral("Não foi possível abrir um programa de e-mail.\n\nO relatório foi salvo em PDF em:\n%1\n\n"
                                     "Anexe esse arquivo a uma mensagem no seu programa de e-mail.")
                          .arg(pdf));
}

} // namespace

void sendByEmail(const Report& report, const QString& fileName)
{
  // kept after the program ends: the mail program reads the attachment when the message is sent
  QTemporaryDir pasta(QDir::temp().filePath(QStringLiteral("retaguarda-email-XXXXXX")));
  pasta.setAutoRemove(false);
  const QString pdf = pasta.filePath(fileName);
  if (!pasta.isValid() || !savePdf(report, pdf)) {
    ui::Prompt::warning(QStringLiteral("Não foi possível gravar o PDF do relatório em %1.").arg(QDir::tempPath()));
    return;
  }
  // the mail program may stay open long after the preview is closed: the process is the program's
  auto* email = new QProcess(QCoreApplication::instance());
  QObject::connect(email, &QProcess::errorOccurred, email, [email, pdf](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;
    semProgramaDeEmail(pdf);
    email->deleteLater();
  });
  QObject::connect(email, &QProcess::finished, email, [email, pdf](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) semProgramaDeEmail(pdf);
    email->deleteLater();
  });
  email->start(QStringLiteral("xdg-email"),
               {QStringLiteral("--subject"), report.settings().title, QStringLiteral("--attach"), pdf});
}

}
