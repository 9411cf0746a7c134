#pragma once
#include <QDate>
#include <QDateTime>

// The program's clock. RETAGUARDA_AGORA, a date and time as "2026-11-30T17:30:00", stops it at that
// moment: the pictures of the windows then come out the same on any day. Without it, or when it
// holds no valid moment, the clock is the computer's.
namespace relogio {

QDateTime agora();
QDate hoje();

} // namespace relogio
