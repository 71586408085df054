#pragma once
// A fresh engine with a driver whose frames are the engine's, for the driver's own commands.
#include <memory>

#include "engine/Driver.h"
#include "platform/CoreFixture.h"

namespace ov::test {

class DriverFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        driver_ = std::make_unique<Driver>(engine(), [this] { Frames(1); });
    }
    void TearDown() override {
        driver_.reset();
        CoreFixture::TearDown();
    }
    std::unique_ptr<Driver> driver_;
};

}  // namespace ov::test
