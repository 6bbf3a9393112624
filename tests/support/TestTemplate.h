#pragma once

#include "style/Theme.h"

namespace Quenmar::Savric::Support {

// A template owning a DefaultTheme, for engine tests.
class TestTemplate : public Template {
public:
    class Theme* Theme() override { return &theme_; }

private:
    DefaultTheme theme_;
};

} // namespace Quenmar::Savric::Support
