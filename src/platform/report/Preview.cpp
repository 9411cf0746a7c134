/*
 * Keeps the one handler in a function-local static, tested on each show(); when it is set, no
 * dialog is built.
 */
#include "platform/report/Preview.h"

#include "platform/report/PreviewDialog.h"

namespace report::Preview {
namespace {

Handler& handler()
{
  static Handler h;
  return h;
}

} // namespace

void setHandler(Handler h)
{
  handler() = std::move(h);
}

void show(const Report& report, QWidget* parent)
{
  if (handler()) {
    handler()(report);
    return;
  }
  PreviewDialog dialog(report, parent);
  dialog.exec();
}

}
