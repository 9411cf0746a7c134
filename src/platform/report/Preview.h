#pragma once

#include <functional>

class QWidget;

namespace report {

class Report;

// Where a closed report goes. Production opens PreviewDialog modally; tests install a handler that
// keeps the report, so no test ever waits on a window.
namespace Preview {

using Handler = std::function<void(const Report& report)>;

void setHandler(Handler handler); // an empty handler brings the dialog back
void show(const Report& report, QWidget* parent);

}

}
