// The message pump on Qt's event loop.
#pragma once

#include "toolkit/platform.h"

namespace tulvo::tk {

class QtEventPump : public EventPump {
 public:
  // Delivers posted events and handles what the window system has pending (clicks, keys, repaints).
  void ProcessPending() override;
};

}  // namespace tulvo::tk
