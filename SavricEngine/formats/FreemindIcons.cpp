/*
 * Translates icon names both ways between this program and FreeMind. Either direction tries the
 * fixed table first, then the "emoji-" form, and last the foreign prefix, which import puts on and
 * export takes off. A name that neither the table nor the emoji form recognises therefore comes
 * back from a round trip as it was.
 */
#include "formats/FreemindIcons.h"

#include "base/Utf.h"
#include "model/NodeMarks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace Quenmar::Savric {

namespace {

struct IconName {
    std::u16string_view ours;
    std::string_view freemind;
};

// The two columns are separate vocabularies: "yes" on our side is "button_ok", while FreeMind's
// "yes" is our "attention". Search only the column that belongs to the direction, and keep the
// entries unique in both.
constexpr IconName kNames[] = {
    {u"priority-1", "full-1"},   {u"priority-2", "full-2"},       {u"priority-3", "full-3"},
    {u"priority-4", "full-4"},   {u"priority-5", "full-5"},       {u"priority-6", "full-6"},
    {u"priority-7", "full-7"},   {u"priority-8", "full-8"},       {u"priority-9", "full-9"},
    {u"progress-0", "0%"},       {u"progress-25", "25%"},         {u"progress-50", "50%"},
    {u"progress-75", "75%"},     {u"progress-100", "100%"},       {u"yes", "button_ok"},
    {u"no", "button_cancel"},    {u"question", "help"},           {u"warning", "messagebox_warning"},
    {u"idea", "idea"},           {u"flag-red", "flag"},           {u"flag-green", "flag-green"},
    {u"flag-blue", "flag-blue"}, {u"flag-yellow", "flag-yellow"}, {u"star", "bookmark"},
    {u"stop", "stop-sign"},      {u"attention", "yes"},
};

constexpr std::string_view kEmojiPrefix = "emoji-";

// The text of "emoji-1F600-200D-..." or empty when it is not that form.
WString EmojiFromName(const WString& strName)
{
    // The four-iterator std::equal also compares lengths, so a name shorter than the prefix fails
    // here and remove_prefix below stays in range.
    if (strName.size() > 64 || !std::equal(kEmojiPrefix.begin(), kEmojiPrefix.end(), strName.begin(),
                                           strName.begin() + std::min(strName.size(), kEmojiPrefix.size())))
        return WString();
    // Must come before the narrowing to char, which could turn U+0131 into the digit "1".
    if (std::any_of(strName.begin(), strName.end(), [](char16_t c) { return c > 0x7F; }))
        return WString();
    const std::string strAscii(strName.begin(), strName.end());
    std::string_view name(strAscii);
    WString strEmoji;
    std::string strPart;
    name.remove_prefix(kEmojiPrefix.size());
    while (!name.empty()) {
        const std::size_t nDash = name.find('-');
        strPart = std::string(name.substr(0, nDash));
        name = nDash == std::string_view::npos ? std::string_view() : name.substr(nDash + 1);
        char* pEnd = nullptr;
        const unsigned long nCode = std::strtoul(strPart.c_str(), &pEnd, 16);
        const bool bSurrogate = nCode >= 0xD800 && nCode <= 0xDFFF;
        // One bad part rejects the whole name. Six digits are enough for 10FFFF, and surrogate
        // values are no code points of their own.
        if (strPart.empty() || strPart.size() > 6 || *pEnd != '\0' || nCode == 0 || nCode > 0x10FFFF || bSurrogate)
            return WString();
        AppendUtf16(strEmoji, static_cast<char32_t>(nCode));
    }
    // Well-formed numbers are not enough: "emoji-41" spells the letter A, so the decoded text must
    // also count as an emoji icon.
    return IconKindOf(strEmoji) == IconKind::Emoji ? strEmoji : WString();
}

// Each code point through append, unpaired surrogates left out.
template <class Append> void ForEachCodePoint(std::u16string_view text, Append append)
{
    while (!text.empty()) {
        char32_t nCode = 0;
        const std::size_t nLength = Utf16Sequence(text, nCode);
        if (nLength > 0)
            append(nCode);
        // A length of 0 marks an unpaired surrogate; stepping over one unit keeps the loop from
        // standing still.
        text.remove_prefix(nLength > 0 ? nLength : 1);
    }
}

WString EmojiName(const WString& strEmoji)
{
    WString strName(kEmojiPrefix.begin(), kEmojiPrefix.end());
    ForEachCodePoint(strEmoji, [&](char32_t nCode) {
        char szCode[12];
        // The dash goes before every code point but the first, told by the name having outgrown
        // the prefix: 1F468 and 200D give "emoji-1F468-200D".
        std::snprintf(szCode, sizeof szCode, "%s%X", strName.size() > kEmojiPrefix.size() ? "-" : "",
                      static_cast<unsigned>(nCode));
        strName.append(szCode, szCode + std::strlen(szCode));
    });
    return strName;
}

} // namespace

WString IconFromFreemind(const WString& strName)
{
    for (const IconName& name : kNames)
        if (std::equal(name.freemind.begin(), name.freemind.end(), strName.begin(), strName.end()))
            return WString(name.ours);
    if (WString strEmoji = EmojiFromName(strName); !strEmoji.empty())
        return strEmoji;
    // The prefix marks the name as foreign, so that FreemindIconName can cut it off again.
    return kForeignIconPrefix + strName;
}

WString FreemindIconName(const WString& strIcon)
{
    for (const IconName& name : kNames)
        if (name.ours == strIcon)
            return WString(name.freemind.begin(), name.freemind.end());
    if (IconKindOf(strIcon) == IconKind::Emoji)
        return EmojiName(strIcon);
    const WString strPrefix(kForeignIconPrefix);
    // An icon without the foreign prefix that matched nothing above is written under its own name.
    return strIcon.compare(0, strPrefix.size(), strPrefix) == 0 ? strIcon.substr(strPrefix.size()) : strIcon;
}

} // namespace Quenmar::Savric
