#pragma once
// What the ad-mediation service tells about its start-up.
#include <string>

namespace ov {

class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void initSuccess() = 0;
    virtual void initFail(const std::string& message) = 0;
};

}  // namespace ov
