/*
 * Runs one non-waiting pass of Qt's event handling, or nothing before an application object
 * exists.
 */
#include "toolkit/qt/qt_event_pump.h"

#include <QCoreApplication>

namespace tulvo::tk {

void QtEventPump::ProcessPending() {
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace tulvo::tk
