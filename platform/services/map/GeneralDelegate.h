#pragma once

namespace services::map {

// Hears the map component's state. The manager holds it weakly.
class GeneralDelegate {
  public:
    virtual ~GeneralDelegate() = default;
    // 0 when the component is online; any other code names what went wrong.
    virtual void networkStateReported(int code) = 0;
};

}  // namespace services::map
