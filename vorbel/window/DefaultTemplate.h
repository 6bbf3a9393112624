#pragma once

#include "style/Theme.h"

#include <memory>

namespace Quenmar::Savric {
class Preferences;
}

// The application's template: owns the one DefaultTheme every map is styled by.
class DefaultTemplate : public Quenmar::Savric::Template {
public:
    explicit DefaultTemplate(Quenmar::Savric::Preferences* pPreferences);
    ~DefaultTemplate() override;
    DefaultTemplate(const DefaultTemplate&) = delete;
    DefaultTemplate& operator=(const DefaultTemplate&) = delete;

    Quenmar::Savric::Theme* Theme() override { return pTheme_.get(); }

private:
    Quenmar::Savric::Preferences* pPreferences_;
    std::unique_ptr<Quenmar::Savric::DefaultTheme> pTheme_;
};
