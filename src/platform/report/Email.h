#pragma once

#include <QString>

namespace report {

class Report;

// Saves the report as PDF under `fileName` in a new temporary folder and opens the desktop's mail
// program on a new message with the PDF attached and the report's title as subject
// (`xdg-email --subject TITLE --attach FILE`). When there is no mail program, or it cannot be
// opened, a message says where the PDF was saved.
void sendByEmail(const Report& report, const QString& fileName);

}
