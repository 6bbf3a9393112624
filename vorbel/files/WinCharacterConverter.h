#pragma once

#include "formats/ICharacterConverter.h"

#include <iconv.h>

#include <string>

namespace Quenmar::Savric {

// Converts between the engine's wide strings (UTF-16) and byte strings with
// iconv. The system's default narrow encoding is the character set of the
// environment's locale (LANG, LC_ALL, LC_CTYPE). A character the selected
// encoding cannot represent, or input that is not valid in it, fails the
// whole conversion: nothing is replaced silently.
class WinCharacterConverter : public ICharacterConverter {
public:
    WinCharacterConverter() = default;
    ~WinCharacterConverter() override;
    WinCharacterConverter(const WinCharacterConverter&) = delete;
    WinCharacterConverter& operator=(const WinCharacterConverter&) = delete;

    bool ToMultiByte(const WChar* pwsz, std::string& strOut) override;
    bool ToWide(const char* psz, WString& strOut) override;
    void SetCodePage(const char* pszName) override;

    // The iconv name of the selected encoding; empty while UTF-16 is selected,
    // which the platform converter does not convert to or from.
    std::string Encoding() const;
    // The character set of the environment's locale, e.g. "UTF-8" or "ANSI_X3.4-1968".
    static std::string SystemEncoding();

private:
    enum class CodePage { System, Utf8, Utf16 };

    // Opens (once per code page and direction) the descriptor of one direction.
    iconv_t Descriptor(bool bToWide);
    void CloseDescriptors();

    CodePage codePage_ = CodePage::System;
    // Cached descriptors for the current code page; (iconv_t)-1 when not open.
    iconv_t toWide_ = reinterpret_cast<iconv_t>(-1);
    iconv_t toMultiByte_ = reinterpret_cast<iconv_t>(-1);
};

} // namespace Quenmar::Savric
