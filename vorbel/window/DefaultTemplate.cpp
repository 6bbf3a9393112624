/*
 * Creates the theme together with the template; the preferences are only pointed to, never owned.
 */
#include "window/DefaultTemplate.h"

#include "base/Assert.h"

DefaultTemplate::DefaultTemplate(Quenmar::Savric::Preferences* pPreferences)
    : pPreferences_(pPreferences), pTheme_(std::make_unique<Quenmar::Savric::DefaultTheme>())
{
    SAVRIC_CHECK(pPreferences);
}

DefaultTemplate::~DefaultTemplate() = default;
