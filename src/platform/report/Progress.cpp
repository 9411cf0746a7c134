/*
 * Shows a window without a cancel button while a report is generated, repainting it from inside
 * the work: page() at once, tick() only after a pause.
 */
#include "platform/report/Progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace report {
namespace {

constexpr int repaintEveryMs = 100;

} // namespace

Progress::Progress(const QString& title) : m_title(title)
{
  // Widgets need a QApplication; page() and tick() test m_window before using it.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return; // a command-line tool
  m_window = new QProgressDialog(QApplication::activeWindow());
  m_window->setObjectName(QStringLiteral("frmProgressoRelatorio"));
  m_window->setWindowTitle(title);
  m_window->setCancelButton(nullptr);
  m_window->setRange(0, 0); // the number of pages is known only at the end
  m_window->setMinimumDuration(0);
  m_window->setMinimumWidth(320);
  m_window->setAttribute(Qt::WA_ShowWithoutActivating); // the keys stay where the user left them
  m_window->setLabelText(QStringLiteral("Gerando %1...").arg(title));
  m_window->show();
  repaint();
}

Progress::~Progress()
{
  delete m_window;
}

void Progress::page(int number)
{
  if (!m_window) return;
  m_window->setLabelText(QStringLiteral("Gerando %1: página %2").arg(m_title).arg(number));
  repaint();
}

void Progress::tick()
{
  // Limits the repaints, so tick() can be called often at little cost.
  if (m_window && m_sinceRepaint.hasExpired(repaintEveryMs)) repaint();
}

void Progress::repaint()
{
  // The work holds the event loop, so the window is painted here; user input is left out so that
  // no click or key acts halfway through.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  m_sinceRepaint.start();
}

}
