/*
 * Loads translators for a locale, installs those that load, and owns them until destruction, when
 * they are uninstalled before their memory goes.
 */
#include "desktop/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translations::Translations(const QLocale& locale)
{
    // Qt asks the translator installed last first, so the program's own texts come before Qt's.
    Install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Built into the program (qt_add_translations).
    Install(locale, QStringLiteral("vorbel"), QStringLiteral(":/i18n"));
}

Translations::~Translations()
{
    for (const std::unique_ptr<QTranslator>& pTranslator : translators_)
        QCoreApplication::removeTranslator(pTranslator.get());
}

void Translations::Install(const QLocale& locale, const QString& strName, const QString& strFolder)
{
    auto pTranslator = std::make_unique<QTranslator>();
    // A translator that fails either step is freed on return.
    if (pTranslator->load(locale, strName, QStringLiteral("_"), strFolder) &&
        QCoreApplication::installTranslator(pTranslator.get()))
        translators_.push_back(std::move(pTranslator));
}
