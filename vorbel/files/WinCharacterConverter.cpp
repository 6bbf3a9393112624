#include "files/WinCharacterConverter.h"

#include "base/Assert.h"
#include "base/Utf.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace Quenmar::Savric {

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

// The engine's wide strings in the host's byte order, without a byte-order mark.
const char* WideEncoding()
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return "UTF-16BE";
#else
    return "UTF-16LE";
#endif
}

// Runs one whole conversion of nInBytes bytes; the output grows as needed.
bool Convert(iconv_t cd, const char* pIn, std::size_t nInBytes, std::string& strBytes)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial shift state
    strBytes.assign(nInBytes * 2 + 16, '\0');
    char* pSource = const_cast<char*>(pIn);
    std::size_t nLeft = nInBytes;
    std::size_t nDone = 0;
    while (nLeft > 0) {
        char* pTarget = &strBytes[nDone];
        std::size_t nRoom = strBytes.size() - nDone;
        const std::size_t nResult = iconv(cd, &pSource, &nLeft, &pTarget, &nRoom);
        nDone = strBytes.size() - nRoom;
        if (nResult != static_cast<std::size_t>(-1))
            continue;
        if (errno != E2BIG)
            return false; // EILSEQ or EINVAL: not representable or not valid input
        strBytes.resize(strBytes.size() * 2);
    }
    strBytes.resize(nDone);
    return true;
}

// Decodes well-formed UTF-8 (the terminating zero included) straight into
// UTF-16, the result iconv gives for it without a call into iconv, which most
// of the reading time of a large map otherwise goes to. False, leaving the
// rest to iconv, at the first byte that does not start a well-formed sequence.
bool DecodeWellFormedUtf8(const char* psz, WString& strOut)
{
    std::string_view bytes(psz);
    strOut.clear();
    strOut.reserve(bytes.size() + 1);
    while (!bytes.empty()) {
        char32_t nCodePoint = 0;
        const std::size_t nLength = Utf8Sequence(bytes, nCodePoint);
        if (nLength == 0)
            return false;
        AppendUtf16(strOut, nCodePoint);
        bytes.remove_prefix(nLength);
    }
    strOut += u'\0';
    return true;
}

} // namespace

WinCharacterConverter::~WinCharacterConverter()
{
    CloseDescriptors();
}

std::string WinCharacterConverter::SystemEncoding()
{
    // Ask the environment's locale without changing the program's own.
    std::string strCodeset;
    if (locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        strCodeset = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
    } else {
        strCodeset = nl_langinfo(CODESET);
    }
    return strCodeset.empty() ? std::string("ANSI_X3.4-1968") : strCodeset;
}

std::string WinCharacterConverter::Encoding() const
{
    switch (codePage_) {
    case CodePage::Utf8:
        return "UTF-8";
    case CodePage::Utf16:
        return std::string();
    case CodePage::System:
        break;
    }
    return SystemEncoding();
}

void WinCharacterConverter::SetCodePage(const char* pszName)
{
    CodePage codePage = CodePage::System;
    if (pszName && std::strcmp(pszName, "utf-8") == 0)
        codePage = CodePage::Utf8;
    else if (pszName && std::strcmp(pszName, "utf-16") == 0)
        codePage = CodePage::Utf16;
    if (codePage != codePage_)
        CloseDescriptors();
    codePage_ = codePage;
}

iconv_t WinCharacterConverter::Descriptor(bool bToWide)
{
    iconv_t& cd = bToWide ? toWide_ : toMultiByte_;
    if (cd == kClosed && codePage_ != CodePage::Utf16) {
        const std::string strNarrow = Encoding();
        cd = bToWide ? iconv_open(WideEncoding(), strNarrow.c_str()) : iconv_open(strNarrow.c_str(), WideEncoding());
    }
    return cd;
}

void WinCharacterConverter::CloseDescriptors()
{
    for (iconv_t* pCd : {&toWide_, &toMultiByte_}) {
        if (*pCd != kClosed)
            iconv_close(*pCd);
        *pCd = kClosed;
    }
}

bool WinCharacterConverter::ToMultiByte(const WChar* pwsz, std::string& strOut)
{
    strOut.clear();
    if (!SAVRIC_CHECK(pwsz))
        return false;
    const iconv_t cd = Descriptor(false);
    if (cd == kClosed)
        return false;
    std::size_t nUnits = 0;
    while (pwsz[nUnits])
        ++nUnits;
    // The terminating zero is converted too, so the output ends with one.
    if (!Convert(cd, reinterpret_cast<const char*>(pwsz), (nUnits + 1) * sizeof(WChar), strOut)) {
        strOut.clear();
        return false;
    }
    return true;
}

bool WinCharacterConverter::ToWide(const char* psz, WString& strOut)
{
    strOut.clear();
    if (!SAVRIC_CHECK(psz))
        return false;
    if (codePage_ == CodePage::Utf8 && DecodeWellFormedUtf8(psz, strOut))
        return true;
    strOut.clear();
    const iconv_t cd = Descriptor(true);
    if (cd == kClosed)
        return false;
    std::string strBytes;
    if (!Convert(cd, psz, std::strlen(psz) + 1, strBytes) || strBytes.size() % sizeof(WChar) != 0)
        return false;
    strOut.resize(strBytes.size() / sizeof(WChar));
    std::memcpy(strOut.data(), strBytes.data(), strBytes.size());
    return true;
}

} // namespace Quenmar::Savric
