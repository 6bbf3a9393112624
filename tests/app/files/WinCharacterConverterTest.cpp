/*
 * Checks the conversion between UTF-16 texts in a WString and multi-byte strings, in both
 * directions. SetCodePage() picks the encoding; ToWide() and ToMultiByte() then fill an output
 * string, terminating zero included, or return false and leave it empty. Outputs are often preset
 * to "stale", so that a result left unwritten shows up. For decoding UTF-8, iconv serves as the
 * reference; for the system encoding, LC_ALL is changed for the length of a block.
 */
#include "files/WinCharacterConverter.h"

#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::AssertRecorder;

namespace {

// Sets LC_ALL for one test and restores it, so the system encoding is known.
class ScopedLocaleEnvironment {
public:
    // The old value is copied because the pointer from getenv() may no longer be valid once
    // setenv() has run. The environment belongs to the whole process, so the change is visible
    // outside the test's own objects until the destructor runs.
    explicit ScopedLocaleEnvironment(const char* pszValue)
    {
        if (const char* pszOld = std::getenv("LC_ALL"))
            old_ = pszOld;
        setenv("LC_ALL", pszValue, 1);
    }
    ~ScopedLocaleEnvironment()
    {
        if (old_)
            setenv("LC_ALL", old_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    // Without a value when LC_ALL was not set at all, which is not the same as set to an empty
    // text: only the former is undone with unsetenv().
    std::optional<std::string> old_;
};

// Zeros among the values are kept, whereas a string built from a plain literal would end at the
// first one.
std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// What iconv itself makes of the bytes and their terminating zero, or nothing
// when it refuses them.
std::optional<WString> IconvToWide(const std::string& strBytes)
{
    // Naming the byte order keeps iconv from putting a byte order mark in front of the result.
    const iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    // The zero also settles a sequence cut off at the end: after a lone C3, iconv sees C3 00 and
    // refuses it instead of asking for more input.
    std::string strIn = strBytes + '\0';
    // One byte of UTF-8 yields at most one 16-bit unit, so four bytes of room per input byte are
    // ample and a failure cannot come from a full buffer.
    std::vector<char> out(strIn.size() * 4 + 16);
    char* pIn = strIn.data();
    char* pOut = out.data();
    std::size_t nIn = strIn.size();
    std::size_t nOut = out.size();
    const bool bDone = iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<std::size_t>(-1) && nIn == 0;
    iconv_close(cd);
    if (!bDone)
        return std::nullopt;
    // iconv lowers nOut by what it wrote. For "plain" with its zero, 6 bytes go in, 28 of 40 bytes
    // stay free, and the 12 used make 6 units.
    WString strWide((out.size() - nOut) / 2, u'\0');
    std::memcpy(strWide.data(), out.data(), strWide.size() * 2);
    return strWide;
}

// Both sides must agree on whether the bytes are valid and on the result; for refused bytes the
// expected text is empty. The input must not contain a zero, because the converter gets it through
// c_str() and would stop there while iconv reads on.
void ExpectSameAsIconv(WinCharacterConverter& converter, const std::string& strBytes)
{
    WString strWide = u"stale";
    const bool bConverted = converter.ToWide(strBytes.c_str(), strWide);
    const std::optional<WString> expected = IconvToWide(strBytes);
    std::string strHex;
    for (unsigned char c : strBytes)
        strHex += std::to_string(c) + " ";
    // A failed ASSERT leaves only this helper, so the caller goes on with its next case. The
    // message lists the bytes in decimal: C3 shows as 195.
    ASSERT_EQ(expected.has_value(), bConverted) << strHex;
    EXPECT_EQ(expected.value_or(WString()), strWide) << strHex;
}

} // namespace

// Cases on either side of a limit belong together: C2 80 is the lowest valid two-byte form and C1
// BF is overlong; F4 8F BF BF is U+10FFFF and F4 90 80 80 lies one past it.
TEST(WinCharacterConverterUtf8, DecodesEveryInputAsIconvDoes)
{
    WinCharacterConverter converter;
    converter.SetCodePage("utf-8");
    // The edges of each sequence length, overlong forms, surrogates, code
    // points past U+10FFFF, stray and missing continuation bytes.
    const std::vector<std::string> vCases = {"",
                                             "plain",
                                             Bytes({0x7F}),
                                             Bytes({0xC2, 0x80}),
                                             Bytes({0xDF, 0xBF}),
                                             Bytes({0xC0, 0x80}),
                                             Bytes({0xC1, 0xBF}),
                                             Bytes({0xE0, 0xA0, 0x80}),
                                             Bytes({0xE0, 0x9F, 0xBF}),
                                             Bytes({0xED, 0x9F, 0xBF}),
                                             Bytes({0xED, 0xA0, 0x80}),
                                             Bytes({0xEF, 0xBF, 0xBF}),
                                             Bytes({0xF0, 0x90, 0x80, 0x80}),
                                             Bytes({0xF0, 0x8F, 0xBF, 0xBF}),
                                             Bytes({0xF4, 0x8F, 0xBF, 0xBF}),
                                             Bytes({0xF4, 0x90, 0x80, 0x80}),
                                             Bytes({0xF5, 0x80, 0x80, 0x80}),
                                             Bytes({0xFF}),
                                             Bytes({0x80}),
                                             Bytes({'a', 0xC3}),
                                             Bytes({0xE2, 0x82}),
                                             Bytes({0xE2, 0x82, 'a'}),
                                             Bytes({0xF0, 0x9F, 0x98, 0x80, 'x'})};
    for (const std::string& strCase : vCases)
        ExpectSameAsIconv(converter, strCase);
    // Random mixes of those bytes with letters.
    std::mt19937 random(5);
    // The continuation bytes sit on the limits that depend on the lead byte: E0 needs A0 to BF
    // next, ED 80 to 9F, F0 90 to BF and F4 80 to 8F. Zero is missing because it would end the
    // input.
    const std::vector<unsigned char> vBytes = {'a',  ' ',  0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                               0xC0, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5};
    // The fixed seed gives the same 20,000 strings in each run, each 0 to 7 bytes long.
    for (int nCase = 0; nCase < 20000; ++nCase) {
        std::string strBytes;
        for (unsigned n = random() % 8; n > 0; --n)
            strBytes += static_cast<char>(vBytes[random() % vBytes.size()]);
        ExpectSameAsIconv(converter, strBytes);
    }
}

// An empty text gives a single zero, not an empty output. U+1F34E covers a surrogate pair: D83C
// DF4E on the wide side, four bytes on the other.
TEST(WinCharacterConverterUtf8, ConvertsBothWaysAndKeepsTheTerminatingZero)
{
    WinCharacterConverter converter;
    converter.SetCodePage("utf-8");
    struct Case {
        WString text;
        std::string bytes;
    } cases[] = {
        {u"\u00e4", Bytes({0xC3, 0xA4})},
        {u"", ""},
        {u"a\tb\nc", "a\tb\nc"},
        {u"\U0001F34E", Bytes({0xF0, 0x9F, 0x8D, 0x8E})},
        {u"\u30c6\u30b9\u30c8", Bytes({0xE3, 0x83, 0x86, 0xE3, 0x82, 0xB9, 0xE3, 0x83, 0x88})},
    };
    for (const Case& c : cases) {
        std::string strBytes = "stale";
        ASSERT_TRUE(converter.ToMultiByte(c.text.c_str(), strBytes));
        // The zero is added as a counted string, since appending a literal would stop before it.
        EXPECT_EQ(c.bytes + std::string(1, '\0'), strBytes);
        WString strWide = u"stale";
        ASSERT_TRUE(converter.ToWide(c.bytes.c_str(), strWide));
        EXPECT_EQ(c.text + WString(1, u'\0'), strWide);
    }
}

TEST(WinCharacterConverterUtf8, ConvertsLongTexts)
{
    WinCharacterConverter converter;
    converter.SetCodePage("utf-8");
    WString strText;
    std::size_t nExpectedBytes = 1; // the terminating zero
    // Every third character, from the first on, is a euro sign of three bytes: 33,334 of them and
    // 66,666 single bytes make 166,669 with the zero, far more than the 100,000 characters.
    for (int i = 0; i < 100000; ++i) {
        strText += (i % 3) ? u'x' : u'\u20ac';
        nExpectedBytes += (i % 3) ? 1 : 3;
    }
    std::string strBytes;
    ASSERT_TRUE(converter.ToMultiByte(strText.c_str(), strBytes));
    EXPECT_EQ(nExpectedBytes, strBytes.size());
    WString strBack;
    ASSERT_TRUE(converter.ToWide(strBytes.c_str(), strBack));
    EXPECT_EQ(strText + WString(1, u'\0'), strBack);
}

TEST(WinCharacterConverterUtf8, FailsWithEmptyOutputOnInvalidInputAndRecovers)
{
    WinCharacterConverter converter;
    converter.SetCodePage("utf-8");
    WString strWide = u"stale";
    // In UTF-8, E9 announces a sequence of three bytes, but the terminating zero follows it.
    EXPECT_FALSE(converter.ToWide("caf\xe9", strWide));
    EXPECT_TRUE(strWide.empty());
    // D800 is the first half of a surrogate pair, and the b after it is no second half.
    const WChar loneSurrogate[] = {u'a', 0xD800, u'b', 0};
    std::string strBytes = "stale";
    EXPECT_FALSE(converter.ToMultiByte(loneSurrogate, strBytes));
    EXPECT_TRUE(strBytes.empty());
    // A failed conversion leaves no state behind.
    ASSERT_TRUE(converter.ToWide("ok", strWide));
    EXPECT_EQ(WString(u"ok") + WString(1, u'\0'), strWide);
}

TEST(WinCharacterConverterNullInput, ReportsTheArgumentAndFails)
{
    WinCharacterConverter converter;
    AssertRecorder recorder;
    std::string strBytes = "stale";
    WString strWide = u"stale";
    EXPECT_FALSE(converter.ToMultiByte(nullptr, strBytes));
    EXPECT_FALSE(converter.ToWide(nullptr, strWide));
    EXPECT_TRUE(strBytes.empty());
    EXPECT_TRUE(strWide.empty());
    // An ASSERT, so that both entries exist before they are indexed. They come in the order of the
    // calls, and their texts are compared literally, so rewording the asserted expressions in the
    // converter breaks this test.
    ASSERT_EQ(2u, recorder.Count());
    EXPECT_EQ("pwsz", recorder.Entries()[0].expression);
    EXPECT_EQ("psz", recorder.Entries()[1].expression);
    EXPECT_EQ("WinCharacterConverter.cpp", recorder.Entries()[0].file);
}

// With this name selected, even a plain letter converts in neither direction, and both outputs are
// emptied as they are for invalid input.
TEST(WinCharacterConverterUtf16, FailsBothWays)
{
    WinCharacterConverter converter;
    converter.SetCodePage("utf-16");
    EXPECT_EQ("", converter.Encoding());
    std::string strBytes = "stale";
    WString strWide = u"stale";
    EXPECT_FALSE(converter.ToMultiByte(u"a", strBytes));
    EXPECT_FALSE(converter.ToWide("a", strWide));
    EXPECT_TRUE(strBytes.empty());
    EXPECT_TRUE(strWide.empty());
}

// One converter goes through the rows in turn, so each call has to replace the choice before it:
// capital UTF-8 follows utf-8 and leads back to the system encoding, as does null. Asking
// SystemEncoding() for the expected names keeps the test independent of the locale it runs under.
TEST(WinCharacterConverterCodePage, OnlyTheExactLowerCaseNamesSelectUnicode)
{
    WinCharacterConverter converter;
    EXPECT_EQ(WinCharacterConverter::SystemEncoding(), converter.Encoding()); // initially
    struct Case {
        const char* pszName;
        std::string expected;
    } cases[] = {
        {"utf-8", "UTF-8"},
        {"UTF-8", WinCharacterConverter::SystemEncoding()},
        {"utf8", WinCharacterConverter::SystemEncoding()},
        {"ISO-8859-1", WinCharacterConverter::SystemEncoding()},
        {nullptr, WinCharacterConverter::SystemEncoding()},
        {"utf-16", ""},
    };
    for (const Case& c : cases) {
        converter.SetCodePage(c.pszName);
        EXPECT_EQ(c.expected, converter.Encoding()) << (c.pszName ? c.pszName : "null");
    }
}

// In each block the locale object comes before the converter, so that LC_ALL is in place when the
// encoding is looked up; the closing brace restores it.
TEST(WinCharacterConverterCodePage, SystemEncodingFollowsTheLocaleEnvironment)
{
    {
        ScopedLocaleEnvironment locale("C");
        WinCharacterConverter converter;
        converter.SetCodePage("UTF-8"); // not exactly "utf-8": the locale's ASCII
        std::string strBytes;
        EXPECT_FALSE(converter.ToMultiByte(u"\u00e4", strBytes));
        ASSERT_TRUE(converter.ToMultiByte(u"abc", strBytes));
        // The length 4 takes in the literal's own terminating zero.
        EXPECT_EQ(std::string("abc", 4), strBytes);
    }
    {
        ScopedLocaleEnvironment locale("C.UTF-8");
        // No SetCodePage() here: a new converter starts out with the system encoding.
        WinCharacterConverter converter;
        EXPECT_EQ("UTF-8", WinCharacterConverter::SystemEncoding());
        std::string strBytes;
        ASSERT_TRUE(converter.ToMultiByte(u"\u00e4", strBytes));
        EXPECT_EQ(Bytes({0xC3, 0xA4, 0x00}), strBytes);
    }
}
