#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

namespace report {

// The window shown while a report's pages are produced: the report's title and the page it is on.
// It repaints as the pages grow, and so does every other window, but user input waits until the
// report is done, so nothing changes what is being printed. Without a window system it shows nothing.
class Progress {
public:
  explicit Progress(const QString& title);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void page(int number); // a page was started
  void tick();           // a text was placed: repaints when a while has passed since the last time

private:
  void repaint();

  QPointer<QProgressDialog> m_window;
  QString m_title;
  QElapsedTimer m_sinceRepaint;
};

}
