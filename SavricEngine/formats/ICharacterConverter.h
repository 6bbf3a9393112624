#pragma once

#include "base/Types.h"

#include <string>

namespace Quenmar::Savric {

// Converts between wide strings and byte strings in one selectable encoding.
// Outputs include the terminating zero, so their length is one more than the text's.
class ICharacterConverter {
public:
    virtual ~ICharacterConverter() = default;
    virtual bool ToMultiByte(const WChar* pwsz, std::string& strOut) = 0;
    virtual bool ToWide(const char* psz, WString& strOut) = 0;
    // Exactly "utf-8" or "utf-16"; anything else (and null) selects the
    // system's default narrow encoding. Case-sensitive.
    virtual void SetCodePage(const char* pszName) = 0;
};

} // namespace Quenmar::Savric
