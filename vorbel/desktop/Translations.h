#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

// The program's texts and Qt's own (dialog buttons, names of keys) in the
// language of the locale, for as long as this object lives. A language
// without a translation keeps the English texts.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    void Install(const QLocale& locale, const QString& strName, const QString& strFolder);

    std::vector<std::unique_ptr<QTranslator>> translators_;
};
